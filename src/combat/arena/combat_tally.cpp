// The fight count.
#include "combat/arena/combat_tally.h"

#include <fmt/format.h>

#include "combat/combat_set_effects.h"
#include "combat/field_services.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "combat/hero_skill_controller.h"
#include "combat/hero_set_effect_controller.h"
#include "combat/hero_stats_controller.h"
#include "combat/status_effect_controller.h"
#include "combat/monster_processor.h"
#include "engine/game_object.h"
#include "persistence/profile_manager.h"
#include "rules/enum_names.h"
#include "rules/skill_data.h"
#include "rules/skill_instance.h"

namespace game {

// Builds a running record of a fight from two sources that write to the same hero lines. The
// subscriptions made here count what the combat, skill, status and profile events report at the
// moment they fire. Update covers what is read from state instead (deaths, revives, stacks, procs,
// buffs, healing) by comparing each watched hero with what was stored for it in the frame before.
// Lines are found by the hero's object name, so heroes with equal names share one. Events fired
// before the subscriptions exist are not counted.
void CombatTally::Awake() {
    subscriptions.push_back(HeroCombatController::OnBasicAttack().Subscribe(
        [this](const HeroProcessor& attacker, const engine::GameObject& target, const CombatResult& result) {
            HeroLine& line = LineOf(attacker);
            ++line.attacks;
            // A miss returns before criticals and damage are looked at, so attacks equals hits
            // plus misses and a missed blow adds no damage.
            if (!result.IsHit) {
                ++line.misses;
                return;
            }
            ++line.hits;
            if (result.IsCritical) ++line.criticals;
            line.damageDealt += result.Damage;
            if (const auto* victim = target.GetComponent<HeroProcessor>()) {
                LineOf(*victim).damageTaken += result.Damage;
                if (victim->IsDead()) ++line.heroKills;
            }
        }));
    subscriptions.push_back(MonsterProcessor::OnMonsterAttack().Subscribe(
        [this](const MonsterProcessor&, const HeroProcessor& victim, const CombatResult& result) {
            ++monsterAttacks;
            if (!result.IsHit) {
                ++monsterMisses;
                return;
            }
            ++monsterHits;
            if (result.IsCritical) ++monsterCriticals;
            LineOf(victim).damageTaken += result.Damage;
        }));
    subscriptions.push_back(
        MonsterProcessor::OnMonsterDied().Subscribe([this](const MonsterProcessor& monster, engine::GameObject* killer) {
            ++monsterDeaths;
            // A death without a killer stops here and enters neither reward count: with 10 deaths,
            // 2 of them without a killer, paid and unpaid kills add up to 8.
            if (killer == nullptr) {
                ++monsterDeathsWithoutKiller;
                return;
            }
            // A killer that is no hero gets no line, but the reward is still counted below.
            if (const auto* hero = killer->GetComponent<HeroProcessor>()) ++LineOf(*hero).monsterKills;
            const auto& reward = monster.LastKillReward();
            // No reward record and a record not marked rewarded both count as unpaid. Only paid
            // kills enter the rate table.
            if (reward && reward->rewarded) {
                ++rewardedKills;
                ++rewardRates[reward->rate];
            } else {
                ++unrewardedKills;
            }
        }));
    subscriptions.push_back(HeroSkillController::OnCastStarted().Subscribe(
        [this](const HeroProcessor& hero, const SkillInstance& skill, int mp) {
            HeroLine& line = LineOf(hero);
            ++line.casts[skill.skillData->skillId];
            line.mpSpent += mp;
        }));
    subscriptions.push_back(
        StatusEffectController::OnStunApplied().Subscribe([this](const engine::GameObject&, engine::GameObject* source) {
            // A missing source and a source that is not a hero are treated alike, so
            // stunsWithoutSource holds both.
            const auto* hero = source != nullptr ? source->GetComponent<HeroProcessor>() : nullptr;
            if (hero == nullptr) {
                ++stunsWithoutSource;
                return;
            }
            ++LineOf(*hero).stuns;
        }));
    subscriptions.push_back(StatusEffectController::OnDoTTick().Subscribe(
        [this](const engine::GameObject&, engine::GameObject* source, int damage) {
            const auto* hero = source != nullptr ? source->GetComponent<HeroProcessor>() : nullptr;
            // Ticks not caused by a hero are dropped with no count, unlike the stuns above.
            if (hero == nullptr) return;
            HeroLine& line = LineOf(*hero);
            ++line.dotTicks;
            line.dotDamage += damage;
        }));
    subscriptions.push_back(ProfileManager::OnExperienceAdded().Subscribe([this](std::int64_t amount) {
        experienceGained += amount;
    }));
    subscriptions.push_back(ProfileManager::OnLevelUp().Subscribe([this](std::int32_t, std::int64_t) { ++levelUps; }));
}

// Finds the line by name or appends a new one, so the first event or sighting that involves a hero
// fixes its place in the order. The hero type is read just once, when the line is made.
CombatTally::HeroLine& CombatTally::LineOf(const HeroProcessor& hero) {
    const std::string& name = hero.gameObject().name();
    for (HeroLine& line : heroes) {
        if (line.name == name) return line;
    }
    HeroLine line;
    line.name = name;
    line.type = hero.HeroType();
    heroes.push_back(line);
    return heroes.back();
}

// Searches without adding: a hero that has no line yet gives null, where LineOf would create one.
const CombatTally::HeroLine* CombatTally::Hero(const std::string& name) const {
    for (const HeroLine& line : heroes) {
        if (line.name == name) return &line;
    }
    return nullptr;
}

// Starts following a hero, once per object. The present death state and HP are the starting point,
// so a hero first seen dead adds no death. Stacks and buff flags start at zero and false, so those
// already on the hero at first sight count as gained.
void CombatTally::Watch(HeroProcessor& hero) {
    for (const Watched& w : watched) {
        if (w.hero.Get() == &hero) return;
    }
    // Guarantees that the name is in the list; the search below has no end check and relies on it.
    LineOf(hero);
    std::size_t index = 0;
    while (heroes[index].name != hero.gameObject().name()) ++index;
    Watched w;
    w.hero = &hero;
    // An index is kept rather than a pointer because a later push_back may move the lines. It
    // stays right as lines are never removed or reordered.
    w.line = index;
    w.wasDead = hero.IsDead();
    w.hp = hero.GetCurrentHP();
    watched.push_back(std::move(w));
}

void CombatTally::Update() {
    if (ICombatFieldManager* field = ICombatFieldManager::Instance()) {
        // Runs each frame so that heroes who join later are picked up; Watch ignores the ones it
        // already has.
        field->GetAliveHeroes().ForEach([this](HeroProcessor& hero) { Watch(hero); });
    }
    // Goes through the watched list and not the alive heroes, since a hero missing from the alive
    // ones must still be seen for its death and later revive to be noticed.
    for (Watched& w : watched) {
        const HeroProcessor* hero = w.hero.Get();
        if (hero == nullptr) continue;
        const bool dead = hero->IsDead();
        // Counts changes between two looks, so a hero that dies and is revived between two updates
        // adds to neither count.
        if (dead && !w.wasDead) ++heroes[w.line].deaths;
        if (!dead && w.wasDead) ++heroes[w.line].revives;
        w.wasDead = dead;
        LookAtSetEffectsAndBuffs(*hero, w);
    }
}

void CombatTally::LookAtSetEffectsAndBuffs(const HeroProcessor& hero, Watched& w) {
    HeroLine& line = heroes[w.line];
    int stacks = 0;
    if (const auto* setEffects = hero.GetComponent<HeroSetEffectController>()) {
        for (const auto& [key, active] : setEffects->ActiveEffectsByKey()) {
            // Stacks of several such effects are summed, and only the total is compared with the
            // last frame.
            if (const auto* s = dynamic_cast<const CritAttackSpeedState*>(active.runtimeData.get())) stacks += s->currentStacks;
            if (const auto* p = dynamic_cast<const CriticalProcState*>(active.runtimeData.get())) {
                // The first sight of a proc state only stores its time; after that a changed time
                // counts as one proc. With 3.0 at first sight, then 3.0, then 7.5, the count is 1.
                // Several procs between two looks also count as one.
                auto [it, fresh] = w.procTimes.try_emplace(p, p->lastProcTime);
                if (!fresh && it->second != p->lastProcTime) ++line.procs;
                it->second = p->lastProcTime;
            }
        }
    }
    // Only a rise counts: going 2, 5, 0, 1 adds 3, then nothing, then 1.
    if (stacks > w.stacks) line.attackSpeedStacks += stacks - w.stacks;
    w.stacks = stacks;
    if (const StatusEffectController* status = hero.StatusEffects()) {
        const bool evasion = status->HasStatusEffect(StatusEffectType::EvasionBuff);
        const bool speed = status->HasStatusEffect(StatusEffectType::AttackSpeedBuff);
        // Counts the change from absent to present, so a buff renewed while it still runs is not
        // counted again.
        if (evasion && !w.hadEvasion) ++line.evasionBuffs;
        if (speed && !w.hadAttackSpeed) ++line.attackSpeedBuffs;
        w.hadEvasion = evasion;
        w.hadAttackSpeed = speed;
    }
    const int hp = hero.GetCurrentHP();
    const HeroStatsController* stats = hero.StatsController();
    // Regeneration's tick is the one other way HP rises: its frame is left out.
    const bool regenFrame = stats != nullptr && stats->regenTimer < 0.1f;
    // This is the net gain since the last look: 400 to 450 adds 50, but 50 healed and 30 lost in
    // one frame add 20. Requiring the earlier HP to be above zero keeps the HP given by a revive
    // out.
    if (!hero.IsDead() && hp > w.hp && !regenFrame && w.hp > 0) line.hpHealed += hp - w.hp;
    // Stored in skipped frames too; otherwise regenerated HP would show up as healing in the next
    // frame.
    w.hp = hp;
}

std::string CombatTally::Summary() const {
    std::string text;
    for (const HeroLine& h : heroes) {
        text += fmt::format("{} ({}): attacks {} hits {} misses {} criticals {} dealt {} taken {} kills {}+{} deaths {} revives {}"
                            " stacks {} procs {} buffs {}+{} healed {}\n",
                            h.name, ToString(h.type), h.attacks, h.hits, h.misses, h.criticals, h.damageDealt,
                            h.damageTaken, h.monsterKills, h.heroKills, h.deaths, h.revives, h.attackSpeedStacks,
                            h.procs, h.evasionBuffs, h.attackSpeedBuffs, h.hpHealed);
        text += fmt::format("  casts");
        // The map is walked in key order, so the text does not depend on which skill was cast
        // first. The rates below are ordered the same way, and three kills paid at 0.5 print as
        // 0.5x3.
        for (const auto& [skill, count] : h.casts) text += fmt::format(" {}x{}", ToString(skill), count);
        text += fmt::format(" mp {} stuns {} dot ticks {} ({})\n", h.mpSpent, h.stuns, h.dotTicks, h.dotDamage);
    }
    text += fmt::format("stuns from nobody {}\n", stunsWithoutSource);
    text += fmt::format("monsters: attacks {} hits {} misses {} criticals {} deaths {} (no killer {})\n", monsterAttacks,
                        monsterHits, monsterMisses, monsterCriticals, monsterDeaths, monsterDeathsWithoutKiller);
    text += fmt::format("rewards: paid {} unpaid {}", rewardedKills, unrewardedKills);
    for (const auto& [rate, count] : rewardRates) text += fmt::format(" {}x{}", rate, count);
    text += fmt::format("\nexperience {} level-ups {}\n", experienceGained, levelUps);
    return text;
}

}  // namespace game
