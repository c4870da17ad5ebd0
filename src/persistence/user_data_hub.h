// What the database layer, the snapshot parser and the server clock need of the user-data hub:
// the signed-in user id, the nickname, the publishing of the field-hero record and the
// auto-sell manager. The hub component implements it and registers itself with its world.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/task.h"

namespace engine {
class World;
}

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

    // The hub of the current world (of `world`): the registered one while it is not being
    // destroyed, else the first hub component found in the loaded scenes, else null.
    [[nodiscard]] static IUserDataHub* Current();
    [[nodiscard]] static IUserDataHub* Of(engine::World& world);
    // The hub claims its world's slot when it becomes the instance and releases it when it goes.
    // REQUIRES: `hub` is a component (an engine::Object) of a live world.
    static void Register(IUserDataHub& hub);
    static void Release(IUserDataHub& hub);

protected:
    ~IUserDataHub() = default;
};

}  // namespace game
