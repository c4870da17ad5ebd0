// Who may read and write which part of the tree. The rules are one table (access_rules.cpp);
// the server checks every request against it with the identity the request carries. The
// operator side passes every check.
//
// How the table is read:
//  - A rule's path may hold `$name` segments that match any one key and capture it.
//  - A read of a path is allowed when a rule at that path or at one of its ancestors allows it.
//    A rule never allows anything above its own level: reading "users" as a whole is refused.
//  - A write is checked for each path it writes (each entry of a multi-path update on its own):
//    allowed when a rule at that path or at one of its ancestors allows it, judged with the data
//    at the rule's level before the request (`data`) and after the whole request (`newData`),
//    the whole tree before and after it (`oldRoot`, `newRoot`), and the server time of the
//    request (`now`). One refused path refuses the whole request.
//  - Paths no rule covers are refused to every client.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/database/database_error.h"
#include "platform/database/identity.h"
#include "platform/database/node.h"
#include "platform/database/path.h"

namespace platform::database {

// The roots and fixed nodes the rules know. Readers and writers of these records use these texts.
struct DatabasePaths {
    static constexpr std::string_view Users = "users";              // users/<user id>
    static constexpr std::string_view Nicknames = "nicknames";      // nicknames/<nickname>
    static constexpr std::string_view FieldHeroes = "fieldHeroes";  // fieldHeroes/<nickname>
    static constexpr std::string_view RequiredVersion = "requiredVersion";
    static constexpr std::string_view ChatBans = "chatBans";        // chatBans/<user id>
    static constexpr std::string_view AccountBans = "accountBans";  // accountBans/<user id>
    static constexpr std::string_view DeviceBans = "deviceBans";    // deviceBans/<device id>
    static constexpr std::string_view Parties = "parties";            // parties/<leader nickname>
    static constexpr std::string_view PartyInvites = "partyInvites";  // partyInvites/<invitee>/<leader>
    // The key of a nickname registry entry that names its owner's user id.
    static constexpr std::string_view NicknameOwnerKey = "userId";
    static constexpr std::string_view HeroAcquisitionLogs = "heroAcquisitionLogs";  // .../<entry key>
    static constexpr std::string_view ItemAcquisitionLogs = "itemAcquisitionLogs";  // .../<entry key>
    // An acquisition log entry's key is <name>@<time>@<user id>@<serial>: the name and the time
    // hold no '@', the serial is decimal digits, and the user id, all between the second '@' and
    // the last (it may hold '@' itself), is its writer's. So each key names one user, and no
    // player can take a key that another player's entry would use.
    static constexpr char LogEntrySeparator = '@';
    // The user id an entry key names, or none for a key not of that form.
    [[nodiscard]] static std::optional<std::string_view> LogEntryWriter(std::string_view entryKey);
    // The party-leader entry of a published field-hero record (fieldHeroes/<nickname>/partyLeader).
    static constexpr std::string_view FieldHeroPartyLeaderKey = "partyLeader";
    // A party node: its head count limit (leader included), its members (members/<nickname>
    // holding the two join times).
    static constexpr std::string_view PartyMaxMembersKey = "maxMembers";
    static constexpr std::string_view PartyMembersKey = "members";
    static constexpr std::string_view MemberJoinedAtKey = "joinedAt";
    static constexpr std::string_view MemberLastVerifiedKey = "lastVerified";
    // The head count limit of a party node without its own.
    static constexpr int DefaultPartyMaxMembers = 3;
    // An invitation: the end of its validity in ms since the Unix epoch.
    static constexpr std::string_view InviteExpiresAtKey = "expiresAt";
};

class AccessRules {
public:
    // `root` is the tree as it is now.
    [[nodiscard]] static Status CheckRead(const Identity& who, const Path& path, const NodePtr& root);
    // `oldRoot` and `newRoot` are the tree before and after the whole request; `requestMillis`
    // is the server time the request's timestamp placeholders became.
    [[nodiscard]] static Status CheckWrite(const Identity& who, const Path& path, const NodePtr& oldRoot,
                                           const NodePtr& newRoot, std::int64_t requestMillis);
    // The same with the tree after the request given as the request's own nodes (`nodes[i]` at
    // `paths[i]`, none removes; no path an ancestor of another): it is read where the nodes and
    // `oldRoot` lie, not built, so the check copies no map of the tree.
    [[nodiscard]] static Status CheckWrite(const Identity& who, const Path& path, const NodePtr& oldRoot,
                                           std::span<const Path> paths, std::span<const NodePtr> nodes,
                                           std::int64_t requestMillis);
};

}  // namespace platform::database
