// The player's items at run time: the list of owned items and the inventory capacity. Adds
// items (auto-sell first, then the capacity check; a full inventory tells the chat at most
// once per 10 s), removes, sells one or many, enhances at the risk of a lost level or of the
// item, locks, equips into a hero's slot and takes off, and buys capacity. After every change
// the whole inventory node is written at once and the write queue is flushed.
//
// Only items nobody wears count against the capacity. Items are found by their instance id
// (a fresh one at every load). A sub-manager on the user-data hub's object. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/class_event.h"
#include "engine/event.h"
#include "persistence/hub_sub_manager.h"
#include "persistence/user_data.h"
#include "rules/enhance_result.h"
#include "rules/fwd.h"
#include "rules/game_constants.h"
#include "rules/item_instance.h"

namespace game {

class HeroDataManager;

class InventoryDataManager final : public HubSubManager {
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
    // The live list, in insertion order.
    [[nodiscard]] std::vector<ItemInstance>& Inventory() { return items; }
    [[nodiscard]] const std::vector<ItemInstance>& Inventory() const { return items; }
    [[nodiscard]] int CurrentInventorySize() const { return capacity; }
    [[nodiscard]] int UsedSlots() const;
    [[nodiscard]] int FreeSlots() const { return capacity - UsedSlots(); }
    [[nodiscard]] bool IsInventoryFull() const { return UsedSlots() >= capacity; }
    // The first item with the id, or null.
    [[nodiscard]] ItemInstance* FindItem(const std::string& instanceId);

    // --- Set-up. ---
    void Initialize(DataManager& hub) override;
    // Replaces the list with the stored items (each with a new instance id); null: empty, 5 slots.
    void SetInventoryData(const std::shared_ptr<InventoryData>& data);
    // Empties the list and resets the capacity; writes nothing.
    void ClearData();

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

    // The roster removed the hero at `removedIndex`: its items come off (announced), the items
    // of later heroes follow them down by one, and the inventory is saved when anything moved.
    void FollowHeroRemoval(int removedIndex);

    // The expansion price after `steps` purchases beyond the first five slots.
    [[nodiscard]] static std::int64_t CalculateInventoryExpansionCost(int steps);
    // The chat line of a full inventory and an item's name, in the display language.
    [[nodiscard]] static std::string ResolveInventoryFullText();
    [[nodiscard]] static std::string ResolveItemName(const ItemData* itemData);
    // The refusal of an enhancement the player cannot pay for (the hero screen's text too).
    [[nodiscard]] static std::string NotEnoughGoldText();

protected:
    void ReceiveUserData(const std::shared_ptr<UserData>& userData) override { SetInventoryData(userData->inventory); }
    void ForgetUserData() override { ClearData(); }

private:
    void SaveInventory();
    void ShowInventoryFullNotice();
    // Takes `item` off its hero and announces it, without saving; `clearHeroSlot` also clears
    // the hero's slot (false when the hero is gone).
    void Unequip(ItemInstance& item, bool clearHeroSlot);
    // Copies the item's level into its hero's equipment entry and writes it at once.
    void SyncEquippedItemToHero(const ItemInstance& item);
    // Clears the hero's slot of a destroyed item, at once.
    void ClearHeroSlot(const ItemInstance& item);
    void RefreshHeroDetailPanel(int heroIndex);
    [[nodiscard]] HeroDataManager* Roster() const;
    [[nodiscard]] const ItemData* CatalogueEntry(int itemUniqueId) const;
    // The price of `item`, or none when the catalogue lacks it.
    [[nodiscard]] std::optional<int> SellPrice(const ItemInstance& item) const;
    void AddGold(std::int64_t amount) const;
    [[nodiscard]] float GameTime() const;

    std::vector<ItemInstance> items;
    int capacity = GameConstants::InventoryConstants::DEFAULT_INVENTORY_SIZE;
    float lastFullNoticeTime = 0.0f;
};

}  // namespace game
