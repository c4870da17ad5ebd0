// The arena with the shipped content and the combat managers, set up for skill casts: the skill
// catalogue, heroes that are only their root (no fighting of their own, so nothing else draws or
// strikes), monsters that are fake damageables with status effects, and the two damage effects
// with scripted strikes in place of the formulas (each strike takes the next scripted result, a
// hit of kDefaultDamage once the script is empty).
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combat/area_damage_effect.h"
#include "combat/area_heal_skill_effect.h"
#include "combat/combat_content.h"
#include "combat/hero_processor.h"
#include "combat/monster_processor.h"
#include "combat/single_target_damage_effect.h"
#include "combat/skill_effect_readers.h"
#include "combat/skill_manager.h"
#include "combat/status_effect_controller.h"
#include "engine/component_readers.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "rules/skill_instance.h"
#include "support/arena_world.h"
#include "support/fake_damageable.h"

namespace testing_support {

struct StrikeScript {
    static constexpr int kDefaultDamage = 100;
    std::deque<game::CombatResult> results;
    int resolves = 0;

    game::CombatResult Next() {
        ++resolves;
        if (results.empty()) return game::CombatResult(true, false, kDefaultDamage, game::DamageType::Normal, true);
        game::CombatResult r = results.front();
        results.pop_front();
        return r;
    }
    static game::CombatResult Hit(int damage, bool critical = false) {
        return game::CombatResult(true, critical, damage, game::DamageType::Normal, true);
    }
    static game::CombatResult Miss() { return game::CombatResult::Miss(); }

    // The script the scripted effects of the running test read.
    static StrikeScript*& Active() {
        static StrikeScript* active = nullptr;
        return active;
    }
};

class ScriptedAreaDamage : public game::AreaDamageEffect {
public:
    using game::AreaDamageEffect::AreaHit;
    using game::AreaDamageEffect::SelectTargets;
    // When set, the heroes that count as the caster's recent attacker, in place of its memory.
    std::optional<std::set<const game::HeroProcessor*>> recentAttackers;

protected:
    game::CombatResult ResolveStrike(game::IDamageable&) override { return StrikeScript::Active()->Next(); }
    [[nodiscard]] bool IsCastersRecentAttacker(const game::HeroProcessor& hero,
                                               const game::HeroProcessor& self) const override {
        if (recentAttackers) return recentAttackers->contains(&hero);
        return game::AreaDamageEffect::IsCastersRecentAttacker(hero, self);
    }
};

// An area heal whose attacker memories the test gives per hero.
class ScriptedAreaHeal : public game::AreaHealSkillEffect {
public:
    using game::AreaHealSkillEffect::ChooseTargets;
    std::set<const game::HeroProcessor*> castersAttackers;  // heroes the caster remembers as its attacker
    std::set<const game::HeroProcessor*> attackedByCaster;  // heroes that remember the caster

protected:
    [[nodiscard]] bool IsCastersRecentAttacker(const game::HeroProcessor& hero, const game::HeroProcessor*) const override {
        return castersAttackers.contains(&hero);
    }
    [[nodiscard]] bool IsRecentAttackerOf(const game::HeroProcessor& hero, const game::HeroProcessor*) const override {
        return attackedByCaster.contains(&hero);
    }
};

class ScriptedSingleTargetDamage : public game::SingleTargetDamageEffect {
protected:
    game::CombatResult ResolveStrike(game::IDamageable&) override { return StrikeScript::Active()->Next(); }
};

class SkillField : public ArenaWorld {
public:
    explicit SkillField(bool withField = true) : ArenaWorld(withField) {
        StrikeScript::Active() = &script;
        engine::ComponentReaders& readers = engine::ComponentReaders::Of(world);
        readers.Register<ScriptedAreaDamage>("AreaDamageEffect", [](ScriptedAreaDamage& e, const engine::TemplateFields& f) {
            game::ReadAreaDamageEffectFields(e, f);
        });
        readers.Register<ScriptedSingleTargetDamage>(
            "SingleTargetDamageEffect",
            [](ScriptedSingleTargetDamage& e, const engine::TemplateFields& f) { game::ReadSingleTargetDamageEffectFields(e, f); });
        game::BuildCombatManagers();
        engine::GameObject::Create("Skills").AddComponent<game::SkillManager>();
    }
    ~SkillField() {
        if (StrikeScript::Active() == &script) StrikeScript::Active() = nullptr;
    }

    // A hero that is its root alone.
    game::HeroProcessor& Hero(const std::string& nickname, game::HeroType type, engine::Vector3 at = {}) {
        engine::GameObject& object = engine::GameObject::Create(game::HeroProcessor::kObjectNamePrefix + nickname);
        object.transform().SetPosition(at);
        auto& hero = object.AddComponent<game::HeroProcessor>();
        hero.SetHeroType(type);
        hero.SetNickname(nickname);
        return hero;
    }

    // A monster on the field's list; it dies once `hp` is spent. The recording unit comes first,
    // so it is the object's damageable, and the monster unit stays switched off: it only makes
    // the object a monster of the field's list.
    FakeDamageable& Monster(engine::Vector3 at, int hp = 1000000) {
        engine::GameObject& object = engine::GameObject::Create("Monster");
        object.transform().SetPosition(at);
        auto& unit = object.AddComponent<FakeDamageable>();
        unit.hp = hp;
        auto& monster = object.AddComponent<game::MonsterProcessor>();
        monster.SetEnabled(false);
        object.AddComponent<game::StatusEffectController>();
        if (field != nullptr) field->Units().RegisterMonster(monster);
        return unit;
    }

    // A template of the effect component `type` with these fields and a particle system below
    // its root, added to the world's library.
    engine::TemplateRef EffectTemplate(const std::string& name, const std::string& type, const nlohmann::json& fields) {
        nlohmann::json component{{"type", type}};
        if (!fields.empty()) component["fields"] = fields;
        const nlohmann::json description{
            {"components", {component, {{"type", "ParticleSystem"}, {"fields", {{"loop", true}}}}}},
            {"children", {{{"name", "Sparks"}, {"components", {{{"type", "ParticleSystem"}, {"fields", {{"loop", true}}}}}}}}}};
        auto prefab = std::make_shared<const engine::Template>(engine::Template::Parse(description, name, name + ".json"));
        engine::TemplateLibrary::Of(world).Add(prefab);
        return prefab;
    }

    // A skill of `id` whose strike deals the scripted damage as it is (BuffValue), spawning
    // `prefab` on the ground.
    static std::shared_ptr<game::SkillData> Skill(game::SkillId id, const std::string& prefab) {
        auto skill = std::make_shared<game::SkillData>();
        skill->skillId = id;
        skill->valueType = game::SkillValueType::BuffValue;
        skill->skillEffectPrefab = prefab;
        skill->effectSpawnYOffset = 0.0f;
        skill->cooldown = 5.0f;
        return skill;
    }

    static std::shared_ptr<const game::SkillData> Shipped(game::SkillId id) {
        for (const auto& skill : ShippedAssets::Get().game->skills) {
            if (skill->skillId == id) return skill;
        }
        return nullptr;
    }

    void Cast(game::HeroProcessor& caster, game::SkillInstance& skill, engine::GameObject* target) {
        game::SkillManager::Instance()->ExecuteSkill(&caster, &skill, target);
    }

    // Steps `dt` frames until `seconds` of game time have passed since `from`, calling `each`
    // after every frame with the time since `from`.
    template <typename Each>
    void RunUntil(float from, float seconds, float dt, Each&& each) {
        while (engine::Time::time() - from < seconds) {
            world.Step(dt);
            each(engine::Time::time() - from);
        }
    }

    StrikeScript script;
};

}  // namespace testing_support
