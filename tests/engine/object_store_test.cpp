// Handles, destroy timing and scene search.
#include "engine/object_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"
#include "support/lifecycle_recorder.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::World;
using testing_support::CallLog;
using testing_support::Recorder;

// Deliberately not a Component, so that handles and searches have to reach it through the object
// that implements it.
struct Damageable {
    virtual ~Damageable() = default;
    virtual int Hp() const = 0;
};

class Unit : public engine::Component, public Damageable {
public:
    int Hp() const override { return 7; }
};

class Plain : public engine::Component {};

// The order of the members matters: the scope refers to the world, so it is built after it and
// destroyed before it. GameObject::Create is given no world and relies on this scope.
struct Fixture {
    World world;
    engine::WorldScope scope{world};
};

TEST(Ref, ReadsNoneFromTheEndOfTheFrameOfDestroy) {
    Fixture f;
    GameObject& go = GameObject::Create("unit");
    Ref<Unit> unit = &go.AddComponent<Unit>();
    Ref<GameObject> object = &go;
    // Component and Damageable are separate bases of Unit, so this handle has to lead to another
    // part of the same object. The call to Hp() below shows that it does.
    Ref<Damageable> asInterface = unit;
    EXPECT_EQ(asInterface->Hp(), 7);

    engine::Destroy(go);
    EXPECT_TRUE(unit);  // still there for the rest of the frame
    EXPECT_TRUE(unit->IsBeingDestroyed());
    // Destroy only marked the object; the end of this step is what removes it, and the handles to
    // the component and the interface go with it.
    f.world.Step(0.1f);
    EXPECT_FALSE(unit);
    EXPECT_FALSE(object);
    EXPECT_FALSE(asInterface);
    EXPECT_TRUE(unit == nullptr);

    // Newcomers reuse the freed slots; the stale handles never resolve to them.
    for (int i = 0; i < 4; ++i) GameObject::Create("newcomer").AddComponent<Unit>();
    EXPECT_FALSE(unit);
    EXPECT_FALSE(object);
}

TEST(Ref, ToAnInterfaceTheObjectDoesNotImplementIsNone) {
    Fixture f;
    // Plain and Damageable are unrelated types, so only the object itself can answer the cast, and
    // the answer is an empty handle, not a failure.
    Ref<Damageable> none = engine::RefCast<Damageable>(Ref<Plain>(&GameObject::Create("p").AddComponent<Plain>()));
    EXPECT_FALSE(none);
    GameObject& go = GameObject::Create("u");
    Ref<engine::Component> asComponent = &go.AddComponent<Unit>();
    EXPECT_EQ(engine::RefCast<Unit>(asComponent).Get(), go.GetComponent<Unit>());
    // The Unit pointer is converted to its Damageable base before the comparison, so equal means
    // the same object.
    EXPECT_EQ(go.GetComponent<Damageable>(), go.GetComponent<Unit>());
}

TEST(Destroy, ASecondCallIsANoOpAndAComponentGoesAlone) {
    CallLog log;  // outlives the world, whose teardown still records
    Fixture f;
    GameObject& go = GameObject::Create("a");
    auto& first = go.AddComponent<Recorder>(log, "first");
    go.AddComponent<Recorder>(log, "second");
    engine::Destroy(first);
    // Both calls come before the step, so this one meets a component already marked. OnDestroy
    // must still be recorded once.
    engine::Destroy(first);
    f.world.Step(0.1f);
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "first.OnDestroy"), 1);
    ASSERT_EQ(go.componentCount(), 1u);
    EXPECT_EQ(go.GetComponent<Recorder>()->tag(), "second");
}

TEST(Destroy, WhatOnDestroyDestroysOrAddsGoesInTheSameFlush) {
    CallLog log;  // outlives the world, whose teardown still records
    Fixture f;
    GameObject& hero = GameObject::Create("hero");
    GameObject& bar = GameObject::Create("status bar");
    bar.AddComponent<Recorder>(log, "bar");
    Ref<GameObject> barRef = &bar;
    Ref<GameObject> lateChild;
    // The recorder hands over each callback by name; only OnDestroy acts. It runs while hero is
    // being removed, and there it destroys one object and creates another below hero.
    hero.AddComponent<Recorder>(log, "hero", [&](Recorder& self, std::string_view callback) {
        if (callback != "OnDestroy") return;
        engine::Destroy(barRef.Get());
        GameObject& child = GameObject::Create("late", &self.transform());
        child.AddComponent<Recorder>(log, "late");
        lateChild = &child;
    });
    engine::Destroy(hero);
    // A single step has to finish the chain, including the work added during the removal.
    f.world.Step(0.1f);
    EXPECT_FALSE(barRef);
    EXPECT_FALSE(lateChild);
    // Only the last eight calls count, which leaves out the setup of bar and hero. The late child
    // still gets Awake and OnEnable although its parent is leaving, and it goes with that parent
    // before bar, which was queued separately.
    const std::vector<std::string> tail(log.calls.end() - 8, log.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"hero.OnDisable", "hero.OnDestroy", "late.Awake", "late.OnEnable",
                                              "late.OnDisable", "late.OnDestroy", "bar.OnDisable", "bar.OnDestroy"}));
}

TEST(Find, FirstObjectOfTypeInCreationOrder) {
    Fixture f;
    GameObject& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    auto& inactiveUnit = hidden.AddComponent<Unit>();
    auto& leaving = GameObject::Create("leaving").AddComponent<Unit>();
    auto& staying = GameObject::Create("staying").AddComponent<Unit>();
    EXPECT_EQ(engine::FindFirstObjectOfType<Unit>(), &leaving);
    // With true, inactive objects count as well, and hidden was created first.
    EXPECT_EQ(engine::FindFirstObjectOfType<Damageable>(true), &inactiveUnit);
    engine::Destroy(leaving.gameObject());
    // No step has run since Destroy: a search skips a marked object at once, while a Ref still
    // resolves to it until the frame ends.
    EXPECT_EQ(engine::FindFirstObjectOfType<Unit>(), &staying);
    // The hidden one and the staying one; the marked one is left out even with true.
    EXPECT_EQ(engine::FindObjectsOfType<Unit>(true).size(), 2u);
    EXPECT_EQ(engine::FindFirstObjectOfType<Plain>(true), nullptr);
}

TEST(Find, ComponentsInChildrenAndParents) {
    Fixture f;
    GameObject& root = GameObject::Create("root");
    GameObject& body = GameObject::Create("Body", &root.transform());
    GameObject& hand = GameObject::Create("Hand", &body.transform());
    GameObject& off = GameObject::Create("Off", &root.transform());
    auto& inHand = hand.AddComponent<Unit>();
    auto& inOff = off.AddComponent<Unit>();
    off.SetActive(false);
    root.AddComponent<Plain>();
    // The search goes through body down to hand, so depth does not matter; the Unit on the
    // inactive object is passed over.
    EXPECT_EQ(root.GetComponentInChildren<Unit>(), &inHand);
    EXPECT_EQ(root.GetComponentsInChildren<Unit>(), (std::vector<Unit*>{&inHand}));
    EXPECT_EQ(root.GetComponentsInChildren<Unit>(true), (std::vector<Unit*>{&inHand, &inOff}));
    EXPECT_NE(hand.GetComponentInParent<Plain>(), nullptr);
    // A parent search begins at the object itself. Its own Unit is skipped while the object is
    // inactive, and found by the next line, which includes inactive ones.
    EXPECT_EQ(off.GetComponentInParent<Unit>(), nullptr);
    EXPECT_EQ(off.GetComponentInParent<Unit>(true), &inOff);
    EXPECT_EQ(GameObject::Find("root/Body/Hand"), &hand);
    // A bare name matches below the root too; a name with slashes is a path from the root.
    EXPECT_EQ(GameObject::Find("Hand"), &hand);
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
}

#ifndef NDEBUG
// Asks for its own object to be removed while that object's Update is still running.
class DestroysItselfImmediately : public engine::Component {
protected:
    void Update() override { engine::DestroyImmediate(gameObject()); }
};

TEST(DestroyDeathTest, ImmediateFromInsideItsOwnCallbackIsRefused) {
    // In this style the child process starts the test program afresh instead of going on from a
    // fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            World world;
            engine::WorldScope scope(world);
            GameObject::Create("x").AddComponent<DestroysItselfImmediately>();
            world.Step(0.1f);
        },
        "use Destroy");
}
#endif

}  // namespace
