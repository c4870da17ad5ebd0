// The access table and its evaluation.
#include "platform/database/access_rules.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace platform::database {

namespace {

// What a condition sees: the identity, the keys captured by the rule's `$name` segments, and
// the node at the rule's level before (`data`) and after (`newData`) the request.
struct Access {
    const Identity& who;
    std::vector<std::pair<std::string_view, std::string_view>> vars;
    NodePtr data;
    NodePtr newData;
    const NodePtr& newRoot;
    std::int64_t now = 0;  // the server time of a write request

    [[nodiscard]] std::string_view Var(std::string_view name) const {
        for (const auto& [n, v] : vars) {
            if (n == name) return v;
        }
        return {};
    }
};

using Condition = bool (*)(const Access&);

// The user id text stored under `key` of `node`, or none.
const std::string* OwnerOf(const NodePtr& node) {
    const NodePtr owner = NodeAt(node, Path::FromValidKeys({std::string(DatabasePaths::NicknameOwnerKey)}));
    if (!owner || !owner->IsLeaf() || !owner->leaf.is_string()) return nullptr;
    return &owner->leaf.get_ref<const std::string&>();
}

bool IsOwner(const Access& a, const NodePtr& entry) {
    const std::string* owner = OwnerOf(entry);
    return owner && a.who.IsUser(*owner);
}

const Condition Anyone = [](const Access&) { return true; };
const Condition OperatorOnly = [](const Access&) { return false; };  // the operator passes every rule
const Condition SignedIn = [](const Access& a) { return a.who.IsSignedIn(); };
const Condition OwnUserNode = [](const Access& a) { return a.who.IsUser(a.Var("userId")); };
// A nickname is registered only for the writer's own user id, only while it is free or already
// the writer's; its owner may also remove it.
const Condition ClaimsNickname = [](const Access& a) {
    if (!a.who.IsSignedIn()) return false;
    if (a.data && !IsOwner(a, a.data)) return false;
    return !a.newData || IsOwner(a, a.newData);
};
// A field-hero record is written only under a nickname that the registry gives to the writer.
const Condition OwnsNickname = [](const Access& a) {
    const Path entry = Path::FromValidKeys({std::string(DatabasePaths::Nicknames), std::string(a.Var("nickname"))});
    return a.who.IsSignedIn() && IsOwner(a, NodeAt(a.newRoot, entry));
};

// The shared clock node holds one number: the server time a client last stamped there. Every
// client takes it as the server's clock, so only the server's own time of the write (what the
// timestamp placeholder becomes) is taken, never a number a client chose; nor may a client
// remove it, which would leave every other client waiting for a clock.
const Condition StampsSharedClock = [](const Access& a) {
    return a.who.IsSignedIn() && a.newData && a.newData->IsLeaf() && a.newData->leaf.is_number_integer() &&
           a.newData->leaf == a.now;
};
// Acquisition logs only grow: a signed-in user adds a new entry that names them as its user,
// under a key that names them as its writer.
const Condition AddsOwnLogEntry = [](const Access& a) {
    const std::optional<std::string_view> writer = DatabasePaths::LogEntryWriter(a.Var("entry"));
    return a.who.IsSignedIn() && writer && a.who.IsUser(*writer) && !a.data && a.newData && IsOwner(a, a.newData);
};

struct Rule {
    std::string_view path;
    Condition read;
    std::string_view readers;
    Condition write;
    std::string_view writers;
};

// The access table. Later records add their rows here.
const Rule kRules[] = {
    // path                   read          who may read
    //                        write         who may write
    {"requiredVersion",       Anyone,       "anyone",
                              OperatorOnly, "the operator only"},
    {"deviceBans/$deviceId",  Anyone,       "anyone",
                              OperatorOnly, "the operator only"},
    {"accountBans/$userId",   SignedIn,     "signed-in users",
                              OperatorOnly, "the operator only"},
    {"chatBans/$userId",      SignedIn,     "signed-in users",
                              OperatorOnly, "the operator only"},
    {"users/$userId",         OwnUserNode,  "the user whose id is the key",
                              OwnUserNode,  "the user whose id is the key"},
    {"nicknames/$nickname",   SignedIn,     "signed-in users",
                              ClaimsNickname,
                              "a signed-in user registering the nickname for their own user id while it is free "
                              "or already theirs"},
    {"fieldHeroes/$nickname", SignedIn,     "signed-in users",
                              OwnsNickname, "the user who owns the nickname in the nickname registry"},
    {"serverTime",            SignedIn,     "signed-in users",
                              StampsSharedClock, "signed-in users writing the server timestamp, never removing it"},
    {"heroAcquisitionLogs/$entry", OperatorOnly, "the operator only",
                              AddsOwnLogEntry, "a signed-in user adding a new entry under a key and a user id of their own"},
    {"itemAcquisitionLogs/$entry", OperatorOnly, "the operator only",
                              AddsOwnLogEntry, "a signed-in user adding a new entry under a key and a user id of their own"},
};

// Splits a rule path once.
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        const std::size_t slash = path.find('/', pos);
        out.push_back(path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos));
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    return out;
}

struct CompiledRule {
    const Rule* rule;
    std::vector<std::string_view> segments;
};

const std::vector<CompiledRule>& Compiled() {
    static const std::vector<CompiledRule> compiled = [] {
        std::vector<CompiledRule> out;
        for (const Rule& rule : kRules) out.push_back({&rule, Segments(rule.path)});
        return out;
    }();
    return compiled;
}

// Matches the rule against the first keys of `path`; fills the captures.
bool Matches(const CompiledRule& rule, const Path& path, std::vector<std::pair<std::string_view, std::string_view>>& vars) {
    if (rule.segments.size() > path.size()) return false;
    vars.clear();
    for (std::size_t i = 0; i < rule.segments.size(); ++i) {
        const std::string_view segment = rule.segments[i];
        const std::string& key = path.keys()[i];
        if (!segment.empty() && segment[0] == '$') {
            vars.emplace_back(segment.substr(1), key);
        } else if (segment != key) {
            return false;
        }
    }
    return true;
}

// The rule path truncated to its level, for `data` lookups.
Path RuleLevel(const CompiledRule& rule, const Path& path) {
    return Path::FromValidKeys(
        std::vector<std::string>(path.keys().begin(), path.keys().begin() + static_cast<std::ptrdiff_t>(rule.segments.size())));
}

DatabaseError Denied(const Identity& who, std::string_view verb, const Path& path, std::string_view why) {
    return DatabaseError{DatabaseErrorCode::PermissionDenied,
                         fmt::format("permission denied: {} may not {} {}{}", who.Describe(), verb, path.Describe(), why)};
}

}  // namespace

std::optional<std::string_view> DatabasePaths::LogEntryWriter(std::string_view key) {
    const std::size_t afterName = key.find(LogEntrySeparator);
    if (afterName == std::string_view::npos) return std::nullopt;
    const std::size_t afterTime = key.find(LogEntrySeparator, afterName + 1);
    const std::size_t beforeSerial = key.rfind(LogEntrySeparator);
    if (afterTime == std::string_view::npos || beforeSerial <= afterTime + 1) return std::nullopt;
    const std::string_view serial = key.substr(beforeSerial + 1);
    if (serial.empty() || serial.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return key.substr(afterTime + 1, beforeSerial - afterTime - 1);
}

Status AccessRules::CheckRead(const Identity& who, const Path& path, const NodePtr& root) {
    if (who.IsOperator()) return {};
    std::string why;
    std::vector<std::pair<std::string_view, std::string_view>> vars;
    for (const CompiledRule& rule : Compiled()) {
        if (!Matches(rule, path, vars)) continue;
        const NodePtr data = NodeAt(root, RuleLevel(rule, path));
        if (rule.rule->read(Access{who, vars, data, data, root})) return {};
        why = fmt::format(" (readable by {})", rule.rule->readers);
    }
    return Denied(who, "read", path, why);
}

Status AccessRules::CheckWrite(const Identity& who, const Path& path, const NodePtr& oldRoot, const NodePtr& newRoot,
                               std::int64_t requestMillis) {
    if (who.IsOperator()) return {};
    std::string why;
    std::vector<std::pair<std::string_view, std::string_view>> vars;
    for (const CompiledRule& rule : Compiled()) {
        if (!Matches(rule, path, vars)) continue;
        const Path level = RuleLevel(rule, path);
        if (rule.rule->write(Access{who, vars, NodeAt(oldRoot, level), NodeAt(newRoot, level), newRoot, requestMillis})) {
            return {};
        }
        why = fmt::format(" (writable by {})", rule.rule->writers);
    }
    return Denied(who, "write", path, why);
}

}  // namespace platform::database
