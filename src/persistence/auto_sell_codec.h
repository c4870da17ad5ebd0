// The stored form of the auto-sell list (autoSellItemIds), a branch of the user node that is not
// part of UserData: the reader hands it to the auto-sell manager. Paths are relative to the user
// node.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "persistence/update_map.h"
#include "platform/database/snapshot.h"

namespace game {

class AutoSellCodec {
public:
    [[nodiscard]] static platform::database::ValidKey Key();
    // Each entry whose value reads as an int (through its text form), in database order.
    [[nodiscard]] static std::vector<std::int32_t> Read(const platform::database::Snapshot& list);
    // The list of ids, written whole (an empty list leaves nothing stored).
    [[nodiscard]] static nlohmann::json Node(const std::vector<std::int32_t>& itemIds);
    // autoSellItemIds.
    [[nodiscard]] static UpdateMap List(const std::vector<std::int32_t>& itemIds);
};

}  // namespace game
