// A count of what happened in the fights on a field, for tests and benchmarks: per hero its basic
// attacks (hits, misses, criticals), the damage it dealt and took, its kills and deaths; the
// critical-hit stacks and procs of its set effects, the buffs that started on it; the
// monsters' attacks, deaths and kill rewards (the rates handed to the drop system); and the
// experience the player gained with the level-ups it brought. Put it on any object of the world
// before the fighting starts; it listens to the units' events and looks at the heroes each frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "combat/hero_type.h"
#include "rules/skill_types.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"

namespace game {

class HeroProcessor;

class CombatTally : public engine::Component {
public:
    struct HeroLine {
        std::string name;  // the hero's object name
        game::HeroType type = game::HeroType::OtherPlayer;
        int attacks = 0;
        int hits = 0;
        int misses = 0;
        int criticals = 0;
        std::int64_t damageDealt = 0;  // by basic attacks
        std::int64_t damageTaken = 0;  // from basic attacks (heroes' and monsters')
        int monsterKills = 0;
        int heroKills = 0;
        int deaths = 0;
        int revives = 0;
        std::map<SkillId, int> casts;  // cast starts per skill
        std::int64_t mpSpent = 0;      // on casts
        int stuns = 0;                 // stuns its skills put on units
        int dotTicks = 0;              // ticks of its damage over time
        std::int64_t dotDamage = 0;
        // From the set effects and friendly skills.
        int attackSpeedStacks = 0;  // stacks added by critical hits
        int procs = 0;              // skills cast by critical procs
        int evasionBuffs = 0;       // times an evasion buff started on the hero
        int attackSpeedBuffs = 0;   // times an attack-speed buff started on the hero
        std::int64_t hpHealed = 0;  // HP gained while alive in frames without regeneration's tick
    };

    CombatTally() = default;

    // Heroes in the order they were first seen.
    [[nodiscard]] const std::vector<HeroLine>& Heroes() const { return heroes; }
    [[nodiscard]] const HeroLine* Hero(const std::string& name) const;

    int stunsWithoutSource = 0;  // stuns from nobody known (a scripted stun)
    int monsterAttacks = 0;
    int monsterHits = 0;
    int monsterMisses = 0;
    int monsterCriticals = 0;
    int monsterDeaths = 0;
    int monsterDeathsWithoutKiller = 0;
    int rewardedKills = 0;
    int unrewardedKills = 0;
    std::map<float, int> rewardRates;  // rate -> kills paid at it
    std::int64_t experienceGained = 0;
    int levelUps = 0;

    // Every count above as text, heroes in order: equal for equal fights.
    [[nodiscard]] std::string Summary() const;

protected:
    void Awake() override;
    void Update() override;

private:
    HeroLine& LineOf(const HeroProcessor& hero);
    void Watch(HeroProcessor& hero);

    std::vector<HeroLine> heroes;
    struct Watched {
        engine::Ref<HeroProcessor> hero;
        std::size_t line;
        bool wasDead;
        int stacks = 0;
        std::map<const void*, float> procTimes;  // proc state -> its last proc time
        bool hadEvasion = false;
        bool hadAttackSpeed = false;
        int hp = 0;
    };
    void LookAtSetEffectsAndBuffs(const HeroProcessor& hero, Watched& w);
    std::vector<Watched> watched;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
