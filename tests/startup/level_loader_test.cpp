/*
 * Follows a scene change through the loading page, in a world where scene 0 builds the loader and
 * scene 1 is a bare target. The fixture loads scene 0 and steps once, so each test starts with a
 * live loader and a hidden page. Tests then call LoadLevel and step the world, watching the page,
 * the active scene and the failure event.
 */
#include "startup/level_loader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/ui/ui_driver.h"
#include "engine/world.h"

namespace {

using engine::ui::UiDriver;

class LevelLoaderTest : public ::testing::Test {
protected:
    LevelLoaderTest() {
        world.scenes().AddScene(0, "Intro", [](engine::Scene&) { game::LevelLoader::Build(); });
        world.scenes().AddScene(1, "Field", [](engine::Scene&) { engine::GameObject::Create("FieldRoot"); });
        (void)world.scenes().LoadScene(0);
        world.Step(0.02f);
    }

    // Spreading a load over four frames leaves steps in between at which the progress can be
    // sampled.
    engine::World world{engine::WorldOptions{.sceneLoadFrames = 4}};
    engine::WorldScope scope{world};
};

TEST_F(LevelLoaderTest, ThePageShowsTheProgressUntilTheNewSceneReplacesIt) {
    game::LevelLoader* loader = game::LevelLoader::instance();
    ASSERT_NE(loader, nullptr);
    engine::ui::Image& circle = *loader->loadingCircle;
    EXPECT_FALSE(UiDriver::IsShown("LoadingCanvas/LoadingPage"));

    loader->LoadLevel(1);
    EXPECT_TRUE(UiDriver::IsShown("LoadingCanvas/LoadingPage"));
    EXPECT_TRUE(UiDriver::IsShown("LoadingCanvas/LoadingBlocker"));
    std::vector<float> fills;
    for (int i = 0; i < 4 && engine::SceneManager::Current().GetActiveScene().buildIndex() == 0; ++i) {
        world.Step(0.02f);
        // The scene is checked again after the step because circle refers to an object of scene 0,
        // which is gone once scene 1 is active.
        if (engine::SceneManager::Current().GetActiveScene().buildIndex() == 0) fills.push_back(circle.fillAmount());
    }
    // With fewer than two samples the comparison loop below would check nothing.
    ASSERT_GE(fills.size(), 2u);
    for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_GT(fills[i], fills[i - 1]);
    EXPECT_LE(fills.back(), 0.9f);

    world.RunFrames(3, 0.02f);
    EXPECT_EQ(engine::SceneManager::Current().GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(UiDriver::TryFind("LoadingCanvas"), nullptr);  // gone with the old scene
    EXPECT_EQ(game::LevelLoader::instance(), nullptr);
}

TEST_F(LevelLoaderTest, APageWithoutACircleStillLoadsAndAnUnknownSceneTakesThePageDown) {
    game::LevelLoader* loader = game::LevelLoader::instance();
    std::vector<int> failures;
    engine::Subscription failed = loader->loadFailed.Subscribe([&failures](int idx) { failures.push_back(idx); });
    // Only scenes 0 and 1 are registered, so index 7 cannot load.
    loader->LoadLevel(7);
    world.RunFrames(2, 0.02f);
    EXPECT_FALSE(UiDriver::IsShown("LoadingCanvas/LoadingPage"));
    EXPECT_FALSE(UiDriver::IsShown("LoadingCanvas/LoadingBlocker"));
    EXPECT_EQ(failures, std::vector<int>{7});

    engine::Destroy(loader->loadingCircle.Get());
    world.Step(0.02f);
    // The same loader must still work after the failed load, now with its circle destroyed.
    loader->LoadLevel(1);
    world.RunFrames(8, 0.02f);
    EXPECT_EQ(engine::SceneManager::Current().GetActiveScene().buildIndex(), 1);
}

}  // namespace
