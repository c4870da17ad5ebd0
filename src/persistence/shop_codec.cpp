// The shop branch.
#include "persistence/shop_codec.h"

#include "persistence/record_keys.h"
#include "persistence/snapshot_reader.h"
#include "platform/database/path.h"

namespace game {

using K = RecordKeys;

platform::database::ValidKey ShopCodec::Key() { return K::Shop; }

std::shared_ptr<ShopData> ShopCodec::Read(const platform::database::Snapshot& node) {
    auto shop = std::make_shared<ShopData>();
    node.ForEachChildOf(K::GeneralShopCooldowns, [&](const platform::database::Snapshot& entry) {
        // A time stored as a number or as numeric text is accepted; a flag, a map or unreadable
        // text leaves no entry, so GetShopCooldown later answers 0 for that offer, the same as
        // never bought.
        if (const std::optional<std::int64_t> time = SnapshotReader::LongText(entry)) shop->generalShopCooldowns[entry.Key()] = *time;
    });
    return shop;
}

nlohmann::json ShopCodec::Node(const ShopData& shop) {
    nlohmann::json cooldowns = nlohmann::json::object();
    for (const auto& [key, time] : shop.generalShopCooldowns) cooldowns[key] = time;
    nlohmann::json node = nlohmann::json::object();
    node[K::GeneralShopCooldowns] = std::move(cooldowns);
    return node;
}

UpdateMap ShopCodec::Cooldown(const std::string& offerKey, std::int64_t purchasedAt) {
    // The map names one leaf, such as shop/generalShopCooldowns/heroGold1, so the other offers'
    // times are not part of the write.
    return {{platform::database::AppendKey(RecordPath({K::Shop, K::GeneralShopCooldowns}), offerKey), purchasedAt}};
}

}  // namespace game
