// The field scene as the program builds it: its main camera following the player's hero and the
// combat managers from the content; and the content check that builds every template once at load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/backend.h"
#include "app/client.h"
#include "combat/audio_manager.h"
#include "combat/auto_object_pool_manager.h"
#include "combat/combat_effect_manager.h"
#include "combat/combat_sound_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/hero_processor.h"
#include "combat/preference_keys.h"
#include "engine/audio/audio_source.h"
#include "engine/camera.h"
#include "engine/files.h"
#include "engine/preferences.h"
#include "field/field_manager.h"
#include "field/portrait_camera_controller.h"
#include "support/game_client.h"
#include "support/temp_dir.h"
#include "engine/ui/ui_driver.h"
#include "ui/field_screen.h"

namespace {

namespace fs = std::filesystem;

// Adds nothing to the base fixture, which supplies StartClient, world and game; it only gives
// these tests their suite name.
class FieldSceneTest : public testing_support::GameClientTest {};

TEST_F(FieldSceneTest, TheFieldHasAMainCameraThatHearsAndFollowsTheHeroAndTheCombatManagers) {
    StartClient();
    ASSERT_TRUE(testing_support::PlayNewAccountToField(*world, "Alice1"));
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<engine::AudioListener>(), nullptr);
    // It follows the player's hero from the spawn on (the field starts a frame after the scene).
    world->RunFrames(2, 1.0f / 60.0f);
    const auto* follow = camera->GetComponent<game::PortraitCameraController>();
    ASSERT_NE(follow, nullptr);
    // Checked before the next line dereferences the hero.
    ASSERT_NE(game::FieldManager::Instance()->GetPlayerHero(), nullptr);
    // Compares addresses: the camera must follow the hero's own transform, not merely one at the
    // same position.
    EXPECT_EQ(follow->Target(), &game::FieldManager::Instance()->GetPlayerHero()->transform());
    EXPECT_EQ(&game::AutoObjectPoolManager::Instance().gameObject(), &game::CombatEffectManager::Instance()->gameObject())
        << "the pool is the scene's, not one made on demand";
    ASSERT_NE(game::CombatEffectManager::Instance(), nullptr);
    EXPECT_EQ(game::CombatEffectManager::Instance()->hitEffects.size(), 15u);
    ASSERT_NE(game::AudioManager::Instance(), nullptr);
    EXPECT_EQ(game::CombatSoundManager::Instance()->FreeSourceCount(), 20);
    EXPECT_NE(game::DamageNumberManager::Instance()->normalPrefab, nullptr);

    // Set through the manager and then read back after the quit by a new Preferences object opened
    // on the file, so the value has to come from disk and not from the running client's memory.
    game::AudioManager::Instance()->SetSFXVolume(35.0f);
    world->SimulateQuit();
    EXPECT_EQ(engine::Preferences(game.folders / "phone" / "preferences.json").GetFloat(game::PreferenceKeys::SFXVolume), 35.0f)
        << "the volume set on the field is saved at quit";
}

TEST_F(FieldSceneTest, TheFieldScreenHoldsTheHudAndTheSharedPopupsUnderTheNotice) {
    StartClient();
    ASSERT_TRUE(testing_support::PlayNewAccountToField(*world, "Alice1"));
    // The field starts a frame after the scene, so the frames are run before the HUD's texts are
    // read.
    world->RunFrames(2, 1.0f / 60.0f);
    using Paths = game::FieldScreenPaths;
    using engine::ui::UiDriver;
    const game::FieldScreen* screen = game::FieldScreen::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->simpleConfirmPopup, nullptr);
    EXPECT_NE(screen->enhanceConfirmPopup, nullptr);
    // The text is compared as displayed, with its thousands separator; the level line below
    // likewise needs its two decimals.
    EXPECT_EQ(UiDriver::VisibleText(Paths::GoldText), "1,000") << "a new account's gold";
    EXPECT_EQ(UiDriver::VisibleText(Paths::ExpText), "Lv.1 (0.00%)");
    // Later children are drawn over earlier ones, so the notice has to be the last child, at index
    // childCount() - 1. Adding another child to the canvas after it breaks this check.
    const engine::Transform& canvas = UiDriver::Find(Paths::Canvas).transform();
    EXPECT_EQ(canvas.GetChild(canvas.childCount() - 1).gameObject().name(), "Notice") << "the notice draws over everything";
}

TEST(ContentCheck, ATemplateFieldNoComponentReadsStopsTheLoadNamingTheTemplate) {
    testing_support::TempDir dir;
    // The complete content is copied, subfolders included, so the template overwritten next is the
    // only difference from content that loads, and the shipped files stay untouched.
    fs::copy(app::DefaultContentDirectory(), dir.path(), fs::copy_options::recursive);
    // The JSON itself is well formed, so the load has to fail on the field name and not on
    // parsing. If this write failed, the unchanged copy would load, hence the assertion.
    ASSERT_TRUE(engine::WriteFileAtomically(
        dir / "templates" / "hit_effect_slash.json",
        R"({"components": [{"type": "EffectAutoDespawn", "fields": {"duraton": 1}}, {"type": "ParticleSystem"}]})"));
    // Caught by hand because the message is examined; EXPECT_THROW would check only the type.
    try {
        (void)app::LoadContent(dir.path());
        // Reached only if the load returns normally, which would mean that the unknown field was
        // accepted.
        ADD_FAILURE() << "no error";
    } catch (const app::BackendError& e) {
        const std::string message = e.what();
        // Both the file and the field must be named, so that whoever edits the content can find
        // the mistake from the message alone.
        EXPECT_NE(message.find("hit_effect_slash.json"), std::string::npos) << message;
        EXPECT_NE(message.find("field 'duraton'"), std::string::npos) << message;
    }
}

}  // namespace
