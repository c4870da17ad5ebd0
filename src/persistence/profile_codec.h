// The stored form of the profile branch (profile/...): its reader, its whole form and the
// partial paths the profile manager and the hub's full save write. Paths are relative to the
// user node.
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

class ProfileCodec {
public:
    [[nodiscard]] static platform::database::ValidKey Key();
    // Lenient: nickname empty, level 1 and experience 0 for what is absent or unreadable.
    [[nodiscard]] static std::shared_ptr<ProfileData> Read(const platform::database::Snapshot& profile);
    [[nodiscard]] static nlohmann::json Node(const ProfileData& profile);
    // The stored nickname of a user node (the intro looks at it before any record is read).
    [[nodiscard]] static platform::database::Snapshot NicknameOf(const platform::database::Snapshot& userNode);
    // profile/nickname, profile/level, profile/exp.
    [[nodiscard]] static UpdateMap Nickname(const std::string& nickname);
    [[nodiscard]] static UpdateMap Level(std::int32_t level);
    [[nodiscard]] static UpdateMap Exp(std::int64_t exp);
    // The paths Level and Exp write, made once (every kill writes them).
    [[nodiscard]] static const std::string& LevelPath();
    [[nodiscard]] static const std::string& ExpPath();
};

}  // namespace game
