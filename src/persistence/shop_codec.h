// The stored form of the shop branch (shop/generalShopCooldowns/<offer key>): its reader, its
// whole form and the partial path of one purchase time. Paths are relative to the user node.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "persistence/update_map.h"
#include "persistence/user_data.h"
#include "platform/database/snapshot.h"

namespace game {

class ShopCodec {
public:
    [[nodiscard]] static platform::database::ValidKey Key();
    // Each cool-down whose value reads as a 64-bit number (through its text form); others are
    // left out.
    [[nodiscard]] static std::shared_ptr<ShopData> Read(const platform::database::Snapshot& shop);
    [[nodiscard]] static nlohmann::json Node(const ShopData& shop);
    // shop/generalShopCooldowns/<offerKey>. Throws platform::database::InvalidPathError when the
    // offer key is not one database key.
    [[nodiscard]] static UpdateMap Cooldown(const std::string& offerKey, std::int64_t purchasedAt);
};

}  // namespace game
