// The follow camera on a bare world with a manual clock: the snap in the same frame, the follow
// by interpolation or damping by speed as a table, a long frame landing exactly, the follow after
// the units moved, a missing or destroyed target, and the camera it drives.
#include "field/portrait_camera_controller.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/mathf.h"
#include "engine/quaternion.h"
#include "engine/world.h"
#include "support/log_capture.h"

namespace {

using engine::Vector3;
using game::PortraitCameraController;

// Moves its object to `to` in its Update: a unit moving during the frame.
class Mover final : public engine::Component {
public:
    Vector3 to;

protected:
    void Update() override { transform().SetPosition(to); }
};

class PortraitCameraTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{.name = "camera"}};
    engine::WorldScope scope{world};
    testing_support::LogCapture log{world};
    engine::GameObject& cameraObject = MakeCamera();
    PortraitCameraController& controller = *cameraObject.GetComponent<PortraitCameraController>();
    engine::GameObject& hero = engine::GameObject::Create("Hero");

    static engine::GameObject& MakeCamera() {
        engine::GameObject& object = engine::GameObject::Create("Main Camera");
        object.SetTag(engine::Camera::kMainCameraTag);
        object.AddComponent<engine::Camera>();
        object.AddComponent<PortraitCameraController>();
        return object;
    }
    [[nodiscard]] Vector3 CameraAt() const { return cameraObject.transform().position(); }
};

TEST_F(PortraitCameraTest, SetTargetSnapsInTheSameFrameAtTheFixedPitch) {
    EXPECT_EQ(cameraObject.GetComponent<engine::Camera>()->fieldOfView, 45.0f) << "set when it awoke";
    EXPECT_EQ(PortraitCameraController::Instance(), &controller);
    EXPECT_EQ(game::IFollowCamera::Instance(), &controller);
    EXPECT_FALSE(controller.IsFollowing());

    hero.transform().SetPosition({3.0f, 1.0f, -2.0f});
    controller.SetTarget(&hero.transform());
    EXPECT_TRUE(controller.IsFollowing());
    EXPECT_EQ(CameraAt(), Vector3(3.0f, 16.0f, -18.0f)) << "height 15 above, distance 16 behind along -z";
    EXPECT_LT(engine::Quaternion::Angle(cameraObject.transform().rotation(), engine::Quaternion::Euler(45.0f, 0.0f, 0.0f)),
              0.01f);

    // A missing transform is warned about and keeps the target.
    controller.SetTarget(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no target transform"), 1);
    EXPECT_EQ(controller.Target(), &hero.transform());
    EXPECT_TRUE(controller.IsFollowing());

    controller.ClearTarget();
    hero.transform().SetPosition({20.0f, 0.0f, 0.0f});
    world.Step(0.1f);
    EXPECT_EQ(CameraAt(), Vector3(3.0f, 16.0f, -18.0f)) << "not following once cleared";
}

TEST_F(PortraitCameraTest, TheFollowInterpolatesFromSpeed15AndIsDampedBelow) {
    const struct {
        float speed;
        float dt;
        bool exact;  // the frame covers the whole gap
    } cases[] = {{15.0f, 1.0f / 60.0f, false}, {14.9f, 1.0f / 60.0f, false}, {15.0f, 0.1f, true}, {30.0f, 0.05f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", frame " << c.dt);
        controller.smoothSpeed = c.speed;
        hero.transform().SetPosition(Vector3::zero());
        controller.SetTarget(&hero.transform());
        const Vector3 start = CameraAt();
        hero.transform().SetPosition({10.0f, 0.0f, 4.0f});
        const Vector3 desired{10.0f, 15.0f, -12.0f};
        world.Step(c.dt);

        Vector3 expected = desired;
        if (!c.exact && c.speed >= 15.0f) {
            expected = Vector3::LerpUnclamped(start, desired, c.dt * c.speed);  // a quarter at 60 frames a second
        } else if (!c.exact) {
            Vector3 velocity;
            expected = Vector3::SmoothDamp(start, desired, velocity, 1.0f / c.speed, c.dt, engine::Mathf::Infinity);
            EXPECT_EQ(controller.FollowVelocity(), velocity) << "carried to the next frame";
        }
        EXPECT_EQ(CameraAt(), expected);
        EXPECT_NE(CameraAt(), start);
    }
}

TEST_F(PortraitCameraTest, TheCameraFollowsWhereTheUnitsMovedThisFrame) {
    // The mover is made after the camera, so its Update comes later in the frame.
    hero.AddComponent<Mover>().to = {5.0f, 0.0f, 5.0f};
    controller.SetTarget(&hero.transform());
    world.Step(0.1f);
    EXPECT_EQ(CameraAt(), Vector3(5.0f, 15.0f, -11.0f));

    // A destroyed target leaves the camera where it is.
    engine::Destroy(hero);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(controller.Target(), nullptr);
    EXPECT_EQ(CameraAt(), Vector3(5.0f, 15.0f, -11.0f));
}

TEST(PortraitCamera, WithoutACameraOfItsOwnItDrivesTheMainCameraAndASecondDestroysItself) {
    engine::World world(engine::WorldOptions{.name = "camera"});
    engine::WorldScope scope(world);
    engine::GameObject& main = engine::GameObject::Create("Main Camera");
    main.SetTag(engine::Camera::kMainCameraTag);
    engine::Camera& camera = main.AddComponent<engine::Camera>();
    auto& controller = engine::GameObject::Create("Rig").AddComponent<PortraitCameraController>();
    EXPECT_EQ(controller.ControlledCamera(), &camera);
    EXPECT_EQ(camera.fieldOfView, 45.0f);
    engine::GameObject& hero = engine::GameObject::Create("Hero");
    controller.SetTarget(&hero.transform());
    EXPECT_EQ(main.transform().position(), Vector3(0.0f, 15.0f, -16.0f));

    engine::GameObject& second = engine::GameObject::Create("Second");
    second.AddComponent<PortraitCameraController>();
    world.Step(0.1f);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(PortraitCameraController::Instance(), &controller);
}

}  // namespace
