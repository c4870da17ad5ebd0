// The field's follow camera: from behind and above at a fixed pitch (a phone held upright), it
// glides after the player's hero every frame, after the units have moved. It never turns; only
// its position follows. At a speed of 15 or more it closes a share of the gap each frame (frame
// time x speed, at most all of it); below 15 it follows on a critically damped spring whose
// smoothing time is 1 / speed. The field manager sets the target at each hero spawn.
//
// One per scene (a second destroys its own object); it is the world's IFollowCamera. Main thread
// only.
#pragma once

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "engine/vector3.h"
#include "field/field_subsystems.h"

namespace game {

class PortraitCameraController final : public engine::Component, public IFollowCamera {
public:
    // At or above this speed the follow interpolates; below it, it is damped.
    static constexpr float kInterpolationSpeed = 15.0f;

    // Authored (the values of a new component).
    float cameraHeight = 15.0f;    // above the target, world units
    float cameraAngle = 45.0f;     // downward pitch, degrees
    float cameraDistance = 16.0f;  // behind the target along -z, world units
    float smoothSpeed = 15.0f;     // per second
    float fieldOfView = 45.0f;     // vertical, degrees

    PortraitCameraController() = default;

    // The registered controller; else the first one of the loaded scenes (then registered);
    // else null.
    [[nodiscard]] static PortraitCameraController* Instance();

    // Follows `heroTransform` from now on, snapping to it at once. A missing transform is warned
    // about and changes nothing (the old target stays).
    void SetTarget(engine::Transform* heroTransform) override;
    // Forgets the target and stops following.
    void ClearTarget();

    // Where the camera stands for a target at `targetPosition`.
    [[nodiscard]] engine::Vector3 ComputeDesiredPosition(const engine::Vector3& targetPosition) const;
    // Puts the camera at the target's desired position and pitch now; nothing without a target.
    void SnapToTarget();
    // Sets the camera's pitch: `cameraAngle` about x, no yaw, no roll.
    void ApplyCameraAngle();
    void ApplyFieldOfView();

    // The followed transform; none once its object is destroyed.
    [[nodiscard]] engine::Transform* Target() const;
    [[nodiscard]] bool IsFollowing() const { return isFollowing; }
    // The camera moved: the one on this object, else the scene's main camera when it awoke.
    [[nodiscard]] engine::Camera* ControlledCamera() const { return controlledCamera.Get(); }
    [[nodiscard]] const engine::Vector3& FollowVelocity() const { return followVelocity; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The controlled camera's transform, or this object's without a camera.
    [[nodiscard]] engine::Transform& CameraTransform() const;

    engine::Ref<engine::GameObject> target;  // the followed transform's object
    engine::Ref<engine::Camera> controlledCamera;
    engine::Vector3 followVelocity;
    bool isFollowing = false;
    bool isRegistered = false;
};

}  // namespace game
