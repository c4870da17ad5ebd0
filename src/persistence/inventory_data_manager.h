// The player's items: the owner of the record's inventory branch, its list of owned items and
// its capacity. Adds items (auto-sell first, then the capacity check; a full inventory tells the
// chat at most once per 10 s), removes, sells one or many, enhances at the risk of a lost level
// or of the item, locks, equips into a hero's slot and takes off, and buys capacity. After every
// change the whole inventory node is written at once and the write queue is flushed.
//
// The branch it holds is the record's own (a record without one is given an empty one), so
// the record never goes stale. Which hero wears what is changed through the EquipmentLink, on
// the record, which also keeps the heroes' side; this manager raises the item events of what it
// reports. Only items nobody wears count against the capacity. Items are found by their
// instance id (a fresh one at every load). A sub-manager on the user-data hub's object. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/class_event.h"
#include "engine/event.h"
#include "persistence/equipment_link.h"
#include "persistence/hub_sub_manager.h"
#include "persistence/update_map.h"
#include "persistence/user_data.h"
#include "rules/enhance_result.h"
#include "rules/fwd.h"
#include "rules/game_constants.h"
#include "rules/item_instance.h"

namespace game {

class IHeroRoster;

class InventoryDataManager final : public HubSubManager, public EquipmentLink::Announcer {
    struct AddedTag;
    struct RemovedTag;
    struct EnhancedTag;
    struct EquippedTag;
    struct UnequippedTag;
    struct UnequippedWithHeroTag;
    struct ChangedTag;
    using ItemAddedEvent = engine::ClassEvent<AddedTag, const ItemInstance&>;
    using ItemRemovedEvent = engine::ClassEvent<RemovedTag, const std::string&>;
    using ItemEnhancedEvent = engine::ClassEvent<EnhancedTag, const ItemInstance&>;
    using ItemEquippedEvent = engine::ClassEvent<EquippedTag, const ItemInstance&, int, const std::string&>;
    using ItemUnequippedEvent = engine::ClassEvent<UnequippedTag, const ItemInstance&>;
    using ItemUnequippedWithHeroEvent = engine::ClassEvent<UnequippedWithHeroTag, const ItemInstance&, int>;
    using InventoryChangedEvent = engine::ClassEvent<ChangedTag>;

public:
    static constexpr std::int64_t kExpansionBasePrice = 1000;
    static constexpr std::int64_t kExpansionPriceCap = 50'000'000;
    static constexpr float kInventoryFullNoticeInterval = 10.0f;  // game seconds

    // --- Class-wide events. The item is a copy taken when the event is raised; it lives only
    // during the call (find the live one by its instance id). ---
    static engine::Listenable<const ItemInstance&>& OnItemAdded() { return ItemAddedEvent::Get(); }
    static engine::Listenable<const std::string&>& OnItemRemoved() { return ItemRemovedEvent::Get(); }
    static engine::Listenable<const ItemInstance&>& OnItemEnhanced() { return ItemEnhancedEvent::Get(); }
    // The item, the hero index and the slot name.
    static engine::Listenable<const ItemInstance&, int, const std::string&>& OnItemEquipped() {
        return ItemEquippedEvent::Get();
    }
    static engine::Listenable<const ItemInstance&>& OnItemUnequipped() { return ItemUnequippedEvent::Get(); }
    // The item and the hero index it left.
    static engine::Listenable<const ItemInstance&, int>& OnItemUnequippedWithHero() { return ItemUnequippedWithHeroEvent::Get(); }
    static engine::Listenable<>& OnInventoryChanged() { return InventoryChangedEvent::Get(); }

    // --- State. ---
    // The live list (the branch's), in insertion order.
    [[nodiscard]] std::vector<ItemInstance>& Inventory() { return inventory->items; }
    [[nodiscard]] const std::vector<ItemInstance>& Inventory() const { return inventory->items; }
    [[nodiscard]] int CurrentInventorySize() const { return inventory->inventorySize; }
    [[nodiscard]] int UsedSlots() const;
    [[nodiscard]] int FreeSlots() const { return CurrentInventorySize() - UsedSlots(); }
    [[nodiscard]] bool IsInventoryFull() const { return UsedSlots() >= CurrentInventorySize(); }
    // The first item with the id, or null.
    [[nodiscard]] ItemInstance* FindItem(const std::string& instanceId);

    // --- Set-up. ---
    void Initialize(DataManager& hub) override;
    // Holds `data` (each item given a new instance id; a size of 0 or less taken as 5); null: an
    // empty branch of its own with 5 slots. Announces the change; writes nothing.
    void SetInventoryData(const std::shared_ptr<InventoryData>& data);
    // Lets go of the branch for an empty one of its own with 5 slots; writes nothing.
    void ClearData();
    // The branch held.
    [[nodiscard]] const std::shared_ptr<InventoryData>& InventoryBranch() const { return inventory; }

    // --- Operations; items are found by instance id. ---
    // Auto-sell first (unless skipped), then the capacity check. `source` names how the item
    // was obtained (the acquisition log of a Legendary or Mythic item).
    bool AddItem(int itemId, bool skipAutoSell, bool skipGlobalNotification, const std::string& source);
    // Takes a worn item off first.
    bool RemoveItem(const std::string& instanceId);
    bool UnequipItem(const std::string& instanceId);
    // Pays the item's price at its level and removes it (a worn item is taken off first).
    bool SellItem(const std::string& instanceId);
    // The items found among `instanceIds`, paid in one sum; worn ones are taken off first.
    // Returns how many were sold.
    int SellMultipleItems(const std::vector<std::string>& instanceIds);
    EnhanceResult EnhanceItem(const std::string& instanceId);
    void SetItemLocked(const std::string& instanceId, bool locked);
    // Puts the item into the hero's slot: whoever wore it takes it off, and whatever the hero
    // wore there comes off. Refused for a hero index outside the roster.
    bool EquipItem(const std::string& instanceId, int heroIndex, EquipmentSlot slot);
    bool ExpandInventory();
    // The price of the next slot; -1 at the cap.
    [[nodiscard]] std::int64_t GetInventoryExpansionCost() const;
    // A new list of the items worn by the hero at `heroIndex`, in inventory order.
    [[nodiscard]] std::vector<ItemInstance> GetHeroEquippedItems(int heroIndex) const;
    // 0 when the item or its catalogue entry is missing.
    [[nodiscard]] std::int64_t GetEnhanceCost(const std::string& instanceId);
    [[nodiscard]] float GetEnhanceSuccessRate(const std::string& instanceId);
    void ForceSaveInventory() { SaveInventory(); }

    // The expansion price after `steps` purchases beyond the first five slots.
    [[nodiscard]] static std::int64_t CalculateInventoryExpansionCost(int steps);
    // The chat line of a full inventory and an item's name, in the display language.
    [[nodiscard]] static std::string ResolveInventoryFullText();
    [[nodiscard]] static std::string ResolveItemName(const ItemData* itemData);
    // The refusal of an enhancement the player cannot pay for (the hero screen's text too).
    [[nodiscard]] static std::string NotEnoughGoldText();

    // The item side of a worn-item change: its events, and the save when the wearers changed.
    void AnnounceEquipmentChange(const EquipmentLink::Change& change) override;

protected:
    void ReceiveUserData(const std::shared_ptr<UserData>& userData) override;
    void ForgetUserData() override { ClearData(); }

private:
    void SaveInventory();
    void ShowInventoryFullNotice();
    // The link on the hub's record, or, while no record holds this branch, on the branch alone.
    [[nodiscard]] EquipmentLink Link();
    // Each change to its side: the roster's slot changes to the roster, the rest to this.
    void Announce(const EquipmentLink::Changes& changes);
    void RefreshHeroDetailPanel(int heroIndex);
    [[nodiscard]] IHeroRoster* Roster() const;
    [[nodiscard]] const ItemData* CatalogueEntry(int itemUniqueId) const;
    // The price of `item`, or none when the catalogue lacks it.
    [[nodiscard]] std::optional<int> SellPrice(const ItemInstance& item) const;
    void AddGold(std::int64_t amount) const;
    [[nodiscard]] float GameTime() const;

    // An empty branch with a new account's size.
    [[nodiscard]] static std::shared_ptr<InventoryData> EmptyBranch();

    std::shared_ptr<InventoryData> inventory = EmptyBranch();
    // The branch as the last save wrote it, kept: each save writes its values into it in place.
    UpdateMap savedInventory;
    UserData detachedRecord;  // what Link() stands on while no record holds the branch
    float lastFullNoticeTime = 0.0f;
};

}  // namespace game
