// The party manager as the user-data hub, the field and combat see it: made on the hub's object
// by the party subsystem's maker (DataManager::SetSubManagerMaker), started from each record the
// hub sets, cleared when the hub forgets the user, and asked who leads the player's party and
// who belongs to it. None until its Initialize ran; never created on demand, so callers test
// for none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/service.h"
#include "engine/task.h"
#include "persistence/hub_sub_manager.h"

namespace game {

// What changed in the player's party or inbox; the second argument of OnPartyEvent is the
// nickname it concerns (empty for Kicked). Stored numbers: append only.
enum class PartyEventType : std::int32_t {
    Created = 0,         // the player made a party (its own nickname)
    Disbanded = 1,       // the player, as leader, ended it (its own nickname)
    Joined = 2,          // the player accepted an invitation (the leader)
    Left = 3,            // the player, as member, left (the former leader)
    Kicked = 4,          // the player lost its membership: the party or its entry vanished (empty)
    InviteSent = 5,      // the player, as leader, invited someone (the invited nickname)
    InviteReceived = 6,  // once per valid invitation each time the inbox changes (the inviter)
    InviteAccepted = 7,  // not raised
    InviteRejected = 8,  // the player rejected an invitation (the inviter)
    InviteExpired = 9,   // not raised
    MemberJoined = 10,   // a member entry appeared in the player's party (the member)
    MemberLeft = 11,     // a member entry vanished from it (the member)
    MemberKicked = 12,   // the player, as leader, removed a member (the member)
};

// "Created", "MemberJoined", ...; "Unknown" for a number outside the list.
[[nodiscard]] std::string_view ToString(PartyEventType type);

class IPartyManager : public HubSubManager {
public:
    using PartyEvent = engine::Listenable<PartyEventType, const std::string&>;

    // Keeps the hub and registers this manager as its world's party manager.
    void Initialize(DataManager& hub) override;

    // Takes the current leader from the hub record's party branch, checks that party still
    // holds the player (clearing the player's party state when it is confirmed gone) and
    // registers the listeners; the invitation listener in every case. The hub starts it
    // without waiting.
    virtual engine::Task<void> InitializePartyInfo() = 0;
    // Drops the listeners, the leader and the members, and every party-event subscriber.
    virtual void ClearPartyData() = 0;
    // The nickname of the leader of the player's party (its own when it leads); empty when in
    // no party. Cheap; changed before the event that announces the change.
    [[nodiscard]] virtual std::string CurrentPartyLeader() const = 0;
    // The members other than the leader, as last loaded or reported; a member's own nickname
    // is among them.
    [[nodiscard]] virtual std::vector<std::string> CurrentPartyMembers() const = 0;
    // The leader first, then the members of `leaderNickname`'s party as stored; the leader alone
    // when there is no such party or it cannot be read.
    [[nodiscard]] virtual engine::Task<std::vector<std::string>> GetPartyMembers(std::string leaderNickname) = 0;

    [[nodiscard]] bool IsInParty() const { return !CurrentPartyLeader().empty(); }
    // In a party whose leader is the player (the hub's nickname).
    [[nodiscard]] bool IsPartyLeader() const;
    // Someone else of the player's party: its leader or one of its members, never the player.
    [[nodiscard]] bool IsMyPartyMember(std::string_view nickname) const;
    // Empty when in no party; else the leader followed by the members.
    [[nodiscard]] std::vector<std::string> GetAllPartyMembers() const;

    // Every change of the player's party and inbox, raised on the main thread after the state
    // changed. A handler may subscribe or unsubscribe others; ClearPartyData drops them all.
    [[nodiscard]] PartyEvent& OnPartyEvent() { return partyEvent; }

    // The world's party manager once initialised, else null.
    [[nodiscard]] static IPartyManager* Instance() { return engine::Service<IPartyManager>::Find(); }

protected:
    void ReceiveUserData(const std::shared_ptr<UserData>& record) override;
    void ForgetUserData() override { ClearPartyData(); }
    // The hub's nickname; empty without a hub.
    [[nodiscard]] std::string HubNickname() const;
    void RaisePartyEvent(PartyEventType type, const std::string& nickname) { partyEvent.Raise(type, nickname); }
    void DropPartyEventSubscribers() { partyEvent.Clear(); }

private:
    engine::Event<PartyEventType, const std::string&> partyEvent;
};

}  // namespace game
