// The players present on the player's current field, as the chat client keeps them from the
// presence messages of the field's channel. The field population reads them through IFieldUsers
// to decide whose heroes to place; the chat client registers itself as it
// (engine::Service<IFieldUsers>::Register) and none is registered while there is no chat client.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/service.h"

namespace game {

// One user present on the field channel.
struct FieldUserInfo {
    FieldUserInfo(std::string userId, std::string nickname, std::int32_t level, float now)
        : userId(std::move(userId)), nickname(std::move(nickname)), level(level), lastSeenTime(now) {}

    std::string userId;    // the chat service's user id of the sender
    std::string nickname;  // from the user's first presence message
    std::int32_t level = 1;   // from the latest presence message
    float lastSeenTime = 0.0f;  // game time of the latest presence message, or of the entry's creation
};

class IFieldUsers {
public:
    // The users on the field, the player's own entry included. The list is new; the entries are
    // the live ones, shared.
    [[nodiscard]] virtual std::vector<std::shared_ptr<FieldUserInfo>> GetFieldUsers() const = 0;
    // The number of users on the field, the player's own entry included.
    [[nodiscard]] virtual int GetFieldUserCount() const = 0;
    // Whether `test` holds for a user on the field; asked every frame, so a source keeping its
    // users at hand answers without making the list.
    [[nodiscard]] virtual bool AnyFieldUser(const std::function<bool(const FieldUserInfo&)>& test) const {
        for (const auto& user : GetFieldUsers()) {
            if (user != nullptr && test(*user)) return true;
        }
        return false;
    }

    // The registered source of the field users, or null.
    [[nodiscard]] static IFieldUsers* Instance() { return engine::Service<IFieldUsers>::Find(); }

protected:
    ~IFieldUsers() = default;
};

}  // namespace game
