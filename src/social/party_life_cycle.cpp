// Making, ending and leaving a party, and removing a member.
#include <algorithm>

#include "engine/log.h"
#include "platform/database/server_value.h"
#include "social/party_manager.h"
#include "social/party_paths.h"

namespace game {

namespace {

using platform::database::ServerValue;

}  // namespace

// The four public calls pass a reference to this manager into static coroutines. Where a coroutine
// still needs the manager after a wait, it asks Live(self) again instead of using what it held
// before. A standard exception on the way becomes a failed result, so callers look at `success`
// and need no catch of their own.
engine::Task<PartyResult> PartyManager::CreateParty() { return CreatePartyAsync(Self(this)); }
engine::Task<PartyResult> PartyManager::DisbandParty() { return DisbandPartyAsync(Self(this)); }
engine::Task<PartyResult> PartyManager::LeaveParty() { return LeavePartyAsync(Self(this)); }
engine::Task<PartyResult> PartyManager::KickMember(std::string memberNickname) {
    return KickMemberAsync(Self(this), std::move(memberNickname));
}

engine::Task<PartyResult> PartyManager::CreatePartyAsync(Self self) {
    try {
        PartyManager& manager = Live(self);
        if (manager.IsInParty()) co_return PartyResult::Failure(kAlreadyInPartyMessage);
        // Both values are copied before the write, so the state stored after the wait belongs to
        // the nickname and user the party was written for, even if the hub changes meanwhile.
        const std::string nickname = manager.HubNickname();
        const std::string userId = manager.HubUserId();
        if (nickname.empty()) co_return PartyResult::Failure(kNoNicknameMessage);

        // Entries already in a node of that name (old members) stay as they are.
        nlohmann::json update = nlohmann::json::object();
        // The entries lie under the leader's nickname, and the leader gets no member entry, which
        // is why head counts elsewhere add one to the members. All three values go in one update,
        // so the party and the player's own leader entry appear together.
        update[PartyPaths::PartyEntry(nickname, PartyPaths::MaxMembers)] = Party::PartyData::kDefaultMaxMembers;
        update[PartyPaths::PartyEntry(nickname, PartyPaths::CreatedAt)] = ServerValue::Timestamp();
        update[PartyPaths::FieldHeroPartyLeader(nickname)] = nickname;
        engine::Task<void> write = manager.Root().UpdateChildren(std::move(update));
        co_await write;

        PartyManager& after = Live(self);
        after.StoreOwnPartyLeader(nickname, userId);
        // The state is set before the event is raised, because listeners such as the party screen
        // read IsInParty and CurrentPartyLeader as soon as they hear it. A new party starts with
        // an empty member list.
        after.EnterParty(nickname, {});
        after.RaisePartyEvent(PartyEventType::Created, nickname);
        co_return PartyResult::Success(kPartyCreatedMessage, PartyEventType::Created);
    } catch (const std::exception& e) {
        co_return Failed(kCreateFailedPrefix, e.what());
    }
}

// Reads the party, removes its node, then clears the leader entries, and empties the local state
// last. If a step throws, ExitParty and the event are not reached and the caller gets a failed
// result.
engine::Task<PartyResult> PartyManager::DisbandPartyAsync(Self self) {
    try {
        PartyManager& manager = Live(self);
        if (!manager.IsPartyLeader()) co_return PartyResult::Failure(kOnlyLeaderCanDisbandMessage);
        const std::string nickname = manager.HubNickname();
        const std::string userId = manager.HubUserId();

        // This must come before the removal: the record is the only source here for the members
        // whose leader entries have to be cleared.
        engine::Task<std::optional<Party::PartyData>> read = GetPartyDataAsync(self, nickname);
        const std::optional<Party::PartyData> party = co_await read;
        engine::Task<void> removal = PartyPaths::PartyOf(Live(self).Root(), nickname).RemoveValue();
        co_await removal;

        // Every member's party-leader entry names this leader, which may clear it.
        nlohmann::json update = nlohmann::json::object();
        update[PartyPaths::FieldHeroPartyLeader(nickname)] = nullptr;
        if (party) {
            // For leader `A` with members `B` and `C` the update holds three nulls, one for each
            // of them. When no record could be read, only the leader's own entry is cleared.
            for (const auto& [member, entry] : party->members) update[PartyPaths::FieldHeroPartyLeader(member)] = nullptr;
        }
        engine::Task<void> clearing = Live(self).Root().UpdateChildren(std::move(update));
        co_await clearing;

        PartyManager& after = Live(self);
        after.StoreOwnPartyLeader("", userId);
        after.ExitParty();
        after.RaisePartyEvent(PartyEventType::Disbanded, nickname);
        co_return PartyResult::Success(kPartyDisbandedMessage, PartyEventType::Disbanded);
    } catch (const std::exception& e) {
        co_return Failed(kDisbandFailedPrefix, e.what());
    }
}

engine::Task<PartyResult> PartyManager::LeavePartyAsync(Self self) {
    try {
        PartyManager& manager = Live(self);
        if (!manager.IsInParty()) co_return PartyResult::Failure(kNotInPartyMessage);
        // A leader does not leave a party behind: leaving ends it for everyone, and the result
        // then carries Disbanded instead of Left.
        if (manager.IsPartyLeader()) {
            engine::Task<PartyResult> disband = DisbandPartyAsync(self);
            PartyResult result = co_await disband;
            co_return result;
        }
        const std::string nickname = manager.HubNickname();
        const std::string userId = manager.HubUserId();
        // Taken now: the membership listener sees the entry go before this write completes and
        // empties the state.
        const std::string leader = manager.currentPartyLeader;

        nlohmann::json update = nlohmann::json::object();
        // Null deletes an entry. Both go in one update, so the membership and the player's own
        // leader entry disappear together.
        update[PartyPaths::Member(leader, nickname)] = nullptr;
        update[PartyPaths::FieldHeroPartyLeader(nickname)] = nullptr;
        engine::Task<void> write = manager.Root().UpdateChildren(std::move(update));
        co_await write;

        PartyManager& after = Live(self);
        after.StoreOwnPartyLeader("", userId);
        after.ExitParty();
        after.RaisePartyEvent(PartyEventType::Left, leader);
        co_return PartyResult::Success(kLeftPartyMessage, PartyEventType::Left);
    } catch (const std::exception& e) {
        co_return Failed(kLeaveFailedPrefix, e.what());
    }
}

engine::Task<PartyResult> PartyManager::KickMemberAsync(Self self, std::string member) {
    try {
        PartyManager& manager = Live(self);
        if (!manager.IsPartyLeader()) co_return PartyResult::Failure(kOnlyLeaderCanRemoveMessage);
        const std::string nickname = manager.HubNickname();
        if (member == nickname) co_return PartyResult::Failure(kCannotRemoveYourselfMessage);
        const auto& members = manager.partyMembers;
        if (std::find(members.begin(), members.end(), member) == members.end()) {
            co_return PartyResult::Failure(kNotAMemberMessage);
        }

        // Only the leader gets this far, so the player's own nickname is also the one the party is
        // kept under.
        engine::Task<void> removal = PartyPaths::MemberOf(manager.Root(), nickname, member).RemoveValue();
        co_await removal;

        PartyManager& after = Live(self);
        // The name may already be gone if the list was updated during the wait; std::erase then
        // changes nothing.
        std::erase(after.partyMembers, member);
        after.RaisePartyEvent(PartyEventType::MemberKicked, member);
        co_return PartyResult::Success(member + kMemberRemovedText, PartyEventType::MemberKicked);
    } catch (const std::exception& e) {
        co_return Failed(kKickFailedPrefix, e.what());
    }
}

}  // namespace game
