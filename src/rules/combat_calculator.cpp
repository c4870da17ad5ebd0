// Attack resolution and the combat formulas.
#include "rules/combat_calculator.h"

#include <algorithm>
#include <cstdlib>

#include "rules/element_table.h"
#include "rules/number_rules.h"
#include "rules/unit_stats.h"

namespace game {

namespace {

// Resolves attacks and computes the figures around them: cooldown, effective level, experience,
// gold and regeneration. Physical and magical attacks share one template, which rolls to hit,
// rolls for a critical, calls the damage formula passed in as a lambda and scales the result by
// level difference. The formulas are public steps of their own, so they can be called without the
// rolls to hit or for a critical. The functions here keep no state; randomness comes from the
// generator the caller passes, and the order of draws is part of the outcome.
constexpr float kMinHitChance = 0.05f;
constexpr float kMaxHitChance = 0.95f;
// The least fraction of damage a resistance leaves: the single-precision value of 1 - 0.95.
constexpr float kMinResistFactor = 1.0f - 0.95f;

// 1 - resistance %, within kMinResistFactor..1: a negative resistance never raises damage.
float ResistFactor(int resistance) {
    // A resistance of 30 leaves a factor of 0.7; 100 would leave nothing and is held at about
    // 0.05.
    return std::clamp(1.0f - static_cast<float>(resistance) * 0.01f, kMinResistFactor, 1.0f);
}

// The defender's resistance to the attack element, or none when its copy has no entry for it.
const int* ResistanceAgainst(std::span<const int> resistances, ElementType attackElement) {
    // Widened to a signed 64-bit value so that one comparison rejects negative element values and
    // another those past the end. The null result makes callers skip the resistance step.
    const auto index = static_cast<std::int64_t>(attackElement);
    if (index < 0 || index >= static_cast<std::int64_t>(resistances.size())) return nullptr;
    return &resistances[static_cast<std::size_t>(index)];
}

// The damage floor: 5 % of the attack, at least 1.
int DamageFloor(int attack) { return std::max(R(static_cast<float>(attack) * 0.05f), 1); }

float Variance(engine::Random& random) { return random.Range(0.9f, 1.1f); }

// The steps both attack kinds share: hit roll, critical roll, the kind's damage, level scaling.
template <typename DamageOf>
CombatResult ResolveAttack(const UnitStats& attacker, const UnitStats& defender, int attackerLevel,
                           int defenderLevel, float criticalChance, bool physical, engine::Random& random,
                           DamageOf damageOf) {
    // A miss returns after one draw. A hit goes on to the critical draw and then the variance
    // draw, so reordering these steps changes results for a given random sequence.
    if (!CombatCalculator::TryHit(attacker.Accuracy, defender.Evasion, random)) return CombatResult::Miss();
    const bool critical = random.value() < criticalChance;
    const auto resistances = defender.GetElementalResistArray();
    // Level scaling comes after the formula's damage floor, so it also scales a floored value.
    const int damage = CombatCalculator::ApplyLevelDifference(damageOf(critical, resistances), attackerLevel,
                                                              defenderLevel);
    return CombatResult(true, critical, damage, DamageType::Normal, physical);
}

}  // namespace

float CombatCalculator::GetHitChance(float attackerAccuracy, float defenderEvasion) {
    const float total = attackerAccuracy + defenderEvasion;
    // A sum of 0 or less (or not a number) would divide by zero or flip the sign.
    if (!(total > 0.0f)) return kMinHitChance;
    // Equal accuracy and evasion give 0.5. An accuracy of 99 against 1 would give 0.99 and is cut
    // to 0.95, so neither a hit nor a miss is ever certain by the numbers.
    return std::clamp(attackerAccuracy / total, kMinHitChance, kMaxHitChance);
}

bool CombatCalculator::TryHit(float attackerAccuracy, float defenderEvasion, engine::Random& random) {
    return random.value() < GetHitChance(attackerAccuracy, defenderEvasion);
}

CombatResult CombatCalculator::ResolvePhysicalAttack(const UnitStats& attacker, const UnitStats& defender,
                                                     int attackerLevel, int defenderLevel, ElementType skillElement,
                                                     engine::Random& random) {
    return ResolveAttack(attacker, defender, attackerLevel, defenderLevel, attacker.CriticalChance, true, random,
                         [&](bool critical, std::span<const int> resistances) {
                             return CalculatePhysicalDamage(attacker.PhysicalAttack, attacker.DamageBonus, defender.AC,
                                                            critical, attacker.CriticalDamage, attacker.PenetrationRate,
                                                            defender.DamageReduction, skillElement, defender.MainElement,
                                                            resistances, random);
                         });
}

CombatResult CombatCalculator::ResolvePhysicalAttack(const UnitStats& attacker, const UnitStats& defender,
                                                     int attackerLevel, int defenderLevel, engine::Random& random) {
    // Without a skill element the attacker's own main element is used.
    return ResolvePhysicalAttack(attacker, defender, attackerLevel, defenderLevel, attacker.MainElement, random);
}

CombatResult CombatCalculator::ResolveMagicalAttack(const UnitStats& attacker, const UnitStats& defender,
                                                    int attackerLevel, int defenderLevel, ElementType skillElement,
                                                    engine::Random& random) {
    // Magic uses half the attacker's critical chance: 0.3 becomes 0.15.
    return ResolveAttack(attacker, defender, attackerLevel, defenderLevel, attacker.CriticalChance * 0.5f, false,
                         random, [&](bool critical, std::span<const int> resistances) {
                             return CalculateMagicalDamage(attacker.MagicalAttack, defender.MR, critical,
                                                           attacker.CriticalDamage, skillElement, defender.MainElement,
                                                           resistances, random);
                         });
}

CombatResult CombatCalculator::ResolveMagicalAttack(const UnitStats& attacker, const UnitStats& defender,
                                                    int attackerLevel, int defenderLevel, engine::Random& random) {
    return ResolveMagicalAttack(attacker, defender, attackerLevel, defenderLevel, attacker.MainElement, random);
}

int CombatCalculator::CalculatePhysicalDamage(int baseAttack, int damageBonus, int defenderAC, bool isCritical,
                                              float criticalDamage, float penetrationRate, float damageReduction,
                                              ElementType attackElement, ElementType defenderElement,
                                              std::span<const int> defenderElementalResist, engine::Random& random) {
    // The bonus counts as attack, so it is reduced by defence and also raises the damage floor at
    // the end.
    const int attack = baseAttack + damageBonus;
    // Penetration scales the AC toward 0 before the comparison with the neutral 10.
    const float defenceFactor =
        std::max(((1.0f - penetrationRate) * static_cast<float>(defenderAC) - 10.0f) * 0.01f + 1.0f, 0.05f);
    // From here the damage is an int again after each step, so merging or reordering the factors
    // can change the result by rounding.
    int d = R(defenceFactor * static_cast<float>(attack));
    if (isCritical) d = R(static_cast<float>(d) * criticalDamage);
    d = R((1.0f - damageReduction) * static_cast<float>(d));
    // The resistance step needs only an elemental attack; the matchup step below also needs a
    // defender with an element.
    if (attackElement != ElementType::None) {
        if (const int* resistance = ResistanceAgainst(defenderElementalResist, attackElement)) {
            d = R(static_cast<float>(d) * ResistFactor(*resistance));
        }
    }
    if (attackElement != ElementType::None && defenderElement != ElementType::None) {
        d = R(static_cast<float>(d) * ElementTable::GetDamageMultiplier(attackElement, defenderElement));
    }
    d = R(static_cast<float>(d) * Variance(random));
    // The floor is taken from the attack before any reduction: an attack of 200 deals at least 10.
    // Applied last, it also holds against the variance.
    return std::max(d, DamageFloor(attack));
}

int CombatCalculator::CalculateMagicalDamage(int magicAttack, int defenderMR, bool isCritical, float criticalDamage,
                                             ElementType attackElement, ElementType defenderElement,
                                             std::span<const int> defenderElementalResist, engine::Random& random) {
    // Both resistances are multiplied as floats before the first conversion to int: 50 and 50
    // leave 0.25. Each has its own lower bound, so together they can fall to about 0.0025, where
    // the damage floor takes over.
    float factor = ResistFactor(defenderMR);
    if (attackElement != ElementType::None) {
        if (const int* resistance = ResistanceAgainst(defenderElementalResist, attackElement)) {
            factor *= ResistFactor(*resistance);
        }
    }
    int d = R(factor * static_cast<float>(magicAttack));
    if (attackElement != ElementType::None && defenderElement != ElementType::None) {
        d = R(static_cast<float>(d) * ElementTable::GetDamageMultiplier(attackElement, defenderElement));
    }
    // A magical critical gets 0.8 of the critical multiplier, so 2.0 acts as 1.6. Unlike in the
    // physical formula, it comes after the element matchup.
    if (isCritical) d = R(static_cast<float>(d) * criticalDamage * 0.8f);
    d = R(static_cast<float>(d) * Variance(random));
    return std::max(d, DamageFloor(magicAttack));
}

int CombatCalculator::ApplyLevelDifference(int damage, int attackerLevel, int defenderLevel) {
    // Subtracted in 64 bits, so extreme levels cannot overflow.
    const std::int64_t diff = static_cast<std::int64_t>(attackerLevel) - defenderLevel;
    const std::int64_t gap = diff < 0 ? -diff : diff;
    float multiplier;
    if (gap <= 10) {
        // Each level is worth 2 % up to a gap of 10: five levels above the defender give 1.1, five
        // below 0.9.
        multiplier = 1.0f + static_cast<float>(diff) * 0.02f;
    } else if (gap <= 20) {
        // Past 10 each level adds only 1 %: a lead of 15 gives 1.25, a deficit of 15 gives 0.75.
        // The pieces meet at 1.2 and 0.8 for a gap of 10, and reach the fixed 1.3 and 0.7 at 20.
        multiplier = diff > 0 ? (1.0f + 0.2f) + static_cast<float>(diff - 10) * 0.01f
                              : (1.0f - 0.2f) + static_cast<float>(diff + 10) * 0.01f;
    } else {
        multiplier = diff > 0 ? 1.3f : 0.7f;
    }
    multiplier = std::clamp(multiplier, 0.4f, 1.6f);
    return R(multiplier * static_cast<float>(damage));
}

float CombatCalculator::CalculateAttackCooldown(float baseAttackCooldown, float attackSpeed) {
    // Attack speed works as a divisor: 1.5 at speed 2 gives 0.75.
    return baseAttackCooldown / attackSpeed;
}

int CombatCalculator::CalculateEffectiveLevel(int enhanceLevel, int combatPower) {
    // Integer division counts only full thousands: a combat power of 2999 adds 2.
    return enhanceLevel + combatPower / 1000;
}

std::int64_t CombatCalculator::CalculateExpReward(int monsterLevel, int playerLevel, std::int64_t baseExp) {
    const std::int64_t gap = std::llabs(static_cast<std::int64_t>(monsterLevel) - playerLevel);
    // Returned without passing through float, which could not hold a large 64-bit reward exactly.
    if (gap <= 5) return baseExp;
    // The gap counts the same in both directions. Each level past 5 costs 10 %: a gap of 8 leaves
    // 0.7, and from 14 on the share stays at 0.1.
    const float share = std::clamp(1.0f - static_cast<float>(gap - 5) * 0.1f, 0.1f, 1.0f);
    return R64(share * static_cast<float>(baseExp));
}

int CombatCalculator::CalculateGoldDrop(int monsterLevel, float dropRate, engine::Random& random) {
    const int n = random.Range(5, 15);
    // The product is formed in 64 bits because a large level times the roll could overflow an int.
    // Level 20 with a roll of 10 and a rate of 0.5 gives 100.
    return R(static_cast<float>(static_cast<std::int64_t>(monsterLevel) * n) * dropRate);
}

int CombatCalculator::CalculateHPRegen(float hpRegen) { return R(hpRegen); }
int CombatCalculator::CalculateMPRegen(float mpRegen) { return R(mpRegen); }

}  // namespace game
