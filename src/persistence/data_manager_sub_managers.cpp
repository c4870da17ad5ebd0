// Which component fills each of the hub's sub-manager slots, and the typed views of them.
// A manager built later joins here: its slot's case makes it (FindOrAdd<T>), and its typed
// property, if the hub needs one, is a SubManagerAs<T> of its slot.
#include <array>

#include "engine/game_object.h"
#include "engine/world.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/auto_sell_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/hero_roster.h"
#include "persistence/inventory_data_manager.h"
#include "persistence/login_data_manager.h"
#include "persistence/offline_reward_manager.h"
#include "persistence/party_service.h"
#include "persistence/profile_manager.h"
#include "persistence/resource_manager.h"
#include "persistence/shop_data_manager.h"

namespace game {

namespace {

// A world's makers that stand in for the built-in ones.
struct SubManagerMakers {
    std::array<DataManager::SubManagerMaker, kSubManagerSlotCount> makers;
};

constexpr std::size_t IndexOf(SubManagerSlot slot) { return static_cast<std::size_t>(slot); }

// The component of type T on the hub's object, else a new one.
template <typename T>
HubSubManager* FindOrAdd(engine::GameObject& object) {
    if (T* found = object.GetComponent<T>()) return found;
    return &object.AddComponent<T>();
}

// A component of type T already on the hub's object; one of a later subsystem is never added
// here but by that subsystem's maker.
template <typename T>
HubSubManager* FindExisting(engine::GameObject& object) {
    return object.GetComponent<T>();
}

}  // namespace

void DataManager::SetSubManagerMaker(engine::World& world, SubManagerSlot slot, SubManagerMaker maker) {
    world.registry().GetOrCreate<SubManagerMakers>().makers[IndexOf(slot)] = std::move(maker);
}

HubSubManager* DataManager::MakeSubManager(SubManagerSlot slot) {
    engine::GameObject& object = gameObject();
    if (const auto* custom = world().registry().Find<SubManagerMakers>()) {
        if (const SubManagerMaker& maker = custom->makers[IndexOf(slot)]) return maker(object);
    }
    switch (slot) {
        case SubManagerSlot::Profile: return FindOrAdd<game::ProfileManager>(object);
        case SubManagerSlot::LoginData: return FindOrAdd<game::LoginDataManager>(object);
        case SubManagerSlot::Resource: return FindOrAdd<game::ResourceManager>(object);
        case SubManagerSlot::Shop: return FindOrAdd<game::ShopDataManager>(object);
        case SubManagerSlot::Party: return FindExisting<IPartyManager>(object);
        case SubManagerSlot::HeroData: return FindOrAdd<game::HeroDataManager>(object);
        case SubManagerSlot::Offline: return FindOrAdd<game::OfflineRewardManager>(object);
        case SubManagerSlot::Inventory: return FindOrAdd<game::InventoryDataManager>(object);
        case SubManagerSlot::AutoSell: return FindOrAdd<game::AutoSellManager>(object);
    }
    return nullptr;
}

game::DatabaseService* DataManager::DatabaseService() const { return databaseService.Get(); }
void DataManager::SetDatabaseService(game::DatabaseService* service) { databaseService = service; }

HubSubManager* DataManager::SubManager(SubManagerSlot slot) const { return subManagers[IndexOf(slot)].Get(); }

void DataManager::SetSubManager(SubManagerSlot slot, HubSubManager* manager) { subManagers[IndexOf(slot)] = manager; }

game::ProfileManager* DataManager::ProfileManager() const { return SubManagerAs<game::ProfileManager>(SubManagerSlot::Profile); }
game::LoginDataManager* DataManager::LoginDataManager() const {
    return SubManagerAs<game::LoginDataManager>(SubManagerSlot::LoginData);
}
game::ResourceManager* DataManager::ResourceManager() const {
    return SubManagerAs<game::ResourceManager>(SubManagerSlot::Resource);
}
game::ShopDataManager* DataManager::ShopDataManager() const {
    return SubManagerAs<game::ShopDataManager>(SubManagerSlot::Shop);
}
IPartyManager* DataManager::PartyManager() const { return SubManagerAs<IPartyManager>(SubManagerSlot::Party); }
game::HeroDataManager* DataManager::HeroDataManager() const {
    return SubManagerAs<game::HeroDataManager>(SubManagerSlot::HeroData);
}
game::OfflineRewardManager* DataManager::OfflineManager() const {
    return SubManagerAs<game::OfflineRewardManager>(SubManagerSlot::Offline);
}
game::InventoryDataManager* DataManager::InventoryDataManager() const {
    return SubManagerAs<game::InventoryDataManager>(SubManagerSlot::Inventory);
}
game::AutoSellManager* DataManager::AutoSellManager() const {
    return SubManagerAs<game::AutoSellManager>(SubManagerSlot::AutoSell);
}
IHeroRoster* DataManager::HeroRoster() const { return SubManagerAs<IHeroRoster>(SubManagerSlot::HeroData); }
IOfflineReward* DataManager::OfflineRewards() const { return SubManagerAs<IOfflineReward>(SubManagerSlot::Offline); }
IAutoSellDataLoader* DataManager::AutoSellDataLoader() const {
    return SubManagerAs<IAutoSellDataLoader>(SubManagerSlot::AutoSell);
}

}  // namespace game
