// Auto-sell marks, their stored list and the sale of a marked drop.
#include "persistence/auto_sell_manager.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "persistence/auto_sell_codec.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/item_manager.h"
#include "persistence/resource_manager.h"
#include "rules/item_enhance_rules.h"

namespace game {

// Keeps the set of marked catalogue ids and writes it back whole after a change. ToggleAutoSell is
// the one path for a single mark: enabling and disabling compare the current state first and then
// go through it, so the set changes, the list is written and the event is raised, in that order. A
// clear follows the same order for the whole set. A sale only reads the set, prices the item and
// hands the gold to the resource manager.
void AutoSellManager::LoadAutoSellData(const std::vector<std::int32_t>& autoSellList) {
    marked = std::set<int>(autoSellList.begin(), autoSellList.end());
    // Raised after the swap, so a listener that queries the marks sees the loaded ones.
    LoadedEvent::Get().Raise();
}

void AutoSellManager::SaveAutoSellList() const {
    game::DatabaseService* database = Database();
    if (database == nullptr) {
        engine::Log::Warning("the auto-sell marks are not saved: no database service");
        return;
    }
    database->UpdateMultipleData(HubUserId(), AutoSellCodec::List(GetAutoSellItemIds()), true);
}

void AutoSellManager::ToggleAutoSell(int itemUniqueId) {
    const bool nowMarked = !IsAutoSellEnabled(itemUniqueId);
    if (nowMarked) {
        marked.insert(itemUniqueId);
    } else {
        marked.erase(itemUniqueId);
    }
    SaveAutoSellList();
    ToggledEvent::Get().Raise(itemUniqueId, nowMarked);
}

void AutoSellManager::EnableAutoSell(int itemUniqueId) {
    if (IsAutoSellEnabled(itemUniqueId)) return;
    ToggleAutoSell(itemUniqueId);
}

void AutoSellManager::DisableAutoSell(int itemUniqueId) {
    if (!IsAutoSellEnabled(itemUniqueId)) return;
    ToggleAutoSell(itemUniqueId);
}

void AutoSellManager::ClearAllAutoSell() {
    // Copied before the set is emptied, because the events after the write still have to name the
    // ids.
    const std::vector<int> former = GetAutoSellItemIds();
    marked.clear();
    SaveAutoSellList();
    for (int id : former) ToggledEvent::Get().Raise(id, false);
}

bool AutoSellManager::TryAutoSell(int itemUniqueId, int& sellPrice) {
    // Zeroed first, so a caller that gets false reads a price of 0.
    sellPrice = 0;
    if (!IsAutoSellEnabled(itemUniqueId)) return false;
    const ItemManager* catalogue = ItemManager::Instance();
    const ItemData* item = catalogue != nullptr ? catalogue->GetItemData(itemUniqueId) : nullptr;
    if (item == nullptr) {
        engine::Log::Error("item {} is marked for auto-sell but is not in the item catalogue; it is not sold", itemUniqueId);
        return false;
    }
    sellPrice = ItemEnhanceRules::GetEnhancedSellPrice(item, 0);
    DataManager* hub = Hub();
    if (game::ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr) resources->AddGold(sellPrice);
    return true;
}

}  // namespace game
