// Where the party records live, from the database root:
//   parties/<leader>                    {maxMembers, createdAt, members/<nickname>/{joinedAt, lastVerified}}
//   partyInvites/<invitee>/<leader>     {invitedAt, expiresAt, partyName}
//   fieldHeroes/<nickname>/partyLeader  the leader's nickname while that player is in a party
// Every nickname is one key: the references give, for a text that is not one, a reference on
// which every operation fails; the update paths throw InvalidPathError for it.
#pragma once

#include <string>
#include <string_view>

#include "platform/database/access_rules.h"
#include "platform/database/reference.h"

namespace game {

struct PartyPaths {
    using DatabasePaths = platform::database::DatabasePaths;
    using Reference = platform::database::Reference;

    // What separates the keys of the paths below.
    static constexpr std::string_view Separator = "/";

    static constexpr std::string_view Parties = DatabasePaths::Parties;
    static constexpr std::string_view PartyInvites = DatabasePaths::PartyInvites;
    // A party node.
    static constexpr std::string_view MaxMembers = DatabasePaths::PartyMaxMembersKey;
    static constexpr std::string_view CreatedAt = "createdAt";
    static constexpr std::string_view Members = DatabasePaths::PartyMembersKey;
    static constexpr std::string_view JoinedAt = DatabasePaths::MemberJoinedAtKey;
    static constexpr std::string_view LastVerified = DatabasePaths::MemberLastVerifiedKey;
    // An invitation.
    static constexpr std::string_view InvitedAt = "invitedAt";
    static constexpr std::string_view ExpiresAt = DatabasePaths::InviteExpiresAtKey;
    static constexpr std::string_view PartyName = "partyName";

    [[nodiscard]] static Reference PartyOf(const Reference& root, std::string_view leader);
    [[nodiscard]] static Reference MembersOf(const Reference& root, std::string_view leader);
    [[nodiscard]] static Reference MemberOf(const Reference& root, std::string_view leader, std::string_view member);
    [[nodiscard]] static Reference InboxOf(const Reference& root, std::string_view invitee);
    [[nodiscard]] static Reference InviteOf(const Reference& root, std::string_view invitee, std::string_view leader);

    // Paths from the root, for the entries of one multi-path update.
    [[nodiscard]] static std::string PartyEntry(std::string_view leader, std::string_view key);
    [[nodiscard]] static std::string Member(std::string_view leader, std::string_view member);
    [[nodiscard]] static std::string MemberEntry(std::string_view leader, std::string_view member, std::string_view key);
    [[nodiscard]] static std::string Invite(std::string_view invitee, std::string_view leader);
    [[nodiscard]] static std::string FieldHeroPartyLeader(std::string_view nickname);
};

}  // namespace game
