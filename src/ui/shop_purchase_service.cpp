// The shop's offers, prices, cool-downs and purchases.
#include "ui/shop_purchase_service.h"

#include <array>

#include "engine/world.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/hero_data_manager.h"
#include "persistence/inventory_data_manager.h"
#include "persistence/item_manager.h"
#include "persistence/resource_manager.h"
#include "persistence/server_time_manager.h"
#include "persistence/shop_data_manager.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "rules/item_data.h"
#include "ui/shop_localization.h"

namespace game {

namespace {

// Rows 1 to 3 (4 for the box); row 0 also stands for every index outside the table.
constexpr std::array<std::int64_t, 4> kHeroGoldPrices = {300'000, 3'000'000, 30'000'000, 300'000'000};
// Indexed by the rarity's number, like the gold prices: rarity 1 costs 3,500 cash.
constexpr std::array<std::int32_t, 4> kHeroCashPrices = {800, 3'500, 12'000, 35'000};
constexpr std::array<std::int32_t, 4> kEquipmentCashPrices = {500, 2'500, 10'000, 30'000};
// Shares its row order with kLuckyGoldPayouts, so a box's price and payout must be changed at the
// same index.
constexpr std::array<std::int32_t, 5> kLuckyGoldBoxPrices = {100, 500, 2'000, 8'000, 20'000};
// Each pair is the lowest amount and a bound one above the highest amount named in the shop's
// payout text, 20,001 against 20,000 for the first box. Keep both in step when changing a payout.
constexpr std::array<ShopPurchaseService::PayoutRange, 5> kLuckyGoldPayouts = {{
    {2'000, 20'001}, {15'000, 120'001}, {80'000, 600'001}, {400'000, 2'800'001}, {1'200'000, 8'000'001},
}};

template <typename T, std::size_t N>
T Row(const std::array<T, N>& table, int grade) {
    // The lower limit is tested before the cast, so a negative grade never becomes a large index.
    // Grade 4 shows the part the table length plays: it reads row 4 of a five-row table but row 0
    // of a four-row one.
    return grade >= 1 && grade < static_cast<int>(N) ? table[static_cast<std::size_t>(grade)] : table[0];
}

// Sets only the error; the remaining fields keep their defaults.
ShopPurchaseResult Failure(PurchaseErrorType error) {
    ShopPurchaseResult result;
    result.ErrorType = error;
    return result;
}

// The counterpart of Failure: the error field keeps its default, and the name is taken by value so
// that callers can move theirs in.
ShopPurchaseResult Success(std::string itemName, std::int32_t itemId) {
    ShopPurchaseResult result;
    result.Success = true;
    result.ItemName = std::move(itemName);
    result.ItemId = itemId;
    return result;
}

const std::string kGeneralShop(ShopDataManager::kGeneralShopType);

// Sends the queued currency writes now, so the new balance is stored with the grant.
void FlushCurrencyWrites(const DataManager& hub) {
    // Without a database service nothing is sent and the purchase carries on.
    if (game::DatabaseService* database = hub.DatabaseService()) database->SavePendingUpdatesImmediate(hub.UserId());
}

// A grant refused after the payment: the payment goes back and is stored at once.
ShopPurchaseResult RefundAfterFailedGrant(const DataManager& hub, ResourceManager& resources, std::int64_t gold,
                                          std::int32_t cash) {
    (void)resources.RefundPurchase(gold, cash);
    // Must follow the refund, so that the returned amount is among the writes sent.
    FlushCurrencyWrites(hub);
    return Failure(PurchaseErrorType::TransactionFailed);
}

// Greater-or-equal, so a roster already above its maximum counts as full too.
bool RosterFull(HeroDataManager& roster) { return roster.HeroCount() >= roster.MaxHeroCount(); }

}  // namespace

// The switch has no default case, which lets a compiler warn when a new error is not listed. The
// question mark is reached only by a value outside the enumerators.
std::string_view ToString(PurchaseErrorType error) {
    switch (error) {
        case PurchaseErrorType::None: return "None";
        case PurchaseErrorType::SystemError: return "SystemError";
        case PurchaseErrorType::NotEnoughGold: return "NotEnoughGold";
        case PurchaseErrorType::NotEnoughCash: return "NotEnoughCash";
        case PurchaseErrorType::SlotFull: return "SlotFull";
        case PurchaseErrorType::InventoryFull: return "InventoryFull";
        case PurchaseErrorType::InvalidItem: return "InvalidItem";
        case PurchaseErrorType::TransactionFailed: return "TransactionFailed";
        case PurchaseErrorType::NotImplemented: return "NotImplemented";
    }
    return "?";
}

// Returns a copy of the list, filled on the first request for each language and rarity. The filter
// does not depend on the language; the code only separates the cache entries. The entries point
// into the catalogue's heroList, so they hold only as long as its elements stay where they are.
ShopPurchaseService::HeroList ShopPurchaseService::GetHeroesByRarity(HeroRarity rarity, const std::string& langCode) {
    std::map<HeroRarity, HeroList>& byRarity = heroCache[langCode];
    if (const auto found = byRarity.find(rarity); found != byRarity.end()) return found->second;
    const HeroManager* catalogue = HeroManager::Instance();
    // Returns before an entry for the rarity is created, so a missing catalogue is not remembered
    // as an empty list and the next call tries again.
    if (catalogue == nullptr) return {};
    // Creates the entry even when no hero matches, so an empty rarity is searched only once.
    HeroList& list = byRarity[rarity];
    for (const HeroInfo& hero : catalogue->heroList) {
        // Keeps the catalogue's order, which gives the selection index its meaning in
        // GetHeroByIndex.
        if (hero.heroRarity == rarity) list.push_back(&hero);
    }
    return list;
}

// Follows the same caching path as the heroes, but the item catalogue does the filtering.
ShopPurchaseService::ItemList ShopPurchaseService::GetItemsByRarity(ItemRarity rarity, const std::string& langCode) {
    std::map<ItemRarity, ItemList>& byRarity = itemCache[langCode];
    if (const auto found = byRarity.find(rarity); found != byRarity.end()) return found->second;
    const ItemManager* catalogue = ItemManager::Instance();
    if (catalogue == nullptr) return {};
    // Stores the list in the cache and returns a copy of it in one statement.
    return byRarity[rarity] = catalogue->GetItemsByRarity(rarity);
}

// The index counts within the rarity's filtered list, not the whole catalogue. A negative index,
// one past the end or an empty list gives null, which the hero purchases report as InvalidItem.
const HeroInfo* ShopPurchaseService::GetHeroByIndex(HeroRarity rarity, int index, const std::string& langCode) {
    const HeroList heroes = GetHeroesByRarity(rarity, langCode);
    if (index < 0 || index >= static_cast<int>(heroes.size())) return nullptr;
    return heroes[static_cast<std::size_t>(index)];
}

std::int64_t ShopPurchaseService::GetHeroGoldPrice(int grade) { return Row(kHeroGoldPrices, grade); }
std::int32_t ShopPurchaseService::GetHeroCashPrice(int grade) { return Row(kHeroCashPrices, grade); }
std::int32_t ShopPurchaseService::GetEquipmentCashPrice(int grade) { return Row(kEquipmentCashPrices, grade); }
std::int32_t ShopPurchaseService::GetLuckyGoldBoxPrice(int grade) { return Row(kLuckyGoldBoxPrices, grade); }
ShopPurchaseService::PayoutRange ShopPurchaseService::GetLuckyGoldPayoutRange(int grade) {
    return Row(kLuckyGoldPayouts, grade);
}

// Covers the gold purchase of heroes, whose cool-down is kept per grade. Without the shop store
// the answer is no.
bool ShopPurchaseService::IsItemAvailable(int grade) const {
    const DataManager* hub = DataManager::Instance();
    const ShopDataManager* store = hub != nullptr ? hub->ShopDataManager() : nullptr;
    if (store == nullptr) return false;
    return store->IsShopItemAvailable(kGeneralShop, ShopDataManager::GetHeroGoldCooldownKey(grade),
                                      ShopDataManager::GetHeroGoldCooldownMilliseconds(grade));
}

// Gives 0 without a shop store, whereas IsItemAvailable gives false then; a remaining time of 0
// alone therefore does not mean that the hero can be bought.
std::int64_t ShopPurchaseService::GetRemainingCooldown(int grade) const {
    const DataManager* hub = DataManager::Instance();
    const ShopDataManager* store = hub != nullptr ? hub->ShopDataManager() : nullptr;
    if (store == nullptr) return 0;
    return store->GetRemainingCooldown(kGeneralShop, ShopDataManager::GetHeroGoldCooldownKey(grade),
                                       ShopDataManager::GetHeroGoldCooldownMilliseconds(grade));
}

// Starts the grade's cool-down from server time rather than the device clock. Without a store or a
// ready server time it silently records nothing, so callers that depend on it must check both
// beforehand.
void ShopPurchaseService::UpdateCooldown(int grade) {
    const DataManager* hub = DataManager::Instance();
    ShopDataManager* store = hub != nullptr ? hub->ShopDataManager() : nullptr;
    const ServerTimeManager* clock = ServerTimeManager::Instance();
    if (store == nullptr || clock == nullptr || !clock->IsServerTimeReady()) return;
    store->UpdateShopCooldown(kGeneralShop, ShopDataManager::GetHeroGoldCooldownKey(grade), clock->ServerTimestamp());
}

// Runs all checks that change nothing first, then pays, grants, stores and starts the cool-down.
// An early return before the payment needs no undoing; after it, the only failure path is the
// refund.
ShopPurchaseResult ShopPurchaseService::ProcessHeroGoldPurchase(HeroRarity rarity, int selectionIndex,
                                                                const std::string& langCode) {
    DataManager* hub = DataManager::Instance();
    ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    HeroDataManager* roster = hub != nullptr ? hub->HeroDataManager() : nullptr;
    const ShopDataManager* store = hub != nullptr ? hub->ShopDataManager() : nullptr;
    const ServerTimeManager* clock = ServerTimeManager::Instance();
    // The store and a ready clock are required here although only UpdateCooldown uses them: it
    // would otherwise return without recording, and the hero would be sold with no cool-down
    // started.
    if (resources == nullptr || roster == nullptr || store == nullptr || clock == nullptr || !clock->IsServerTimeReady()) {
        return Failure(PurchaseErrorType::SystemError);
    }
    const HeroInfo* hero = GetHeroByIndex(rarity, selectionIndex, langCode);
    if (hero == nullptr) return Failure(PurchaseErrorType::InvalidItem);
    // The rarity's number selects both the price row and the cool-down key. Rarity 2 costs
    // 30,000,000 gold.
    const int grade = static_cast<int>(rarity);
    const std::int64_t price = GetHeroGoldPrice(grade);
    if (!resources->CanAfford(price, 0)) return Failure(PurchaseErrorType::NotEnoughGold);
    if (RosterFull(*roster)) return Failure(PurchaseErrorType::SlotFull);
    // The payment can still be refused after CanAfford agreed. That is reported as
    // TransactionFailed, and nothing is refunded because nothing was taken.
    if (!resources->TryPurchase(price, 0)) return Failure(PurchaseErrorType::TransactionFailed);
    if (!roster->AddHero(hero->HeroUniqueId(), std::string(kGoldPurchaseSource))) {
        return RefundAfterFailedGrant(*hub, *resources, price, 0);
    }
    FlushCurrencyWrites(*hub);
    // Only after the grant succeeded, so a refunded purchase does not use up the cool-down.
    UpdateCooldown(grade);
    // The announcement is made only on success; failures reach the caller through the returned
    // result alone.
    purchaseSuccess.Raise(ShopLocalization::FormatHeroGoldSuccess(hero->DisplayName(), langCode));
    return Success(hero->DisplayName(), hero->HeroUniqueId());
}

// Same order as the gold purchase, but it neither reads nor starts a cool-down, so it works
// without the shop store and the server clock.
ShopPurchaseResult ShopPurchaseService::ProcessHeroCashPurchase(HeroRarity rarity, int selectionIndex,
                                                                const std::string& langCode) {
    DataManager* hub = DataManager::Instance();
    ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    HeroDataManager* roster = hub != nullptr ? hub->HeroDataManager() : nullptr;
    if (resources == nullptr || roster == nullptr) return Failure(PurchaseErrorType::SystemError);
    const HeroInfo* hero = GetHeroByIndex(rarity, selectionIndex, langCode);
    if (hero == nullptr) return Failure(PurchaseErrorType::InvalidItem);
    const std::int32_t price = GetHeroCashPrice(static_cast<int>(rarity));
    if (resources->Cash() < price) return Failure(PurchaseErrorType::NotEnoughCash);
    // Tested before paying, so a full roster does not have to go through payment and refund.
    if (RosterFull(*roster)) return Failure(PurchaseErrorType::SlotFull);
    if (!resources->TryPurchase(0, price)) return Failure(PurchaseErrorType::TransactionFailed);
    if (!roster->AddHero(hero->HeroUniqueId(), std::string(kCashPurchaseSource))) {
        // Amounts are passed as gold, then cash, and must mirror the TryPurchase call above.
        return RefundAfterFailedGrant(*hub, *resources, 0, price);
    }
    FlushCurrencyWrites(*hub);
    purchaseSuccess.Raise(ShopLocalization::FormatHeroCashSuccess(hero->DisplayName(), langCode));
    return Success(hero->DisplayName(), hero->HeroUniqueId());
}

// The cash purchase of heroes applied to items: the inventory takes the roster's place.
ShopPurchaseResult ShopPurchaseService::ProcessEquipmentPurchase(ItemRarity rarity, int selectionIndex,
                                                                 const std::string& langCode) {
    DataManager* hub = DataManager::Instance();
    ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    InventoryDataManager* inventory = hub != nullptr ? hub->InventoryDataManager() : nullptr;
    if (resources == nullptr || inventory == nullptr) return Failure(PurchaseErrorType::SystemError);
    const ItemList items = GetItemsByRarity(rarity, langCode);
    // The bounds come first, so the null test never reads outside the list; an empty entry counts
    // as an invalid item.
    if (selectionIndex < 0 || selectionIndex >= static_cast<int>(items.size()) ||
        items[static_cast<std::size_t>(selectionIndex)] == nullptr) {
        return Failure(PurchaseErrorType::InvalidItem);
    }
    const ItemData& item = *items[static_cast<std::size_t>(selectionIndex)];
    const std::int32_t price = GetEquipmentCashPrice(static_cast<int>(rarity));
    if (resources->Cash() < price) return Failure(PurchaseErrorType::NotEnoughCash);
    if (inventory->IsInventoryFull()) return Failure(PurchaseErrorType::InventoryFull);
    if (!resources->TryPurchase(0, price)) return Failure(PurchaseErrorType::TransactionFailed);
    // A shop item is never sold on arrival nor announced to everyone.
    if (!inventory->AddItem(item.itemUniqueId, true, true, std::string(kCashPurchaseSource))) {
        return RefundAfterFailedGrant(*hub, *resources, 0, price);
    }
    FlushCurrencyWrites(*hub);
    std::string name = ShopLocalization::GetLocalizedItemName(&item, langCode);
    // The name must be used here before the next line moves it into the result.
    purchaseSuccess.Raise(ShopLocalization::FormatItemSuccess(name, langCode));
    return Success(std::move(name), item.itemUniqueId);
}

// An index outside 1 to 4 buys the first box: price and payout both fall back to row 0, so 100
// cash is charged for a draw from 2,000 gold up.
ShopPurchaseResult ShopPurchaseService::ProcessLuckyGoldPurchase(int gradeIndex) {
    DataManager* hub = DataManager::Instance();
    ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    if (resources == nullptr) return Failure(PurchaseErrorType::SystemError);
    const std::int32_t price = GetLuckyGoldBoxPrice(gradeIndex);
    if (resources->Cash() < price) return Failure(PurchaseErrorType::NotEnoughCash);
    const PayoutRange range = GetLuckyGoldPayoutRange(gradeIndex);
    // The amount is drawn before the payment, so once the cash is taken only the gold credit
    // remains to be done.
    const std::int64_t amount = engine::World::Current().random().Range(range.lowest, range.bound);
    if (!resources->TryPurchase(0, price)) return Failure(PurchaseErrorType::TransactionFailed);
    // The gold must really arrive: a refused payout gives the cash back.
    if (!resources->AddGold(amount)) return RefundAfterFailedGrant(*hub, *resources, 0, price);
    FlushCurrencyWrites(*hub);
    // This purchase takes no language code, so its texts use the language selected at this moment.
    const std::string langCode = ShopLocalization::GetCurrentLanguageCode();
    purchaseSuccess.Raise(ShopLocalization::FormatLuckyGoldSuccess(amount, langCode));
    // With no item to name, the result carries the gold text as its name and the grade index, as
    // passed in, as its id.
    return Success(ShopLocalization::FormatLuckyGoldAmount(amount, langCode), gradeIndex);
}

}  // namespace game
