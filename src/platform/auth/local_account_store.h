// The local accounts of this desktop user: what the device's account chooser lists, with the
// account that was authorised last (so the next sign-in can skip the chooser). No password and
// no token is kept here, only who the accounts are. Kept in one owner-only file of the data
// directory, or in memory for tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LocalAccount {
    std::string id;  // random, stable: the provider subject of the account
    std::string email;
    std::string displayName;
    std::int64_t createdAtMillis = 0;
};

// The reason an e-mail-like account name is refused, or nothing when it is acceptable: a local
// part of letters, digits and . _ % + -, an @, and a domain of dot-separated labels of letters,
// digits and -; at most 254 characters.
[[nodiscard]] std::optional<std::string> AccountEmailError(std::string_view email);
// The reason a display name is refused, or nothing: 1 to 40 characters after trimming, no
// control characters, valid UTF-8.
[[nodiscard]] std::optional<std::string> DisplayNameError(std::string_view displayName);

// The account name given on a command line or typed at a prompt, trimmed and lower-cased; a
// bare name (no @) stands for name@local.
[[nodiscard]] std::string NormalizeAccountName(std::string_view name);

class LocalAccountStore {
public:
    // The file's name in the data directory.
    static constexpr std::string_view kFileName = "local-accounts.json";

    // An empty store in memory.
    LocalAccountStore() = default;

    // The store kept in `file` (absent: empty, created at the first change). A file that cannot
    // be read or parsed is an error that names it. Returns null and fills `error` on failure.
    static std::unique_ptr<LocalAccountStore> Open(const std::filesystem::path& file, std::string* error = nullptr);

    [[nodiscard]] const std::vector<LocalAccount>& Accounts() const { return accounts; }
    [[nodiscard]] const LocalAccount* FindById(std::string_view id) const;
    // Compares normalised names.
    [[nodiscard]] const LocalAccount* FindByEmail(std::string_view email) const;

    struct AddResult {
        const LocalAccount* account = nullptr;  // null on failure
        std::string error;
    };
    // Adds an account; the e-mail is normalised and must be new. Saved before it returns.
    AddResult Add(std::string_view email, std::string_view displayName, std::int64_t nowMillis);

    // The account authorised last, if it still exists.
    [[nodiscard]] const LocalAccount* LastAuthorized() const;
    // Remembers (or, with nothing, forgets) the authorised account. False and `error` filled
    // when the file cannot be written; the remembered value is then unchanged.
    bool SetLastAuthorized(std::optional<std::string> accountId, std::string* error = nullptr);

private:
    bool Save(std::string* error) const;

    std::filesystem::path file;  // empty: memory only
    std::vector<LocalAccount> accounts;
    std::optional<std::string> lastAuthorized;
};

}  // namespace platform
