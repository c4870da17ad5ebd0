// The object pool: pre-made instances, longest-idle first, the cap, returns and the callbacks.
#include "combat/auto_object_pool_manager.h"

#include <gtest/gtest.h>

#include <deque>

#include <functional>
#include <string>
#include <vector>

#include "combat/poolable_object.h"
#include "engine/component_readers.h"
#include "engine/game_object.h"
#include "support/log_capture.h"
#include "support/combat_world.h"

namespace game {
namespace {

using engine::GameObject;

// Exercises the object pool through one goblin template whose instances carry a probe component.
// The fixture spawns from the pool and gives instances back, while the probes append each callback
// to the list this pointer names. The pool's counts, its container's children and that list then
// show which instance was handed out and in what state. Children stand in the order they were
// made, so tests use a child's index to tell pre-made instances from later ones.
std::vector<std::string>* probeLog = nullptr;

// Records the pool's calls and what the instance looked like at each.
class PoolProbe : public engine::Component, public PoolableObject {
public:
    void OnCreateInPool() override { Note("create"); }
    void OnSpawnFromPool() override { Note("spawn"); }
    void OnReturnToPool() override { Note("return"); }

protected:
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }

private:
    // Adds "+" when the object itself is active at the moment of the call and "-" when it is not,
    // so "create-" means OnCreateInPool ran on an inactive instance. With no list set, the call is
    // dropped.
    void Note(const char* what) {
        if (probeLog != nullptr) probeLog->push_back(std::string(what) + (gameObject().activeSelf() ? "+" : "-"));
    }
};

class PoolTest : public ::testing::Test {
protected:
    // The probe's reader is registered before the template that names the type. The call list is
    // connected last, so nothing from the setup lands in it.
    PoolTest() {
        engine::ComponentReaders::Of(combat.world).Register<PoolProbe>("PoolProbe");
        pool = &AutoObjectPoolManager::Instance();
        goblin = testing_support::CombatWorld::Prefab("goblin", R"({"scale": [2, 2, 2], "components": [{"type": "PoolProbe"}]})");
        probeLog = &calls;
    }
    // Members are destroyed in reverse order, so the call list goes before the world. Clearing the
    // pointer first keeps a probe callback during the world's teardown from writing to a dead
    // vector.
    ~PoolTest() override { probeLog = nullptr; }

    GameObject* Spawn(engine::Vector3 at = {1.0f, 0.0f, 2.0f}) {
        return pool->Spawn(goblin, at, engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    }

    testing_support::CombatWorld combat;
    AutoObjectPoolManager* pool = nullptr;
    engine::TemplateRef goblin;
    std::vector<std::string> calls;
};

TEST_F(PoolTest, InstanceIsNeverNoneAndADuplicateDestroysItself) {
    GameObject* managerObject = &pool->gameObject();
    EXPECT_EQ(managerObject->name(), AutoObjectPoolManager::kManagerObjectName);
    EXPECT_EQ(&AutoObjectPoolManager::Instance(), pool);
    ASSERT_NE(pool->poolRoot(), nullptr);
    EXPECT_EQ(pool->poolRoot()->transform().parent(), &managerObject->transform());
    // The object is active, so the component wakes inside AddComponent and is already marked when
    // the reference comes back.
    auto& duplicate = GameObject::Create("Second").AddComponent<AutoObjectPoolManager>();
    EXPECT_TRUE(duplicate.IsBeingDestroyed());
    EXPECT_EQ(&AutoObjectPoolManager::Instance(), pool);
}

TEST_F(PoolTest, TheFirstSpawnMakesTheContainerAndTenIdleInstancesAndHandsOutTheFirst) {
    GameObject* first = Spawn();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->CreatedCount(goblin), 10);
    // Ten are made and one of them is handed out, which leaves 9 idle; the second spawn further
    // down leaves 8.
    EXPECT_EQ(pool->IdleCount(goblin), 9);
    GameObject* container = pool->ContainerOf(goblin);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->name(), "Pool_goblin");
    EXPECT_EQ(container->transform().parent(), &pool->poolRoot()->transform());
    EXPECT_EQ(container->transform().childCount(), 10u);
    EXPECT_EQ(&container->transform().GetChild(0).gameObject(), first);
    EXPECT_EQ(first->name(), "goblin") << "a copy carries the template's own name";
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().position(), engine::Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(first->transform().parent(), &container->transform()) << "it stays under its container";
    EXPECT_EQ(Spawn(), &container->transform().GetChild(1).gameObject());
    EXPECT_EQ(pool->IdleCount(goblin), 8);
}

TEST_F(PoolTest, AReturnedInstanceWaitsBehindTheOnesReturnedBeforeIt) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 10; ++i) out.push_back(Spawn());
    EXPECT_EQ(pool->IdleCount(goblin), 0);
    GameObject* eleventh = Spawn();
    EXPECT_EQ(pool->CreatedCount(goblin), 11) << "auto-expand makes one more";
    // Moved out of the container first, so that the parent check below shows Despawn putting it
    // back.
    out[3]->transform().SetParent(nullptr);
    pool->Despawn(out[3]);
    pool->Despawn(out[7]);
    EXPECT_FALSE(out[3]->activeSelf());
    EXPECT_EQ(out[3]->transform().position(), engine::Vector3::zero());
    EXPECT_EQ(out[3]->transform().parent(), &pool->ContainerOf(goblin)->transform()) << "back under its container";
    EXPECT_EQ(Spawn(), out[3]);
    EXPECT_EQ(Spawn(), out[7]);
    // The two returned instances are out again and the queue is empty, so this spawn makes a new
    // one and must not hand out the eleventh, which is still in use.
    EXPECT_NE(Spawn(), eleventh);
}

// Many rounds of handing out and taking back, some emptying the idle instances and some not:
// each spawn hands out the longest idle, as a plain queue of the same steps says.
TEST_F(PoolTest, SpawnsHandOutTheLongestIdleThroughManyRounds) {
    std::deque<GameObject*> idle;  // the model, filled from the first spawn's pre-made ones
    std::vector<GameObject*> out{Spawn()};
    GameObject* container = pool->ContainerOf(goblin);
    // Starts at 1 because child 0 is the instance the first spawn handed out.
    for (std::size_t i = 1; i < container->transform().childCount(); ++i) idle.push_back(&container->transform().GetChild(i).gameObject());
    // Spawns (positive) and returns of the earliest handed out (negative), per round.
    const int rounds[] = {3, -2, 5, -6, 9, -9, 12, -4, 2, -10, 1, -1, 7, -3};
    // One instance is out and 9 are idle at the start. The round of 12 meets 9 idle ones, so it
    // takes those and then makes 3 more, which brings the total to 13. A positive step skips the
    // return loop and a negative one skips the spawn loop.
    for (int step : rounds) {
        SCOPED_TRACE(step);
        for (int i = 0; i < step; ++i) {
            GameObject* spawned = Spawn();
            if (idle.empty()) {
                // A new instance is appended to the container, so its sibling index is the last
                // one.
                EXPECT_EQ(static_cast<std::size_t>(spawned->transform().GetSiblingIndex()), container->transform().childCount() - 1) << "a new one";
            } else {
                EXPECT_EQ(spawned, idle.front());
                idle.pop_front();
            }
            out.push_back(spawned);
        }
        for (int i = 0; i < -step && !out.empty(); ++i) {
            pool->Despawn(out.front());
            idle.push_back(out.front());
            out.erase(out.begin());
        }
        EXPECT_EQ(pool->IdleCount(goblin), static_cast<int>(idle.size()));
    }
}

TEST_F(PoolTest, WithoutAutoExpandTheCapRefusesWithAWarning) {
    testing_support::LogCapture log(combat.world);
    pool->poolSettings.defaultAutoExpand = false;
    // Even with auto-expand off, the pool grows from its 10 pre-made instances up to the cap of
    // 50; only the spawn after that gets null.
    for (int i = 0; i < 50; ++i) ASSERT_NE(Spawn(), nullptr) << i;
    EXPECT_EQ(Spawn(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'goblin' has reached its cap of 50"), 1);
    EXPECT_EQ(pool->CreatedCount(goblin), 50);
}

TEST_F(PoolTest, ADoubleDespawnAndAStrangerAreIgnored) {
    testing_support::LogCapture log(combat.world);
    pool->debugMode = true;
    GameObject* goblinOut = Spawn();
    pool->Despawn(goblinOut);
    pool->Despawn(goblinOut);
    EXPECT_EQ(pool->IdleCount(goblin), 10) << "queued once";
    GameObject& stranger = GameObject::Create("Stranger");
    pool->Despawn(&stranger);
    // Null is ignored without the warning: the two counted below come from the second return of
    // the goblin and from the stranger.
    pool->Despawn(nullptr);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_FALSE(stranger.IsBeingDestroyed());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not handed out by the pool"), 2);
}

// The pool keeps what it knows of an instance for the instance's life: each step of a life must
// read as handed out or not, and only a handed-out instance may come back.
TEST_F(PoolTest, AnInstanceReadsAsSpawnedOnlyWhileHandedOut) {
    // With two made in advance, exactly one idle instance is left beside the first, and its place
    // as child 1 is known.
    pool->poolSettings.defaultInitialSize = 2;
    GameObject* first = Spawn();
    GameObject* idle = &pool->ContainerOf(goblin)->transform().GetChild(1).gameObject();
    ASSERT_NE(idle, first);
    // The action runs first, then the two expected values are compared. The flag speaks of the
    // first instance only, whichever one the action touched.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool firstSpawned;
        int idleCount;
    };
    // The steps share one pool and depend on their order. After "given back" the queue holds the
    // idle instance and then the first, so the next spawn takes the idle one and the flag for the
    // first stays false.
    const Step steps[] = {
        {"handed out", [] {}, true, 1},
        {"an idle instance never handed out is not taken back", [&] { pool->Despawn(idle); }, true, 1},
        {"given back", [&] { pool->Despawn(first); }, false, 2},
        {"the idle one out first", [&] { EXPECT_EQ(Spawn(), idle); }, false, 1},
        {"then the returned one again", [&] { EXPECT_EQ(Spawn(), first); }, true, 0},
        {"given back again", [&] { pool->Despawn(first); }, false, 1},
        {"and once only", [&] { pool->Despawn(first); }, false, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(pool->IsSpawned(*first), step.firstSpawned);
        EXPECT_EQ(pool->IdleCount(goblin), step.idleCount);
    }
    EXPECT_TRUE(pool->IsSpawned(*idle));
    // No spawn in the table found the queue empty, so nothing beyond the initial two was made.
    EXPECT_EQ(pool->CreatedCount(goblin), 2);
}

TEST_F(PoolTest, AnIdleInstanceDestroyedElsewhereIsSkippedAndNoLongerCounted) {
    pool->poolSettings.defaultInitialSize = 2;
    GameObject* a = Spawn();
    GameObject* b = Spawn();
    pool->Despawn(a);
    pool->Despawn(b);
    // This only marks the instance, which still stands at the front of the queue when the next
    // spawn comes, ahead of b.
    engine::Destroy(*a);
    EXPECT_EQ(Spawn(), b) << "the marked instance is passed over at once";
    EXPECT_EQ(pool->CreatedCount(goblin), 1);
    combat.Frames(1);
    // Both b and the destroyed instance are out of the queue by now, so this spawn makes a
    // replacement and the count goes from 1 back to 2.
    EXPECT_NE(Spawn(), nullptr);
    EXPECT_EQ(pool->CreatedCount(goblin), 2);
}

TEST_F(PoolTest, TheCallbacksComeInOrderAroundActivation) {
    // A single instance keeps the calls of others out of the list.
    pool->poolSettings.defaultInitialSize = 1;
    GameObject* goblinOut = Spawn();
    // OnReturnToPool runs while the instance is still active and deactivation follows; on the way
    // out, activation comes before OnSpawnFromPool. Both callbacks therefore see an active object.
    pool->Despawn(goblinOut);
    // Made under an active container it wakes once, then waits inactive.
    EXPECT_EQ(calls, (std::vector<std::string>{"enable+", "disable-", "create-", "enable+", "spawn+", "return+", "disable-"}));
}

TEST_F(PoolTest, NoTemplateGivesNoneWithoutAWarning) {
    testing_support::LogCapture log(combat.world);
    EXPECT_EQ(pool->Spawn(nullptr, {}, engine::Quaternion::identity()), nullptr);
    // Without a text the count covers warnings of every wording.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(PoolTest, AnInstanceWhoseContainerIsGoneIsDestroyedOnItsReturn) {
    GameObject* goblinOut = Spawn();
    // Detached so that it outlives its container.
    goblinOut->transform().SetParent(nullptr);
    engine::Destroy(*pool->ContainerOf(goblin));
    combat.Frames(1);
    // With no container to wait under, the instance is destroyed instead of being queued, and it
    // no longer reads as spawned.
    pool->Despawn(goblinOut);
    EXPECT_TRUE(goblinOut->IsBeingDestroyed());
    EXPECT_FALSE(pool->IsSpawned(*goblinOut));
}

}  // namespace
}  // namespace game
