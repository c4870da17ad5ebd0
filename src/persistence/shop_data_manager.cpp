// Shop cool-downs.
#include "persistence/shop_data_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/service.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/server_time_manager.h"
#include "persistence/shop_codec.h"
#include "platform/database/path.h"

namespace game {

namespace {

// The world's server clock when it exists and is ready; never creates one.
const ServerTimeManager* ReadyClock() {
    const ServerTimeManager* clock = engine::Service<ServerTimeManager>::Find();
    // An unready clock counts as no clock, because its ServerTimestamp is a large negative number
    // that would spoil the cool-down arithmetic.
    return clock != nullptr && clock->IsServerTimeReady() ? clock : nullptr;
}

bool IsGeneral(const std::string& shopType) { return shopType == ShopDataManager::kGeneralShopType; }

}  // namespace

std::string ShopDataManager::GetHeroGoldCooldownKey(std::int32_t gradeIndex) {
    // Grades count from 1 and the array from 0: grade 3 reads index 2, and the check keeps 0, 4 or
    // a negative grade from indexing outside it.
    if (gradeIndex >= 1 && gradeIndex <= 3) return std::string(kHeroGoldKeys[gradeIndex - 1]);
    return std::string(kFallbackHeroGoldKey);
}

std::int64_t ShopDataManager::GetHeroGoldCooldownMilliseconds(std::int32_t gradeIndex) {
    // The range matches the one in GetHeroGoldCooldownKey, so a grade outside it gets the fallback
    // key and the fallback duration together.
    if (gradeIndex >= 1 && gradeIndex <= 3) return kHeroGoldCooldowns[gradeIndex - 1];
    return kFallbackCooldown;
}

void ShopDataManager::ReceiveUserData(const std::shared_ptr<UserData>& record) {
    // The pointer is shared with the record, so a purchase time stored here shows there too.
    if (record->shop) SetShopData(record->shop);
}

const std::map<std::string, std::int64_t>& ShopDataManager::GeneralShopCooldowns() const {
    // Static, so the returned reference stays valid when no shop data is attached.
    static const std::map<std::string, std::int64_t> none;
    return shop ? shop->generalShopCooldowns : none;
}

void ShopDataManager::UpdateShopCooldown(const std::string& shopType, const std::string& itemKey,
                                         std::int64_t purchaseTimestamp) {
    DataManager* hub = Hub();
    if (hub == nullptr || hub->UserId().empty()) {
        ShopErrorEvent::Get().Raise(kNotSignedInError);
        return;
    }
    if (!shop) {
        shop = std::make_shared<ShopData>();
        // The new data also goes into the hub's record, so both keep pointing at the same object.
        if (const auto& record = hub->CurrentUserData()) record->shop = shop;
    }
    // Another shop type ends here with no event and no error, though empty shop data may have been
    // attached above.
    if (!IsGeneral(shopType)) return;
    // The key names a database node: one that is not a single key would be stored elsewhere.
    if (const auto problem = platform::database::KeyProblem(itemKey)) {
        ShopErrorEvent::Get().Raise(fmt::format("The shop offer \"{}\" cannot be recorded: it {}.", itemKey, *problem));
        return;
    }
    // Memory is updated before the event, so a subscriber that asks for the cool-down sees the new
    // time, even without a database service.
    shop->generalShopCooldowns[itemKey] = purchaseTimestamp;
    if (game::DatabaseService* service = Database()) {
        service->UpdateMultipleData(hub->UserId(), ShopCodec::Cooldown(itemKey, purchaseTimestamp), true);
    }
    CooldownUpdatedEvent::Get().Raise(shopType, itemKey);
}

std::int64_t ShopDataManager::GetShopCooldown(const std::string& shopType, const std::string& itemKey) const {
    if (!shop || !IsGeneral(shopType)) return 0;
    const auto found = shop->generalShopCooldowns.find(itemKey);
    return found == shop->generalShopCooldowns.end() ? 0 : found->second;
}

bool ShopDataManager::IsShopItemAvailable(const std::string& shopType, const std::string& itemKey,
                                          std::int64_t cooldownMilliseconds) const {
    const std::int64_t boughtAt = GetShopCooldown(shopType, itemKey);
    if (boughtAt == 0) return true;
    // The end of the cool-down counts as available: bought at 1,000 with a cool-down of 500, the
    // offer is locked at 1,499 and free at 1,500.
    if (const ServerTimeManager* clock = ReadyClock()) return clock->ServerTimestamp() - boughtAt >= cooldownMilliseconds;
    engine::Log::Warning("the shop offer {} stays locked until the server time is known", itemKey);
    return false;
}

std::int64_t ShopDataManager::GetRemainingCooldown(const std::string& shopType, const std::string& itemKey,
                                                   std::int64_t cooldownMilliseconds) const {
    const std::int64_t boughtAt = GetShopCooldown(shopType, itemKey);
    if (boughtAt == 0) return 0;
    const ServerTimeManager* clock = ReadyClock();
    if (clock == nullptr) return cooldownMilliseconds;
    // Bought at 1,000 with a cool-down of 500, the result is 300 at 1,200; at 1,600 the difference
    // is -100 and becomes 0.
    return std::max<std::int64_t>(0, boughtAt + cooldownMilliseconds - clock->ServerTimestamp());
}

}  // namespace game
