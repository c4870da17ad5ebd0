// Shows a loading page while the next scene loads and fills a progress circle; the new scene
// replaces the old one together with the page. One per scene.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/image.h"

namespace game {

class LevelLoader final : public engine::Component {
public:
    // Set by the scene; each may be missing.
    engine::Ref<engine::GameObject> blockerCanvasForLoading;
    engine::Ref<engine::GameObject> loadingPage;
    engine::Ref<engine::ui::Image> loadingCircle;  // its fill amount shows the progress

    // The loader of the current scene: the first one found, kept until that object is gone.
    static LevelLoader* instance();

    // Builds "LoadingCanvas" (above every other canvas) with the blocker and the page, hidden,
    // and the loader on it.
    static LevelLoader& Build();

    // Loads the scene of build index `idx` behind the loading page.
    void LoadLevel(int idx);
    // Raised with the build index when a load fails (the page is down again and this scene
    // stays), so whoever asked for the load can tell the player.
    engine::Event<int> loadFailed;

private:
    engine::Routine SceneLoadRoutine(int idx);
};

}  // namespace game
