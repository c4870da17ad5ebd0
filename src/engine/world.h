// One running game client: its time, scenes and objects, scheduler, random generator, log and
// registry of single instances and class-wide events. `World::Current()` is the world whose
// frame is running (or the one a WorldScope set); everything game-related resolves through it.
#pragma once

#include "engine/log.h"
#include "engine/random.h"
#include "engine/registry.h"

namespace engine {

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The current world. REQUIRES: a world is current (inside its frame or a WorldScope).
    static World& Current();
    static World* CurrentOrNull();

    Random& random() { return random_; }
    Log& log() { return log_; }
    Registry& registry() { return registry_; }

private:
    friend class WorldScope;
    Log log_;
    Random random_;
    Registry registry_;  // last member: its entries may use the rest while they are destroyed
};

// Makes a world current for the scope's lifetime, restoring the previous one after.
class [[nodiscard]] WorldScope {
public:
    explicit WorldScope(World& world);
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;
    ~WorldScope();

private:
    World* previous;
};

}  // namespace engine
