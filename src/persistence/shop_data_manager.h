// When the player last bought each cool-down-bound shop offer, and whether it is available
// again. Times are server time in ms since the epoch, so the device clock plays no part; a
// bought offer stays locked while the server clock is not ready. The only such offers are the
// three heroes sold for gold, one per grade.
//
// A sub-manager on the user-data hub's object. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/class_event.h"
#include "engine/event.h"
#include "persistence/hub_sub_manager.h"
#include "persistence/user_data.h"

namespace game {

class ShopDataManager final : public HubSubManager {
    struct CooldownUpdatedTag;
    struct ShopErrorTag;
    using CooldownUpdatedEvent = engine::ClassEvent<CooldownUpdatedTag, const std::string&, const std::string&>;
    using ShopErrorEvent = engine::ClassEvent<ShopErrorTag, const std::string&>;

public:
    // The one shop type whose cool-downs are stored; any other stores nothing and reads 0.
    static constexpr std::string_view kGeneralShopType = "general";
    // Offer keys (database keys below shop/generalShopCooldowns) of the heroes sold for gold.
    static constexpr std::string_view kHeroGoldKeys[] = {"heroGold1", "heroGold2", "heroGold3"};
    static constexpr std::string_view kFallbackHeroGoldKey = "heroGold";
    static constexpr std::int64_t kHeroGoldCooldowns[] = {604'800'000, 1'296'000'000, 2'592'000'000};  // 7, 15, 30 days
    static constexpr std::int64_t kFallbackCooldown = 86'400'000;  // 1 day
    static constexpr const char* kNotSignedInError = "The shop needs a signed-in player to record a purchase.";

    // (shop type, offer key) after a purchase time was stored.
    static engine::Listenable<const std::string&, const std::string&>& OnShopCooldownUpdated() {
        return CooldownUpdatedEvent::Get();
    }
    static engine::Listenable<const std::string&>& OnShopError() { return ShopErrorEvent::Get(); }

    // The offer of a grade (1 to 3); any other grade: the fallback key and one day.
    [[nodiscard]] static std::string GetHeroGoldCooldownKey(std::int32_t gradeIndex);
    [[nodiscard]] static std::int64_t GetHeroGoldCooldownMilliseconds(std::int32_t gradeIndex);

    [[nodiscard]] bool IsInitialized() const { return shop != nullptr; }
    // The attached map, or an empty one.
    [[nodiscard]] const std::map<std::string, std::int64_t>& GeneralShopCooldowns() const;
    void SetShopData(std::shared_ptr<ShopData> data) { shop = std::move(data); }
    void ClearShopData() { shop.reset(); }

    // Stores the purchase time of `itemKey` (in memory, and at once in the database), then
    // raises OnShopCooldownUpdated. Without a hub or user id: OnShopError, nothing stored. An
    // offer key that is not a single database key is refused the same way.
    void UpdateShopCooldown(const std::string& shopType, const std::string& itemKey, std::int64_t purchaseTimestamp);
    // The stored purchase time; 0 when none (or for another shop type).
    [[nodiscard]] std::int64_t GetShopCooldown(const std::string& shopType, const std::string& itemKey) const;
    // Never bought: true. Bought: true once the server time reaches purchase + cooldown; false
    // (with a warning) while the server clock is not ready.
    [[nodiscard]] bool IsShopItemAvailable(const std::string& shopType, const std::string& itemKey,
                                           std::int64_t cooldownMilliseconds) const;
    // 0 when never bought; the whole cool-down while the server clock is not ready.
    [[nodiscard]] std::int64_t GetRemainingCooldown(const std::string& shopType, const std::string& itemKey,
                                                    std::int64_t cooldownMilliseconds) const;

protected:
    void ReceiveUserData(const std::shared_ptr<UserData>& record) override;
    void ForgetUserData() override { ClearShopData(); }

private:
    std::shared_ptr<ShopData> shop;
};

}  // namespace game
