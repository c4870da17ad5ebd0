// The stored form of the resources branch (resources/...): its reader, its whole form and the
// partial paths the gold-and-cash manager and the hub's full save write. Paths are relative to
// the user node.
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

class ResourcesCodec {
public:
    [[nodiscard]] static platform::database::ValidKey Key();
    // Lenient: 0 for each value that is absent or unreadable.
    [[nodiscard]] static std::shared_ptr<ResourceData> Read(const platform::database::Snapshot& resources);
    [[nodiscard]] static nlohmann::json Node(const ResourceData& resources);
    // resources/gold, resources/cash, resources/totalCashConsumed.
    [[nodiscard]] static UpdateMap Gold(std::int64_t gold);
    // The path Gold writes, made once (every gold drop writes it).
    [[nodiscard]] static const std::string& GoldPath();
    [[nodiscard]] static UpdateMap Cash(std::int32_t cash);
    [[nodiscard]] static UpdateMap TotalCashConsumed(std::int64_t total);
};

}  // namespace game
