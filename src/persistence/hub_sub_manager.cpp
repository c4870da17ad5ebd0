// The base of the hub's sub-managers.
#include "persistence/hub_sub_manager.h"

#include "persistence/data_manager.h"

namespace game {

// Ties a manager to its hub; the accessors look the hub up on each call, so they fall back to null
// or empty text once it is gone.
void HubSubManager::Initialize(DataManager& hub) { hub_ = &hub; }

DataManager* HubSubManager::Hub() const { return hub_.Get(); }

game::DatabaseService* HubSubManager::Database() const {
    const DataManager* hub = Hub();
    return hub ? hub->DatabaseService() : nullptr;
}

const std::string& HubSubManager::HubUserId() const {
    // Static because a reference to it is returned.
    static const std::string kNone;
    const DataManager* hub = Hub();
    return hub ? hub->CurrentUserId() : kNone;
}

}  // namespace game
