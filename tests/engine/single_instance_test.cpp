// Single instances: claim, duplicate refusal, per-scene replacement and per-world isolation.
#include "engine/single_instance.h"

#include <gtest/gtest.h>

namespace {

// Claims the single place on waking and releases it on destruction; a refused instance sets
// duplicate and destroys its own object.
class Manager : public engine::Component {
public:
    static Manager* Instance() { return engine::SingleInstance<Manager>::Get(); }
    bool duplicate = false;

protected:
    void Awake() override {
        if (!engine::SingleInstance<Manager>::Claim(*this)) {
            duplicate = true;
            engine::Destroy(gameObject());
        }
    }
    // Refused duplicates get here as well, so Release must not clear a claim that belongs to
    // another instance.
    void OnDestroy() override { engine::SingleInstance<Manager>::Release(*this); }
};

TEST(SingleInstance, TheFirstClaimsADuplicateDestroysItself) {
    engine::World world;
    engine::WorldScope scope(world);
    auto& first = engine::GameObject::Create("first").AddComponent<Manager>();
    auto& second = engine::GameObject::Create("second").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_TRUE(second.duplicate);
    // Taken before the step, while the duplicate is marked but still present, so that its
    // disappearance can be seen afterwards.
    engine::Ref<Manager> secondRef = &second;
    world.Step(0.1f);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Manager::Instance(), &first);

    // Once the instance is on its way out a newcomer may take over, and the old one's
    // OnDestroy does not clear the newcomer.
    engine::Destroy(first.gameObject());
    EXPECT_EQ(Manager::Instance(), nullptr);
    // Claiming before the step makes the old instance's OnDestroy run after the takeover, the
    // order in which a careless Release would clear the newcomer.
    auto& third = engine::GameObject::Create("third").AddComponent<Manager>();
    EXPECT_FALSE(third.duplicate);
    world.Step(0.1f);
    EXPECT_EQ(Manager::Instance(), &third);
}

TEST(SingleInstance, GetOrFindRegistersTheFirstFound) {
    engine::World world;
    engine::WorldScope scope(world);
    auto& holder = engine::GameObject::Create("holder");
    holder.SetActive(false);
    auto& manager = holder.AddComponent<Manager>();  // not awake: it has not claimed
    EXPECT_EQ(engine::SingleInstance<Manager>::GetOrFind(), nullptr);
    // With true the search reaches inactive objects and records the result, which is why
    // Instance() then finds a manager that never woke.
    EXPECT_EQ(engine::SingleInstance<Manager>::GetOrFind(true), &manager);
    EXPECT_EQ(Manager::Instance(), &manager);
}

TEST(SingleInstance, TwoWorldsDoNotSeeEachOthersInstances) {
    engine::World a({.name = "a"});
    engine::World b({.name = "b"});
    Manager* inA;
    {
        engine::WorldScope scope(a);
        inA = &engine::GameObject::Create("m").AddComponent<Manager>();
    }
    engine::WorldScope scope(b);
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(engine::FindFirstObjectOfType<Manager>(), nullptr);
    auto& inB = engine::GameObject::Create("m").AddComponent<Manager>();
    EXPECT_FALSE(inB.duplicate);
    // Naming the world bypasses the current one: a still reports its own instance while b is
    // current.
    EXPECT_EQ(engine::SingleInstance<Manager>::Get(a), inA);
    EXPECT_EQ(engine::SingleInstance<Manager>::Get(b), &inB);
}

}  // namespace
