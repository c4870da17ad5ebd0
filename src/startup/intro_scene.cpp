// The intro scene.
#include "startup/intro_scene.h"

#include "engine/game_object.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "startup/font_preloader.h"
#include "startup/intro_manager.h"
#include "startup/level_loader.h"
#include "startup/login_manager.h"
#include "startup/rotate_sky.h"
#include "startup/update_manager.h"

namespace game {

// Creates the scene's objects, with the services ahead of the intro's controller that waits for
// them. LoginManager moves its object out of the scene, so it survives a scene change; when this
// scene is built again, the new LoginManager finds the service registered and destroys its own
// object.
void BuildIntroScene(const IntroSceneAssets& assets) {
    engine::ui::CreateEventSystem();
    engine::GameObject::Create("LoginManager").AddComponent<LoginManager>();
    engine::GameObject::Create("DataManager").AddComponent<DataManager>();
    engine::GameObject::Create("UpdateManager").AddComponent<UpdateManager>();
    FontPreloader& fonts = engine::GameObject::Create("FontPreloader").AddComponent<FontPreloader>();
    fonts.notoSansJPLight = assets.japaneseLight;
    fonts.notoSansJPBold = assets.japaneseBold;
    IntroManager::Build(assets.nicknameFont);
    LevelLoader::Build();
    engine::GameObject::Create("Sky").AddComponent<RotateSky>();
}

}  // namespace game
