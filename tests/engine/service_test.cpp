// The lookup of a world's services: registration, duplicate refusal, per-scene replacement,
// interfaces, the world's own entries and per-world isolation.
#include "engine/service.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A component that registers itself on waking and gives its entry up on destruction. An instance
// that is refused records this in duplicate, so a test can tell a refusal from an ordinary
// destruction.
class Manager : public engine::Component {
public:
    static Manager* Instance() { return engine::Service<Manager>::Find(); }
    bool duplicate = false;

protected:
    void Awake() override {
        // A false result means another instance holds the entry. Destroying the object here only
        // marks it, so the component can still be read until the world steps.
        if (!engine::Service<Manager>::Register(*this)) {
            duplicate = true;
            engine::Destroy(gameObject());
        }
    }
    // This also runs for a refused duplicate, so Release must leave the entry alone when another
    // instance holds it.
    void OnDestroy() override { engine::Service<Manager>::Release(*this); }
};

TEST(Service, TheFirstRegistersADuplicateDestroysItself) {
    engine::World world;
    engine::WorldScope scope(world);
    auto& first = engine::GameObject::Create("first").AddComponent<Manager>();
    auto& second = engine::GameObject::Create("second").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_TRUE(second.duplicate);
    // The reference is taken while the marked component still exists; it turns false once the step
    // has destroyed it.
    engine::Ref<Manager> secondRef = &second;
    world.Step(0.1f);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Manager::Instance(), &first);

    // Once the instance is on its way out a newcomer may take over, and the old one's
    // OnDestroy does not clear the newcomer.
    engine::Destroy(first.gameObject());
    EXPECT_EQ(Manager::Instance(), nullptr);
    // The third is created before the step, so it registers while the first is marked but its
    // OnDestroy is still to run. That order is what puts Release to the test.
    auto& third = engine::GameObject::Create("third").AddComponent<Manager>();
    EXPECT_FALSE(third.duplicate);
    world.Step(0.1f);
    EXPECT_EQ(Manager::Instance(), &third);
}

TEST(Service, FindInScenesRegistersTheFirstFound) {
    engine::World world;
    engine::WorldScope scope(world);
    auto& holder = engine::GameObject::Create("holder");
    holder.SetActive(false);
    auto& manager = holder.AddComponent<Manager>();  // not awake: it has not registered
    EXPECT_EQ(engine::Service<Manager>::FindInScenes(), nullptr);
    // Passing true includes inactive objects. The search also stores what it finds, so Instance()
    // succeeds on the next line although Awake has not run.
    EXPECT_EQ(engine::Service<Manager>::FindInScenes(true), &manager);
    EXPECT_EQ(Manager::Instance(), &manager);
}

TEST(Service, TwoWorldsDoNotSeeEachOthersInstances) {
    engine::World a({.name = "a"});
    engine::World b({.name = "b"});
    Manager* inA;
    {
        engine::WorldScope scope(a);
        inA = &engine::GameObject::Create("m").AddComponent<Manager>();
    }
    // From here on b is the current world, which the calls without a world argument use. The
    // component in a stays alive because a outlives this scope.
    engine::WorldScope scope(b);
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(engine::FindFirstObjectOfType<Manager>(), nullptr);
    auto& inB = engine::GameObject::Create("m").AddComponent<Manager>();
    EXPECT_FALSE(inB.duplicate);
    EXPECT_EQ(engine::Service<Manager>::Find(a), inA);
    EXPECT_EQ(engine::Service<Manager>::Find(b), &inB);
}

// An interface that components implement, registered by its implementation.
class IClock {
public:
    [[nodiscard]] virtual int Now() const = 0;

protected:
    // Protected and not virtual: nobody can delete an implementation through an IClock pointer, so
    // the interface takes no part in ownership.
    ~IClock() = default;
};

class TowerClock final : public engine::Component, public IClock {
public:
    [[nodiscard]] int Now() const override { return 12; }

protected:
    // The entry is kept under the interface type, so lookups must ask for IClock; Release has to
    // name the same type.
    void Awake() override { engine::Service<IClock>::Register(*this); }
    void OnDestroy() override { engine::Service<IClock>::Release(*this); }
};

TEST(Service, AnInterfaceIsFoundThroughItsImplementationUntilThatIsMarkedForDestruction) {
    engine::World world({.name = "town"});
    engine::WorldScope scope(world);
    EXPECT_EQ(engine::Service<IClock>::Find(), nullptr);
    // The exception is caught by hand because its text is checked too: it must name both the world
    // and the service type.
    try {
        (void)engine::Service<IClock>::Current();
        ADD_FAILURE() << "Current() of a missing service must throw";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("town"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("IClock"), std::string::npos) << e.what();
    }
    auto& clock = engine::GameObject::Create("clock").AddComponent<TowerClock>();
    EXPECT_EQ(engine::Service<IClock>::Current().Now(), 12);
    EXPECT_EQ(engine::Service<IClock>::Find(world), &clock);
    engine::Destroy(clock.gameObject());
    EXPECT_EQ(engine::Service<IClock>::Find(), nullptr);  // marked: none from now on
    world.Step(0.1f);
    EXPECT_EQ(engine::Service<IClock>::Find(), nullptr);
}

// A service the world owns in its registry, not an object.
struct Mailbox {
    int letters = 0;
};

TEST(Service, AnEntryTheWorldOwnsIsFoundWhileItHoldsIt) {
    engine::World world;
    EXPECT_EQ(engine::Service<Mailbox>::Find(world), nullptr);
    EXPECT_THROW((void)engine::Service<Mailbox>::Current(world), std::logic_error);
    // No WorldScope is open in this test, so each successful lookup has to name the world.
    world.registry().Emplace<Mailbox>().letters = 3;
    EXPECT_EQ(engine::Service<Mailbox>::Current(world).letters, 3);
    EXPECT_EQ(engine::Service<Mailbox>::Find(), nullptr);  // no world is current
}

}  // namespace
