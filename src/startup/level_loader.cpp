// Scene loading behind the loading page.
#include "startup/level_loader.h"

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "startup/localized_label.h"
#include "startup/panel_builder.h"
#include "startup/startup_texts.h"

namespace game {

namespace {
// Runs a scene load behind a page that is built hidden and switched on for the time of the load.
// LoadLevel only starts a routine, which copies the progress to the circle once a frame until the
// load is done. The sorting order puts the page above canvases with a lower one.
constexpr int kLoadingSortingOrder = 100;
}

LevelLoader* LevelLoader::instance() { return engine::Service<LevelLoader>::FindInScenes(); }

LevelLoader& LevelLoader::Build() {
    using namespace engine::ui;
    // The canvas stays active, because the loader on it runs the routine; only the blocker and the
    // page are switched off.
    engine::GameObject& canvas = CreateCanvas("LoadingCanvas", kLoadingSortingOrder);
    LevelLoader& loader = canvas.AddComponent<LevelLoader>();
    engine::GameObject& blocker = BuildBlocker(canvas.transform(), "LoadingBlocker");
    blocker.SetActive(false);
    Image& page = CreateImage("LoadingPage", canvas.transform(), engine::Color(0.05f, 0.05f, 0.08f, 1.0f));
    page.rectTransform().StretchToParent();
    Image& circle = CreateImage("LoadingCircle", page.transform(), engine::Color::white(), {160, 160});
    // Only a filled image is drawn in part by its fill amount: a progress of 0.4 shows 40 percent
    // of the circle.
    circle.SetType(Image::Type::Filled);
    circle.SetFillAmount(0.0f);
    Text& label = CreateText("LoadingText", page.transform(), "", 36, {600, 60});
    game::LocalizedLabel::Attach(label, texts::LabelLoading);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.rectTransform().SetAnchoredPosition({0, -140});
    page.gameObject().SetActive(false);
    loader.blockerCanvasForLoading = &blocker;
    loader.loadingPage = &page.gameObject();
    loader.loadingCircle = &circle;
    return loader;
}

void LevelLoader::LoadLevel(int idx) { StartRoutine(SceneLoadRoutine(idx)); }

engine::Routine LevelLoader::SceneLoadRoutine(int idx) {
    if (engine::GameObject* blocker = blockerCanvasForLoading.Get()) blocker->SetActive(true);
    if (engine::GameObject* page = loadingPage.Get()) page->SetActive(true);
    engine::AsyncOperation load = engine::SceneManager::Current().LoadSceneAsync(idx);
    while (!load.isDone()) {
        // The reference is read anew each frame, as the circle may be gone after a wait; the load
        // goes on without it.
        if (engine::ui::Image* circle = loadingCircle.Get()) circle->SetFillAmount(load.progress());
        co_await engine::NextFrame();
    }
    if (load.failed()) {
        // Nothing replaces this scene: take the page down again rather than leave it up for good.
        if (engine::GameObject* page = loadingPage.Get()) page->SetActive(false);
        if (engine::GameObject* blocker = blockerCanvasForLoading.Get()) blocker->SetActive(false);
        // Raised last, with the page and blocker down, so that a notice shown by a handler is not
        // covered by them.
        loadFailed.Raise(idx);
    }
}

}  // namespace game
