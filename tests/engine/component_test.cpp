// The lifecycle order as recorded call sequences, one row per situation.
#include "engine/component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/world.h"
#include "support/lifecycle_recorder.h"

namespace {

using engine::GameObject;
using engine::World;
using testing_support::CallLog;
using testing_support::Recorder;

constexpr float kStep = 0.1f;

struct LifecycleRow {
    const char* name;
    std::function<void(World&, CallLog&)> script;
    std::vector<std::string> expected;
};

void OnCallback(Recorder& r, std::string_view which, std::function<void(Recorder&)> action) {
    r.SetHook([which = std::string(which), action](Recorder& self, std::string_view callback) {
        if (callback == which) action(self);
    });
}

const std::vector<LifecycleRow>& Rows() {
    static const std::vector<LifecycleRow> rows = {
        {"add to an active object: Awake and OnEnable inside AddComponent, Start before the first Update",
         [](World& w, CallLog& log) {
             GameObject& go = w.objects().CreateGameObject("a", nullptr);
             go.AddComponent<Recorder>(log, "a");
             log.Mark("added");
             w.Step(kStep);
             log.Mark("frame 1");
             w.Step(kStep);
         },
         {"a.Awake", "a.OnEnable", "|added", "a.Start", "a.Update", "a.LateUpdate", "|frame 1", "a.Update",
          "a.LateUpdate"}},
        {"add to an inactive object, then activate it",
         [](World& w, CallLog& log) {
             GameObject& go = w.objects().CreateGameObject("a", nullptr);
             go.SetActive(false);
             go.AddComponent<Recorder>(log, "a");
             w.Step(kStep);
             log.Mark("inactive frame");
             go.SetActive(true);
             log.Mark("activated");
             w.Step(kStep);
         },
         {"|inactive frame", "a.Awake", "a.OnEnable", "|activated", "a.Start", "a.Update", "a.LateUpdate"}},
        {"disabled before Start: Start waits until enabled again",
         [](World& w, CallLog& log) {
             GameObject& go = w.objects().CreateGameObject("a", nullptr);
             auto& a = go.AddComponent<Recorder>(log, "a");
             a.SetEnabled(false);
             w.Step(kStep);
             log.Mark("disabled frame");
             a.SetEnabled(true);
             w.Step(kStep);
         },
         {"a.Awake", "a.OnEnable", "a.OnDisable", "|disabled frame", "a.OnEnable", "a.Start", "a.Update",
          "a.LateUpdate"}},
        {"Destroy inside Awake: OnEnable still runs, then no Start or Update; gone at the end of the frame",
         [](World& w, CallLog& log) {
             GameObject& go = w.objects().CreateGameObject("a", nullptr);
             Recorder::Hook hook = [](Recorder& self, std::string_view callback) {
                 if (callback == "Awake") engine::Destroy(self.gameObject());
             };
             go.AddComponent<Recorder>(log, "a", hook);
             log.Mark("added");
             w.Step(kStep);
             log.Mark("frame 1");
             w.Step(kStep);
         },
         {"a.Awake", "a.OnEnable", "|added", "a.OnDisable", "a.OnDestroy", "|frame 1"}},
        {"Destroy inside Start: no Update or LateUpdate that frame",
         [](World& w, CallLog& log) {
             GameObject& go = w.objects().CreateGameObject("a", nullptr);
             auto& a = go.AddComponent<Recorder>(log, "a");
             OnCallback(a, "Start", [](Recorder& self) { engine::Destroy(self.gameObject()); });
             w.Step(kStep);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnDestroy"}},
        {"Destroy of a later object during the Update pass: it gets no Update that frame",
         [](World& w, CallLog& log) {
             GameObject& first = w.objects().CreateGameObject("first", nullptr);
             GameObject& second = w.objects().CreateGameObject("second", nullptr);
             auto& a = first.AddComponent<Recorder>(log, "a");
             second.AddComponent<Recorder>(log, "b");
             w.Step(kStep);
             log.Mark("frame 1");
             engine::Ref<GameObject> victim = &second;
             OnCallback(a, "Update", [victim](Recorder&) { engine::Destroy(victim.Get()); });
             w.Step(kStep);
         },
         {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "b.Update",
          "a.LateUpdate", "b.LateUpdate", "|frame 1", "a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"}},
        {"a component added during Update wakes at once and starts on the next frame",
         [](World& w, CallLog& log) {
             GameObject& go = w.objects().CreateGameObject("a", nullptr);
             auto& a = go.AddComponent<Recorder>(log, "a");
             w.Step(kStep);
             log.Mark("frame 1");
             bool added = false;
             OnCallback(a, "Update", [&log, added](Recorder& self) mutable {
                 if (added) return;
                 added = true;
                 self.gameObject().AddComponent<Recorder>(log, "late");
             });
             w.Step(kStep);
             log.Mark("frame 2");
             w.Step(kStep);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "|frame 1", "a.Update", "late.Awake",
          "late.OnEnable", "a.LateUpdate", "|frame 2", "late.Start", "a.Update", "late.Update", "a.LateUpdate",
          "late.LateUpdate"}},
        {"deactivating a parent disables its children, parents first; reactivating enables them",
         [](World& w, CallLog& log) {
             GameObject& parent = w.objects().CreateGameObject("parent", nullptr);
             GameObject& child = w.objects().CreateGameObject("child", &parent.transform());
             parent.AddComponent<Recorder>(log, "p");
             child.AddComponent<Recorder>(log, "c");
             log.Mark("built");
             parent.SetActive(false);
             log.Mark("off");
             parent.SetActive(true);
         },
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "|built", "p.OnDisable", "c.OnDisable", "|off",
          "p.OnEnable", "c.OnEnable"}},
        {"Destroy of a parent: the whole batch is disabled, then destroyed, parents first",
         [](World& w, CallLog& log) {
             GameObject& parent = w.objects().CreateGameObject("parent", nullptr);
             GameObject& child = w.objects().CreateGameObject("child", &parent.transform());
             parent.AddComponent<Recorder>(log, "p");
             child.AddComponent<Recorder>(log, "c");
             engine::Destroy(parent);
             log.Mark("destroy called");
             w.Step(kStep);
         },
         {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "|destroy called", "p.OnDisable", "c.OnDisable",
          "p.OnDestroy", "c.OnDestroy"}},
        {"DestroyImmediate between frames runs OnDisable and OnDestroy at once",
         [](World& w, CallLog& log) {
             GameObject& go = w.objects().CreateGameObject("a", nullptr);
             go.AddComponent<Recorder>(log, "a");
             engine::DestroyImmediate(go);
             log.Mark("destroyed");
         },
         {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy", "|destroyed"}},
        {"an object that never woke gets no OnDestroy",
         [](World& w, CallLog& log) {
             GameObject& go = w.objects().CreateGameObject("a", nullptr);
             go.SetActive(false);
             go.AddComponent<Recorder>(log, "a");
             engine::Destroy(go);
             w.Step(kStep);
             log.Mark("frame 1");
         },
         {"|frame 1"}},
        {"a batch builds everything before the first Awake, then wakes in tree order",
         [](World& w, CallLog& log) {
             {
                 engine::ObjectStore::Batch batch(w.objects());
                 GameObject& parent = w.objects().CreateGameObject("parent", nullptr);
                 GameObject& child = w.objects().CreateGameObject("child", &parent.transform());
                 child.AddComponent<Recorder>(log, "c");
                 parent.AddComponent<Recorder>(log, "p1");
                 parent.AddComponent<Recorder>(log, "p2");
                 log.Mark("built");
             }
         },
         {"|built", "p1.Awake", "p1.OnEnable", "p2.Awake", "p2.OnEnable", "c.Awake", "c.OnEnable"}},
        {"quit: OnApplicationQuit on every component, then OnDisable on every one, then OnDestroy",
         [](World& w, CallLog& log) {
             w.objects().CreateGameObject("a", nullptr).AddComponent<Recorder>(log, "a");
             w.objects().CreateGameObject("b", nullptr).AddComponent<Recorder>(log, "b");
             log.Mark("built");
             w.SimulateQuit();
         },
         {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "|built", "a.OnApplicationQuit", "b.OnApplicationQuit",
          "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}},
        {"pause and focus reach awake components of active objects only",
         [](World& w, CallLog& log) {
             w.objects().CreateGameObject("a", nullptr).AddComponent<Recorder>(log, "a");
             GameObject& off = w.objects().CreateGameObject("off", nullptr);
             off.AddComponent<Recorder>(log, "off");
             off.SetActive(false);
             log.Mark("built");
             w.SimulateFocus(false);
             w.SimulatePause(true);
             w.SimulatePause(false);
             w.SimulateFocus(true);
         },
         {"a.Awake", "a.OnEnable", "off.Awake", "off.OnEnable", "off.OnDisable", "|built",
          "a.OnApplicationFocus(false)", "a.OnApplicationPause(true)", "a.OnApplicationPause(false)",
          "a.OnApplicationFocus(true)"}},
    };
    return rows;
}

TEST(Lifecycle, RecordedCallSequences) {
    for (const LifecycleRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        CallLog log;
        World world;
        engine::WorldScope scope(world);
        row.script(world, log);
        EXPECT_EQ(log.calls, row.expected);
    }
}

TEST(Lifecycle, CallbackExceptionIsLoggedAndTheFrameGoesOn) {
    CallLog log;
    World world;
    engine::WorldScope scope(world);
    std::vector<std::string> errors;
    auto sink = world.log().AddSink([&](const engine::LogRecord& r) {
        if (r.level == engine::LogLevel::Error) errors.push_back(r.message);
    });
    auto& a = world.objects().CreateGameObject("thrower", nullptr).AddComponent<Recorder>(log, "a");
    world.objects().CreateGameObject("other", nullptr).AddComponent<Recorder>(log, "b");
    OnCallback(a, "Update", [](Recorder&) { throw std::runtime_error("boom"); });
    world.Step(kStep);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Update"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), "b.Update"), log.calls.end());
}

}  // namespace
