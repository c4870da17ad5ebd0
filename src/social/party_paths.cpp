// The party records' paths.
#include "social/party_paths.h"

#include "platform/database/path.h"

namespace game {

using platform::database::AppendKey;

// Builds the locations of the party records in two forms. The Reference functions step down from a
// given root, with Child for fixed names and ChildKey for nicknames; the string functions join the
// same keys with AppendKey for use in a multi-path update. Longer locations are built on shorter
// ones, as MemberOf is on MembersOf and PartyOf. A change of layout has to be made in both forms,
// or they would point at different nodes.
PartyPaths::Reference PartyPaths::PartyOf(const Reference& root, std::string_view leader) {
    return root.Child(Parties).ChildKey(leader);
}

PartyPaths::Reference PartyPaths::MembersOf(const Reference& root, std::string_view leader) {
    return PartyOf(root, leader).Child(Members);
}

PartyPaths::Reference PartyPaths::MemberOf(const Reference& root, std::string_view leader, std::string_view member) {
    return MembersOf(root, leader).ChildKey(member);
}

PartyPaths::Reference PartyPaths::InboxOf(const Reference& root, std::string_view invitee) {
    return root.Child(PartyInvites).ChildKey(invitee);
}

PartyPaths::Reference PartyPaths::InviteOf(const Reference& root, std::string_view invitee, std::string_view leader) {
    return InboxOf(root, invitee).ChildKey(leader);
}

std::string PartyPaths::PartyEntry(std::string_view leader, std::string_view key) {
    return AppendKey(AppendKey(Parties, leader), key);
}

std::string PartyPaths::Member(std::string_view leader, std::string_view member) {
    return AppendKey(PartyEntry(leader, Members), member);
}

// Leader A, member B and the key joinedAt give parties/A/members/B/joinedAt.
std::string PartyPaths::MemberEntry(std::string_view leader, std::string_view member, std::string_view key) {
    return AppendKey(Member(leader, member), key);
}

std::string PartyPaths::Invite(std::string_view invitee, std::string_view leader) {
    return AppendKey(AppendKey(PartyInvites, invitee), leader);
}

std::string PartyPaths::FieldHeroPartyLeader(std::string_view nickname) {
    return AppendKey(AppendKey(DatabasePaths::FieldHeroes, nickname), DatabasePaths::FieldHeroPartyLeaderKey);
}

}  // namespace game
