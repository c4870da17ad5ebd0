// Camera: the view the front end draws the world from. The main camera is the first enabled
// camera on an active object tagged "MainCamera"; units and floating bars turn towards it, and a
// world-space canvas names the camera that draws it. Headless, a camera is its placement and
// lens settings only.
#pragma once

#include "engine/component.h"

namespace engine {

class Camera final : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera() = default;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw in ascending depth: a higher one is drawn over a lower one.
    float depth = 0.0f;

    // The main camera of the current world, or null.
    [[nodiscard]] static Camera* main();
};

}  // namespace engine
