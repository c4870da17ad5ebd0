// Sending, accepting, rejecting and listing party invitations.
#include "engine/log.h"
#include "persistence/nickname_form.h"
#include "persistence/nickname_registry.h"
#include "platform/database/server_value.h"
#include "social/party_manager.h"
#include "social/party_paths.h"

namespace game {

namespace {

using platform::database::Reference;
using platform::database::ServerValue;
using platform::database::Snapshot;

}  // namespace

// Carries out a player's invitation requests against the database. The public calls wrap the
// manager in a Self handle and pass it to a coroutine; sending, accepting and rejecting fetch the
// manager again through Live(self) after a wait before they touch it, instead of keeping the
// earlier reference. These three turn an exception into a failed result and raise their party
// event only after the write has completed. Listing instead logs the exception and returns what it
// has gathered.
engine::Task<PartyResult> PartyManager::SendInvite(std::string targetNickname) {
    return SendInviteAsync(Self(this), std::move(targetNickname));
}
engine::Task<PartyResult> PartyManager::AcceptInvite(std::string fromLeaderNickname) {
    return AcceptInviteAsync(Self(this), std::move(fromLeaderNickname));
}
engine::Task<PartyResult> PartyManager::RejectInvite(std::string fromLeaderNickname) {
    return RejectInviteAsync(Self(this), std::move(fromLeaderNickname));
}
engine::Task<std::vector<Party::PartyInvite>> PartyManager::GetPendingInvites() {
    return GetPendingInvitesAsync(Self(this));
}

// Checks that need no read come first: leadership, self-invitation, the shape of the name. The
// registry and the party are read only for a name that passes them. The target is taken by value,
// so it belongs to the coroutine and outlives the caller's string.
engine::Task<PartyResult> PartyManager::SendInviteAsync(Self self, std::string target) {
    try {
        PartyManager& manager = Live(self);
        if (!manager.IsPartyLeader()) co_return PartyResult::Failure(kOnlyLeaderCanInviteMessage);
        const std::string nickname = manager.HubNickname();
        if (target == nickname) co_return PartyResult::Failure(kCannotInviteYourselfMessage);
        // A typed name is held to the shape of a nickname before it names anything to read.
        if (!NicknameForm::IsWellFormed(target)) co_return PartyResult::Failure(kNotANicknameMessage);

        engine::Task<Snapshot> lookup = NicknameRegistry::EntryOf(manager.Root(), target).GetValue();
        const Snapshot registered = co_await lookup;
        if (!registered.Exists()) co_return PartyResult::Failure(kNoSuchPlayerMessage);
        engine::Task<RecordRead<Party::PartyData>> read = ReadParty(self, nickname);
        const RecordRead<Party::PartyData> party = co_await read;
        if (party.outcome == ReadOutcome::Unreadable) co_return Failed(kInviteFailedPrefix, party.error);
        // An absent party record does not stop the invitation; only a full or an unreadable party
        // does.
        if (party.record && party.record->IsFull()) co_return PartyResult::Failure(kPartyFullMessage);

        // A second invitation of this leader to this player replaces the first.
        nlohmann::json invitation = nlohmann::json::object();
        // The database replaces this placeholder with its own time when the write lands. The
        // expiry below has to be a real number, because nothing can be added to a placeholder.
        invitation[PartyPaths::InvitedAt] = ServerValue::Timestamp();
        invitation[PartyPaths::ExpiresAt] = NowMillis() + kInviteValidMillis;
        invitation[PartyPaths::PartyName] = nickname + kPartyNameSuffix;
        // The recipient comes first and the leader second, the order in which accepting, rejecting
        // and listing address the same entry. Swapped, the invitation would land in the leader's
        // own inbox.
        engine::Task<void> write = PartyPaths::InviteOf(Live(self).Root(), target, nickname).SetValue(std::move(invitation));
        co_await write;

        Live(self).RaisePartyEvent(PartyEventType::InviteSent, target);
        co_return PartyResult::Success(target + kInviteSentText, PartyEventType::InviteSent);
    } catch (const std::exception& e) {
        co_return Failed(kInviteFailedPrefix, e.what());
    }
}

// Validates the invitation, then the party, then writes, and changes the manager's own state last.
// A write that throws therefore leaves currentPartyLeader as it was.
engine::Task<PartyResult> PartyManager::AcceptInviteAsync(Self self, std::string leader) {
    try {
        PartyManager& manager = Live(self);
        if (manager.IsInParty()) co_return PartyResult::Failure(kAlreadyInPartyToAcceptMessage);
        const std::string nickname = manager.HubNickname();
        const std::string userId = manager.HubUserId();

        // Only an invitation of that leader, valid now, lets the player in.
        engine::Task<Snapshot> lookup = PartyPaths::InviteOf(manager.Root(), nickname, leader).GetValue();
        const Snapshot invitation = co_await lookup;
        // A missing invitation and one without an expiry both end up as an empty optional, and
        // both are refused below. An expiry equal to the current time counts as past: 5000 at time
        // 5000 is refused, 5001 is accepted.
        const std::optional<std::int64_t> expiresAt =
            invitation.Exists() ? PartyReader::ReadInvite(invitation).ExpiresAtMillis() : std::nullopt;
        if (!expiresAt || *expiresAt <= NowMillis()) co_return PartyResult::Failure(kNoInvitationMessage);
        engine::Task<RecordRead<Party::PartyData>> read = ReadParty(self, leader);
        const RecordRead<Party::PartyData> party = co_await read;
        if (party.outcome == ReadOutcome::Absent) co_return PartyResult::Failure(kPartyGoneMessage);
        if (party.outcome == ReadOutcome::Unreadable) co_return Failed(kAcceptFailedPrefix, party.error);
        // The two returns above leave only the outcome that carries a record, so it is
        // dereferenced without a test.
        if (party.record->IsFull()) co_return PartyResult::Failure(kPartyFullMessage);

        // The database takes the member only with a valid invitation and room in the party, so
        // of two acceptances for the last place one fails here.
        nlohmann::json update = nlohmann::json::object();
        // The membership, the player's leader field and the removal of the used invitation go out
        // in one update. As separate writes, a failure between them could leave a member whose
        // leader field is unset, or an invitation that still stands after it was used.
        update[PartyPaths::MemberEntry(leader, nickname, PartyPaths::JoinedAt)] = ServerValue::Timestamp();
        update[PartyPaths::MemberEntry(leader, nickname, PartyPaths::LastVerified)] = ServerValue::Timestamp();
        update[PartyPaths::FieldHeroPartyLeader(nickname)] = leader;
        // Writing null to a path deletes it.
        update[PartyPaths::Invite(nickname, leader)] = nullptr;
        engine::Task<void> write = Live(self).Root().UpdateChildren(std::move(update));
        co_await write;

        PartyManager& joined = Live(self);
        // The user id was read before the first wait, so the leader is stored for the account that
        // began the acceptance.
        joined.StoreOwnPartyLeader(leader, userId);
        joined.currentPartyLeader = leader;
        // Awaited before the listeners are registered and the Joined event is raised, so handlers
        // of that event run after the member refresh has finished.
        engine::Task<void> refresh = RefreshPartyMembers(self);
        co_await refresh;

        PartyManager& after = Live(self);
        after.RegisterPartyListeners();
        after.RaisePartyEvent(PartyEventType::Joined, leader);
        co_return PartyResult::Success(kJoinedMessage, PartyEventType::Joined);
    } catch (const std::exception& e) {
        co_return Failed(kAcceptFailedPrefix, e.what());
    }
}

// Removes the entry without reading it first, so an expired invitation is rejected in the same way
// as a valid one.
engine::Task<PartyResult> PartyManager::RejectInviteAsync(Self self, std::string leader) {
    try {
        PartyManager& manager = Live(self);
        const std::string nickname = manager.HubNickname();
        engine::Task<void> removal = PartyPaths::InviteOf(manager.Root(), nickname, leader).RemoveValue();
        co_await removal;
        Live(self).RaisePartyEvent(PartyEventType::InviteRejected, leader);
        co_return PartyResult::Success(kRejectedMessage, PartyEventType::InviteRejected);
    } catch (const std::exception& e) {
        co_return Failed(kRejectFailedPrefix, e.what());
    }
}

engine::Task<std::vector<Party::PartyInvite>> PartyManager::GetPendingInvitesAsync(Self self) {
    // Declared outside the try block, so an exception halfway through still returns the
    // invitations found up to then.
    std::vector<Party::PartyInvite> pending;
    try {
        const std::string nickname = Live(self).HubNickname();
        if (nickname.empty()) co_return pending;
        // Held for the whole listing, so the reads and removals after the waits do not need the
        // manager for their paths.
        const Reference root = Live(self).Root();
        engine::Task<Snapshot> read = PartyPaths::InboxOf(root, nickname).GetValue();
        const Snapshot inbox = co_await read;
        if (!inbox.Exists()) co_return pending;
        // Taken once, so the whole inbox is judged against the same moment however long the party
        // reads take.
        const std::int64_t now = NowMillis();
        const std::vector<Party::PartyInvite> invites = PartyReader::ReadInbox(inbox);
        for (const Party::PartyInvite& invite : invites) {
            const std::optional<std::int64_t> expiresAt = invite.ExpiresAtMillis();
            if (!expiresAt) continue;  // never listed, never removed
            // An entry is removed for one of two reasons: its time has passed, or its leader's
            // party no longer exists. The party is read only for an entry still in time, which
            // spares a read for each expired one. The reads run one after another, so the result
            // keeps the order of the inbox.
            bool prune = *expiresAt <= now;
            if (!prune) {
                engine::Task<RecordRead<Party::PartyData>> party = ReadParty(self, invite.fromNickname);
                const RecordRead<Party::PartyData> found = co_await party;
                switch (found.outcome) {
                    case ReadOutcome::Found: pending.push_back(invite); break;
                    case ReadOutcome::Absent: prune = true; break;
                    case ReadOutcome::Unreadable:
                        // Not known to be gone: kept in the inbox for a later listing.
                        engine::Log::Warning("{}{}", kListFailedPrefix, found.error);
                        break;
                }
            }
            if (prune) {
                // Not waited for: the list is returned before the removal completes.
                engine::Task<void> removal = PartyPaths::InviteOf(root, nickname, invite.fromNickname).RemoveValue();
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Warning("{}{}", kListFailedPrefix, e.what());
    }
    co_return pending;
}

}  // namespace game
