// The derived combat values of a hero or monster, and the rules that compute them from
// attributes, class, rarity, element and enhancement level (heroes) or level (monsters). The
// combat formulas read only this record. Pure computations on the record: no engine services,
// no randomness.
//
// Callers build a hero's record in a fixed order: ApplyHeroStats on the attributes at its
// enhancement level plus its equipment's attribute bonuses; then the equipment's flat attacks,
// magic resistance and AC; then ApplySpecialStats with the equipment's special totals; passive
// skills and status effects come after.
#pragma once

#include <array>

#include "rules/fwd.h"

namespace game {

class UnitStats {
public:
    int MaxHP = 0;
    int MaxMP = 0;
    int PhysicalAttack = 0;
    int MagicalAttack = 0;
    // Armour class, lower is better; 10 is neutral (physical damage grows 1 % per point above).
    int AC = 0;
    int MR = 0;  // magic resistance in percent points
    int HitBonus = 0;
    int DamageBonus = 0;  // flat addition to physical attack
    float HPRegen = 0.0f;
    float MPRegen = 0.0f;
    float MoveSpeed = 0.0f;
    float CriticalChance = 0.0f;  // 0..1
    float CriticalDamage = 0.0f;  // multiplier of a critical hit
    float AttackSpeed = 0.0f;     // the attack interval is divided by it
    float Evasion = 0.0f;
    float Accuracy = 0.0f;
    float PenetrationRate = 0.0f;  // fraction of the target's AC ignored
    float DamageReduction = 0.0f;  // fraction of physical damage removed
    ElementType MainElement = ElementType::None;
    // Percent points against attacks of each element, indexed by ElementType; None is never read.
    std::array<int, kElementCount> ElementalResist{};
    float CooldownReduction = 0.0f;

    // Rebuilds every field of a hero. The form without an element uses None.
    void ApplyHeroStats(const Stats& baseStats, HeroClass heroClass, HeroRarity rarity, ElementType element,
                        int enhanceLevel);
    void ApplyHeroStats(const Stats& baseStats, HeroClass heroClass, HeroRarity rarity, int enhanceLevel);

    // Rebuilds every field of a monster of this level (CooldownReduction is left as it was).
    void ApplyMonsterStats(int level, ElementType element, float moveSpeed);

    // Adds the special totals of a hero's equipment; a missing record (null) changes nothing.
    // Accuracy is not recomputed: an equipment hit bonus does not raise it.
    void ApplySpecialStats(const EquipmentSpecialStats& specialStats);
    void ApplySpecialStats(const EquipmentSpecialStats* specialStats);

    // A fresh copy of the five resistances (what the combat formulas take).
    [[nodiscard]] std::array<int, kElementCount> GetElementalResistArray() const { return ElementalResist; }

    // Class tables; a value outside the nine classes gives 5 and 130.
    [[nodiscard]] static float GetBaseMoveSpeed(HeroClass heroClass);
    [[nodiscard]] static int GetBaseHP(HeroClass heroClass);

    friend bool operator==(const UnitStats&, const UnitStats&) = default;

private:
    // The steps of ApplyHeroStats, in the order it runs them.
    void ApplyClassAttackStats(const Stats& s, HeroClass heroClass);
    void ApplyHitBonus(const Stats& s, HeroClass heroClass);
    void ApplyCriticalStats(const Stats& s, HeroClass heroClass);
    void ApplyAttackSpeed(const Stats& s, HeroClass heroClass, HeroRarity rarity);
    void ApplyPenetrationAndReduction(const Stats& s, HeroClass heroClass);
    void ApplyEnhancementBonus(HeroClass heroClass, HeroRarity rarity, int enhanceLevel);
};

}  // namespace game
