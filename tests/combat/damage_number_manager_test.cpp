// Damage numbers beyond the reference rows: the shorter forms, and the toggles across a restart.
#include "combat/damage_number_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "combat/preference_keys.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "platform/floating_numbers.h"
#include "support/combat_world.h"
#include "support/fake_hero_root.h"
#include "support/temp_dir.h"

namespace game {
namespace {

using engine::GameObject;

// Builds a manager with just the normal prefab set, which is enough for the damage types used
// below. The cases ask it for numbers and texts and check either the returned object, where null
// means the toggles held it back, or the switches themselves. The manager belongs to the current
// world, so a CombatWorld has to exist before the call, and so do the Preferences when a case uses
// a file.
DamageNumberManager& NewManager() {
    auto& numbers = GameObject::Create("DamageNumbers").AddComponent<DamageNumberManager>();
    numbers.normalPrefab = std::make_shared<platform::FloatingNumberTemplate>(platform::FloatingNumberTemplate{"normal"});
    return numbers;
}

TEST(DamageNumberManager, TheShorterFormsHaveNoAttackerAndNoExtraHeight) {
    testing_support::CombatWorld combat;
    DamageNumberManager& numbers = NewManager();
    // Switched off first, so that the results below depend on who is passed as the attacker.
    numbers.SetLocalHeroDamageEnabled(false);
    auto shown = numbers.SpawnDamage({0.0f, 1.0f, 0.0f}, 42, DamageType::Light, false, false);
    ASSERT_NE(shown, nullptr) << "no attacker: shown whatever the toggles";
    // With no extra height the number still appears 0.55 above the given point: 1.0 + 0.55 = 1.55.
    EXPECT_EQ(shown->position(), engine::Vector3(0.0f, 1.55f, 0.0f));
    EXPECT_EQ(shown->color(), numbers.lightColor);
    auto text = numbers.SpawnText({0.0f, 1.0f, 0.0f}, "MISS", DamageType::Normal, 0.5f);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "MISS");
    GameObject& hero = GameObject::Create("Hero");
    hero.AddComponent<testing_support::FakeHeroRoot>(HeroType::LocalPlayer);
    // The same kind of text as above, now with a local hero as the attacker, is held back by the
    // toggle.
    EXPECT_EQ(numbers.SpawnText({}, "MISS", DamageType::Normal, 0.0f, &hero), nullptr);
    auto& monster = GameObject::Create("Monster");
    EXPECT_NE(numbers.SpawnDamage({}, 1, DamageType::Normal, 0.0f, false, false, &monster), nullptr)
        << "a monster's hit on the local hero still shows";
}

TEST(DamageNumberManager, TheTogglesSurviveARestartOnOnePreferencesFileAndTheMasterSwitchDoesNot) {
    // Declared before both worlds, so the folder outlives them and the file is still there for the
    // second.
    testing_support::TempDir folder;
    const auto file = folder / "preferences.json";
    {
        testing_support::CombatWorld first;
        first.world.registry().Emplace<engine::Preferences>(file);
        DamageNumberManager& numbers = NewManager();
        EXPECT_TRUE(numbers.IsLocalHeroDamageEnabled());
        EXPECT_TRUE(numbers.IsPartyHeroDamageEnabled());
        numbers.SetLocalHeroDamageEnabled(false);
        // Turned off as well, so that finding it on after the restart proves it was not kept.
        numbers.SetDamageNumberEnabled(false);
        // The quit comes before the block closes, so the first world is shut down and gone before
        // the second opens the same file.
        first.world.SimulateQuit();
    }
    testing_support::CombatWorld second;
    second.world.registry().Emplace<engine::Preferences>(file);
    DamageNumberManager& numbers = NewManager();
    EXPECT_FALSE(numbers.IsLocalHeroDamageEnabled());
    EXPECT_TRUE(numbers.IsPartyHeroDamageEnabled());
    EXPECT_TRUE(numbers.IsDamageNumberEnabled());
    EXPECT_EQ(engine::Preferences::Current().GetInt(PreferenceKeys::LocalHeroDamageNumbers), 0);
}

}  // namespace
}  // namespace game
