// The local accounts file.
#include "platform/auth/local_account_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "platform/secrets.h"
#include "engine/text.h"

namespace platform {

namespace {

constexpr int kFileVersion = 1;
constexpr std::size_t kAccountIdLength = 20;
constexpr std::size_t kMaxEmailLength = 254;
constexpr std::size_t kMaxLocalPartLength = 64;
constexpr std::size_t kMaxDisplayNameLength = 40;

using Json = nlohmann::json;

bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::optional<std::string> AccountEmailError(std::string_view email) {
    if (email.empty()) return "the account name is empty";
    if (email.size() > kMaxEmailLength) return fmt::format("the account name is longer than {} characters", kMaxEmailLength);
    const std::size_t at = email.find('@');
    if (at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) {
        return "the account name must hold exactly one @, like name@example.com";
    }
    const std::string_view local = email.substr(0, at);
    const std::string_view domain = email.substr(at + 1);
    if (local.empty() || local.size() > kMaxLocalPartLength) {
        return fmt::format("the part before the @ must be 1 to {} characters", kMaxLocalPartLength);
    }
    for (char c : local) {
        if (!IsAlnum(c) && c != '.' && c != '_' && c != '%' && c != '+' && c != '-') {
            return "the part before the @ may hold only letters, digits and . _ % + -";
        }
    }
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) {
        return "the part before the @ cannot start or end with a dot or hold two dots in a row";
    }
    if (domain.empty()) return "the part after the @ is empty";
    std::size_t start = 0;
    while (start <= domain.size()) {
        const std::size_t dot = std::min(domain.find('.', start), domain.size());
        const std::string_view label = domain.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-' ||
            !std::all_of(label.begin(), label.end(), [](char c) { return IsAlnum(c) || c == '-'; })) {
            return "the part after the @ must be dot-separated names of letters, digits and -";
        }
        start = dot + 1;
    }
    return std::nullopt;
}

std::optional<std::string> DisplayNameError(std::string_view displayName) {
    if (!engine::text::IsValidUtf8(displayName)) return "the display name is not valid UTF-8 text";
    const std::u32string cps = engine::text::ToCodePoints(engine::text::Trim(displayName));
    if (cps.empty()) return "the display name is empty";
    if (cps.size() > kMaxDisplayNameLength) {
        return fmt::format("the display name is longer than {} characters", kMaxDisplayNameLength);
    }
    for (char32_t c : cps) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return "the display name holds a control character";
    }
    return std::nullopt;
}

std::string NormalizeAccountName(std::string_view name) {
    std::string out = engine::text::ToLowerAscii(engine::text::Trim(name));
    if (!out.empty() && out.find('@') == std::string::npos) out += "@local";
    return out;
}

std::unique_ptr<LocalAccountStore> LocalAccountStore::Open(const std::filesystem::path& file, std::string* error) {
    auto store = std::make_unique<LocalAccountStore>();
    store->file = file;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return store;
    std::string readError;
    const std::optional<std::string> text = engine::ReadWholeFile(file, &readError);
    auto fail = [&](std::string why) -> std::unique_ptr<LocalAccountStore> {
        if (error) *error = fmt::format("the local accounts file {} is damaged: {}", file.string(), why);
        return nullptr;
    };
    if (!text) {
        if (error) *error = fmt::format("cannot open the local accounts: {}", readError);
        return nullptr;
    }
    const Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
    if (!root.contains("version") || root["version"] != kFileVersion) {
        return fail(fmt::format("unsupported version (this build reads version {})", kFileVersion));
    }
    const Json& accounts = root.value("accounts", Json::array());
    if (!accounts.is_array()) return fail("accounts is not a list");
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const Json& item = accounts[i];
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string() || !item.contains("email") ||
            !item["email"].is_string() || !item.contains("displayName") || !item["displayName"].is_string() ||
            !item.contains("createdAt") || !item["createdAt"].is_number_integer()) {
            return fail(fmt::format("account {} lacks a field or has one of the wrong type", i));
        }
        LocalAccount account{item["id"].get<std::string>(), item["email"].get<std::string>(),
                             item["displayName"].get<std::string>(), item["createdAt"].get<std::int64_t>()};
        if (account.id.empty() || store->FindById(account.id) || store->FindByEmail(account.email)) {
            return fail(fmt::format("account {} repeats an id or an account name", i));
        }
        if (auto bad = AccountEmailError(account.email)) return fail(fmt::format("account {}: {}", i, *bad));
        store->accounts.push_back(std::move(account));
    }
    if (root.contains("lastAuthorized") && !root["lastAuthorized"].is_null()) {
        if (!root["lastAuthorized"].is_string()) return fail("lastAuthorized is not a text");
        store->lastAuthorized = root["lastAuthorized"].get<std::string>();
    }
    return store;
}

const LocalAccount* LocalAccountStore::FindById(std::string_view id) const {
    auto it = std::find_if(accounts.begin(), accounts.end(), [&](const LocalAccount& a) { return a.id == id; });
    return it == accounts.end() ? nullptr : &*it;
}

const LocalAccount* LocalAccountStore::FindByEmail(std::string_view email) const {
    const std::string wanted = NormalizeAccountName(email);
    auto it = std::find_if(accounts.begin(), accounts.end(),
                           [&](const LocalAccount& a) { return NormalizeAccountName(a.email) == wanted; });
    return it == accounts.end() ? nullptr : &*it;
}

LocalAccountStore::AddResult LocalAccountStore::Add(std::string_view email, std::string_view displayName,
                                                    std::int64_t nowMillis) {
    const std::string name = NormalizeAccountName(email);
    if (auto bad = AccountEmailError(name)) return {nullptr, *bad};
    if (auto bad = DisplayNameError(displayName)) return {nullptr, *bad};
    if (FindByEmail(name)) return {nullptr, fmt::format("an account named {} exists already", name)};
    std::string id;
    do {
        id = NewRandomId(kAccountIdLength);
    } while (FindById(id));
    accounts.push_back(LocalAccount{id, name, engine::text::Trim(displayName), nowMillis});
    std::string error;
    if (!Save(&error)) {
        accounts.pop_back();
        return {nullptr, error};
    }
    return {&accounts.back(), {}};
}

const LocalAccount* LocalAccountStore::LastAuthorized() const {
    return lastAuthorized ? FindById(*lastAuthorized) : nullptr;
}

bool LocalAccountStore::SetLastAuthorized(std::optional<std::string> accountId, std::string* error) {
    std::optional<std::string> before = std::move(lastAuthorized);
    lastAuthorized = std::move(accountId);
    if (Save(error)) return true;
    lastAuthorized = std::move(before);
    return false;
}

bool LocalAccountStore::Save(std::string* error) const {
    if (file.empty()) return true;
    Json list = Json::array();
    for (const LocalAccount& a : accounts) {
        list.push_back({{"id", a.id}, {"email", a.email}, {"displayName", a.displayName}, {"createdAt", a.createdAtMillis}});
    }
    const Json root{{"version", kFileVersion},
                    {"accounts", list},
                    {"lastAuthorized", lastAuthorized ? Json(*lastAuthorized) : Json(nullptr)}};
    std::string why;
    if (engine::WriteFileAtomically(file, root.dump(2) + "\n", &why)) return true;
    if (error) *error = fmt::format("cannot save the local accounts: {}", why);
    return false;
}

}  // namespace platform
