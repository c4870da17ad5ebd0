// The party records as the party service reads them from the database: a party (PartyData with
// its PartyMember entries), the player's own party branch (UserPartyInfo, kept in the user
// record), an invitation (PartyInvite), and the outcome of every party operation (PartyResult).
// Plain values; everything is keyed by nickname.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/date_time.h"
#include "persistence/party_service.h"
#include "persistence/user_data.h"
#include "platform/database/access_rules.h"
#include "platform/database/path.h"

namespace game {

namespace Party {

struct PartyMember {
    std::string nickname;      // the key of its entry
    std::string joinedAt;      // decimal server time (ms) of the join
    std::string lastVerified;  // the same time; nothing refreshes it

    PartyMember() = default;
    explicit PartyMember(std::string nickname) : nickname(std::move(nickname)) {}

    friend bool operator==(const PartyMember&, const PartyMember&) = default;
};

// Nickname -> member, in the database's order of keys.
using PartyMembers = std::map<std::string, PartyMember, platform::database::KeyLess>;

struct PartyData {
    // The limit of a party node without one of its own, and of every party made here.
    static constexpr std::int32_t kDefaultMaxMembers = platform::database::DatabasePaths::DefaultPartyMaxMembers;

    std::string leaderNickname;  // the key of the party node, never one of `members`
    std::int32_t maxMembers = kDefaultMaxMembers;  // head count limit, leader included
    PartyMembers members;        // everyone but the leader
    std::string createdAt;       // decimal server time (ms), as read

    PartyData() = default;
    explicit PartyData(std::string leader) : leaderNickname(std::move(leader)) {}

    // The members and the leader.
    [[nodiscard]] std::int32_t CurrentMemberCount() const { return static_cast<std::int32_t>(members.size()) + 1; }
    [[nodiscard]] bool IsFull() const { return CurrentMemberCount() >= maxMembers; }
    // One of `members`; the leader is not.
    [[nodiscard]] bool IsMember(std::string_view nickname) const { return members.find(nickname) != members.end(); }

    friend bool operator==(const PartyData&, const PartyData&) = default;
};

using UserPartyInfo = game::UserPartyInfo;

struct PartyInvite {
    std::string fromNickname;  // the inviting leader: the key of the invitation in the inbox
    std::string invitedAt;     // decimal server time (ms) of the invitation
    std::string expiresAt;     // decimal time (ms) it stops being valid

    PartyInvite() = default;
    explicit PartyInvite(std::string from) : fromNickname(std::move(from)) {}

    // `expiresAt` when it reads as a 64-bit whole number; an invitation without one counts
    // nowhere.
    [[nodiscard]] std::optional<std::int64_t> ExpiresAtMillis() const;
    // More than `inviteValidHours` hours (with fraction) lie between the two times; exactly the
    // limit is not expired. The service decides on `expiresAt` instead.
    [[nodiscard]] static bool IsExpired(DateTime currentTime, DateTime inviteTime, double inviteValidHours);

    friend bool operator==(const PartyInvite&, const PartyInvite&) = default;
};

}  // namespace Party

struct PartyResult {
    bool success = false;
    std::string message;                      // for the player or the log
    std::optional<PartyEventType> eventType;  // the operation's kind on success

    [[nodiscard]] static PartyResult Success(std::string message, PartyEventType eventType) {
        return {true, std::move(message), eventType};
    }
    [[nodiscard]] static PartyResult Failure(std::string message) { return {false, std::move(message), std::nullopt}; }
};

}  // namespace game
