// The mechanisms under the frame: which classes the Update and LateUpdate passes list, the
// typed look-ups (sealed classes, bases, interfaces at other offsets), and the order and life of
// listed waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::World;
using Trace = std::vector<std::string>;

// Classes that have Update or LateUpdate in each way a class can come by one.
class Traced : public engine::Component {
public:
    Trace* trace = nullptr;
    std::string label;

protected:
    void Note(const char* what) { trace->push_back(label + " " + what); }
};
class OwnUpdate : public Traced {
protected:
    void Update() override { Note("Update"); }
};
class InheritedUpdate : public OwnUpdate {};
class PrivateLateUpdate final : public Traced {
    void LateUpdate() override { Note("LateUpdate"); }
};
class NoCallbacks : public Traced {};
// Update hidden by an overload of another signature: the inherited override still runs.
class HiddenUpdate : public OwnUpdate {
public:
    void Update(int times) { (void)times; }
};

template <typename T>
T& Add(GameObject& object, Trace& trace, std::string label) {
    T& c = object.AddComponent<T>();
    c.trace = &trace;
    c.label = std::move(label);
    return c;
}

TEST(FramePasses, ReachEveryClassWithItsOwnCallbackInCreationOrder) {
    World world;
    engine::WorldScope scope(world);
    Trace trace;
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    Add<NoCallbacks>(a, trace, "none");
    Add<InheritedUpdate>(b, trace, "inherited");
    Add<PrivateLateUpdate>(a, trace, "private");
    Add<OwnUpdate>(a, trace, "own");
    Add<HiddenUpdate>(b, trace, "hidden");
    world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"inherited Update", "own Update", "hidden Update", "private LateUpdate"}));
}

class DestroysTheNext : public engine::Component {
public:
    engine::Component* next = nullptr;
    Trace* trace = nullptr;

protected:
    void Update() override {
        trace->push_back("destroyer");
        if (next != nullptr) engine::DestroyImmediate(next->gameObject());
        next = nullptr;
        GameObject::Create("late").AddComponent<OwnUpdate>().trace = trace;  // waits for the next frame
    }
};

TEST(FramePasses, AComponentFreedDuringThePassIsSkippedAndTheListsStayInOrder) {
    World world;
    engine::WorldScope scope(world);
    Trace trace;
    GameObject& first = GameObject::Create("first");
    auto& destroyer = first.AddComponent<DestroysTheNext>();
    destroyer.trace = &trace;
    GameObject& second = GameObject::Create("second");
    Add<OwnUpdate>(second, trace, "doomed");
    Add<OwnUpdate>(GameObject::Create("third"), trace, "third");
    destroyer.next = &second.componentAt(0);
    world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"destroyer", "third Update"}));
    trace.clear();
    world.Step(0.1f);  // the freed entry is gone, the newcomers are listed after the rest
    EXPECT_EQ(trace, (Trace{"destroyer", "third Update", " Update"}));
}

// Two interfaces behind other bases, so their parts sit at different offsets in each class.
struct IHealth {
    virtual ~IHealth() = default;
    [[nodiscard]] virtual int health() const = 0;
};
struct IName {
    virtual ~IName() = default;
    [[nodiscard]] virtual std::string title() const = 0;
};
struct Padding {
    virtual ~Padding() = default;
    double filler[3] = {1, 2, 3};
};
class Unit : public engine::Component, public IHealth {
public:
    int hp = 7;
    [[nodiscard]] int health() const override { return hp; }
};
class Boss final : public Unit, public Padding, public IName {
public:
    [[nodiscard]] std::string title() const override { return "boss"; }
};
class Sign final : public engine::Component, public Padding, public IName, public IHealth {
public:
    [[nodiscard]] std::string title() const override { return "sign"; }
    [[nodiscard]] int health() const override { return 1; }
};

TEST(TypedLookups, AnswerAsDynamicCastDoesForEveryClassAndWorld) {
    for (int round = 0; round < 2; ++round) {  // the second world learns afresh
        World world;
        engine::WorldScope scope(world);
        GameObject& go = GameObject::Create("unit");
        go.AddComponent<NoCallbacks>();
        Sign& sign = go.AddComponent<Sign>();
        Boss& boss = go.AddComponent<Boss>();
        boss.hp = 40;
        for (int ask = 0; ask < 2; ++ask) {  // learned, then from the table
            EXPECT_EQ(go.GetComponent<Boss>(), &boss);
            EXPECT_EQ(go.GetComponent<Unit>(), static_cast<Unit*>(&boss));
            EXPECT_EQ(go.GetComponent<IHealth>(), dynamic_cast<IHealth*>(&sign));
            EXPECT_EQ(go.GetComponent<IHealth>()->health(), 1);
            EXPECT_EQ(go.GetComponent<IName>()->title(), "sign");
            const std::vector<IHealth*> healths = go.GetComponents<IHealth>();
            ASSERT_EQ(healths.size(), 2u);
            EXPECT_EQ(healths[1], static_cast<IHealth*>(&boss));
            EXPECT_EQ(healths[1]->health(), 40);
            EXPECT_EQ(go.GetComponents<IName>().at(1)->title(), "boss");
            EXPECT_EQ(go.GetComponent<Padding>(), static_cast<Padding*>(&sign));
            EXPECT_EQ(go.GetComponent<engine::Component>(), &go.componentAt(0));
            EXPECT_EQ(engine::FindObjectsOfType<IName>().size(), 2u);
            EXPECT_EQ(engine::FindFirstObjectOfType<Unit>(), static_cast<Unit*>(&boss));
            EXPECT_EQ(go.GetComponent<OwnUpdate>(), nullptr);
        }
    }
}

class Waiter : public engine::Component {
public:
    engine::Routine Frames(Trace* trace, const char* label, int frames, int times) {
        for (int i = 0; i < times; ++i) {
            co_await engine::WaitFrames(frames);
            trace->push_back(label);
        }
    }
    engine::Routine UntilLocal(Trace* trace, int* checks) {
        int limit = 1000;  // read by the condition from this frame
        co_await engine::WaitUntil([&limit, checks] { return ++*checks > limit; });
        trace->push_back("never");
    }
    static bool Always() { return true; }
    engine::Routine UntilFunction(Trace* trace) {
        co_await engine::NextFrame();
        co_await engine::WaitUntil(Always);
        trace->push_back("function");
    }
};

TEST(ListedWaits, AKeptWaitGoesBeforeOnesListedDuringThePass) {
    World world;
    engine::WorldScope scope(world);
    Trace trace;
    auto& waiter = GameObject::Create("w").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Frames(&trace, "two frames", 2, 1));  // kept at the first pass
    waiter.StartRoutine(waiter.Frames(&trace, "each frame", 1, 2));  // listed again by it
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(trace, (Trace{"each frame", "two frames", "each frame"}));
}

TEST(ListedWaits, AStoppedRoutineIsNeverCheckedAgainOnceItsFrameIsGone) {
    World world;
    engine::WorldScope scope(world);
    Trace trace;
    int checks = 0;
    auto& waiter = GameObject::Create("w").AddComponent<Waiter>();
    auto handle = waiter.StartRoutine(waiter.UntilLocal(&trace, &checks));
    world.Step(0.1f);
    EXPECT_EQ(checks, 2);
    waiter.StopRoutine(handle);
    world.RunFrames(3, 0.1f);  // the condition would read the freed frame (the sanitizer build sees it)
    EXPECT_EQ(checks, 2);
    waiter.StartRoutine(waiter.UntilFunction(&trace));
    world.RunFrames(2, 0.1f);
    EXPECT_EQ(trace, (Trace{"function"}));
    EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
}

}  // namespace
