// What the database layer, the snapshot parser and the server clock need of the user-data hub:
// the signed-in user id, the nickname, the publishing of the field-hero record and the
// auto-sell manager. The hub component implements it and registers itself with its world while
// it is the instance: callers find it with engine::Service<IUserDataHub>::Find (none without a
// hub, and from the moment the hub has quit or is being destroyed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/task.h"

namespace game {

// Takes the auto-sell list the parser reads from the user node (the auto-sell manager).
class IAutoSellDataLoader {
public:
    // Replaces the marked item ids with `autoSellList`.
    virtual void LoadAutoSellData(const std::vector<std::int32_t>& autoSellList) = 0;

protected:
    ~IAutoSellDataLoader() = default;
};

class IUserDataHub {
public:
    // The signed-in user id; empty while none is known.
    [[nodiscard]] virtual std::string UserId() const = 0;
    // The player's nickname; empty without a profile or before one was chosen.
    [[nodiscard]] virtual std::string Nickname() const = 0;
    // Builds and writes the player's field-hero record. Callers here do not wait for it.
    virtual engine::Task<void> SaveFieldHeroData() = 0;
    // The hub's auto-sell manager, or null while it has none.
    [[nodiscard]] virtual IAutoSellDataLoader* AutoSellDataLoader() const = 0;

protected:
    ~IUserDataHub() = default;
};

}  // namespace game
