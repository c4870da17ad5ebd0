// The struck unit a combat result names.
#include "rules/combat_result.h"

#include <gtest/gtest.h>

#include "engine/world.h"

namespace game {
namespace {

TEST(CombatResult, TheTargetReadsAsNoneOnceItsObjectIsDestroyed) {
    engine::World world;
    engine::WorldScope scope(world);
    engine::GameObject& monster = engine::GameObject::Create("monster");
    const CombatResult result = CombatResult::Physical(12, true, false, &monster);
    EXPECT_EQ(result.Target.Get(), &monster);
    EXPECT_EQ(CombatResult::Magical(3, ElementType::Ice, false, false, &monster).Target.Get(), &monster);

    // The result outlives the monster without keeping it alive. After Destroy and one world step
    // its Target reads as empty, where a raw pointer would still hold the old address and could
    // not be told from a live one.
    engine::Destroy(monster);
    world.Step(0.1f);
    EXPECT_FALSE(result.Target);
    EXPECT_FALSE(CombatResult::Miss().Target);
}

}  // namespace
}  // namespace game
