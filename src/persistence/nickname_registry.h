// Entries of the nickname registry: nicknames/<nickname> holding {userId, createdAt}, the owner
// and the time of the registration.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/database/reference.h"

namespace game {

struct NicknameRegistry {
    // The entry of `nickname` below the database root. The nickname is one key: one that is not
    // gives a reference on which every operation fails.
    [[nodiscard]] static platform::database::Reference EntryOf(const platform::database::Reference& root,
                                                               std::string_view nickname);
    [[nodiscard]] static nlohmann::json Entry(const std::string& userId, nlohmann::json createdAt);
    // The entry names `userId` as its owner.
    [[nodiscard]] static bool IsOwner(const nlohmann::json& entry, const std::string& userId);
};

}  // namespace game
