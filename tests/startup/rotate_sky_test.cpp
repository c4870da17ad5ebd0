/*
 * Checks that the skybox rotation is total game time multiplied by the current speed.
 */
#include "startup/rotate_sky.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/world.h"

namespace {

TEST(RotateSky, TheSkyFollowsGameTimeTimesTheSpeedAndNoSkyIsHarmless) {
    engine::World world;
    engine::WorldScope scope(world);
    game::RotateSky& rotate = engine::GameObject::Create("Sky").AddComponent<game::RotateSky>();
    world.RunFrames(2, 0.5f);  // no sky material: nothing to turn

    auto sky = std::make_shared<game::Material>("sky");
    game::RenderSettings::Current().skybox = sky;
    // Two earlier frames of 0.5 plus this one make 1.5 s, times a speed of 2 gives 3.
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(sky->GetFloat(game::RotateSky::kRotationProperty), 1.5f * 2.0f);

    rotate.rotateSpeed = 10.0f;
    world.SetTimeScale(2.0f);  // game time, not wall time
    // The step counts double: 1.5 + 1.0 = 2.5 s, times 10 gives 25. Adding up per-frame turns
    // would give 13 instead.
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(sky->GetFloat(game::RotateSky::kRotationProperty), 2.5f * 10.0f);
}

}  // namespace
