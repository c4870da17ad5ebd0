// The stored form of the field branch (field/...): its reader, its whole form, the form a new
// account starts with and the partial paths the hub and the field session write. Paths are
// relative to the user node.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "persistence/update_map.h"
#include "persistence/user_data.h"
#include "platform/database/snapshot.h"

namespace game {

class FieldCodec {
public:
    [[nodiscard]] static platform::database::ValidKey Key();
    // Lenient: field 0 and PvP off for what is absent or unreadable.
    [[nodiscard]] static std::shared_ptr<FieldData> Read(const platform::database::Snapshot& field);
    [[nodiscard]] static nlohmann::json Node(const FieldData& field);
    // A new account's branch: the field alone (the PvP switch is the field session's to write).
    [[nodiscard]] static nlohmann::json NewAccountNode(const FieldData& field);
    // field/lastFieldId, field/pvpModeActive.
    [[nodiscard]] static UpdateMap LastFieldId(std::int32_t fieldId);
    [[nodiscard]] static UpdateMap PvpModeActive(bool active);
};

}  // namespace game
