// The shop's offers and purchases: a hero of a rarity for gold (once per cool-down of that
// rarity), a hero for cash, an item for cash and a lucky gold box for cash. The service owns the
// offer lists (the catalogues by rarity, cached per language and rarity), the price tables and
// the checks of each purchase; it pays and grants through the user-data managers and reports
// every outcome as a ShopPurchaseResult, never by throwing.
//
// Money is never lost: the checks before a payment make the grant succeed, and should a grant
// still be refused, the payment is given back (ResourceManager::RefundPurchase) and the result is
// TransactionFailed, with no cool-down started and no success announced. After a payment or a
// refund the queued currency writes are sent at once, so the balance lands with the grant.
//
// A plain object the shop screen creates with itself. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "rules/fwd.h"

namespace game {

class HeroInfo;

enum class PurchaseErrorType : std::int32_t {
    None = 0,
    SystemError = 1,        // a manager the purchase needs is missing; for a gold hero also no server time
    NotEnoughGold = 2,
    NotEnoughCash = 3,
    SlotFull = 4,           // the hero roster is full
    InventoryFull = 5,
    InvalidItem = 6,        // nothing at the chosen position of the list
    TransactionFailed = 7,  // the payment or the grant was refused
    NotImplemented = 8,     // never produced
};

[[nodiscard]] std::string_view ToString(PurchaseErrorType error);

struct ShopPurchaseResult {
    bool Success = false;
    PurchaseErrorType ErrorType = PurchaseErrorType::None;
    std::string ItemName;    // the hero's display name, the item's name, or the box's gold text
    std::int32_t ItemId = 0; // the hero's id, the item's id, or the box grade
};

class ShopPurchaseService {
public:
    using HeroList = std::vector<const HeroInfo*>;
    using ItemList = std::vector<const ItemData*>;

    // Source tags of the acquisition log.
    static constexpr std::string_view kGoldPurchaseSource = "shop_gold";
    static constexpr std::string_view kCashPurchaseSource = "shop_cash";

    // --- Offer lists: the catalogue's entries of a rarity in catalogue order, cached per
    // language and rarity; empty (and not cached) without the catalogue. ---
    [[nodiscard]] HeroList GetHeroesByRarity(HeroRarity rarity, const std::string& langCode);
    [[nodiscard]] ItemList GetItemsByRarity(ItemRarity rarity, const std::string& langCode);
    // Null for an index outside the list.
    [[nodiscard]] const HeroInfo* GetHeroByIndex(HeroRarity rarity, int index, const std::string& langCode);
    void ClearHeroCache() { heroCache.clear(); }

    // --- Prices: grades 1 to 3 (4 for the box) have their own row; grade 0 and every other
    // index the first row's. ---
    [[nodiscard]] static std::int64_t GetHeroGoldPrice(int grade);
    [[nodiscard]] static std::int32_t GetHeroCashPrice(int grade);
    [[nodiscard]] static std::int32_t GetEquipmentCashPrice(int grade);
    [[nodiscard]] static std::int32_t GetLuckyGoldBoxPrice(int grade);
    // The box's payout draw: from `lowest` up to, not including, `bound`.
    struct PayoutRange {
        std::int32_t lowest = 0;
        std::int32_t bound = 0;
    };
    [[nodiscard]] static PayoutRange GetLuckyGoldPayoutRange(int grade);

    // --- The hero-for-gold cool-downs, on the shop cool-down store. ---
    // False without the store; else whether the grade is out of its cool-down.
    [[nodiscard]] bool IsItemAvailable(int grade) const;
    // 0 without the store or a stored time; the whole cool-down while the server time is not ready.
    [[nodiscard]] std::int64_t GetRemainingCooldown(int grade) const;
    // Records now (server time) as the grade's last purchase; nothing without the store or the
    // server time.
    void UpdateCooldown(int grade);

    // --- Purchases. ---
    ShopPurchaseResult ProcessHeroGoldPurchase(HeroRarity rarity, int selectionIndex, const std::string& langCode);
    ShopPurchaseResult ProcessHeroCashPurchase(HeroRarity rarity, int selectionIndex, const std::string& langCode);
    ShopPurchaseResult ProcessEquipmentPurchase(ItemRarity rarity, int selectionIndex, const std::string& langCode);
    // Texts in the current language.
    ShopPurchaseResult ProcessLuckyGoldPurchase(int gradeIndex);

    // After each successful purchase, with its text.
    engine::Listenable<const std::string&>& OnPurchaseSuccess() { return purchaseSuccess; }
    // Declared beside it; failures travel in the result.
    engine::Listenable<const std::string&>& OnPurchaseError() { return purchaseError; }

private:
    std::map<std::string, std::map<HeroRarity, HeroList>> heroCache;
    std::map<std::string, std::map<ItemRarity, ItemList>> itemCache;
    engine::Event<const std::string&> purchaseSuccess;
    engine::Event<const std::string&> purchaseError;
};

}  // namespace game
