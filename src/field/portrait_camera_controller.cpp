// The follow camera.
#include "field/portrait_camera_controller.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/mathf.h"
#include "engine/quaternion.h"
#include "engine/service.h"
#include "engine/time.h"

namespace game {

// While following, the camera moves toward a point offset from the target along the world axes.
// Awake claims the services and picks the camera to drive, SetTarget stores the target and snaps
// to it, and LateUpdate then closes the gap from wherever the camera stands. Target and camera are
// weak references: without a target the camera rests where it is, and without a camera this
// object's own transform moves instead. The pitch is set on Start and at each snap, not while
// following.
PortraitCameraController* PortraitCameraController::Instance() {
    return engine::Service<PortraitCameraController>::FindInScenes();
}

void PortraitCameraController::Awake() {
    if (!engine::Service<PortraitCameraController>::Register(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    isRegistered = true;
    engine::Service<IFollowCamera>::Register(*this);
    engine::Camera* camera = GetComponent<engine::Camera>();
    controlledCamera = camera != nullptr ? camera : engine::Camera::main();
    ApplyFieldOfView();
}

void PortraitCameraController::Start() { ApplyCameraAngle(); }

void PortraitCameraController::OnDestroy() {
    if (!isRegistered) return;
    engine::Service<PortraitCameraController>::Release(*this);
    engine::Service<IFollowCamera>::Release(*this);
}

engine::Transform& PortraitCameraController::CameraTransform() const {
    engine::Camera* camera = controlledCamera.Get();
    return camera != nullptr ? camera->transform() : transform();
}

void PortraitCameraController::ApplyFieldOfView() {
    if (engine::Camera* camera = controlledCamera.Get()) camera->fieldOfView = fieldOfView;
}

void PortraitCameraController::ApplyCameraAngle() {
    CameraTransform().SetRotation(engine::Quaternion::Euler(cameraAngle, 0.0f, 0.0f));
}

engine::Vector3 PortraitCameraController::ComputeDesiredPosition(const engine::Vector3& targetPosition) const {
    // With the default height 15 and distance 16, a target at (2, 0, 5) puts the camera at (2, 15,
    // -11). The offset ignores which way the target faces.
    return {targetPosition.x, targetPosition.y + cameraHeight, targetPosition.z - cameraDistance};
}

void PortraitCameraController::SetTarget(engine::Transform* heroTransform) {
    if (heroTransform == nullptr) {
        engine::Log::Warning("follow camera: no target transform was given; the camera keeps its target");
        return;
    }
    // The weak reference goes to the owning object, and Target fetches the transform from it on
    // each call.
    target = &heroTransform->gameObject();
    isFollowing = true;
    SnapToTarget();
}

engine::Transform* PortraitCameraController::Target() const {
    engine::GameObject* followed = target.Get();
    return followed != nullptr ? &followed->transform() : nullptr;
}

void PortraitCameraController::ClearTarget() {
    target.Reset();
    isFollowing = false;
}

void PortraitCameraController::SnapToTarget() {
    const engine::Transform* followed = Target();
    if (followed == nullptr) return;
    CameraTransform().SetPosition(ComputeDesiredPosition(followed->position()));
    ApplyCameraAngle();
}

void PortraitCameraController::LateUpdate() {
    const engine::Transform* followed = Target();
    if (!isFollowing || followed == nullptr) return;
    engine::Transform& camera = CameraTransform();
    const engine::Vector3 desired = ComputeDesiredPosition(followed->position());
    const float dt = engine::Time::deltaTime();
    // At speed 15 a frame of 0.02 s covers 0.3 of the gap, and one of 1/15 s or longer covers all
    // of it. The clamp stops a long frame from carrying the camera past the point.
    if (smoothSpeed >= kInterpolationSpeed) {
        // A frame that covers the whole gap lands on the point itself, not on a + (b - a).
        const float share = engine::Mathf::Clamp01(dt * smoothSpeed);
        camera.SetPosition(share >= 1.0f ? desired : engine::Vector3::LerpUnclamped(camera.position(), desired, share));
    } else {
        // Speed 10 gives a smoothing time of 0.1 s; the division needs a speed above zero.
        // followVelocity carries the spring's motion from one frame to the next, so it has to
        // outlive the call, and the infinite limit leaves the speed uncapped.
        camera.SetPosition(engine::Vector3::SmoothDamp(camera.position(), desired, followVelocity, 1.0f / smoothSpeed, dt,
                                                       engine::Mathf::Infinity));
    }
}

}  // namespace game
