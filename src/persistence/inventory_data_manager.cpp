// The inventory: its changes, the whole-node save, and the item side of worn items.
#include "persistence/inventory_data_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "persistence/auto_sell_manager.h"
#include "persistence/chat_service.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/hero_roster.h"
#include "persistence/inventory_codec.h"
#include "persistence/item_manager.h"
#include "persistence/resource_manager.h"
#include "persistence/screen_hooks.h"
#include "rules/enum_names.h"
#include "rules/item_enhance_rules.h"
#include "rules/localized_text.h"
#include "rules/stepped_price.h"

namespace game {

namespace {


// Carries out the changes to the player's items and capacity on one branch object, which is shared
// with the user record while that record is loaded. An operation finds its item by instance id,
// changes the branch or lets the EquipmentLink do so, raises the item's event, then writes the
// branch through SaveInventory and, where the list or capacity changed, raises
// InventoryChangedEvent. What the link reports about worn items goes through Announce to the
// roster and back into AnnounceEquipmentChange. Event handlers may change the list, so code that
// goes on after an event works from a copy or looks the item up again.
constexpr int kDefaultSize = GameConstants::InventoryConstants::DEFAULT_INVENTORY_SIZE;
constexpr int kMaxSize = GameConstants::InventoryConstants::MAX_INVENTORY_SIZE;

constexpr LocalizedText kInventoryFull{"인벤토리가 가득 찼습니다. 아이템을 정리해 주세요.",
                                       "Your inventory is full. Make some room for new items.",
                                       "インベントリがいっぱいです。アイテムを売るか捨ててください。"};
constexpr LocalizedText kUnknownItem{"알 수 없는 아이템", "Unknown item", "不明なアイテム"};
constexpr LocalizedText kNotEnoughGold{"골드가 부족합니다.", "Not enough gold.", "ゴールドが足りません。"};

// These refusals are fixed English texts handed to EnhanceResult::Error; the refusal for missing
// gold is the one given in the display language.
constexpr const char* kItemNotFound = "the item is not in the inventory";
constexpr const char* kNoCatalogue = "the item catalogue is not available";
constexpr const char* kNoItemData = "the item is not in the item catalogue";
constexpr const char* kMaxLevel = "the item is already at its maximum enhancement level";


}  // namespace

// ---- State ---------------------------------------------------------------------------------

std::shared_ptr<InventoryData> InventoryDataManager::EmptyBranch() {
    auto branch = std::make_shared<InventoryData>();
    branch->inventorySize = kDefaultSize;
    return branch;
}

void InventoryDataManager::Initialize(DataManager& hub) {
    HubSubManager::Initialize(hub);
    inventory->inventorySize = kDefaultSize;
}

// Worn items take no room: 7 items of which 3 are worn use 4 slots. Putting an item on therefore
// frees a slot and taking it off fills one again.
int InventoryDataManager::UsedSlots() const {
    const auto& items = inventory->items;
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const ItemInstance& i) { return !i.IsEquipped(); }));
}

// The pointer leads into the vector itself, so it holds only until an item is added or erased.
// Anything that raises events in between calls for a new look-up.
ItemInstance* InventoryDataManager::FindItem(const std::string& instanceId) {
    auto& items = inventory->items;
    const auto it = std::find_if(items.begin(), items.end(), [&](const ItemInstance& i) { return i.instanceId == instanceId; });
    return it != items.end() ? &*it : nullptr;
}

// Needs a record that is not null. Afterwards the record and this manager point at the same branch
// object, which is what Link() tests for.
void InventoryDataManager::ReceiveUserData(const std::shared_ptr<UserData>& userData) {
    SetInventoryData(userData->inventory);
    // A record without the branch holds the empty one from now on, so it never differs from it.
    userData->inventory = inventory;
}

// Takes over the given object instead of copying it, so the corrected size and the new instance
// ids below are written into the caller's branch as well.
void InventoryDataManager::SetInventoryData(const std::shared_ptr<InventoryData>& data) {
    inventory = data ? data : EmptyBranch();
    if (inventory->inventorySize <= 0) inventory->inventorySize = kDefaultSize;
    // Instance ids live only in memory: every load makes them anew.
    for (ItemInstance& item : inventory->items) item.instanceId = ItemInstance::NewInstanceId();
    InventoryChangedEvent::Get().Raise();
}

// Swaps the pointer instead of emptying the branch, so a record that still shares the old one
// keeps its items. No event is raised.
void InventoryDataManager::ClearData() { inventory = EmptyBranch(); }

IHeroRoster* InventoryDataManager::Roster() const {
    DataManager* hub = Hub();
    return hub != nullptr ? hub->HeroRoster() : nullptr;
}

EquipmentLink InventoryDataManager::Link() {
    DataManager* hub = Hub();
    const std::shared_ptr<UserData> record = hub != nullptr ? hub->CurrentUserData() : nullptr;
    // Compares the pointers, not the contents: only when the record holds this very branch do the
    // heroes in it belong to these items.
    if (record && record->inventory == inventory) return EquipmentLink(*record, Database(), HubUserId());
    // Reset at each use so that nothing of an earlier detached record remains. The branch itself
    // is shared, so changes made through the link still reach the held items. It is a member
    // because the link is returned and must not stand on a local.
    detachedRecord = UserData{};
    detachedRecord.inventory = inventory;
    return EquipmentLink(detachedRecord, Database(), HubUserId());
}

// The roster is null when there is no hub, and is passed on as such; the item side is still handed
// over through `this`.
void InventoryDataManager::Announce(const EquipmentLink::Changes& changes) {
    DataManager* hub = Hub();
    auto* roster = hub != nullptr ? hub->SubManagerAs<EquipmentLink::Announcer>(SubManagerSlot::HeroData) : nullptr;
    EquipmentLink::Announce(changes, roster, this);
}

// WornItemsChanged is the kind that leads to a save. SellMultipleItems removes it from the list
// for that reason, so a new kind that saves would have to be removed there too.
void InventoryDataManager::AnnounceEquipmentChange(const EquipmentLink::Change& change) {
    switch (change.kind) {
        case EquipmentLink::Change::Kind::ItemTakenOff:
            ItemUnequippedWithHeroEvent::Get().Raise(change.item, change.heroIndex);
            ItemUnequippedEvent::Get().Raise(change.item);
            break;
        case EquipmentLink::Change::Kind::WornItemsChanged: SaveInventory(); break;
        case EquipmentLink::Change::Kind::ItemPutOn: ItemEquippedEvent::Get().Raise(change.item, change.heroIndex, change.slot); break;
        case EquipmentLink::Change::Kind::HeroSlot: break;  // the roster's
    }
}

// Null stands for both a missing item manager and an unknown id. EnhanceItem asks for the manager
// first to tell the two apart.
const ItemData* InventoryDataManager::CatalogueEntry(int itemUniqueId) const {
    const ItemManager* catalogue = ItemManager::Instance();
    return catalogue != nullptr ? catalogue->GetItemData(itemUniqueId) : nullptr;
}

// No value and a price of 0 mean different things to the sellers: an item worth 0 can still be
// sold, one without a catalogue entry stays in the inventory.
std::optional<int> InventoryDataManager::SellPrice(const ItemInstance& item) const {
    const ItemData* data = CatalogueEntry(item.itemUniqueId);
    if (data == nullptr) return std::nullopt;
    return ItemEnhanceRules::GetEnhancedSellPrice(data, item.enhanceLevel);
}

void InventoryDataManager::AddGold(std::int64_t amount) const {
    DataManager* hub = Hub();
    if (game::ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr) resources->AddGold(amount);
}

float InventoryDataManager::GameTime() const { return static_cast<float>(world().time().timeAsDouble); }

// ---- Saving --------------------------------------------------------------------------------

void InventoryDataManager::SaveInventory() {
    game::DatabaseService* database = Database();
    // Without a database the change remains in memory only and no error is reported.
    if (database == nullptr) return;
    const std::string userId = HubUserId();
    // The kept map is overwritten in place and returned by reference, so a save reuses the nodes
    // of the last one. Nothing else may write to savedInventory, since the codec expects to find
    // there what it last produced.
    database->UpdateMultipleData(userId, InventoryCodec::Inventory(*inventory, savedInventory), true);
    // Sends the update queued just above at once instead of leaving it pending.
    database->SavePendingUpdatesImmediate(userId);
}

// ---- Texts and notices ---------------------------------------------------------------------

std::string InventoryDataManager::ResolveInventoryFullText() { return std::string(kInventoryFull.Get(DisplayLanguage())); }

std::string InventoryDataManager::NotEnoughGoldText() { return std::string(kNotEnoughGold.Get(DisplayLanguage())); }

std::string InventoryDataManager::ResolveItemName(const ItemData* itemData) {
    if (itemData == nullptr) return std::string(kUnknownItem.Get(DisplayLanguage()));
    return platform::PickNameByLanguage(DisplayLanguage(), itemData->itemName, itemData->itemNameEn, itemData->itemNameJp);
}

// After a notice at 25 s, a call at 30 s is dropped (5 is below 10) and one at 35 s goes through
// (10 is not). The time is noted before the chat window is looked for, so the interval also starts
// when no window is open.
void InventoryDataManager::ShowInventoryFullNotice() {
    const float now = GameTime();
    if (now - lastFullNoticeTime < kInventoryFullNoticeInterval) return;
    lastFullNoticeTime = now;
    if (IChatWindow* chat = engine::FindFirstObjectOfType<IChatWindow>()) chat->AddSystemMessage(ResolveInventoryFullText());
}

void InventoryDataManager::RefreshHeroDetailPanel(int heroIndex) {
    // The screen is found by its interface; the cast to Component gives access to its game object,
    // whose children are searched for the panel. A null screen stays null through the cast, so one
    // test covers both cases.
    auto* screen = dynamic_cast<engine::Component*>(engine::FindFirstObjectOfType<IHeroManagementScreen>());
    if (screen == nullptr) return;
    IHeroDetailPanel* panel = screen->gameObject().GetComponentInChildren<IHeroDetailPanel>();
    // A panel showing another hero is left alone, as setting the data would switch it to this
    // hero.
    if (panel == nullptr || panel->ShownHeroIndex() != heroIndex) return;
    const IHeroRoster* roster = Roster();
    if (auto hero = roster != nullptr ? roster->HeroAt(heroIndex) : nullptr) panel->SetHeroData(heroIndex, hero);
}

// ---- Adding and removing -------------------------------------------------------------------

bool InventoryDataManager::AddItem(int itemId, bool skipAutoSell, bool skipGlobalNotification, const std::string& source) {
    // An id without a catalogue entry is refused before anything else, so it is neither auto-sold
    // nor stored.
    const ItemData* data = CatalogueEntry(itemId);
    if (data == nullptr) return false;
    if (!skipAutoSell) {
        DataManager* hub = Hub();
        auto* autoSell = hub != nullptr ? hub->AutoSellManager() : nullptr;
        int sellPrice = 0;
        // An auto-sold item counts as success although nothing enters the list and no
        // ItemAddedEvent is raised. As this comes before the capacity check, a full inventory does
        // not stop it.
        if (autoSell != nullptr && autoSell->TryAutoSell(itemId, sellPrice)) return true;
    }
    // A new item is not worn, so it needs one free slot. With 5 slots and 4 used, 5 < 5 is false
    // and the item goes in; with 5 used, 5 < 6 refuses it.
    if (CurrentInventorySize() < UsedSlots() + 1) {
        ShowInventoryFullNotice();
        return false;
    }
    // A copy, not the reference emplace_back returns: a handler that adds or removes items could
    // move the vector's contents while the event is still being delivered.
    const ItemInstance added = inventory->items.emplace_back(itemId);
    ItemAddedEvent::Get().Raise(added);

    if (!skipGlobalNotification && data->globalAcquisitionNotification) {
        if (IChatManager* chat = IChatManager::Instance()) {
            chat->SendGlobalItemAcquisition(ResolveItemName(data), static_cast<std::int32_t>(data->rarity), 0);
        }
    }
    if (data->rarity == ItemRarity::Legendary || data->rarity == ItemRarity::Mythic) {
        if (game::DatabaseService* database = Database()) {
            // The log gets the plain itemName, not the name in the display language, so the
            // entries do not vary with the player's setting. The task is not waited for.
            const engine::Task<void> log = database->SaveItemAcquisitionLog(data->itemName, source);
            (void)log;
        }
    }
    SaveInventory();
    InventoryChangedEvent::Get().Raise();
    return true;
}

bool InventoryDataManager::RemoveItem(const std::string& instanceId) {
    ItemInstance* item = FindItem(instanceId);
    if (item == nullptr) return false;
    if (item->IsEquipped()) {
        // The item is taken off while it is still in the list, because the link finds it by its
        // id; erased first, it could no longer be released from its hero.
        UnequipItem(instanceId);
        item = FindItem(instanceId);  // a handler may have changed the list
        if (item == nullptr) return false;
    }
    auto& items = inventory->items;
    // The distance from the start of the vector is the index: a pointer to the third item gives 2.
    items.erase(items.begin() + (item - items.data()));
    // By now the item is gone, so handlers receive only its id and cannot look it up any more.
    ItemRemovedEvent::Get().Raise(instanceId);
    SaveInventory();
    InventoryChangedEvent::Get().Raise();
    return true;
}

bool InventoryDataManager::UnequipItem(const std::string& instanceId) {
    const EquipmentLink::Changes changes = Link().Unequip(instanceId);
    // No changes means that nothing was taken off, so there is nothing to announce or save.
    if (changes.empty()) return false;
    Announce(changes);  // the roster's slot, the item's events, then the save
    return true;
}

bool InventoryDataManager::SellItem(const std::string& instanceId) {
    const ItemInstance* item = FindItem(instanceId);
    if (item == nullptr) return false;
    // The price is copied out before the payment, and the pointer is not used after it; RemoveItem
    // finds the item again by its id.
    const std::optional<int> price = SellPrice(*item);
    if (!price) return false;
    AddGold(*price);
    return RemoveItem(instanceId);
}

int InventoryDataManager::SellMultipleItems(const std::vector<std::string>& instanceIds) {
    if (instanceIds.empty()) return 0;
    // Priced first, so the whole sale is one payment; an id listed twice sells once.
    std::vector<std::string> sold;
    // Single prices are int, but their sum may not fit: three items at 1,000,000,000 each already
    // pass the int limit of 2,147,483,647.
    std::int64_t total = 0;
    for (const std::string& id : instanceIds) {
        // For the ids a, b, a the second a is already in `sold`, so its price enters the total
        // once.
        if (std::find(sold.begin(), sold.end(), id) != sold.end()) continue;
        const ItemInstance* item = FindItem(id);
        if (item == nullptr) continue;
        const std::optional<int> price = SellPrice(*item);
        if (!price) continue;
        total += *price;
        sold.push_back(id);
    }
    int count = 0;
    // The second pass looks up every id anew, since the events of the previous item may have moved
    // or removed others. Items that are gone are not counted.
    for (const std::string& id : sold) {
        ItemInstance* item = FindItem(id);
        if (item == nullptr) continue;
        if (item->IsEquipped()) {
            // Taken off without a save of its own: the sale saves once.
            EquipmentLink::Changes changes = Link().Unequip(id);
            // Only the kind that triggers SaveInventory is dropped; the roster's slot change and
            // the item's unequip events still go out.
            std::erase_if(changes, [](const EquipmentLink::Change& c) { return c.kind == EquipmentLink::Change::Kind::WornItemsChanged; });
            Announce(changes);
            // Announcing runs event handlers, after which the old pointer may no longer be valid.
            item = FindItem(id);
            if (item == nullptr) continue;
        }
        auto& items = inventory->items;
        items.erase(items.begin() + (item - items.data()));
        ItemRemovedEvent::Get().Raise(id);
        ++count;
    }
    if (total > 0) AddGold(total);
    if (count > 0) {
        SaveInventory();
        InventoryChangedEvent::Get().Raise();
    }
    return count;
}

// ---- Enhancement ---------------------------------------------------------------------------

std::int64_t InventoryDataManager::GetEnhanceCost(const std::string& instanceId) {
    const ItemInstance* item = FindItem(instanceId);
    const ItemData* data = item != nullptr ? CatalogueEntry(item->itemUniqueId) : nullptr;
    return data != nullptr ? ItemManager::CalculateEnhanceCost(data, item->enhanceLevel) : 0;
}

float InventoryDataManager::GetEnhanceSuccessRate(const std::string& instanceId) {
    const ItemInstance* item = FindItem(instanceId);
    const ItemData* data = item != nullptr ? CatalogueEntry(item->itemUniqueId) : nullptr;
    return data != nullptr ? ItemManager::CalculateEnhanceSuccessRate(data->rarity, item->enhanceLevel) : 0.0f;
}

// Refusals before TryPurchase cost nothing. Once it succeeds the gold is spent, whatever the roll
// gives: a level gained, kept or lost, or the item destroyed.
EnhanceResult InventoryDataManager::EnhanceItem(const std::string& instanceId) {
    ItemInstance* found = FindItem(instanceId);
    if (found == nullptr) return EnhanceResult::Error(kItemNotFound);
    if (ItemManager::Instance() == nullptr) return EnhanceResult::Error(kNoCatalogue);
    const ItemData* data = CatalogueEntry(found->itemUniqueId);
    if (data == nullptr) return EnhanceResult::Error(kNoItemData);
    if (found->enhanceLevel >= data->maxEnhanceLevel) return EnhanceResult::Error(kMaxLevel);

    const std::int64_t cost = ItemManager::CalculateEnhanceCost(data, found->enhanceLevel);
    DataManager* hub = Hub();
    game::ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    // A missing resource manager is answered with the same text as too little gold.
    if (resources == nullptr || !resources->TryPurchase(cost, 0)) return EnhanceResult::Error(NotEnoughGoldText());
    found = FindItem(instanceId);  // the gold events may have reached screens that changed the list
    if (found == nullptr) return EnhanceResult::Error(kItemNotFound);

    // Counted before the roll, so the totals include failed attempts as well as successful ones.
    found->totalEnhanceCost += cost;
    found->totalEnhanceAttempts += 1;
    const int level = found->enhanceLevel;
    engine::Random& random = world().random();
    // The draw must be strictly below the rate: at a rate of 0.3 a draw of 0.25 succeeds and one
    // of 0.3 fails.
    if (random.value() < ItemManager::CalculateEnhanceSuccessRate(data->rarity, level)) {
        found->enhanceLevel = level + 1;
        // The event, the save and the link's update follow, and handlers may change the list
        // meanwhile; the copy keeps the level and the wearer's index usable after them.
        const ItemInstance enhanced = *found;
        ItemEnhancedEvent::Get().Raise(enhanced);
        SaveInventory();
        InventoryChangedEvent::Get().Raise();
        if (Link().SyncLevel(enhanced)) RefreshHeroDetailPanel(enhanced.equippedHeroIndex);
        return EnhanceResult::Success(level + 1);
    }
    switch (ItemEnhanceRules::GetFailureType(data->rarity, data->ItemType(), level, random)) {
        case ItemEnhanceRules::EnhanceFailureType::NoChange: return EnhanceResult::FailureLevelMaintained(level);
        case ItemEnhanceRules::EnhanceFailureType::Destroy: {
            // RemoveItem erases the entry, so the copy is what still names the hero. The wearer's
            // slot is cleared and the panel refreshed before the item goes.
            const ItemInstance destroyed = *found;
            if (Link().ClearWearerSlot(destroyed)) RefreshHeroDetailPanel(destroyed.equippedHeroIndex);
            RemoveItem(instanceId);
            return EnhanceResult::FailureDestroyed();
        }
        case ItemEnhanceRules::EnhanceFailureType::LevelDown: break;
    }
    // Level 0 cannot fall, so a level-down there is reported as maintained. From level 5 the item
    // drops to 4, and 4 is the level reported.
    if (level == 0) return EnhanceResult::FailureLevelMaintained(0);
    found->enhanceLevel = level - 1;
    const ItemInstance lowered = *found;
    ItemEnhancedEvent::Get().Raise(lowered);
    SaveInventory();
    InventoryChangedEvent::Get().Raise();
    if (Link().SyncLevel(lowered)) RefreshHeroDetailPanel(lowered.equippedHeroIndex);
    return EnhanceResult::FailureLevelDown(level - 1);
}

// ---- Locks, equipment, capacity ------------------------------------------------------------

void InventoryDataManager::SetItemLocked(const std::string& instanceId, bool locked) {
    ItemInstance* item = FindItem(instanceId);
    if (item == nullptr) return;
    // Saved, but without an event: a screen showing the lock has to update itself.
    item->isLocked = locked;
    SaveInventory();
}

bool InventoryDataManager::EquipItem(const std::string& instanceId, int heroIndex, EquipmentSlot slot) {
    // Equipping also changes the hero's side, so it is refused while there is no roster.
    if (FindItem(instanceId) == nullptr || Roster() == nullptr) return false;
    const EquipmentLink::Changes changes = Link().Equip(instanceId, heroIndex, ToString(slot));
    if (changes.empty()) return false;  // no such hero
    Announce(changes);
    return true;
}

std::int64_t InventoryDataManager::CalculateInventoryExpansionCost(int steps) {
    static constexpr PriceBand kBands[] = {{0, 1.3f}, {15, 1.5f}, {35, 1.3f}, {55, 1.15f}, {75, 1.08f}};
    return SteppedPrice(kExpansionBasePrice, steps, kExpansionPriceCap, kBands);
}

std::int64_t InventoryDataManager::GetInventoryExpansionCost() const {
    // -1 cannot be mistaken for a price. ExpandInventory tests the cap itself instead of relying
    // on this value, so it never tries to buy at -1.
    if (CurrentInventorySize() >= kMaxSize) return -1;
    // The steps are the slots already bought: a capacity of 8 over the default 5 gives 3.
    // ExpandInventory must use the same expression, or the price shown would differ from the one
    // charged.
    return CalculateInventoryExpansionCost(CurrentInventorySize() - kDefaultSize);
}

bool InventoryDataManager::ExpandInventory() {
    if (CurrentInventorySize() >= kMaxSize) return false;
    const std::int64_t price = CalculateInventoryExpansionCost(CurrentInventorySize() - kDefaultSize);
    DataManager* hub = Hub();
    game::ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    // The payment comes first, so the slot is added only once the gold has been taken.
    if (resources == nullptr || !resources->TryPurchase(price, 0)) return false;
    inventory->inventorySize += 1;
    SaveInventory();
    InventoryChangedEvent::Get().Raise();
    return true;
}

// Gives copies, so changes to them do not reach the inventory. Unworn items carry the index -1, so
// passing -1 would collect those; pass a real hero index.
std::vector<ItemInstance> InventoryDataManager::GetHeroEquippedItems(int heroIndex) const {
    std::vector<ItemInstance> worn;
    for (const ItemInstance& item : inventory->items) {
        if (item.equippedHeroIndex == heroIndex) worn.push_back(item);
    }
    return worn;
}

}  // namespace game
