// The inventory's four confirmations: enhancing the selected item, selling it, selling every free
// item of one rarity at once, and buying one more slot. Each opens a popup with its message, gold
// amount and labels; its confirm action checks again, calls the item manager and brings the
// screen up to date. A refused confirmation leaves the popup open with a warning line.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "persistence/data_manager.h"
#include "persistence/item_manager.h"
#include "persistence/resource_manager.h"
#include "rules/game_constants.h"
#include "rules/item_enhance_rules.h"
#include "ui/enhance_confirm_popup.h"
#include "ui/inventory_slot.h"
#include "ui/inventory_ui.h"
#include "ui/item_tooltip.h"
#include "ui/screen_texts.h"
#include "ui/simple_confirm_popup.h"

namespace game {

namespace {

// Carries each inventory action through two steps: a click handler gathers the facts and opens a
// popup, and a Confirm method does the work once the player agrees. Time passes between the two,
// so the popup's action holds a Ref to the screen and copies of ids or items rather than pointers,
// and the Confirm method fetches its managers again. All of them share `selectedSlot`, which must
// be dropped when its item is sold or destroyed, before the action buttons are refreshed. Gold
// checks go through HasGoldFor, which relies on this lookup and treats a missing manager as no
// gold.
const ResourceManager* Resources() {
    const DataManager* hub = DataManager::Instance();
    return hub != nullptr ? hub->ResourceManager() : nullptr;
}

// What an enhancement from `level` risks, for the popup's warning line.
std::string EnhanceWarning(const ItemData& entry, int level) {
    // In the safe zone the notice replaces the failure warning, with one wording for level 0 and
    // another for levels above it. Outside the zone the warning depends on the item type.
    if (ItemEnhanceRules::IsInSafeZone(entry.rarity, level)) {
        return screen_texts::Show(level <= 0 ? screen_texts::SafeLevelNoticeZero : screen_texts::SafeLevelNoticeAbove);
    }
    switch (entry.ItemType()) {
        case ItemType::Weapon: return screen_texts::Show(screen_texts::FailureWarningWeapon);
        case ItemType::Armor: return screen_texts::Show(screen_texts::FailureWarningArmor);
        case ItemType::Accessory: return screen_texts::Show(screen_texts::FailureWarningAccessory);
    }
    // Reached only by a type outside the three cases, which gets an empty warning line.
    return {};
}

}  // namespace

// The exact amount is enough: 500 gold covers a cost of 500. Without a resource manager the answer
// is false, even for a cost of 0.
bool InventoryUI::HasGoldFor(std::int64_t cost) {
    const ResourceManager* resources = Resources();
    return resources != nullptr && resources->Gold() >= cost;
}

// --- Enhancement. ---

void InventoryUI::OnEnhanceItemClicked() {
    const InventorySlot* selected = selectedSlot.Get();
    const ItemInstance* item = selected != nullptr ? selected->GetItem() : nullptr;
    EnhanceConfirmPopup* popup = enhanceConfirmPopup.Get();
    ItemManager* items = itemManager.Get();
    // Nothing opens unless there is a selected item, a popup and an item manager; an item without
    // a data entry stops just below.
    if (item == nullptr || popup == nullptr || items == nullptr) return;
    const ItemData* entry = items->GetItemData(item->itemUniqueId);
    if (entry == nullptr) return;
    // Copied because the confirm action runs after this call has returned, when the item may have
    // moved or gone.
    const std::string id = item->instanceId;
    const std::int64_t cost = items->GetEnhanceCost(id);
    const float rate = items->GetEnhanceSuccessRate(id);
    const int level = item->enhanceLevel;
    engine::Ref<InventoryUI> self = this;
    // A level 7 item with a rate of 0.35 is shown as 7 to 8 at 35 percent. The level and rate are
    // for display only, as the confirm action receives just the id.
    popup->Show(level, level + 1, rate * 100.0f, cost,
                [self, id] {
                    if (InventoryUI* screen = self.Get()) screen->ConfirmEnhanceItem(id);
                },
                {}, EnhanceWarning(*entry, level));
}

void InventoryUI::ConfirmEnhanceItem(const std::string& instanceId) {
    ItemManager* items = itemManager.Get();
    EnhanceConfirmPopup* popup = enhanceConfirmPopup.Get();
    if (items == nullptr) return;
    // The cost is asked for again instead of trusting the figure shown, since gold or the item may
    // have changed while the popup was open.
    if (!HasGoldFor(items->GetEnhanceCost(instanceId))) {
        if (popup != nullptr) popup->ShowWarning(screen_texts::Show(screen_texts::NotEnoughGold));
        return;
    }
    const EnhanceResult result = items->EnhanceItem(instanceId);
    ItemTooltip* tooltip = itemTooltip.Get();
    // A destroyed item must leave the tooltip and the selection, or both would go on referring to
    // something that no longer exists.
    if (result.destroyed) {
        if (tooltip != nullptr) tooltip->Hide();
        selectedSlot = nullptr;  // the cell is refilled by the item events; no deselect
        RefreshActionButtons();
    } else if (tooltip != nullptr && tooltip->CurrentItem() && tooltip->CurrentItem()->instanceId == instanceId) {
        // Redrawn only if the tooltip still shows this very item, so that its new state appears; a
        // tooltip on another item is left alone.
        tooltip->Refresh();
    }
    // Closes after every attempt, whether the item rose, stayed or was destroyed. Only the lack of
    // gold above keeps the popup open.
    if (popup != nullptr) popup->Hide();
}

// --- Single sale, in the default language whatever the locale. ---

void InventoryUI::OnSellItemClicked() {
    const InventorySlot* selected = selectedSlot.Get();
    const ItemInstance* item = selected != nullptr ? selected->GetItem() : nullptr;
    SimpleConfirmPopup* popup = simpleConfirmPopup.Get();
    const ItemManager* items = itemManager.Get();
    if (item == nullptr || popup == nullptr || items == nullptr) return;
    const ItemData* entry = items->GetItemData(item->itemUniqueId);
    if (entry == nullptr) return;
    // An item below level 1 is asked about by its plain name; from level 1 on the level becomes
    // part of the name.
    const std::string name = item->enhanceLevel < 1 ? entry->itemName
                                                    : screen_texts::FormatSaleNameWithLevel(item->enhanceLevel, entry->itemName);
    // Worked out for the popup only. The confirm action passes just the id, and SellItem is not
    // given this price.
    const int price = ItemEnhanceRules::GetEnhancedSellPrice(entry, item->enhanceLevel);
    const std::string id = item->instanceId;
    engine::Ref<InventoryUI> self = this;
    popup->Show(name + std::string(screen_texts::SaleQuestion), price, std::string(screen_texts::SaleSellLabel),
                std::string(screen_texts::SaleCancelLabel), [self, id] {
                    if (InventoryUI* screen = self.Get()) screen->ConfirmSellItem(id);
                });
}

void InventoryUI::ConfirmSellItem(const std::string& instanceId) {
    ItemManager* items = itemManager.Get();
    SimpleConfirmPopup* popup = simpleConfirmPopup.Get();
    if (items == nullptr) return;
    // A refused sale returns before the selection and tooltip are touched, so the player still
    // sees the item under the warning.
    if (!items->SellItem(instanceId)) {
        if (popup != nullptr) popup->ShowWarning(std::string(screen_texts::SaleFailed));
        return;
    }
    // The slot is emptied while `selectedSlot` still leads to it; resetting the reference first
    // would leave nothing to clear.
    if (InventorySlot* selected = selectedSlot.Get()) selected->Clear();
    if (ItemTooltip* tooltip = itemTooltip.Get()) tooltip->Hide();
    selectedSlot = nullptr;
    RefreshActionButtons();
    if (popup != nullptr) popup->Hide();
}

// --- Bulk sale. ---

ItemRarity InventoryUI::GetItemRarity(const ItemInstance& item) {
    const ItemManager* items = ItemManager::Instance();
    const ItemData* entry = items != nullptr ? items->GetItemData(item.itemUniqueId) : nullptr;
    // An item whose data cannot be found counts as Normal, so the caller always gets a usable
    // rarity.
    return entry != nullptr ? entry->rarity : ItemRarity::Normal;
}

std::string InventoryUI::GetRarityDisplayName(ItemRarity rarity, std::string_view localeCode) {
    return std::string(screen_texts::RarityName(rarity, platform::LanguageOfCode(localeCode)));
}

// The language is read once and used for both the rarity name and the sentence, so the two cannot
// differ.
std::string InventoryUI::BuildBulkSellMessage(ItemRarity rarity, int count) {
    const platform::TextLanguage language = DisplayLanguage();
    return screen_texts::FormatBulkSellMessage(language, screen_texts::RarityName(rarity, language), count);
}

void InventoryUI::ShowBulkSellConfirm(const ItemInstance& selectedItem) {
    SimpleConfirmPopup* popup = simpleConfirmPopup.Get();
    const ItemManager* items = itemManager.Get();
    if (popup == nullptr || items == nullptr) return;
    const ItemData* pressed = items->GetItemData(selectedItem.itemUniqueId);
    if (pressed == nullptr) return;
    std::vector<ItemInstance> offered;
    for (const ItemInstance& item : items->Inventory()) {
        // The pressed item only sets the rarity and passes the same test as the others: if it is
        // worn or locked, it is not offered itself.
        if (!item.IsEquipped() && !item.isLocked && GetItemRarity(item) == pressed->rarity) offered.push_back(item);
    }
    // With nothing free to sell no popup opens, so the player is never asked about zero items.
    if (offered.empty()) return;
    std::int32_t total = 0;
    for (const ItemInstance& item : offered) {
        if (const ItemData* entry = items->GetItemData(item.itemUniqueId)) {
            total += ItemEnhanceRules::GetEnhancedSellPrice(entry, item.enhanceLevel);
        }
    }
    engine::Ref<InventoryUI> self = this;
    popup->Show(BuildBulkSellMessage(pressed->rarity, static_cast<int>(offered.size())), total,
                screen_texts::Show(screen_texts::BulkSellLabel), screen_texts::Show(screen_texts::Cancel),
                [self, offered] {
                    if (InventoryUI* screen = self.Get()) screen->ConfirmBulkSell(offered);
                });
}

void InventoryUI::ConfirmBulkSell(const std::vector<ItemInstance>& offered) {
    ItemManager* items = itemManager.Get();
    if (items == nullptr) return;
    // Only what can still be sold: an offered item that is gone, worn or locked by now stays out.
    const std::vector<ItemInstance> inventory = items->Inventory();
    std::vector<std::string> ids;
    ids.reserve(offered.size());
    for (const ItemInstance& item : offered) {
        // The offered copies hold the state from when the popup opened, so worn and locked are
        // read from the live item, matched by id. Walking the offer rather than the inventory also
        // keeps out items picked up since, which the player never agreed to sell.
        const auto live = std::find_if(inventory.begin(), inventory.end(),
                                       [&](const ItemInstance& i) { return i.instanceId == item.instanceId; });
        if (live != inventory.end() && !live->IsEquipped() && !live->isLocked) ids.push_back(item.instanceId);
    }
    // The result is not used: the selection is dropped, the popup closed and the screen redrawn
    // whether or not anything was sold.
    if (!ids.empty()) (void)items->SellMultipleItems(ids);
    if (InventorySlot* selected = selectedSlot.Get()) {
        selected->Deselect();
        selectedSlot = nullptr;
    }
    if (SimpleConfirmPopup* popup = simpleConfirmPopup.Get()) popup->Hide();
    RefreshInventory();
    RefreshActionButtons();
}

// --- Expansion. ---

void InventoryUI::OnExpandInventoryClicked() {
    SimpleConfirmPopup* popup = simpleConfirmPopup.Get();
    const ItemManager* items = itemManager.Get();
    if (popup == nullptr || items == nullptr) return;
    const int capacity = items->CurrentInventorySize();
    // Tests for at least the maximum, so a size already above it is also refused.
    if (capacity >= GameConstants::InventoryConstants::MAX_INVENTORY_SIZE) {
        // The largest size: the message on the popup's warning line, with nothing to confirm.
        popup->Show(screen_texts::Show(screen_texts::InventoryMaxSize), 0, screen_texts::Show(screen_texts::ExpandLabel),
                    screen_texts::Show(screen_texts::Cancel), {});
        popup->ShowWarning(screen_texts::Show(screen_texts::InventoryMaxSize));
        return;
    }
    const std::int64_t cost = items->GetInventoryExpansionCost();
    // Held at the 32-bit limit before narrowing: 3000000000 becomes 2147483647 instead of wrapping
    // to a negative cost.
    const int confirmCost = static_cast<int>(std::min<std::int64_t>(cost, std::numeric_limits<std::int32_t>::max()));
    engine::Ref<InventoryUI> self = this;
    popup->Show(screen_texts::FormatExpansionQuestion(DisplayLanguage(), capacity, capacity + 1), cost,
                screen_texts::Show(screen_texts::ExpandLabel), screen_texts::Show(screen_texts::Cancel),
                [self, confirmCost] {
                    if (InventoryUI* screen = self.Get()) screen->ConfirmExpandInventory(confirmCost);
                });
}

// Checks gold against the cost handed over when the popup opened, unlike the enhancement, which
// asks for its cost again.
void InventoryUI::ConfirmExpandInventory(int cost) {
    ItemManager* items = itemManager.Get();
    SimpleConfirmPopup* popup = simpleConfirmPopup.Get();
    if (items == nullptr) return;
    if (!HasGoldFor(cost)) {
        if (popup != nullptr) popup->ShowWarning(screen_texts::Show(screen_texts::NotEnoughGold));
        return;
    }
    // ExpandInventory has the last word. Only its success redraws the inventory and closes the
    // popup; a refusal leaves the popup open with a warning.
    if (items->ExpandInventory()) {
        RefreshInventory();
        if (popup != nullptr) popup->Hide();
    } else if (popup != nullptr) {
        popup->ShowWarning(screen_texts::Show(screen_texts::ExpansionFailed));
    }
}

}  // namespace game
