// Game clients for tests.
#include "support/game_client.h"

#include <gtest/gtest.h>

#include "engine/scene_manager.h"
#include "engine/service.h"
#include "engine/ui/ui_driver.h"
#include "platform/database/path.h"
#include "startup/application.h"
#include "startup/scene_indices.h"

namespace testing_support {

// A refused write is recorded as a test failure but does not stop the test, so later checks may
// fail as a consequence.
void GameBackend::Load(const std::string& path, const nlohmann::json& value) {
    const platform::database::Status status = backend.database().Load(platform::database::Path::Parse(path), value);
    if (!status.ok()) ADD_FAILURE() << "loading " << path << " failed: " << status.error().message;
}

nlohmann::json GameBackend::Peek(const std::string& path) const {
    // The cast is there because Peek is const while the server is reached through `backend`; Dump
    // itself only reads.
    return const_cast<app::Backend&>(backend).database().Dump(platform::database::Path::Parse(path));
}

game::IntroManager* IntroOf(engine::World& world) {
    return engine::Service<game::IntroManager>::Find(world);
}

bool RunUntil(engine::World& world, const std::function<bool()>& done, double seconds, float dt) {
    engine::WorldScope scope(world);
    // The condition is tested before each step, so one that already holds costs no frame. With 1
    // second and a `dt` of 0.25 at most four steps run, and the return tests once more after the
    // last.
    for (double t = 0.0; t < seconds && !done(); t += dt) world.Step(dt);
    return done();
}

bool RunUntilIntro(engine::World& world, game::IntroState state, double seconds) {
    return RunUntil(world, [&] {
        const game::IntroManager* intro = IntroOf(world);
        // The intro is looked up again after each frame, since it may be gone by then; that counts
        // as not reached. A state entered and left within one step is missed.
        return intro != nullptr && intro->CurrentState() == state;
    }, seconds);
}

bool OnField(engine::World& world) {
    return world.scenes().GetActiveScene().buildIndex() == game::kFieldSceneIndex;
}

bool PlayNewAccountToField(engine::World& world, const std::string& nickname) {
    using engine::ui::UiDriver;
    using game::IntroPaths;
    engine::WorldScope scope(world);
    // Names the state the intro is stuck in; the false result ends the walk before a click on a
    // control that is not ready.
    auto reach = [&](game::IntroState state) {
        if (RunUntilIntro(world, state)) return true;
        const game::IntroManager* intro = IntroOf(world);
        ADD_FAILURE() << "the intro did not reach " << game::ToString(state) << "; it is "
                      << (intro ? game::ToString(intro->CurrentState()) : "gone");
        return false;
    };
    if (!reach(game::IntroState::WaitingForStart)) return false;
    UiDriver::Click(IntroPaths::StartButton);
    if (!reach(game::IntroState::WaitingForLogin)) return false;
    UiDriver::Click(IntroPaths::GoogleButton);
    if (!reach(game::IntroState::WaitingForNickname)) return false;
    UiDriver::Type(IntroPaths::NicknameInput, nickname);
    UiDriver::Click(IntroPaths::NicknameConfirm);
    if (RunUntil(world, [&] { return OnField(world); })) return true;
    ADD_FAILURE() << "the field was not reached";
    return false;
}

void GameClientTest::StartClient(const ClientSetup& setup) {
    // The subscription and the scope belong to the previous world, so both are dropped before the
    // assignment to `world` destroys it.
    notices.Unsubscribe();
    scope.reset();
    world = game.NewClient(setup);
    scope = std::make_unique<engine::WorldScope>(*world);
    shown.clear();
    notices = game::Application::Current().OnNoticeShown().Subscribe(
        [this](const std::string& message) { shown.push_back(message); });
}

void GameClientTest::TearDown() {
    notices.Unsubscribe();
    // The scope refers to the world and must be released first.
    scope.reset();
    world.reset();
}

}  // namespace testing_support
