// World identity and the current-world pointer.
#include "engine/world.h"

#include <cassert>

namespace engine {

namespace {
// The world whose frame runs on this thread; the only thread-wide state of the engine.
thread_local World* currentWorld = nullptr;
}  // namespace

World::World() = default;

World::~World() {
    // Entries may resolve World::Current() while they are torn down.
    WorldScope scope(*this);
    registry_.Clear();
}

World& World::Current() {
    assert(currentWorld && "no world is current: step a world or open a WorldScope");
    return *currentWorld;
}

World* World::CurrentOrNull() { return currentWorld; }

WorldScope::WorldScope(World& world) : previous(currentWorld) { currentWorld = &world; }

WorldScope::~WorldScope() { currentWorld = previous; }

}  // namespace engine
