// Scene loading: progress, activation order, kept objects and per-scene single instances.
#include "engine/scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/service.h"
#include "engine/world.h"
#include "support/lifecycle_recorder.h"

namespace {

using engine::GameObject;
using engine::World;
using testing_support::CallLog;
using testing_support::Recorder;

// A per-scene manager: the new scene's one must never meet the old scene's.
class SceneManagerProbe : public engine::Component {
public:
    // True means that Register refused this one because another instance still held the place; the
    // probe then destroys its own object.
    bool wasDuplicate = false;

protected:
    void Awake() override {
        if (!engine::Service<SceneManagerProbe>::Register(*this)) {
            wasDuplicate = true;
            engine::Destroy(gameObject());
        }
    }
};

class Loader : public engine::Component {
public:
    std::vector<std::string>* trace = nullptr;
    // The operation is passed by value, so the coroutine's frame keeps its own handle, and several
    // routines can wait for one load.
    engine::Routine WaitForLoad(engine::AsyncOperation load) {
        co_await load;
        trace->push_back("load done seen");
    }
    engine::Routine LoadAndWait(int buildIndex) {
        // The temporary lasts until the whole expression ends, so it stays alive in the
        // coroutine's frame while the routine is suspended. On resuming, the new scene is already
        // the active one.
        co_await engine::SceneManager::Current().LoadSceneAsync(buildIndex);  // a temporary operation
        trace->push_back("loaded " + engine::SceneManager::Current().GetActiveScene().name());
    }
};

struct Fixture {
    CallLog log;  // outlives the world, whose teardown still records
    World world{{.sceneLoadFrames = 3}};
    engine::WorldScope scope{world};
    Fixture() {
        world.log().SetConsoleLevel(engine::LogLevel::None);
        // The builders run when their scene is activated, not here. They capture this to reach the
        // log, so the Fixture must not move.
        world.scenes().AddScene(0, "Intro", [this](engine::Scene&) {
            GameObject::Create("intro").AddComponent<Recorder>(log, "intro");
            GameObject::Create("intro manager").AddComponent<SceneManagerProbe>();
        });
        world.scenes().AddScene(1, "Field", [this](engine::Scene&) {
            GameObject& field = GameObject::Create("field");
            // The child gets its recorder before its parent does, yet the expected log has "field"
            // waking first: the order follows the hierarchy, not the order of adding.
            GameObject::Create("field child", &field.transform()).AddComponent<Recorder>(log, "field child");
            field.AddComponent<Recorder>(log, "field");
            GameObject::Create("field manager").AddComponent<SceneManagerProbe>();
        });
    }
};

TEST(SceneManager, ProgressThenActivationAtTheEndOfAFrame) {
    Fixture f;
    engine::AsyncOperation load = f.world.scenes().LoadSceneAsync(0);
    std::vector<float> progress{load.progress()};
    while (!load.isDone()) {
        f.world.Step(0.1f);
        progress.push_back(load.progress());
    }
    // Loading fills the first 0.9 over three frames, 0.3 a frame. The third would show 0.9, but
    // activation comes in that same frame, so the value read after it is 1.0.
    const std::vector<float> expected{0.0f, 0.3f, 0.6f, 1.0f};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(f.world.scenes().GetActiveScene().name(), "Intro");
    EXPECT_EQ(f.world.scenes().GetActiveScene().buildIndex(), 0);
    EXPECT_EQ(f.log.calls, (std::vector<std::string>{"intro.Awake", "intro.OnEnable"}));
    f.world.Step(0.1f);
    EXPECT_EQ(f.log.calls[2], "intro.Start");  // the new scene starts on the next frame
}

TEST(SceneManager, TheOldSceneIsDestroyedBeforeTheNewOneWakesAndKeptObjectsStay) {
    Fixture f;
    f.world.scenes().LoadScene(0);
    // The load takes effect during a Step, so "intro" can be found only after this one.
    f.world.Step(0.1f);
    GameObject& kept = GameObject::Create("kept");
    kept.AddComponent<Recorder>(f.log, "kept");
    engine::DontDestroyOnLoad(kept);
    std::vector<std::string> trace;
    auto& loader = kept.AddComponent<Loader>();
    loader.trace = &trace;
    auto& introObject = *GameObject::Find("intro");
    engine::Ref<GameObject> intro = &introObject;
    // Both loaders write to one trace, so a single "load done seen" at the end shows that the old
    // scene's waiter did not resume.
    introObject.AddComponent<Loader>().trace = &trace;
    // Drops the Awake and OnEnable entries of the setup; intro.Start is still to come, as its
    // scene woke at the end of the last frame.
    f.log.calls.clear();

    engine::AsyncOperation load = f.world.scenes().LoadSceneAsync(1);
    loader.StartRoutine(loader.WaitForLoad(load));
    intro->GetComponent<Loader>()->StartRoutine(intro->GetComponent<Loader>()->WaitForLoad(load));
    f.world.RunFrames(3, 0.1f);
    ASSERT_TRUE(load.isDone());
    // Three frames: the first also has the Starts, and each runs all Updates before any
    // LateUpdate. At the end of the third, intro is disabled and destroyed before field wakes,
    // while kept gets neither call.
    const std::vector<std::string> expected{
        "intro.Start",       "kept.Start",        "intro.Update",       "kept.Update",       "intro.LateUpdate", "kept.LateUpdate",
        "intro.Update",      "kept.Update",        "intro.LateUpdate",  "kept.LateUpdate",  "intro.Update",
        "kept.Update",       "intro.LateUpdate",   "kept.LateUpdate",   "intro.OnDisable",  "intro.OnDestroy",
        "field.Awake",       "field.OnEnable",     "field child.Awake", "field child.OnEnable"};
    EXPECT_EQ(f.log.calls, expected);
    EXPECT_FALSE(intro);
    // The old manager had given up its place before the new one's Awake ran, so Register accepted
    // the new one.
    EXPECT_FALSE(engine::FindFirstObjectOfType<SceneManagerProbe>()->wasDuplicate);
    EXPECT_EQ(&kept.scene(), &f.world.scenes().persistentScene());
    // Activation comes after the frame's routines have run, so the waiter sees the finished load
    // one frame later.
    EXPECT_TRUE(trace.empty());
    f.world.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"load done seen"}));  // the old scene's waiter was stopped
}

TEST(SceneManager, ActivationCanBeHeldAndUnknownScenesFail) {
    Fixture f;
    engine::AsyncOperation held = f.world.scenes().LoadSceneAsync(0);
    held.SetAllowSceneActivation(false);
    // Five frames are more than the three a load needs, so what holds it at 0.9 is the flag alone.
    // Once allowed, it activates in the next frame.
    f.world.RunFrames(5, 0.1f);
    EXPECT_FLOAT_EQ(held.progress(), 0.9f);
    EXPECT_FALSE(held.isDone());
    held.SetAllowSceneActivation(true);
    f.world.Step(0.1f);
    EXPECT_TRUE(held.isDone());

    // An unknown index is settled at once, with no Step: the operation is done and failed, and the
    // active scene stays as it was.
    engine::AsyncOperation unknown = f.world.scenes().LoadSceneAsync(7);
    EXPECT_TRUE(unknown.isDone());
    EXPECT_TRUE(unknown.failed());
    EXPECT_EQ(f.world.scenes().GetActiveScene().buildIndex(), 0);
}

TEST(SceneManager, ARoutineCanAwaitTheLoadItStarts) {
    Fixture f;
    std::vector<std::string> trace;
    GameObject& kept = GameObject::Create("kept");
    // The loader's object has to outlive the scene change, or its routine would be stopped before
    // it could resume.
    engine::DontDestroyOnLoad(kept);
    auto& loader = kept.AddComponent<Loader>();
    loader.trace = &trace;
    loader.StartRoutine(loader.LoadAndWait(1));
    // The load takes three frames and the routine resumes in the fourth, so five are enough.
    f.world.RunFrames(5, 0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"loaded Field"}));
}

TEST(SceneManager, DontDestroyOnLoadRefusesAChild) {
    Fixture f;
    std::vector<std::string> warnings;
    auto sink = f.world.log().AddSink([&](const engine::LogRecord& r) { warnings.push_back(r.message); });
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    engine::DontDestroyOnLoad(child);
    // The refusal leaves the child in the active scene, under its parent, and logs one warning
    // with its name.
    EXPECT_EQ(&child.scene(), &f.world.scenes().GetActiveScene());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'child'"), std::string::npos);
}

}  // namespace
