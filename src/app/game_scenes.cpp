// The game's scenes.
#include "app/game_scenes.h"

#include <string>

#include "app/field_chat.h"
#include "app/field_session_scene.h"

#include "combat/combat_content.h"
#include "combat/skill_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/service.h"
#include "engine/ui/ui_factory.h"
#include "field/portrait_camera_controller.h"
#include "persistence/item_manager.h"
#include "rules/hero_manager.h"
#include "social/basic_chat_ui.h"
#include "rules/localized_text.h"
#include "social/party_management_ui.h"
#include "social/party_screen_texts.h"
#include "startup/intro_scene.h"
#include "startup/level_loader.h"
#include "startup/notice_manager.h"
#include "startup/rotate_sky.h"
#include "startup/scene_indices.h"
#include "ui/field_screen.h"

namespace app {

namespace {

// The hero, item and skill catalogues read the world's content when they awake and outlive every
// scene load; a later visit to the intro finds them in place.
void BuildCatalogues() {
    const bool skillsPresent = engine::Service<game::SkillManager>::Find() != nullptr;
    if (game::HeroManager::Instance() != nullptr && game::ItemManager::Instance() != nullptr && skillsPresent) return;
    engine::GameObject& catalogues = engine::GameObject::Create("Catalogues");
    if (game::HeroManager::Instance() == nullptr) catalogues.AddComponent<game::HeroManager>();
    if (game::ItemManager::Instance() == nullptr) catalogues.AddComponent<game::ItemManager>();
    if (!skillsPresent) catalogues.AddComponent<game::SkillManager>();
    engine::DontDestroyOnLoad(catalogues);
}

// The field is seen from above and behind, pitched down, through the camera that follows the
// player's hero (its settings are those of a new controller).
void BuildMainCamera() {
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.transform().SetPositionAndRotation({0.0f, 15.0f, -16.0f}, engine::Quaternion::Euler(45.0f, 0.0f, 0.0f));
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<engine::AudioListener>();
    camera.AddComponent<game::PortraitCameraController>();
}

// The party screen in the screens' layer, opened by the menu bar's party button.
void BuildPartyScreen(game::FieldScreen& screen) {
    engine::GameObject* layer = screen.screens.Get();
    if (layer == nullptr) return;
    game::PartyManagementUI& party = game::PartyManagementUI::Build(layer->transform());
    party.BindOpenButton(
        screen.AddMenuButton("PartyButton", game::PartyManagementUITexts::MenuLabel.Get(game::DisplayLanguage())));
}

// What the field scene holds so far: the field screen (the HUD, the menu bar and the shared
// confirmation popups) under its notice panel, its loading page, the sky, the main camera, the
// combat managers (pool, hit effects, volumes, combat sound, damage numbers), the field
// session (field_session_scene.h) and the chat.
void BuildFieldScene() {
    engine::ui::CreateEventSystem();
    engine::GameObject& canvas = engine::ui::CreateCanvas(std::string(game::FieldScreenPaths::Canvas));
    game::FieldScreen& screen = game::FieldScreen::Build(canvas);
    BuildPartyScreen(screen);
    game::NoticeManager::Build(canvas.transform());
    game::LevelLoader::Build();
    engine::GameObject::Create("Sky").AddComponent<game::RotateSky>();
    BuildMainCamera();
    game::BuildCombatManagers();
    BuildFieldSession();
    game::BasicChatUI& chat = BuildFieldChat(canvas);
    if (game::SettingsUI* settings = screen.settings.Get()) settings->basicChatUI = &chat;
}

}  // namespace

void AddGameScenes(engine::World& world, std::shared_ptr<const GameFonts> fonts) {
    game::IntroSceneAssets intro{fonts->nickname, fonts->japaneseLight, fonts->japaneseBold};
    world.scenes().AddScene(game::kIntroSceneIndex, "Intro", [intro](engine::Scene&) {
        BuildCatalogues();
        game::BuildIntroScene(intro);
    });
    world.scenes().AddScene(game::kFieldSceneIndex, "Field", [](engine::Scene&) { BuildFieldScene(); });
    (void)world.scenes().LoadScene(game::kIntroSceneIndex);
}

}  // namespace app
