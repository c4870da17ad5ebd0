// The base of the hub's sub-managers.
#include "persistence/hub_sub_manager.h"

#include "persistence/data_manager.h"
#include "persistence/party_service.h"

namespace game {

void HubSubManager::Initialize(DataManager& hub) { hub_ = &hub; }

DataManager* HubSubManager::Hub() const { return hub_.Get(); }

game::DatabaseService* HubSubManager::Database() const {
    const DataManager* hub = Hub();
    return hub ? hub->DatabaseService() : nullptr;
}

std::string HubSubManager::HubUserId() const {
    const DataManager* hub = Hub();
    return hub ? hub->UserId() : std::string();
}

void IPartyManager::ReceiveUserData(const std::shared_ptr<UserData>&) {
    // Not waited for: the party check finishes after the record is announced.
    engine::Task<void> check = InitializePartyInfo();
}

}  // namespace game
