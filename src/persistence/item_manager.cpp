// Item catalogue look-ups, equipment totals and the world's registration of the item manager.
#include "persistence/item_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/service.h"
#include "engine/world.h"
#include "persistence/data_manager.h"
#include "persistence/inventory_data_manager.h"
#include "rules/enum_names.h"
#include "rules/game_constants.h"
#include "rules/game_content.h"
#include "rules/item_enhance_rules.h"

namespace game {

// Answers look-ups in the item and set catalogues, sums the stats of worn equipment and passes
// inventory calls on to the hub's InventoryDataManager. The catalogues come from the constructor
// or, without it, from the world's GameContent in Awake, which then builds indexes of positions
// into the stored lists; indexed look-ups build them if that has not happened yet. The totals
// resolve each piece through these look-ups, count the pieces of each set and then add the bonuses
// reached. The items themselves are not held here: a facade call fetches the inventory manager
// anew and, without one, gives a neutral answer such as false, 0 or an empty list.
ItemManager::ItemManager(std::vector<ItemData> items, std::vector<ItemSetData> sets,
                         std::vector<std::string> pouchPrefabs)
    : itemDatabase(std::move(items)),
      itemSetDatabase(std::move(sets)),
      itemPouchPrefabs(std::move(pouchPrefabs)),
      authored(true) {}

// Callers must expect null: there may be no current world, or no manager in its scenes. The world
// is tested first, so the service is searched only when one exists.
ItemManager* ItemManager::Instance() {
    if (engine::World::CurrentOrNull() == nullptr) return nullptr;
    return engine::Service<ItemManager>::FindInScenes();
}

void ItemManager::Awake() {
    if (!engine::Service<ItemManager>::Register(*this)) {
        engine::Destroy(gameObject());  // a duplicate: the first manager stays in charge
        // Leaves before the catalogue is loaded and the indexes are built, as the rejected
        // duplicate needs neither.
        return;
    }
    // Lists given to the constructor take precedence over the world's content.
    if (!authored) {
        if (const GameContent* content = GameContent::Of(world())) {
            itemDatabase = content->items;
            itemSetDatabase = content->itemSets;
            itemPouchPrefabs = content->itemPouchPrefabs;
        }
    }
    // Rebuilt without looking at the flags: the lists may just have been replaced, and positions
    // from an earlier look-up would then point at the wrong entries.
    BuildItemIndexes();
}

void ItemManager::OnDestroy() { engine::Service<ItemManager>::Release(*this); }

// ---- Look-ups ------------------------------------------------------------------------------

void ItemManager::BuildItemIndexes() {
    itemIndex.clear();
    // Stores positions, not pointers. If an id occurs twice, the later entry wins: id 7 at
    // positions 0 and 3 is found at 3.
    for (std::size_t i = 0; i < itemDatabase.size(); ++i) itemIndex[itemDatabase[i].itemUniqueId] = i;

    setIndex.clear();
    for (std::size_t i = 0; i < itemSetDatabase.size(); ++i) {
        const ItemSetType type = itemSetDatabase[i].setType;
        // A list of pairs searched in order, which keeps the sets in the order of their first
        // definition. Types A, B, A at positions 0 to 2 end as (A, 2), (B, 1).
        const auto same = std::find_if(setIndex.begin(), setIndex.end(), [&](const auto& e) { return e.first == type; });
        if (same != setIndex.end()) {
            same->second = i;  // a later definition replaces the earlier one in its first place
        } else {
            setIndex.emplace_back(type, i);
        }
    }
    // Must be set before the call below: BuildItemSetIndex calls back into this method while the
    // flag is false, and the two would call each other without end.
    indexesBuilt = true;
    BuildItemSetIndex();
}

void ItemManager::BuildItemSetIndex() {
    if (!indexesBuilt) {
        BuildItemIndexes();  // builds this index too
        return;
    }
    itemToSet.clear();
    // Goes through the surviving definitions only, so the items of a replaced one are not entered.
    // An item listed by two sets belongs to the one later in setIndex.
    for (const auto& [type, position] : setIndex) {
        for (int id : itemSetDatabase[position].itemIds) itemToSet[id] = type;
    }
    itemSetIndexBuilt = true;
}

// Lets the const look-ups build the indexes on first use, for instance before Awake has run. If
// either flag is down, both indexes are built again.
void ItemManager::EnsureIndexes() const {
    if (!indexesBuilt || !itemSetIndexBuilt) const_cast<ItemManager*>(this)->BuildItemIndexes();
}

// The pointer leads into itemDatabase, so it is valid only while this manager lives and the list
// is not replaced, as Awake may do.
const ItemData* ItemManager::GetItemData(int itemUniqueId) const {
    EnsureIndexes();
    const auto it = itemIndex.find(itemUniqueId);
    return it != itemIndex.end() ? &itemDatabase[it->second] : nullptr;
}

const ItemSetData* ItemManager::GetItemSetData(ItemSetType setType) const {
    EnsureIndexes();
    const auto it = std::find_if(setIndex.begin(), setIndex.end(), [&](const auto& e) { return e.first == setType; });
    return it != setIndex.end() ? &itemSetDatabase[it->second] : nullptr;
}

ItemSetType ItemManager::GetItemSetType(int itemId) const {
    EnsureIndexes();
    const auto it = itemToSet.find(itemId);
    // None is the answer for an item in no set and for an unknown id alike.
    return it != itemToSet.end() ? it->second : ItemSetType::None;
}

ItemSetType ItemManager::GetItemDataSetType(const ItemData* itemData) const {
    return itemData != nullptr ? GetItemSetType(itemData->itemUniqueId) : ItemSetType::None;
}

std::vector<const ItemData*> ItemManager::GetItemsBySlot(EquipmentSlot slot) const {
    std::vector<const ItemData*> found;
    // Walks the list itself, not the index, so an entry whose id is defined again later is
    // returned too, although GetItemData no longer finds it. GetItemsByRarity works the same way.
    for (const ItemData& item : itemDatabase) {
        if (item.equipmentSlot == slot) found.push_back(&item);
    }
    return found;
}

std::vector<const ItemData*> ItemManager::GetItemsByRarity(ItemRarity rarity) const {
    std::vector<const ItemData*> found;
    for (const ItemData& item : itemDatabase) {
        if (item.rarity == rarity) found.push_back(&item);
    }
    return found;
}

std::int64_t ItemManager::CalculateEnhanceCost(const ItemData* itemData, int currentLevel) {
    return itemData != nullptr ? ItemEnhanceRules::GetEnhanceCost(itemData->rarity, currentLevel) : 0;
}

float ItemManager::CalculateEnhanceSuccessRate(ItemRarity rarity, int currentLevel) {
    return ItemEnhanceRules::GetEnhanceSuccessRate(rarity, currentLevel);
}

engine::TemplateRef ItemManager::GetItemPouchPrefab(int rarity) const {
    if (itemPouchPrefabs.empty()) {
        engine::Log::Error("the item manager has no pouch templates");
        return nullptr;
    }
    // The negative test has to come before the cast, which would turn -1 into a huge unsigned
    // number. With 4 templates, 0 to 3 pass and 4 is refused.
    if (rarity < 0 || static_cast<std::size_t>(rarity) >= itemPouchPrefabs.size()) {
        engine::Log::Error("no pouch template for item rarity {}", rarity);
        return nullptr;
    }
    const std::string& name = itemPouchPrefabs[static_cast<std::size_t>(rarity)];
    // An empty name is not looked up; it ends in the same error as a name the library does not
    // know, with "no name" in the message.
    engine::TemplateRef pouch = name.empty() ? nullptr : engine::TemplateLibrary::Of(world()).Find(name);
    if (pouch == nullptr) {
        engine::Log::Error("the pouch template of item rarity {} ({}) is missing", ToString(static_cast<ItemRarity>(rarity)),
                           name.empty() ? "no name" : name);
    }
    return pouch;
}

// ---- Equipment totals ----------------------------------------------------------------------

EquipmentStatTotals ItemManager::CalculateEquipmentStats(const std::vector<Piece>& pieces) const {
    EquipmentStatTotals totals;
    SetPieceCounts setCounts;
    for (const Piece& piece : pieces) {
        const ItemData* item = GetItemData(piece.itemUniqueId);
        // A piece missing from the catalogue adds no stats and does not count towards a set
        // either.
        if (item == nullptr) continue;
        totals.AddPiece(*item, piece.enhanceLevel);
        setCounts.Add(GetItemDataSetType(item));
    }
    // The bonuses wait until all pieces are counted, since a set's count is final only then.
    for (const auto& [set, count] : setCounts.Entries()) {
        const ItemSetData* definition = GetItemSetData(set);
        if (definition == nullptr) continue;
        for (const ItemSetBonus& bonus : definition->setBonuses) {
            // Bonuses add up instead of replacing one another: with thresholds of 2, 4 and 6 and 4
            // pieces worn, those for 2 and 4 both apply.
            if (bonus.requiredPieces <= count) totals.AddSetBonus(bonus);
        }
    }
    return totals;
}

// Takes the pieces and their levels from the inventory's list, while
// CalculateAllEquipmentStatsFromDictionary takes them from a hero's slot map. Both end in the same
// sum.
EquipmentStatTotals ItemManager::GetAllHeroEquipmentStats(int heroIndex) const {
    std::vector<Piece> pieces;
    for (const ItemInstance& item : GetHeroEquippedItems(heroIndex)) pieces.push_back({item.itemUniqueId, item.enhanceLevel});
    return CalculateEquipmentStats(pieces);
}

EquipmentStatTotals ItemManager::CalculateAllEquipmentStatsFromDictionary(
    const std::map<std::string, EquipmentData>* equipments) const {
    if (equipments == nullptr) return {};
    std::vector<Piece> pieces;
    pieces.reserve(equipments->size());
    // The slot name is not used; only the item and its level count towards the totals.
    for (const auto& [slot, equipment] : *equipments) pieces.push_back({equipment.itemUniqueId, equipment.enhanceLevel});
    return CalculateEquipmentStats(pieces);
}

// ---- The inventory facade ------------------------------------------------------------------

InventoryDataManager* ItemManager::Inventories() {
    // Asked for at each call and not kept, so no pointer here can outlive the hub or its inventory
    // manager.
    DataManager* hub = DataManager::Instance();
    return hub != nullptr ? hub->InventoryDataManager() : nullptr;
}

std::vector<ItemInstance> ItemManager::Inventory() const {
    const InventoryDataManager* inventory = Inventories();
    // A copy of the list, unlike the live one InventoryDataManager gives out: changes to it are
    // neither seen by the inventory nor saved.
    return inventory != nullptr ? inventory->Inventory() : std::vector<ItemInstance>{};
}

int ItemManager::CurrentInventorySize() const {
    const InventoryDataManager* inventory = Inventories();
    return inventory != nullptr ? inventory->CurrentInventorySize() : GameConstants::InventoryConstants::DEFAULT_INVENTORY_SIZE;
}

int ItemManager::UsedSlots() const {
    const InventoryDataManager* inventory = Inventories();
    return inventory != nullptr ? inventory->UsedSlots() : 0;
}

int ItemManager::FreeSlots() const {
    const InventoryDataManager* inventory = Inventories();
    // Without an inventory the three numbers still agree: the default size, 0 used and the default
    // size free.
    return inventory != nullptr ? inventory->FreeSlots() : GameConstants::InventoryConstants::DEFAULT_INVENTORY_SIZE;
}

bool ItemManager::IsInventoryFull() const {
    const InventoryDataManager* inventory = Inventories();
    // A missing inventory counts as not full, in line with FreeSlots. That does not promise room:
    // AddItem still returns false then.
    return inventory != nullptr && inventory->IsInventoryFull();
}

bool ItemManager::AddItem(int itemId, const std::string& source) {
    InventoryDataManager* inventory = Inventories();
    if (inventory == nullptr) {
        // Logged because the caller's item is stored nowhere in this case; the source helps to
        // trace where it came from.
        engine::Log::Error("item {} ({}) is lost: there is no inventory", itemId, source);
        return false;
    }
    // Neither step is skipped: the item may be auto-sold, and the global notice goes out if its
    // entry asks for one.
    return inventory->AddItem(itemId, false, false, source);
}

bool ItemManager::RemoveItem(const std::string& instanceId) {
    InventoryDataManager* inventory = Inventories();
    return inventory != nullptr && inventory->RemoveItem(instanceId);
}

bool ItemManager::SellItem(const std::string& instanceId) {
    InventoryDataManager* inventory = Inventories();
    return inventory != nullptr && inventory->SellItem(instanceId);
}

int ItemManager::SellMultipleItems(const std::vector<std::string>& instanceIds) {
    InventoryDataManager* inventory = Inventories();
    return inventory != nullptr ? inventory->SellMultipleItems(instanceIds) : 0;
}

EnhanceResult ItemManager::EnhanceItem(const std::string& instanceId) {
    InventoryDataManager* inventory = Inventories();
    return inventory != nullptr ? inventory->EnhanceItem(instanceId)
                                : EnhanceResult::Error("there is no inventory to enhance an item of");
}

bool ItemManager::EquipItem(const std::string& instanceId, int heroIndex) {
    InventoryDataManager* inventory = Inventories();
    if (inventory == nullptr) return false;
    const ItemInstance* item = inventory->FindItem(instanceId);
    const ItemData* entry = item != nullptr ? GetItemData(item->itemUniqueId) : nullptr;
    // The slot comes from the item's catalogue entry, so a caller cannot put an item into a slot
    // of another kind. An item that is not owned or has no entry is refused.
    return entry != nullptr && inventory->EquipItem(instanceId, heroIndex, entry->equipmentSlot);
}

bool ItemManager::UnequipItem(const std::string& instanceId) {
    InventoryDataManager* inventory = Inventories();
    return inventory != nullptr && inventory->UnequipItem(instanceId);
}

bool ItemManager::ExpandInventory() {
    InventoryDataManager* inventory = Inventories();
    return inventory != nullptr && inventory->ExpandInventory();
}

std::int64_t ItemManager::GetInventoryExpansionCost() const {
    const InventoryDataManager* inventory = Inventories();
    // The same -1 as at the capacity limit, so for a caller both mean that no slot can be bought.
    return inventory != nullptr ? inventory->GetInventoryExpansionCost() : -1;
}

std::int64_t ItemManager::GetEnhanceCost(const std::string& instanceId) const {
    // Not a pointer to const, because the inventory's GetEnhanceCost and GetEnhanceSuccessRate are
    // non-const methods.
    InventoryDataManager* inventory = Inventories();
    return inventory != nullptr ? inventory->GetEnhanceCost(instanceId) : 0;
}

float ItemManager::GetEnhanceSuccessRate(const std::string& instanceId) const {
    InventoryDataManager* inventory = Inventories();
    return inventory != nullptr ? inventory->GetEnhanceSuccessRate(instanceId) : 0.0f;
}

std::vector<ItemInstance> ItemManager::GetHeroEquippedItems(int heroIndex) const {
    const InventoryDataManager* inventory = Inventories();
    return inventory != nullptr ? inventory->GetHeroEquippedItems(heroIndex) : std::vector<ItemInstance>{};
}

void ItemManager::ForceSaveInventory() {
    // Does nothing, and reports nothing, when there is no inventory; SetItemLocked behaves the
    // same.
    if (InventoryDataManager* inventory = Inventories()) inventory->ForceSaveInventory();
}

void ItemManager::SetItemLocked(const std::string& instanceId, bool locked) {
    if (InventoryDataManager* inventory = Inventories()) inventory->SetItemLocked(instanceId, locked);
}

// These hand out the inventory manager's own class-wide events, not copies. Listeners can
// therefore subscribe before an inventory exists, and one that subscribes both here and there is
// registered twice on the same event.
engine::Listenable<const ItemInstance&>& ItemManager::OnItemAdded() { return InventoryDataManager::OnItemAdded(); }
engine::Listenable<const std::string&>& ItemManager::OnItemRemoved() { return InventoryDataManager::OnItemRemoved(); }
engine::Listenable<const ItemInstance&>& ItemManager::OnItemEnhanced() { return InventoryDataManager::OnItemEnhanced(); }
engine::Listenable<const ItemInstance&, int, const std::string&>& ItemManager::OnItemEquipped() {
    return InventoryDataManager::OnItemEquipped();
}
engine::Listenable<const ItemInstance&>& ItemManager::OnItemUnequipped() { return InventoryDataManager::OnItemUnequipped(); }
engine::Listenable<const ItemInstance&, int>& ItemManager::OnItemUnequippedWithHero() {
    return InventoryDataManager::OnItemUnequippedWithHero();
}
engine::Listenable<>& ItemManager::OnInventoryChanged() { return InventoryDataManager::OnInventoryChanged(); }

}  // namespace game
