// The mechanisms under the frame: which classes the Update and LateUpdate passes list, the
// typed look-ups (sealed classes, bases, interfaces at other offsets), the order and life of
// listed waits, and what a layout rebuild knows of a class without asking it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::World;
using Trace = std::vector<std::string>;

// Classes that have Update or LateUpdate in each way a class can come by one.
class Traced : public engine::Component {
public:
    // Must be set before the first callback runs, because Note dereferences it without a check.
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
// The override is private, which changes nothing for a call made through the base's virtual:
// access is checked against the static type at the call, not against the overrider.
class PrivateLateUpdate final : public Traced {
    void LateUpdate() override { Note("LateUpdate"); }
};
class NoCallbacks : public Traced {};
// Update hidden by an overload of another signature: the inherited override still runs.
class HiddenUpdate : public OwnUpdate {
public:
    // Look-up of the name Update in this class stops here, so &HiddenUpdate::Update names this
    // overload, while the virtual slot still holds OwnUpdate::Update.
    void Update(int times) { (void)times; }
};

// Fills trace and label only after AddComponent has returned, so a T used here must not call Note
// while it is being added.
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
    // The components alternate between a and b, so the expected order follows the order of adding
    // and not the objects. "private" was added before "own" yet comes last, as the whole Update
    // pass runs before LateUpdate.
    EXPECT_EQ(trace, (Trace{"inherited Update", "own Update", "hidden Update", "private LateUpdate"}));
}

class DestroysTheNext : public engine::Component {
public:
    engine::Component* next = nullptr;
    Trace* trace = nullptr;

protected:
    void Update() override {
        trace->push_back("destroyer");
        // The victim's own entry comes later in the list that is being walked at this moment, so
        // the pass meets an entry whose component is already freed.
        if (next != nullptr) engine::DestroyImmediate(next->gameObject());
        // Cleared so that the second step does not follow a pointer to the freed component.
        next = nullptr;
        // Every Update of this class adds one more such object. Its label stays empty, so its note
        // reads " Update" with a leading space.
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
    // Any component of second would do here, since the destroyer only goes through it to reach the
    // game object.
    destroyer.next = &second.componentAt(0);
    world.Step(0.1f);
    // "doomed" is missing though it was listed before "third", and "third" is still reached past
    // the freed entry. The object created during the pass adds nothing yet.
    EXPECT_EQ(trace, (Trace{"destroyer", "third Update"}));
    trace.clear();
    world.Step(0.1f);  // the freed entry is gone, the newcomers are listed after the rest
    // Only one " Update" is expected: it comes from the newcomer of the first step, while the one
    // created in this second step has not had its turn.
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
    // Gives the base a size of its own, so that whatever is laid out after it is pushed further
    // into the object.
    double filler[3] = {1, 2, 3};
};
class Unit : public engine::Component, public IHealth {
public:
    int hp = 7;
    [[nodiscard]] int health() const override { return hp; }
};
// IHealth is reached only through Unit, and IName comes after Padding. A look-up has to find an
// interface inherited by an intermediate base as well as a direct one.
class Boss final : public Unit, public Padding, public IName {
public:
    [[nodiscard]] std::string title() const override { return "boss"; }
};
// Has the same interfaces as Boss but in another order and without Unit, so an offset learned for
// one of the two classes would point into the wrong part of the other.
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
        // Comes first on the object and matches none of the interfaces, so a look-up has to pass
        // over it before it finds an answer.
        go.AddComponent<NoCallbacks>();
        Sign& sign = go.AddComponent<Sign>();
        Boss& boss = go.AddComponent<Boss>();
        // Differs from both the default 7 and Sign's constant 1, so a health value tells which
        // object answered.
        boss.hp = 40;
        for (int ask = 0; ask < 2; ++ask) {  // learned, then from the table
            EXPECT_EQ(go.GetComponent<Boss>(), &boss);
            EXPECT_EQ(go.GetComponent<Unit>(), static_cast<Unit*>(&boss));
            // Both Sign and Boss have IHealth. The sign was added first, so it is the one
            // returned.
            EXPECT_EQ(go.GetComponent<IHealth>(), dynamic_cast<IHealth*>(&sign));
            // Calling through the pointer checks more than its address: with a wrong offset the
            // call would go through another base's virtual table.
            EXPECT_EQ(go.GetComponent<IHealth>()->health(), 1);
            EXPECT_EQ(go.GetComponent<IName>()->title(), "sign");
            const std::vector<IHealth*> healths = go.GetComponents<IHealth>();
            // An ASSERT and not an EXPECT, because healths[1] is read below.
            ASSERT_EQ(healths.size(), 2u);
            EXPECT_EQ(healths[1], static_cast<IHealth*>(&boss));
            EXPECT_EQ(healths[1]->health(), 40);
            EXPECT_EQ(go.GetComponents<IName>().at(1)->title(), "boss");
            EXPECT_EQ(go.GetComponent<Padding>(), static_cast<Padding*>(&sign));
            EXPECT_EQ(go.GetComponent<engine::Component>(), &go.componentAt(0));
            EXPECT_EQ(engine::FindObjectsOfType<IName>().size(), 2u);
            EXPECT_EQ(engine::FindFirstObjectOfType<Unit>(), static_cast<Unit*>(&boss));
            // A miss has to stay a miss on the second ask too, when the answer is no longer being
            // worked out for the first time.
            EXPECT_EQ(go.GetComponent<OwnUpdate>(), nullptr);
        }
    }
}

class Waiter : public engine::Component {
public:
    // The parameters are copied into the coroutine frame, but trace and label are pointers, so
    // what they point to must outlive the routine. The callers pass a local of the test and string
    // literals.
    engine::Routine Frames(Trace* trace, const char* label, int frames, int times) {
        for (int i = 0; i < times; ++i) {
            co_await engine::WaitFrames(frames);
            trace->push_back(label);
        }
    }
    engine::Routine UntilLocal(Trace* trace, int* checks) {
        int limit = 1000;  // read by the condition from this frame
        // Counts its own calls through checks, which lives in the test and so can still be read
        // after the routine's frame is gone. The limit is far above the few frames the test runs,
        // so the wait does not end by itself.
        co_await engine::WaitUntil([&limit, checks] { return ++*checks > limit; });
        trace->push_back("never");
    }
    // A plain function, so that WaitUntil is also given a condition that is not a lambda and
    // captures nothing.
    static bool Always() { return true; }
    engine::Routine EachFrame(Trace* trace, const char* label, int times) {
        for (int i = 0; i < times; ++i) {
            co_await engine::NextFrame();
            trace->push_back(label);
        }
    }
    engine::Routine Seconds(Trace* trace, const char* label, float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await engine::WaitSeconds(seconds);
            trace->push_back(label);
        }
    }
    engine::Routine UntilFunction(Trace* trace) {
        // Puts a NextFrame wait before the condition, so the routine goes through two kinds of
        // wait before it leaves its note.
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
    // In step 1 "two frames" is not due and is kept, while "each frame" runs and lists its second
    // wait. In step 2 the kept one goes first. If kept waits were put back behind new ones, the
    // last two entries would change places.
    EXPECT_EQ(trace, (Trace{"each frame", "two frames", "each frame"}));
}

// NextFrame lists its wait by a path of its own: it still takes its place among the others.
TEST(ListedWaits, NextFrameWaitsKeepTheirPlaceAmongOtherWaits) {
    World world;
    engine::WorldScope scope(world);
    Trace trace;
    auto& waiter = GameObject::Create("w").AddComponent<Waiter>();
    // The wait is as long as one step, 0.1f, so this routine is due in every frame until its two
    // turns are used up.
    waiter.StartRoutine(waiter.Seconds(&trace, "seconds", 0.1f, 2));
    waiter.StartRoutine(waiter.EachFrame(&trace, "next", 3));
    waiter.StartRoutine(waiter.Frames(&trace, "frames", 1, 2));
    auto stopped = waiter.StartRoutine(waiter.EachFrame(&trace, "stopped", 3));
    waiter.StartRoutine(waiter.Frames(&trace, "two frames", 2, 1));
    world.Step(0.1f);
    // Stopped between two steps while it has a wait listed and two turns left, so "stopped"
    // appears once and its neighbours must close up without changing order.
    waiter.StopRoutine(stopped);
    world.RunFrames(2, 0.1f);
    // Frame 3 holds only "next", the one routine with three turns; "seconds" and "frames" ended
    // after two, and "two frames" after its single one.
    EXPECT_EQ(trace, (Trace{"seconds", "next", "frames", "stopped",       // frame 1
                            "two frames", "seconds", "next", "frames",  // frame 2: the kept wait first
                            "next"}));
}

TEST(ListedWaits, AStoppedRoutineIsNeverCheckedAgainOnceItsFrameIsGone) {
    World world;
    engine::WorldScope scope(world);
    Trace trace;
    int checks = 0;
    auto& waiter = GameObject::Create("w").AddComponent<Waiter>();
    auto handle = waiter.StartRoutine(waiter.UntilLocal(&trace, &checks));
    world.Step(0.1f);
    // Shows that the condition really was being checked before the stop, so the unchanged count
    // further down means something.
    EXPECT_EQ(checks, 2);
    waiter.StopRoutine(handle);
    world.RunFrames(3, 0.1f);  // the condition would read the freed frame (the sanitizer build sees it)
    EXPECT_EQ(checks, 2);
    // Started after the stop to show that the scheduler still serves new waits once it has dropped
    // one.
    waiter.StartRoutine(waiter.UntilFunction(&trace));
    world.RunFrames(2, 0.1f);
    EXPECT_EQ(trace, (Trace{"function"}));
    // Covers both ways a routine can end: the first was stopped, the second ran to its end.
    EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
}

// Layout elements: one with a layout-input call of its own (private), one inheriting it, one
// keeping both empty defaults.
class SizedBy : public Traced, public engine::ui::ILayoutElement {
public:
    // The six sizes are the same for all classes below, which therefore differ only in whether
    // they have a layout-input call.
    [[nodiscard]] float minWidth() const override { return -1; }
    [[nodiscard]] float preferredWidth() const override { return -1; }
    [[nodiscard]] float flexibleWidth() const override { return -1; }
    [[nodiscard]] float minHeight() const override { return -1; }
    [[nodiscard]] float preferredHeight() const override { return -1; }
    [[nodiscard]] float flexibleHeight() const override { return -1; }
};
class OwnInputs : public SizedBy {
    // Only the vertical call is overridden, so a component leaves one note per rebuild and not one
    // for each axis.
    void CalculateLayoutInputVertical() override { Note("inputs"); }
};
class InheritedInputs : public OwnInputs {};
class DefaultInputs final : public SizedBy {};

namespace facts {
using namespace engine::detail;
using namespace engine::ui;
// The facts are constants of the class, so the asserts below are checked while compiling and a
// wrong bit stops the build before any test runs.
template <typename T>
constexpr std::uint8_t kOf = ClassFacts<T>::value;
// Known with no other bit means that every layout role is ruled out, which differs from a value of
// 0, where not even kClassKnown is set.
static_assert(kOf<NoCallbacks> == kClassKnown && kOf<RectTransform> == kClassKnown);
static_assert(kOf<Image> == (kClassKnown | kLayoutElement) && kOf<Text> == (kClassKnown | kLayoutElement));
static_assert(kOf<DefaultInputs> == (kClassKnown | kLayoutElement));
// The override in OwnInputs is private, and the bit has to be found all the same.
static_assert(kOf<OwnInputs> == (kClassKnown | kLayoutElement | kOwnLayoutInputs));
static_assert(kOf<InheritedInputs> == kOf<OwnInputs>);
static_assert(kOf<LayoutElement> == (kClassKnown | kLayoutElement | kLayoutIgnorer));
static_assert(kOf<GridLayoutGroup> == (kClassKnown | kLayoutElement | kOwnLayoutInputs | kLayoutController));
static_assert(kOf<VerticalLayoutGroup> == kOf<GridLayoutGroup>);
// A controller that is no layout element: the two roles are separate bits and neither implies the
// other.
static_assert(kOf<ContentSizeFitter> == (kClassKnown | kLayoutController | kLayoutSelfController));
}  // namespace facts

// Every role a component's facts rule out, dynamic_cast rules out too.
TEST(LayoutFacts, RuleOutOnlyWhatTheClassIsNot) {
    World world;
    engine::WorldScope scope(world);
    Trace trace;
    GameObject& canvas = engine::ui::CreateCanvas("Canvas");
    GameObject& object = engine::ui::CreateElement("parts", canvas.transform(), {100, 100}).gameObject();
    object.AddComponent<engine::ui::Image>();
    object.AddComponent<engine::ui::LayoutElement>();
    object.AddComponent<engine::ui::VerticalLayoutGroup>();
    object.AddComponent<engine::ui::ContentSizeFitter>();
    Add<OwnInputs>(object, trace, "own");
    Add<DefaultInputs>(object, trace, "default");
    Add<NoCallbacks>(object, trace, "none");
    using engine::ui::detail::MayPlay;
    namespace d = engine::detail;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        engine::Component& c = object.componentAt(i);
        SCOPED_TRACE(i);
        // kClassKnown is part of every value asserted above, so a 0 here would mean a component
        // that was added without its class's facts.
        EXPECT_NE(c.classFacts(), 0);
        // A role ruled out is one dynamic_cast does not find either.
        const auto agrees = [&c](std::uint8_t role, bool found) { return MayPlay(c, role) || !found; };
        // The check goes one way only. A role that may be played but is not found passes; it fails
        // when the facts rule out a role that dynamic_cast does find, since a rebuild would then
        // pass over that component.
        EXPECT_TRUE(agrees(d::kLayoutElement, dynamic_cast<engine::ui::ILayoutElement*>(&c) != nullptr));
        EXPECT_TRUE(agrees(d::kLayoutController, dynamic_cast<engine::ui::ILayoutController*>(&c) != nullptr));
        EXPECT_TRUE(agrees(d::kLayoutSelfController, dynamic_cast<engine::ui::ILayoutSelfController*>(&c) != nullptr));
        EXPECT_TRUE(agrees(d::kLayoutIgnorer, dynamic_cast<engine::ui::ILayoutIgnorer*>(&c) != nullptr));
    }
}

// A rebuild asks every enabled element with an input call of its own, children first, and none
// of a disabled one.
TEST(LayoutFacts, ARebuildReachesEveryOwnLayoutInputCall) {
    World world;
    engine::WorldScope scope(world);
    Trace trace;
    GameObject& canvas = engine::ui::CreateCanvas("Canvas");
    auto& list = engine::ui::CreateElement("list", canvas.transform(), {100, 100});
    // Has an input call of its own as well, but it is not Traced and so leaves nothing in the
    // trace.
    list.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    Add<OwnInputs>(list.gameObject(), trace, "list");
    engine::Transform& under = list.gameObject().transform();
    GameObject& a = engine::ui::CreateElement("a", under, {10, 10}).gameObject();
    // Keeps the empty default calls, so no note with this label may turn up.
    Add<DefaultInputs>(a, trace, "a default");
    Add<InheritedInputs>(a, trace, "a inherited");
    GameObject& b = engine::ui::CreateElement("b", under, {10, 10}).gameObject();
    Add<OwnInputs>(b, trace, "b own");
    // Same class as "b own" on the same object, so being disabled is the only reason for its
    // silence.
    Add<OwnInputs>(b, trace, "b disabled").SetEnabled(false);
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // The child added last, b, comes before a, and the list's own component follows both, as a
    // parent's inputs may depend on those of its children.
    EXPECT_EQ(trace, (Trace{"b own inputs", "a inherited inputs", "list inputs"}));
}

}  // namespace
