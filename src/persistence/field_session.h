// The field session as the player's data and the start-up use it: the current field, the
// saving of the local hero's state and the clearing of the field. The field scene's manager
// implements it and registers itself (engine::Service<IFieldManager>::Register); there is none
// outside the field scene, and every caller treats none as no field (no hero-state save, no
// field id).
#pragma once

#include <cstdint>

#include "engine/service.h"
#include "engine/world.h"

namespace game {

class IFieldManager {
public:
    // The id of the field being played.
    [[nodiscard]] virtual std::int32_t CurrentFieldId() const = 0;
    // Stores the local hero's HP and MP ratios and remaining skill cool-downs through the hero
    // roster; writes nothing without a hub, a local hero or a valid roster index.
    virtual void SaveCurrentHeroState() = 0;
    // Removes monsters and other players' heroes and hides the terrain; the local hero stays on
    // the field. Nothing restarts until the next field change.
    virtual void ClearField() = 0;

    // The registered field manager; else, unless the world is quitting, the first one found in
    // the loaded scenes (then registered); else null. Never created on demand.
    [[nodiscard]] static IFieldManager* Instance() {
        engine::World* world = engine::World::CurrentOrNull();
        if (world == nullptr) return nullptr;
        if (IFieldManager* registered = engine::Service<IFieldManager>::Find(*world)) return registered;
        return world->isQuitting() ? nullptr : engine::Service<IFieldManager>::FindInScenes(*world);
    }

protected:
    ~IFieldManager() = default;
};

}  // namespace game
