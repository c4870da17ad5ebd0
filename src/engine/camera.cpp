// The main camera.
#include "engine/camera.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

// Searches afresh on each call and caches nothing, so a changed tag or enabled flag counts from
// the next call on.
Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (world == nullptr) return nullptr;
    for (Camera* camera : world->objects().FindAllOfType<Camera>(false)) {
        if (camera->enabled() && camera->gameObject().CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

}  // namespace engine
