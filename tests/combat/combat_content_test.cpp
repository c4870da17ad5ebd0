// The shipped combat content loads, fits the names the unit code shares and covers every index
// the game's content refers to; bad content stops the load naming the file and field.
#include "combat/combat_content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "combat/audio_manager.h"
#include "combat/auto_object_pool_manager.h"
#include "combat/combat_effect_manager.h"
#include "combat/combat_sound_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/motion_names.h"
#include "engine/animation/animator.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "rules/content_reader.h"
#include "rules/game_content.h"
#include "rules/hero_motion_config.h"
#include "combat/base_hero_motion.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "combat/hero_set_effect_controller.h"
#include "combat/hero_skill_controller.h"
#include "combat/hero_stats_controller.h"
#include "combat/status_effect_controller.h"
#include "support/arena_world.h"
#include "support/combat_world.h"
#include "support/temp_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks the shipped content folder from three sides: as loaded data, as units and managers built
// from it, and as copies damaged on purpose. The loaders read the game content first and hand it
// to the combat loader, which checks indexes and ids against it. Later tests install the result in
// a world, play an animator and build the managers. The last test changes one file of a temporary
// copy per row and compares the text of the resulting ContentError.
const fs::path kContent = HEROFIELD_CONTENT_DIR;

// Reads the folder anew on each call, so two calls give two separate libraries.
engine::TemplateLibrary ShippedTemplates() { return engine::TemplateLibrary::LoadDirectory(kContent / "templates"); }

// The game content is a local that lives only until the return, so the combat content must not
// keep the pointer it is given.
CombatContent LoadShipped() {
    const GameContent game = LoadGameContent(kContent);
    return LoadCombatContent(kContent, ShippedTemplates(), &game);
}

TEST(ShippedCombatContent, LoadsAndItsHeroControllersUseTheSharedNamesWithOneTwoAndThreeHits) {
    const CombatContent content = LoadShipped();
    // Expected number of hit events for the first two attack motions of a controller; every later
    // motion is expected to have one.
    struct Row {
        const char* controller;
        int hitsOfFirstMotion;
        int hitsOfSecondMotion;
    };
    for (const Row& row : {Row{"hero_single_hit", 1, 1}, Row{"hero_double_hit", 2, 2}, Row{"hero_triple_hit", 3, 1}}) {
        SCOPED_TRACE(row.controller);
        engine::AnimatorControllerRef hero;
        for (const auto& c : content.animations) {
            if (c->name() == row.controller) hero = c;
        }
        // A name missing from the content leaves the reference empty, and the test stops here
        // before it is used.
        ASSERT_TRUE(hero);
        for (std::string_view state : {MotionNames::Locomotion, MotionNames::Stun, MotionNames::Dead}) {
            EXPECT_NE(hero->FindState(state), engine::AnimatorController::kNone) << state;
        }
        for (std::string_view parameter : {MotionNames::MoveSpeed, MotionNames::IsDead, MotionNames::IsStunned}) {
            EXPECT_NE(hero->FindParameter(parameter), engine::AnimatorController::kNone) << parameter;
        }
        // Each motion is checked in three ways: its names against the configuration, its attack
        // state with one event per hit, and its skill state with a single event.
        for (int i = 0; i < MotionNames::kMaxAttackMotions; ++i) {
            // The names are the motion configuration's own spelling: a state and its trigger each.
            EXPECT_EQ(MotionNames::Attacks[i], HeroMotionConfig::AttackAnimationName(i + 1));
            EXPECT_EQ(MotionNames::Skills[i], HeroMotionConfig::SkillAnimationName(i + 1));
            const int attack = hero->FindState(MotionNames::Attacks[i]);
            // An assertion and not an expectation, because the index is used to read the events
            // below.
            ASSERT_NE(attack, engine::AnimatorController::kNone);
            EXPECT_NE(hero->FindParameter(MotionNames::Attacks[i]), engine::AnimatorController::kNone);
            const auto& events = hero->EventsOf(attack);
            for (std::size_t k = 0; k < events.size(); ++k) {
                EXPECT_EQ(events[k].functionName, MotionNames::AttackTimings[static_cast<std::size_t>(i)]);
                // Each event carries its hit's position as its integer: the three hits of
                // hero_triple_hit's first motion carry 0, 1 and 2.
                EXPECT_EQ(events[k].intParameter, static_cast<int>(k));
            }
            // For hero_triple_hit this gives 3 for the first motion and 1 for each of the others.
            const int expected = i == 0 ? row.hitsOfFirstMotion : (i == 1 ? row.hitsOfSecondMotion : 1);
            EXPECT_EQ(static_cast<int>(events.size()), expected) << MotionNames::Attacks[i];
            const int skill = hero->FindState(MotionNames::Skills[i]);
            ASSERT_NE(skill, engine::AnimatorController::kNone);
            ASSERT_EQ(hero->EventsOf(skill).size(), 1u);
            // Attack events have a function name for each motion, while all skill states share
            // this one.
            EXPECT_EQ(hero->EventsOf(skill)[0].functionName, MotionNames::CastSkillTiming);
        }
    }
    // These sizes are fixed to the shipped files, so adding or removing an entry there means
    // changing the numbers here too.
    EXPECT_EQ(content.sound.skillSounds.size(), 13u);
    EXPECT_EQ(content.hitEffects.size(), 15u);
    EXPECT_EQ(content.numberTemplates.size(), 5u);
}

TEST(ShippedCombatContent, EveryHeroTemplateBuildsAUnitWithItsRootFirst) {
    testing_support::ArenaWorld arena;
    for (const HeroInfo& entry : testing_support::ShippedAssets::Get().game->heroes) {
        SCOPED_TRACE(entry.heroUniqueId);
        // Goes through the arena's own spawning, so the checks below see a hero as the field sets
        // it up, not a bare copy of the template.
        HeroProcessor* hero = arena.field->SpawnLocalHero(testing_support::ArenaWorld::Record(entry.heroUniqueId), 0, {});
        ASSERT_NE(hero, nullptr);
        // The root starts first, so it closes the combat gate before the combat component starts.
        EXPECT_EQ(hero->gameObject().GetComponents<engine::Component>().front(), hero);
        EXPECT_NE(hero->CombatController(), nullptr);
        EXPECT_NE(hero->SkillController(), nullptr);
        EXPECT_NE(hero->StatsController(), nullptr);
        EXPECT_NE(hero->StatusEffects(), nullptr);
        EXPECT_NE(hero->Motion(), nullptr);
        EXPECT_NE(hero->GetComponent<HeroSetEffectController>(), nullptr);
        const auto* animator = hero->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_NE(animator->controller(), nullptr);
        // Stops the test when the optional is empty, since the next line dereferences it.
        ASSERT_TRUE(hero->Motion()->MotionConfig().has_value());
        EXPECT_EQ(hero->Motion()->MotionConfig()->attackMotionCount, entry.MotionConfig()->attackMotionCount);
        EXPECT_EQ(hero->GetHeroClass(), entry.heroClass);
        engine::Destroy(hero->gameObject());
    }
}

TEST(ShippedCombatContent, AUnitPlaysItsControllerAndTheManagersComeFromTheContent) {
    testing_support::CombatWorld combat;
    auto content = std::make_shared<const CombatContent>(LoadShipped());
    engine::TemplateLibrary::Of(combat.world) = ShippedTemplates();
    // Must come before the controller lookup and BuildCombatManagers below, as both draw on what
    // is installed in this world.
    CombatContent::Install(combat.world, content);

    engine::GameObject& unit = engine::GameObject::Create("Hero");
    auto& animator = unit.AddComponent<engine::Animator>();
    animator.SetController(engine::AnimatorControllerLibrary::Of(combat.world).Find("hero_triple_hit"));
    animator.SetTrigger(MotionNames::Attacks[0]);
    combat.Frames(1);
    // After one frame the attack is still the state being blended to, so it is read as the next
    // state and not as the current one.
    EXPECT_EQ(animator.NextStateName(), MotionNames::Attacks[0]);
    animator.SetBool(MotionNames::IsStunned, true);
    // Twenty frames give the blend into the attack and the one into the stun time to finish, so
    // the stun reads as the current state.
    combat.Frames(20);
    EXPECT_EQ(animator.CurrentStateName(), MotionNames::Stun);

    BuildCombatManagers();
    ASSERT_NE(CombatEffectManager::Instance(), nullptr);
    EXPECT_EQ(CombatEffectManager::Instance()->hitEffects.size(), 15u);
    // An empty entry keeps its place in the list, so the effects after it keep the indexes that
    // skills refer to.
    EXPECT_EQ(CombatEffectManager::Instance()->hitEffects[6], nullptr);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->GetBGMGroup()->path(), "main/Master/BGM");
    ASSERT_NE(CombatSoundManager::Instance(), nullptr);
    // Nothing has played yet, so the whole set of sources is free.
    EXPECT_EQ(CombatSoundManager::Instance()->FreeSourceCount(), 20);
    ASSERT_NE(DamageNumberManager::Instance(), nullptr);
    EXPECT_EQ(DamageNumberManager::Instance()->criticalPrefab->name, "damage_critical");
    // 14 is the last valid index of the 15 entries. Nothing was spawned from it before, so this
    // first use makes the pool's initial 10 instances, which the next line counts.
    EXPECT_NE(CombatEffectManager::Instance()->PlayHitEffectWithReturn(14, {}, true, 1.0f), nullptr);
    EXPECT_EQ(AutoObjectPoolManager::Instance().CreatedCount(CombatEffectManager::Instance()->hitEffects[14]), 10);
    // Volumes reach the mixer only on the manager's first frame, so the SFX value is read after
    // it.
    combat.Frames(1);
    EXPECT_NE(audio->mainAudioMixer, combat.mixer) << "the content's mixer, installed in this world";
    EXPECT_EQ(audio->mainAudioMixer, engine::AudioLibrary::Of(combat.world).FindMixer("main"));
    EXPECT_EQ(audio->mainAudioMixer->GetFloat("SFXVolume"), 0.0f);
}

// A copy of the shipped folder with one file changed.
class SpoiltContent {
public:
    // Copies the whole folder and edits one document, so an error in the load can be put down to
    // that edit. The write is checked with an expectation because a fatal assertion cannot be used
    // in a constructor.
    SpoiltContent(const std::string& file, const std::function<void(json&)>& spoil) {
        fs::copy(kContent, dir.path(), fs::copy_options::recursive);
        json document = ReadContentFile(dir / file);
        spoil(document);
        EXPECT_TRUE(engine::WriteFileAtomically(dir / file, document.dump(2)));
    }
    // Loads in the same order as LoadShipped and returns the message of a ContentError; another
    // kind of exception escapes and fails the test. "no error" contains none of the expected
    // texts, so a load that wrongly succeeds fails its row.
    [[nodiscard]] std::string LoadError() const {
        try {
            const GameContent game = LoadGameContent(dir.path());
            (void)LoadCombatContent(dir.path(), engine::TemplateLibrary::LoadDirectory(dir / "templates"), &game);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "no error";
    }

private:
    testing_support::TempDir dir;
};

TEST(CombatContent, BadContentStopsTheLoadNamingTheFileAndField) {
    struct Row {
        const char* file;
        std::function<void(json&)> spoil;
        // Only a part of the message, so a row may leave out the file name or the end of the
        // sentence.
        const char* inMessage;
    };
    // Some rows break a reference between files: erasing skill sound 12 of 13 leaves indexes 0 to
    // 11, and the skill that plays 12 is reported. A misspelt key such as "funtion" is inserted by
    // the json operator beside the correct one, so it is the unknown field that is refused, not a
    // missing one.
    const Row rows[] = {
        {"combat.json", [](json& j) { j["hitEffects"][0] = "hit_effect_slsh"; },
         "combat.json: field \"hitEffects[0]\": no template is named \"hit_effect_slsh\""},
        {"combat.json", [](json& j) { j["hitEffects"][10] = ""; }, "skill 체력 회복 plays hit effect 10"},
        {"combat.json", [](json& j) { j["combatSound"]["skillSounds"].erase(12); }, "plays skill sound 12"},
        {"combat.json", [](json& j) { j["combatSound"]["defaultHitSounds"][1] = "hit_9"; },
         "field \"combatSound.defaultHitSounds[1]\": no clip of audio/clips.json is named \"hit_9\""},
        {"combat.json", [](json& j) { j["combatSound"]["heroSpecificSounds"] = json::array({{{"heroUniqueId", 99}}}); },
         "combatSound.heroSpecificSounds[0].heroUniqueId: no hero has the id 99"},
        {"combat.json", [](json& j) { j["audio"]["sfxGroup"] = "Effects"; }, "field \"audio.sfxGroup\": the mixer \"main\" has no group \"Effects\""},
        {"combat.json", [](json& j) { j["damageNumbers"]["dotPrefab"] = "damage_poison"; }, "field \"damageNumbers.dotPrefab\""},
        {"combat.json", [](json& j) { j["damageNumbers"]["fireColor"] = json::array({1, 0.2}); }, "field \"damageNumbers.fireColor\""},
        {"combat.json", [](json& j) { j["objectPool"]["autoExpand"] = false; }, "field \"objectPool.autoExpand\": unknown field"},
        {"audio/clips.json", [](json& j) { j["clips"][3]["length"] = 0; }, "audio/clips.json: clips[3] (critical_1): field \"length\""},
        {"audio/mixers.json", [](json& j) { j["mixers"][0]["groups"][2]["parent"] = "Mastr"; }, "groups[2].parent"},
        {"floating_numbers.json", [](json& j) { j["numberTemplates"][1]["lifetime"] = -1; }, "(damage_critical): field \"lifetime\""},
        {"animations/monster.json", [](json& j) { j["transitions"][2]["to"] = "Atack1"; },
         "animations/monster.json: animator controller 'monster': transitions[2].to: no state is named \"Atack1\""},
        {"animations/hero_single_hit.json", [](json& j) { j["parameters"][0]["type"] = "Number"; },
         "field \"parameters[0].type\": unknown name \"Number\""},
        {"animations/hero_single_hit.json", [](json& j) { j["states"][3]["events"][0]["funtion"] = "x"; },
         "field \"states[3].events[0].funtion\""},
        {"templates/hit_effect_arrow.json", [](json& j) { j["components"].erase(0); },
         "\"hit_effect_arrow\" has no EffectAutoDespawn on its root"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inMessage);
        // The temporary copy lives until the end of this statement, long enough for the load, and
        // the message is returned by value. Each row thus starts from a new copy.
        const std::string error = SpoiltContent(row.file, row.spoil).LoadError();
        EXPECT_NE(error.find(row.inMessage), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace game
