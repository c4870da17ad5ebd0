// The formulas that resolve one attack between two units (hit roll, critical roll, physical or
// magical damage, elemental modifiers, level-difference scaling) and a few derived numbers.
// Stateless: every random draw comes from the generator passed in (callers pass their world's),
// in the order the formula consumes them.
#pragma once

#include <cstdint>
#include <span>

#include "engine/random.h"
#include "rules/combat_result.h"
#include "rules/fwd.h"

namespace game {

class CombatCalculator {
public:
    // The chance that an attack with this accuracy hits a defender with this evasion:
    // accuracy / (accuracy + evasion) within 0.05..0.95; 0.05 when the sum is 0 or less.
    [[nodiscard]] static float GetHitChance(float attackerAccuracy, float defenderEvasion);
    // One draw; a hit when it is below the chance.
    [[nodiscard]] static bool TryHit(float attackerAccuracy, float defenderEvasion, engine::Random& random);

    // Draws, in order: the hit roll, then (on a hit) the critical roll and the damage variance.
    // The result is not PvP and has no target; the caller fills those in where it needs them.
    // The forms without an element use the attacker's MainElement.
    [[nodiscard]] static CombatResult ResolvePhysicalAttack(const UnitStats& attacker, const UnitStats& defender,
                                                            int attackerLevel, int defenderLevel,
                                                            ElementType skillElement, engine::Random& random);
    [[nodiscard]] static CombatResult ResolvePhysicalAttack(const UnitStats& attacker, const UnitStats& defender,
                                                            int attackerLevel, int defenderLevel,
                                                            engine::Random& random);
    // As the physical form, with half the critical chance; the result is magical.
    [[nodiscard]] static CombatResult ResolveMagicalAttack(const UnitStats& attacker, const UnitStats& defender,
                                                           int attackerLevel, int defenderLevel,
                                                           ElementType skillElement, engine::Random& random);
    [[nodiscard]] static CombatResult ResolveMagicalAttack(const UnitStats& attacker, const UnitStats& defender,
                                                           int attackerLevel, int defenderLevel,
                                                           engine::Random& random);

    // One draw (the 0.9..1.1 variance). Never below 1. `defenderElementalResist` is indexed by
    // ElementType; a defender without an entry for the attack element (an empty copy) skips the
    // resistance step.
    [[nodiscard]] static int CalculatePhysicalDamage(int baseAttack, int damageBonus, int defenderAC, bool isCritical,
                                                     float criticalDamage, float penetrationRate,
                                                     float damageReduction, ElementType attackElement,
                                                     ElementType defenderElement,
                                                     std::span<const int> defenderElementalResist,
                                                     engine::Random& random);
    // One draw (the 0.9..1.1 variance). Never below 1. A magical critical deals 80 % of the
    // critical multiplier.
    [[nodiscard]] static int CalculateMagicalDamage(int magicAttack, int defenderMR, bool isCritical,
                                                    float criticalDamage, ElementType attackElement,
                                                    ElementType defenderElement,
                                                    std::span<const int> defenderElementalResist,
                                                    engine::Random& random);

    // Scales damage by the level gap: 2 % per level up to 10, then 1 % per level up to 20,
    // then flat; the multiplier always lies in 0.7..1.3.
    [[nodiscard]] static int ApplyLevelDifference(int damage, int attackerLevel, int defenderLevel);

    [[nodiscard]] static float CalculateAttackCooldown(float baseAttackCooldown, float attackSpeed);
    [[nodiscard]] static int CalculateEffectiveLevel(int enhanceLevel, int combatPower);
    // Full up to a level gap of 5, then 10 % less per level, never below 10 %.
    [[nodiscard]] static std::int64_t CalculateExpReward(int monsterLevel, int playerLevel, std::int64_t baseExp);
    // One draw: an integer n in 5..14.
    [[nodiscard]] static int CalculateGoldDrop(int monsterLevel, float dropRate, engine::Random& random);
    [[nodiscard]] static int CalculateHPRegen(float hpRegen);
    [[nodiscard]] static int CalculateMPRegen(float mpRegen);
};

}  // namespace game
