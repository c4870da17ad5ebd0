// The access table and its evaluation.
#include "platform/database/access_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform::database {

namespace {

// What a condition sees: the identity, the keys captured by the rule's `$name` segments, the
// node at the rule's level before (`data`) and after (`newData`) the request, and the whole
// tree before (`oldRoot`) and after (`newRoot`) it.
using Capture = std::pair<std::string_view, std::string_view>;  // a rule's `$name` and the key it took

// The keys a rule's `$` segments took, held in place: a rule path has a few of them at most.
class Captures {
public:
    static constexpr std::size_t kMax = 4;
    void clear() { count = 0; }
    void emplace_back(std::string_view name, std::string_view key) { held[count++] = {name, key}; }
    [[nodiscard]] std::span<const Capture> view() const { return {held.data(), count}; }

private:
    std::array<Capture, kMax> held{};
    std::size_t count = 0;
};

// Finds the holder of the node at the keys [key, end) below `root`, where it lies: the keys are
// captures, key constants or a request's own path, so valid keys, and no path is built for the
// walk.
template <typename Key>
const NodePtr* HolderBelow(const NodePtr& root, Key key, Key end) {
    const NodePtr* holder = &root;
    for (; key != end; ++key) {
        const Node* node = holder->get();
        if (!node || node->IsLeaf()) return nullptr;
        auto it = node->children.find(KeyLess::Probe(*key));
        if (it == node->children.end()) return nullptr;
        holder = &it->second;
    }
    return holder;
}

template <typename Keys>
NodePtr NodeBelowKeys(const NodePtr& root, const Keys& keys) {
    const NodePtr* holder = HolderBelow(root, std::begin(keys), std::end(keys));
    return holder ? *holder : nullptr;
}

// The tree after a request, read without building it: the tree before, with the request's nodes
// put at its paths (in write order; none is an ancestor of another). A look-up answers from the
// node written at or above its keys, else from the tree before; only where the request writes
// below the keys is their node built, from the node before with the writes below put in (sharing
// every node they leave alone, copying every node the tree still holds).
class TreeAfter {
public:
    explicit TreeAfter(const NodePtr& root) : before(root) {}
    TreeAfter(const NodePtr& before, std::span<const Path> paths, std::span<const NodePtr> nodes)
        : before(before), paths(paths), nodes(nodes) {}

    template <typename Keys>
    [[nodiscard]] NodePtr At(const Keys& keys) const {
        const std::size_t count = std::size(keys);
        NodePtr built;
        bool writtenBelow = false;
        for (std::size_t w = 0; w < paths.size(); ++w) {
            const std::vector<std::string>& written = paths[w].keys();
            const std::size_t common = std::min(written.size(), count);
            auto key = std::begin(keys);
            std::size_t i = 0;
            while (i < common && written[i] == *key) ++i, ++key;
            if (i < common) continue;  // another branch
            if (written.size() <= count) {
                // Written at or above the keys: no other write of the request reaches them.
                const NodePtr* holder = HolderBelow(nodes[w], key, std::end(keys));
                return holder ? *holder : nullptr;
            }
            if (!writtenBelow) {
                built = NodeBelowKeys(before, keys);
                writtenBelow = true;
            }
            AssignAt(built, paths[w], count, nodes[w]);
        }
        return writtenBelow ? built : NodeBelowKeys(before, keys);
    }

private:
    const NodePtr& before;
    std::span<const Path> paths;
    std::span<const NodePtr> nodes;
};

// What a condition sees: the identity, the keys captured by the rule's `$name` segments, the
// node at the rule's level before (`data`) and after (`NewData()`) the request, and the whole
// tree before (`oldRoot`) and after (`After`) it.
class Access {
public:
    Access(const Identity& who, std::span<const Capture> vars, NodePtr data, std::span<const std::string> level,
           const NodePtr& oldRoot, const TreeAfter& after, std::int64_t now)
        : who(who), vars(vars), data(std::move(data)), oldRoot(oldRoot), now(now), level(level), after(after) {}

    const Identity& who;
    std::span<const Capture> vars;
    NodePtr data;
    const NodePtr& oldRoot;
    std::int64_t now = 0;  // the server time of a write request

    [[nodiscard]] std::string_view Var(std::string_view name) const {
        for (const auto& [n, v] : vars) {
            if (n == name) return v;
        }
        return {};
    }
    // Found on first use: most conditions never look.
    [[nodiscard]] const NodePtr& NewData() const {
        if (!newData) newData = after.At(level);
        return *newData;
    }
    [[nodiscard]] NodePtr After(std::initializer_list<std::string_view> keys) const { return after.At(keys); }

private:
    std::span<const std::string> level;  // the keys of the rule's level
    const TreeAfter& after;
    mutable std::optional<NodePtr> newData;
};

using Condition = bool (*)(const Access&);

// The node at the keys below `root`; the keys are captures or key constants, so valid keys.
NodePtr NodeBelow(const NodePtr& root, std::initializer_list<std::string_view> keys) { return NodeBelowKeys(root, keys); }

// The user id text stored under `key` of `node`, or none.
const std::string* OwnerOf(const NodePtr& node) {
    const std::string_view key = DatabasePaths::NicknameOwnerKey;
    const NodePtr* holder = HolderBelow(node, &key, &key + 1);
    const Node* owner = holder ? holder->get() : nullptr;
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
    return !a.NewData() || IsOwner(a, a.NewData());
};
// The registry (after the request) names the writer as the owner of `nickname`, a text that
// may come from a stored value.
bool OwnsNicknameText(const Access& a, std::string_view nickname) {
    if (!a.who.IsSignedIn() || KeyProblem(nickname)) return false;
    return IsOwner(a, a.After({DatabasePaths::Nicknames, nickname}));
}

// A leaf holding a whole number, or the decimal text of one; nothing otherwise.
std::optional<std::int64_t> WholeNumber(const NodePtr& node) {
    if (!node || !node->IsLeaf()) return std::nullopt;
    const nlohmann::json& value = node->leaf;
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return std::int64_t(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
}

// A field-hero record is written only under a nickname that the registry gives to the writer.
const Condition OwnsNickname = [](const Access& a) { return OwnsNicknameText(a, a.Var("nickname")); };
// A party node is its leader's.
const Condition OwnsLeader = [](const Access& a) { return OwnsNicknameText(a, a.Var("leader")); };
const Condition OwnsInvitee = [](const Access& a) { return OwnsNicknameText(a, a.Var("invitee")); };

// A player leaves a party by removing its own member entry, and joins one by adding it with the
// two join times alone: only while the leader's invitation in its inbox is valid beyond the
// request's time (as the tree stood before it, since the same request removes it), only into a
// party that exists, and only while the party, after the whole request, counts no more than its
// limit (leader included). Of two acceptances for the last place, the second finds it taken.
const Condition JoinsOrLeaves = [](const Access& a) {
    const std::string_view leader = a.Var("leader");
    const std::string_view member = a.Var("member");
    if (!OwnsNicknameText(a, member)) return false;
    const NodePtr& newData = a.NewData();
    if (!newData) return true;
    if (newData->IsLeaf()) return false;
    for (const auto& [key, child] : newData->children) {
        if (key != DatabasePaths::MemberJoinedAtKey && key != DatabasePaths::MemberLastVerifiedKey) return false;
    }
    const std::optional<std::int64_t> expiresAt =
        WholeNumber(NodeBelow(a.oldRoot, {DatabasePaths::PartyInvites, member, leader, DatabasePaths::InviteExpiresAtKey}));
    if (!expiresAt || *expiresAt <= a.now) return false;
    if (!NodeBelow(a.oldRoot, {DatabasePaths::Parties, leader})) return false;
    const NodePtr party = a.After({DatabasePaths::Parties, leader});
    std::int64_t limit = DatabasePaths::DefaultPartyMaxMembers;
    if (const NodePtr stored = NodeBelow(party, {DatabasePaths::PartyMaxMembersKey})) {
        const std::optional<std::int64_t> parsed = WholeNumber(stored);
        if (!parsed) return false;
        limit = *parsed;
    }
    const NodePtr members = NodeBelow(party, {DatabasePaths::PartyMembersKey});
    const std::int64_t count = (members && !members->IsLeaf() ? std::int64_t(members->children.size()) : 0) + 1;
    return count <= limit;
};
// An invitation is set by the inviting party's leader while the party exists, and removed by
// either side.
const Condition InvitesOrWithdraws = [](const Access& a) {
    const std::string_view leader = a.Var("leader");
    if (!a.NewData()) return OwnsNicknameText(a, a.Var("invitee")) || OwnsNicknameText(a, leader);
    return OwnsNicknameText(a, leader) && NodeBelow(a.oldRoot, {DatabasePaths::Parties, leader}) != nullptr;
};
// Besides its owner, a leader clears the party-leader entry of a record that names it (a
// disband clears its members' entries); nobody writes or clears anyone else's. An entry that is
// absent or the empty text names no party.
const Condition ClearsOwnPartyLeader = [](const Access& a) {
    if (!a.who.IsSignedIn() || a.NewData()) return false;
    if (!a.data) return true;
    if (!a.data->IsLeaf() || !a.data->leaf.is_string()) return false;
    const std::string& leader = a.data->leaf.get_ref<const std::string&>();
    return leader.empty() || OwnsNicknameText(a, leader);
};

// The shared clock node holds one number: the server time a client last stamped there. Every
// client takes it as the server's clock, so only the server's own time of the write (what the
// timestamp placeholder becomes) is taken, never a number a client chose; nor may a client
// remove it, which would leave every other client waiting for a clock.
const Condition StampsSharedClock = [](const Access& a) {
    if (!a.who.IsSignedIn()) return false;
    const NodePtr& newData = a.NewData();
    return newData && newData->IsLeaf() && newData->leaf.is_number_integer() && newData->leaf == a.now;
};
// Acquisition logs only grow: a signed-in user adds a new entry that names them as its user,
// under a key that names them as its writer.
const Condition AddsOwnLogEntry = [](const Access& a) {
    const std::optional<std::string_view> writer = DatabasePaths::LogEntryWriter(a.Var("entry"));
    return a.who.IsSignedIn() && writer && a.who.IsUser(*writer) && !a.data && a.NewData() && IsOwner(a, a.NewData());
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
    {"fieldHeroes/$nickname/partyLeader", SignedIn, "signed-in users",
                              ClearsOwnPartyLeader,
                              "its record's owner, or a signed-in user removing it while it is absent or names a "
                              "nickname they own"},
    {"parties/$leader",       SignedIn,     "signed-in users",
                              OwnsLeader,   "the owner of the leader's nickname"},
    {"parties/$leader/members/$member", SignedIn, "signed-in users",
                              JoinsOrLeaves,
                              "the party's leader, or the owner of the member's nickname removing the entry or adding "
                              "it (joinedAt and lastVerified only) while invited by the leader until after now, into "
                              "a party with room"},
    {"partyInvites/$invitee", OwnsInvitee,  "the owner of the invited nickname",
                              OperatorOnly, "the operator only"},
    {"partyInvites/$invitee/$leader", OwnsInvitee, "the owner of the invited nickname",
                              InvitesOrWithdraws,
                              "the owner of the leader's nickname while its party exists, and for a removal the "
                              "owner of either nickname"},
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
        for (const Rule& rule : kRules) {
            out.push_back({&rule, Segments(rule.path)});
            const auto captures = std::count_if(out.back().segments.begin(), out.back().segments.end(),
                                                [](std::string_view segment) { return segment.starts_with('$'); });
            if (static_cast<std::size_t>(captures) > Captures::kMax) throw std::logic_error("an access rule with too many $ keys");
        }
        return out;
    }();
    return compiled;
}

// Matches the rule against the first keys of `path`; fills the captures.
bool Matches(const CompiledRule& rule, const Path& path, Captures& vars) {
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

// The keys of the rule's level of `path` (its first keys), for `data` look-ups.
std::span<const std::string> RuleLevel(const CompiledRule& rule, const Path& path) {
    return std::span(path.keys()).first(rule.segments.size());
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
    Captures vars;
    for (const CompiledRule& rule : Compiled()) {
        if (!Matches(rule, path, vars)) continue;
        const std::span<const std::string> level = RuleLevel(rule, path);
        const TreeAfter same(root);
        if (rule.rule->read(Access(who, vars.view(), NodeBelowKeys(root, level), level, root, same, 0))) return {};
        why = fmt::format(" (readable by {})", rule.rule->readers);
    }
    return Denied(who, "read", path, why);
}

namespace {

// A condition that judges by the identity and the captured keys alone.
bool SeesNoTree(Condition condition) {
    return condition == Anyone || condition == OperatorOnly || condition == SignedIn || condition == OwnUserNode;
}

}  // namespace

namespace {

Status CheckWriteAfter(const Identity& who, const Path& path, const NodePtr& oldRoot, const TreeAfter& after,
                       std::int64_t requestMillis) {
    if (who.IsOperator()) return {};
    std::string why;
    Captures vars;
    for (const CompiledRule& rule : Compiled()) {
        if (!Matches(rule, path, vars)) continue;
        const std::span<const std::string> level = RuleLevel(rule, path);
        NodePtr data;
        if (!SeesNoTree(rule.rule->write)) data = NodeBelowKeys(oldRoot, level);
        if (rule.rule->write(Access(who, vars.view(), std::move(data), level, oldRoot, after, requestMillis))) return {};
        why = fmt::format(" (writable by {})", rule.rule->writers);
    }
    return Denied(who, "write", path, why);
}

}  // namespace

Status AccessRules::CheckWrite(const Identity& who, const Path& path, const NodePtr& oldRoot, const NodePtr& newRoot,
                               std::int64_t requestMillis) {
    return CheckWriteAfter(who, path, oldRoot, TreeAfter(newRoot), requestMillis);
}

Status AccessRules::CheckWrite(const Identity& who, const Path& path, const NodePtr& oldRoot,
                               std::span<const Path> paths, std::span<const NodePtr> nodes,
                               std::int64_t requestMillis) {
    return CheckWriteAfter(who, path, oldRoot, TreeAfter(oldRoot, paths, nodes), requestMillis);
}

}  // namespace platform::database
