// Summing worn pieces and set tiers into equipment totals.
#include "persistence/equipment_stat_totals.h"

#include <algorithm>

#include "rules/number_rules.h"

namespace game {

namespace {

// A whole-number stat of a piece at its level's multiplier.
int Scaled(float multiplier, int value) { return R(multiplier * static_cast<float>(value)); }

// A per-level stat: the item's own value raised by the per-level amount, only for a value it has.
void AddPerLevel(float& total, float itemValue, float perLevel, float level) {
    // A value of 5 with 0.5 per level gives 7 at level 4. A value of 0 or less adds nothing, so
    // enhancement never grants a stat the item lacks.
    if (itemValue > 0.0f) total += itemValue + perLevel * level;
}

// The whole-number form of AddPerLevel: no rounding is needed, as 10 with 2 per level at level 3
// gives exactly 16.
void AddResist(int& total, int itemValue, int perLevel, int level) {
    if (itemValue > 0) total += itemValue + level * perLevel;
}

}  // namespace

void EquipmentStatTotals::AddPiece(const ItemData& item, int enhanceLevel) {
    const float level = static_cast<float>(enhanceLevel);
    // The multiplier is 1 at level 0, so an unenhanced piece adds its plain values. With 0.25 per
    // level, level 2 gives 1.5.
    const float f = item.EnhanceStatMultiplier() * level + 1.0f;

    // Each stat of each piece is rounded before it is added, so the order of pieces cannot change
    // these totals, but the sum can differ from rounding once. At 1.5, a value of 3 gives 4.5 and
    // rounds to 4; two such pieces add 8, not 9.
    BaseStats.STR += Scaled(f, item.STR);
    BaseStats.DEX += Scaled(f, item.DEX);
    BaseStats.CON += Scaled(f, item.CON);
    BaseStats.INT += Scaled(f, item.INT);
    BaseStats.WIS += Scaled(f, item.WIS);
    PhysicalAttack += Scaled(f, item.physicalAttack);
    MagicalAttack += Scaled(f, item.magicalAttack);
    PhysicalDefense += Scaled(f, item.physicalDefense);
    MagicResist += Scaled(f, item.magicResist);

    EquipmentSpecialStats& s = SpecialStats;
    s.HitBonus += Scaled(f, item.hitBonus);
    s.DamageBonus += Scaled(f, item.damageBonus);
    s.MaxHPBonus += Scaled(f, item.maxHPBonus);
    s.MaxMPBonus += Scaled(f, item.maxMPBonus);

    // Fractional stats take the multiplier but are not rounded. Unlike the per-level stats below,
    // a negative value is scaled and added too.
    s.AttackSpeed += f * item.attackSpeed;
    s.Evasion += f * item.evasion;
    s.PenetrationRate += f * item.penetrationRate;
    s.DamageReduction += f * item.damageReduction;
    s.MoveSpeed += f * item.moveSpeed;
    s.MaxHPPercent += f * item.maxHPPercent;
    s.MaxMPPercent += f * item.maxMPPercent;

    // These take the plain level, not `f`; using both would count the enhancement twice. HP and MP
    // regeneration share one per-level amount.
    AddPerLevel(s.CriticalChance, item.criticalChance, item.CritChancePerEnhance(), level);
    AddPerLevel(s.CriticalDamage, item.criticalDamage, item.CritDamagePerEnhance(), level);
    AddPerLevel(s.HPRegen, item.HPRegen, item.RegenPerEnhance(), level);
    AddPerLevel(s.MPRegen, item.MPRegen, item.RegenPerEnhance(), level);
    AddPerLevel(s.CooldownReduction, item.cooldownReduction, item.CooldownPerEnhance(), level);

    // One per-level amount serves all four resistances, but each is raised only when the item has
    // that resistance itself.
    const int perLevel = item.ElementResistPerEnhance();
    AddResist(s.ElementalResist[static_cast<std::size_t>(ElementType::Fire)], item.resistFire, perLevel, enhanceLevel);
    AddResist(s.ElementalResist[static_cast<std::size_t>(ElementType::Ice)], item.resistIce, perLevel, enhanceLevel);
    AddResist(s.ElementalResist[static_cast<std::size_t>(ElementType::Lightning)], item.resistLightning, perLevel,
              enhanceLevel);
    AddResist(s.ElementalResist[static_cast<std::size_t>(ElementType::Chaos)], item.resistChaos, perLevel, enhanceLevel);
}

// Plain addition with no memory of what was added: a tier passed twice counts twice, so the caller
// passes each completed tier once.
void EquipmentStatTotals::AddSetBonus(const ItemSetBonus& b) {
    BaseStats.STR += b.bonusSTR;
    BaseStats.DEX += b.bonusDEX;
    BaseStats.CON += b.bonusCON;
    BaseStats.INT += b.bonusINT;
    BaseStats.WIS += b.bonusWIS;
    PhysicalAttack += b.bonusPhysicalAttack;
    MagicalAttack += b.bonusMagicalAttack;
    PhysicalDefense += b.bonusPhysicalDefense;
    MagicResist += b.bonusMagicResist;

    EquipmentSpecialStats& s = SpecialStats;
    // Added whether or not a piece gave any, unlike AddPiece's per-level stats: a set can grant
    // critical chance to a hero whose items have none.
    s.CriticalChance += b.bonusCriticalChance;
    s.CriticalDamage += b.bonusCriticalDamage;
    s.HPRegen += b.bonusHPRegen;
    s.MPRegen += b.bonusMPRegen;
    s.AttackSpeed += b.bonusAttackSpeed;
    s.HitBonus += b.bonusHitBonus;
    s.DamageBonus += b.bonusDamageBonus;
    s.Evasion += b.bonusEvasion;
    s.CooldownReduction += b.bonusCooldownReduction;
    s.PenetrationRate += b.bonusPenetrationRate;
    s.DamageReduction += b.bonusDamageReduction;
    s.MoveSpeed += b.bonusMoveSpeed;
    s.MaxHPBonus += b.bonusMaxHP;
    s.MaxMPBonus += b.bonusMaxMP;
    s.MaxHPPercent += b.bonusMaxHPPercent;
    s.MaxMPPercent += b.bonusMaxMPPercent;
    s.ElementalResist[static_cast<std::size_t>(ElementType::Fire)] += b.bonusResistFire;
    s.ElementalResist[static_cast<std::size_t>(ElementType::Ice)] += b.bonusResistIce;
    s.ElementalResist[static_cast<std::size_t>(ElementType::Lightning)] += b.bonusResistLightning;
    s.ElementalResist[static_cast<std::size_t>(ElementType::Chaos)] += b.bonusResistChaos;
}

void SetPieceCounts::Add(ItemSetType set) {
    if (set == ItemSetType::None) return;
    // A linear search over a vector keeps the order in which sets were first met, which a sorted
    // map would lose. Pieces of sets A, B, A give (A, 2), (B, 1).
    const auto counted = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == set; });
    if (counted != counts.end()) {
        ++counted->second;
    } else {
        counts.emplace_back(set, 1);
    }
}

}  // namespace game
