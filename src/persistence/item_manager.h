// The game's one look-up of its item catalogue (items by id, sets by type, the set an item
// belongs to), the equipment stat totals of a hero, and a thin facade over the player's
// inventory so that screens and field code reach it without the user-data hub.
//
// A component of the scene (not kept across scene loads); one is registered per world at a
// time, a duplicate destroys its object. Built with lists it keeps them; built without, it takes
// the world's installed content when it awakes. The catalogue does not change afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object_template.h"
#include "persistence/equipment_stat_totals.h"
#include "persistence/user_data.h"
#include "rules/enhance_result.h"
#include "rules/fwd.h"
#include "rules/item_data.h"
#include "rules/item_instance.h"
#include "rules/item_set_data.h"

namespace game {

class InventoryDataManager;

class ItemManager final : public engine::Component {
public:
    ItemManager() = default;
    ItemManager(std::vector<ItemData> items, std::vector<ItemSetData> sets, std::vector<std::string> pouchPrefabs);

    // Authored: the catalogue, the set definitions, and the drop pouch template of each
    // ItemRarity in rarity order (template names of the world's template library).
    std::vector<ItemData> itemDatabase;
    std::vector<ItemSetData> itemSetDatabase;
    std::vector<std::string> itemPouchPrefabs;

    // The registered manager, else the first one found in the loaded scenes; never created.
    // Null without a current world.
    [[nodiscard]] static ItemManager* Instance();

    // --- The catalogue. ---
    [[nodiscard]] const ItemData* GetItemData(int itemUniqueId) const;
    [[nodiscard]] const ItemSetData* GetItemSetData(ItemSetType setType) const;
    // None for an item of no set; an item listed by several sets belongs to the last one.
    [[nodiscard]] ItemSetType GetItemSetType(int itemId) const;
    [[nodiscard]] ItemSetType GetItemDataSetType(const ItemData* itemData) const;
    // New lists of catalogue entries in catalogue order; the pointers live as long as this manager.
    [[nodiscard]] std::vector<const ItemData*> GetItemsBySlot(EquipmentSlot slot) const;
    [[nodiscard]] std::vector<const ItemData*> GetItemsByRarity(ItemRarity rarity) const;
    // 0 for no item.
    [[nodiscard]] static std::int64_t CalculateEnhanceCost(const ItemData* itemData, int currentLevel);
    [[nodiscard]] static float CalculateEnhanceSuccessRate(ItemRarity rarity, int currentLevel);
    // The pouch template shown for a dropped item of `rarity` (its ItemRarity number); none, with
    // an error logged, for a rarity without one.
    [[nodiscard]] engine::TemplateRef GetItemPouchPrefab(int rarity) const;

    // --- Equipment totals, computed anew on every call. ---
    // The inventory items worn by the hero at roster index `heroIndex`, in inventory order.
    [[nodiscard]] EquipmentStatTotals GetAllHeroEquipmentStats(int heroIndex) const;
    // The entries of a hero record's equipment map (slot name -> item and level); all zero for
    // no map.
    [[nodiscard]] EquipmentStatTotals CalculateAllEquipmentStatsFromDictionary(
        const std::map<std::string, EquipmentData>* equipments) const;

    // One worn piece: a catalogue id and its enhancement level.
    struct Piece {
        int itemUniqueId = 0;
        int enhanceLevel = 0;
    };
    // The totals of `pieces` in order: pieces the catalogue lacks add nothing and count for no
    // set; then every tier of every counted set whose piece requirement is met.
    [[nodiscard]] EquipmentStatTotals CalculateEquipmentStats(const std::vector<Piece>& pieces) const;

    // --- The inventory facade: the hub's inventory manager, or the defaults shown. ---
    [[nodiscard]] std::vector<ItemInstance> Inventory() const;  // a copy; empty
    [[nodiscard]] int CurrentInventorySize() const;             // 5
    [[nodiscard]] int UsedSlots() const;                        // 0
    [[nodiscard]] int FreeSlots() const;                        // 5
    [[nodiscard]] bool IsInventoryFull() const;                 // false
    // A drop or grant: auto-sell and the global announcement apply. Logs an error without an
    // inventory.
    bool AddItem(int itemId, const std::string& source);
    bool RemoveItem(const std::string& instanceId);
    bool SellItem(const std::string& instanceId);
    int SellMultipleItems(const std::vector<std::string>& instanceIds);
    EnhanceResult EnhanceItem(const std::string& instanceId);
    // Into the slot of the item's catalogue entry; false when the item or its entry is missing.
    bool EquipItem(const std::string& instanceId, int heroIndex);
    bool UnequipItem(const std::string& instanceId);
    bool ExpandInventory();
    [[nodiscard]] std::int64_t GetInventoryExpansionCost() const;  // -1
    [[nodiscard]] std::int64_t GetEnhanceCost(const std::string& instanceId) const;
    [[nodiscard]] float GetEnhanceSuccessRate(const std::string& instanceId) const;
    [[nodiscard]] std::vector<ItemInstance> GetHeroEquippedItems(int heroIndex) const;
    void ForceSaveInventory();
    void SetItemLocked(const std::string& instanceId, bool locked);

    // The inventory's events (class-wide: they need no inventory to subscribe to).
    static engine::Listenable<const ItemInstance&>& OnItemAdded();
    static engine::Listenable<const std::string&>& OnItemRemoved();
    static engine::Listenable<const ItemInstance&>& OnItemEnhanced();
    static engine::Listenable<const ItemInstance&, int, const std::string&>& OnItemEquipped();
    // Another name of OnItemEquipped.
    static engine::Listenable<const ItemInstance&, int, const std::string&>& OnItemEquippedWithHero() {
        return OnItemEquipped();
    }
    static engine::Listenable<const ItemInstance&>& OnItemUnequipped();
    static engine::Listenable<const ItemInstance&, int>& OnItemUnequippedWithHero();
    static engine::Listenable<>& OnInventoryChanged();

    // Builds the three look-ups (also built on first use).
    void BuildItemIndexes();
    void BuildItemSetIndex();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void EnsureIndexes() const;
    // The hub's inventory manager, or null.
    [[nodiscard]] static InventoryDataManager* Inventories();

    bool authored = false;  // built with its lists rather than from the installed content
    mutable bool indexesBuilt = false;
    mutable bool itemSetIndexBuilt = false;
    mutable std::unordered_map<int, std::size_t> itemIndex;  // id -> position in itemDatabase
    // Set type -> position in itemSetDatabase, in the order the set types were first added.
    mutable std::vector<std::pair<ItemSetType, std::size_t>> setIndex;
    mutable std::unordered_map<int, ItemSetType> itemToSet;
};

}  // namespace game
