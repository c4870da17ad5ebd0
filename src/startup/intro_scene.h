// The intro scene (build index 0) as the editor would have authored it: the event system, the
// services that live for the whole run (sign-in, session watch, language and fonts, the
// user-data hub), the intro's canvas with its controller, the loading page and the sky.
#pragma once

#include <memory>

namespace platform {
class FontAsset;
}

namespace game {

struct IntroSceneAssets {
    std::shared_ptr<platform::FontAsset> nicknameFont;
    std::shared_ptr<platform::FontAsset> japaneseLight;
    std::shared_ptr<platform::FontAsset> japaneseBold;
};

// Builds the scene's objects into the scene being loaded.
void BuildIntroScene(const IntroSceneAssets& assets);

}  // namespace game
