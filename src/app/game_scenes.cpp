// The game's scenes.
#include "app/game_scenes.h"

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/ui/ui_factory.h"
#include "startup/intro_scene.h"
#include "startup/level_loader.h"
#include "startup/notice_manager.h"
#include "startup/rotate_sky.h"
#include "startup/scene_indices.h"

namespace app {

namespace {

// What the field scene holds so far: its notice panel, its loading page and the sky.
void BuildFieldScene() {
    engine::ui::CreateEventSystem();
    engine::GameObject& canvas = engine::ui::CreateCanvas("FieldCanvas");
    game::NoticeManager::Build(canvas.transform());
    game::LevelLoader::Build();
    engine::GameObject::Create("Sky").AddComponent<game::RotateSky>();
}

}  // namespace

void AddGameScenes(engine::World& world, std::shared_ptr<const GameFonts> fonts) {
    game::IntroSceneAssets intro{fonts->nickname, fonts->japaneseLight, fonts->japaneseBold};
    world.scenes().AddScene(game::kIntroSceneIndex, "Intro", [intro](engine::Scene&) { game::BuildIntroScene(intro); });
    world.scenes().AddScene(game::kFieldSceneIndex, "Field", [](engine::Scene&) { BuildFieldScene(); });
    (void)world.scenes().LoadScene(game::kIntroSceneIndex);
}

}  // namespace app
