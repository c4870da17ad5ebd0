// One hero kind of the catalogue, authored as content: its names, class, rarity and element,
// the template spawned for it, its learnable skills, motions, attack range and hit effect, and
// the base-stat record built for it when the catalogue starts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "rules/fwd.h"
#include "rules/hero_base_stats.h"
#include "rules/hero_motion_config.h"
#include "rules/hero_skill_data.h"
#include "rules/stats.h"

namespace game {

class HeroInfo {
public:
    int heroUniqueId = 0;
    std::string displayName;    // default language
    std::string displayNameEn;  // may be empty
    std::string displayNameJp;  // may be empty
    std::string heroPrefab;     // the content name of the template spawned for the hero
    game::HeroClass heroClass = game::HeroClass::Assassin;
    game::HeroRarity heroRarity = game::HeroRarity::Common;
    ElementType heroElement = ElementType::None;
    std::shared_ptr<const HeroSkillData> skillData;    // may be none
    std::optional<HeroMotionConfig> motionConfig;      // may be none
    std::optional<HeroCombatBehavior> combatBehavior;  // made by class at start when none
    int hitEffectIndex = 0;
    float hitEffectYOffset = 1.0f;

    [[nodiscard]] int HeroUniqueId() const { return heroUniqueId; }
    // The name in the current display language; an empty English or Japanese name falls back to
    // the default-language one.
    [[nodiscard]] const std::string& DisplayName() const;
    [[nodiscard]] const std::string& HeroPrefab() const { return heroPrefab; }
    [[nodiscard]] game::HeroClass HeroClass() const { return heroClass; }
    [[nodiscard]] game::HeroRarity HeroRarity() const { return heroRarity; }
    [[nodiscard]] ElementType HeroElement() const { return heroElement; }
    [[nodiscard]] const HeroSkillData* SkillData() const { return skillData.get(); }
    [[nodiscard]] const HeroMotionConfig* MotionConfig() const { return motionConfig ? &*motionConfig : nullptr; }
    [[nodiscard]] const HeroCombatBehavior* CombatBehavior() const {
        return combatBehavior ? &*combatBehavior : nullptr;
    }
    [[nodiscard]] int HitEffectIndex() const { return hitEffectIndex; }
    [[nodiscard]] float HitEffectYOffset() const { return hitEffectYOffset; }
    // Null until InitializeRuntimeStats.
    [[nodiscard]] const HeroBaseStats* BaseStats() const { return baseStats ? &*baseStats : nullptr; }

    // The attributes at the level; all 10 (with an error logged) before the base-stat record
    // exists.
    [[nodiscard]] Stats GetStatsAtEnhanceLevel(int enhanceLevel) const;
    // Builds the base-stat record, and the class's combat behaviour when none is authored.
    void InitializeRuntimeStats();

    // The attack range of a class's default behaviour (5 for a value outside the classes).
    [[nodiscard]] static float DefaultAttackRange(game::HeroClass heroClass);

private:
    std::optional<HeroBaseStats> baseStats;
};

// The picture shown for a hero class.
class ClassIconInfo {
public:
    game::HeroClass heroClass = game::HeroClass::Assassin;
    std::string icon;  // the content name of the picture
};

}  // namespace game
