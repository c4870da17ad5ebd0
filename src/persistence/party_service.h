// The party manager as the user-data hub drives it: made on the hub's object by the party
// subsystem's maker (DataManager::SetSubManagerMaker), started from each record the hub sets,
// cleared when the hub forgets the user, and asked for the current party leader. None until
// its Initialize ran; never created on demand, so callers test for none.
#pragma once

#include <string>

#include "engine/service.h"
#include "engine/task.h"
#include "persistence/hub_sub_manager.h"

namespace game {

class IPartyManager : public HubSubManager {
public:
    // Keeps the hub and registers this manager as its world's party manager.
    void Initialize(DataManager& hub) override {
        HubSubManager::Initialize(hub);
        engine::Service<IPartyManager>::Register(*this);
    }

    // Takes the current leader from the hub record's party branch and checks that party still
    // holds the player (clearing the player's party state when not). Nothing without a party
    // branch. The hub starts it without waiting.
    virtual engine::Task<void> InitializePartyInfo() = 0;
    // Drops the party listeners, the leader and the members, and every party-event subscriber.
    virtual void ClearPartyData() = 0;
    // The nickname of the leader of the player's party; empty when in no party.
    [[nodiscard]] virtual std::string CurrentPartyLeader() const = 0;
    [[nodiscard]] bool IsInParty() const { return !CurrentPartyLeader().empty(); }

    // The world's party manager once initialised, else null.
    [[nodiscard]] static IPartyManager* Instance() { return engine::Service<IPartyManager>::Find(); }

protected:
    void ReceiveUserData(const std::shared_ptr<UserData>& record) override;
    void ForgetUserData() override { ClearPartyData(); }
};

}  // namespace game
