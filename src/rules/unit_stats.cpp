// Hero and monster combat values from attributes, class, rarity, element and level.
#include "rules/unit_stats.h"

#include <algorithm>

#include "rules/equipment_special_stats.h"
#include "rules/hero_base_stats.h"
#include "rules/hero_rarity_rules.h"
#include "rules/number_rules.h"
#include "rules/stats.h"

namespace game {

namespace {

// Per-class constants for HP, MP, MR and move speed. The attack, hit, critical, attack speed and
// penetration constants sit in the switches further down, so a change to the set of classes
// touches this table, those switches and GroupOf.
struct ClassRow {
    int baseHP;
    float hpPerCON;
    int baseMP;
    int mpFactor;
    float mrFactor;
    float baseMoveSpeed;
};

// Indexed by HeroClass; a value outside it takes kOtherClass.
constexpr std::array<ClassRow, 9> kClassRows = {{
    {130, 5.0f, 35, 1, 0.3f, 6.5f},  // Assassin
    {210, 9.0f, 21, 1, 0.3f, 4.5f},  // Barbarian
    {150, 5.5f, 35, 1, 0.3f, 6.0f},  // Hunter
    {100, 4.0f, 105, 5, 0.6f, 4.8f}, // Mage
    {120, 4.5f, 91, 4, 0.5f, 4.8f},  // Necro
    {170, 6.5f, 56, 2, 0.5f, 5.0f},  // Paladin
    {120, 4.5f, 91, 4, 0.6f, 4.8f},  // Priest
    {130, 5.0f, 35, 1, 0.3f, 6.5f},  // Rogue
    {180, 7.0f, 21, 1, 0.3f, 5.0f},  // Warrior
}};
// The same numbers as Assassin and Rogue except for the move speed, which is 5.0 instead of 6.5.
constexpr ClassRow kOtherClass = {130, 5.0f, 35, 1, 0.3f, 5.0f};

const ClassRow& ClassRowOf(HeroClass heroClass) { return ByKey(kClassRows, heroClass, kOtherClass); }

// The attribute's distance from the neutral 10, as an integer and as a float.
int Off(int attribute) { return attribute - 10; }
float OffF(int attribute) { return static_cast<float>(attribute - 10); }

// One enhancement bonus by rarity (Common, Rare, Legendary, Mythic); any other rarity takes Common's.
template <typename T>
T ByRarity(const std::array<T, 4>& values, HeroRarity rarity) {
    return ByKey(values, rarity, values[0]);
}

// Selects which set of four milestone bonuses a class receives in ApplyEnhancementBonus.
enum class EnhanceGroup { Agile, Sturdy, Arcane, None };

EnhanceGroup GroupOf(HeroClass heroClass) {
    switch (heroClass) {
        case HeroClass::Assassin:
        case HeroClass::Hunter:
        case HeroClass::Rogue: return EnhanceGroup::Agile;
        case HeroClass::Barbarian:
        case HeroClass::Paladin:
        case HeroClass::Warrior: return EnhanceGroup::Sturdy;
        case HeroClass::Mage:
        case HeroClass::Necro:
        case HeroClass::Priest: return EnhanceGroup::Arcane;
    }
    // Reached by a class value not listed above. Such a hero gets no milestone bonus, whatever its
    // enhancement level.
    return EnhanceGroup::None;
}

}  // namespace

float UnitStats::GetBaseMoveSpeed(HeroClass heroClass) { return ClassRowOf(heroClass).baseMoveSpeed; }
int UnitStats::GetBaseHP(HeroClass heroClass) { return ClassRowOf(heroClass).baseHP; }

void UnitStats::ApplyHeroStats(const Stats& baseStats, HeroClass heroClass, HeroRarity rarity, int enhanceLevel) {
    ApplyHeroStats(baseStats, heroClass, rarity, ElementType::None, enhanceLevel);
}

// The order of steps matters: base values and class attacks come first, then the rarity
// multipliers that scale them, then the remaining fields, and the enhancement bonuses last,
// because those add to or multiply finished values. The steps assign before they add, so a rebuild
// discards whatever equipment had contributed, and that has to be applied again afterwards.
void UnitStats::ApplyHeroStats(const Stats& s, HeroClass heroClass, HeroRarity rarity, ElementType element,
                               int enhanceLevel) {
    const ClassRow& row = ClassRowOf(heroClass);

    // A Warrior with CON 20 has 180 + 7.0 * 10 = 250 HP before the multipliers. CON below 10 takes
    // HP away: CON 8 gives 166.
    MaxHP = row.baseHP + R(row.hpPerCON * OffF(s.CON));
    // INT counts in full and WIS by half, each converted to a whole number on its own. A Mage with
    // INT 20 and WIS 14 has 105 + 5 * 10 + 5 * 4 * 0.5 = 165 MP.
    MaxMP = row.baseMP + R(static_cast<float>(row.mpFactor * Off(s.INT))) +
            R(static_cast<float>(row.mpFactor * Off(s.WIS)) * 0.5f);

    // Has to run before the rarity block, which reads the two attack values this step sets.
    // DamageBonus is set here as well but is not scaled by rarity.
    ApplyClassAttackStats(s, heroClass);

    // Two multipliers, each with its own rounding: the rarity's stats, then its HP and MP.
    if (rarity != HeroRarity::Common) {
        const float statMultiplier = HeroRarityRules::GetStatMultiplier(rarity);
        MaxHP = R(static_cast<float>(MaxHP) * statMultiplier);
        MaxMP = R(static_cast<float>(MaxMP) * statMultiplier);
        PhysicalAttack = R(static_cast<float>(PhysicalAttack) * statMultiplier);
        MagicalAttack = R(static_cast<float>(MagicalAttack) * statMultiplier);
    }
    // Unlike the block above, this also runs for Common. For the other rarities HP and MP are
    // therefore scaled twice, the attacks once.
    const float hpMpMultiplier = HeroBaseStats::GetHPMPMultiplier(rarity);
    MaxHP = R(static_cast<float>(MaxHP) * hpMpMultiplier);
    MaxMP = R(static_cast<float>(MaxMP) * hpMpMultiplier);

    // Integer division cuts toward zero, so AC moves in steps of three points of DEX: DEX 16 gives
    // 8, DEX 12 and DEX 8 both still give 10, and DEX 7 gives 11, which is worse.
    AC = 10 - Off(s.DEX) / 3;
    MR = R(row.mrFactor * OffF(s.WIS));

    // These four steps write separate fields and do not read each other's results. They must stay
    // ahead of ApplyEnhancementBonus, since their plain assignments would wipe out its additions.
    ApplyHitBonus(s, heroClass);
    ApplyCriticalStats(s, heroClass);
    ApplyAttackSpeed(s, heroClass, rarity);
    ApplyPenetrationAndReduction(s, heroClass);

    HPRegen = OffF(s.CON) * 0.15f + 3.0f;
    MPRegen = OffF(s.WIS) * 0.1f + 2.0f;
    MoveSpeed = row.baseMoveSpeed + OffF(s.DEX) * 0.01f;
    MainElement = element;
    // Clearing first matters when a record is rebuilt with another element: the old element's
    // bonus would otherwise remain beside the new one.
    ElementalResist.fill(0);
    if (element != ElementType::None) {
        // An element without an entry gives a null pointer here, and all resistances then stay at
        // 0.
        if (auto* own = FindByKey(ElementalResist, element)) {
            *own = HeroRarityRules::GetElementalResistBonus(rarity);
        }
    }
    // A fraction, not percent points: WIS 20 gives 0.02, and WIS below 10 makes it negative.
    CooldownReduction = OffF(s.WIS) * 0.002f;

    // At level 0 or below both the bonuses and the clamp are skipped, so AC stays as DEX set it.
    // The clamp follows the bonuses because the Sturdy group lowers AC.
    if (enhanceLevel >= 1) {
        ApplyEnhancementBonus(heroClass, rarity, enhanceLevel);
        AC = std::clamp(AC, -200, 50);
    }
}

// At neutral attributes just the added constants remain. The float products keep fractions of a
// point until R, while the integer divisions respond in whole steps. An Assassin with DEX 20 and
// STR 15 gets 10 * 1.8 + 5 * 0.6 + 8 = 29 physical attack and a damage bonus of 10 / 3 = 3.
void UnitStats::ApplyClassAttackStats(const Stats& s, HeroClass heroClass) {
    const float S = OffF(s.STR), D = OffF(s.DEX), I = OffF(s.INT), W = OffF(s.WIS);
    switch (heroClass) {
        case HeroClass::Assassin:
            PhysicalAttack = R(D * 1.8f + S * 0.6f) + 8;
            MagicalAttack = R(I * 0.6f) + 5;
            DamageBonus = Off(s.DEX) / 3;
            return;
        case HeroClass::Barbarian:
            PhysicalAttack = R(S * 2.4f) + 15;
            MagicalAttack = Off(s.INT) / 3 + 3;
            DamageBonus = Off(s.STR) / 3 + 2;
            return;
        case HeroClass::Hunter:
            PhysicalAttack = R(D * 1.8f) + 9;
            MagicalAttack = R(I * 0.6f) + 5;
            DamageBonus = Off(s.DEX) / 3;
            return;
        case HeroClass::Mage:
            PhysicalAttack = Off(s.STR) / 4 + 3;
            MagicalAttack = R(I * 2.0f) + 10;
            DamageBonus = Off(s.INT) / 3;
            return;
        case HeroClass::Necro:
            PhysicalAttack = Off(s.STR) / 4 + 3;
            // Both shares are summed before the conversion: INT 20 and WIS 14 give 15 + 2, plus 8,
            // so 25.
            MagicalAttack = R(I * 1.5f + W * 0.5f) + 8;
            DamageBonus = Off(s.INT) / 3;
            return;
        case HeroClass::Paladin:
            PhysicalAttack = R(S * 1.2f) + 10;
            MagicalAttack = R(W * 1.2f) + 8;
            DamageBonus = Off(s.STR) / 4;
            return;
        case HeroClass::Priest:
            PhysicalAttack = Off(s.STR) / 4 + 4;
            MagicalAttack = R(W * 1.5f) + 7;
            DamageBonus = Off(s.WIS) / 4;
            return;
        case HeroClass::Rogue:
            PhysicalAttack = R(D * 1.2f + S * 0.6f) + 7;
            MagicalAttack = R(I * 0.6f) + 6;
            DamageBonus = Off(s.DEX) / 4;
            return;
        case HeroClass::Warrior:
            PhysicalAttack = R(S * 1.8f) + 12;
            MagicalAttack = R(I * 0.6f) + 5;
            DamageBonus = Off(s.STR) / 3;
            return;
    }
    // Any other class: DamageBonus keeps whatever the record held.
    PhysicalAttack = R(S * 1.2f) + 8;
    MagicalAttack = R(I * 1.2f) + 8;
}

void UnitStats::ApplyHitBonus(const Stats& s, HeroClass heroClass) {
    HitBonus = Off(s.DEX) / 3;
    // Evasion is in points, not a 0..1 fraction: DEX 20 gives 7, and an Assassin's class bonus
    // raises that to 12.
    Evasion = OffF(s.DEX) * 0.2f + 5.0f;
    switch (heroClass) {
        case HeroClass::Assassin:
            HitBonus += 3;
            Evasion += 5.0f;
            break;
        case HeroClass::Hunter:
            HitBonus += 3;
            Evasion += 2.0f;
            break;
        case HeroClass::Mage:
        // A Mage with DEX 16 and INT 26 gets 6 / 3 + 2 + 16 / 8 = 6.
        case HeroClass::Necro: HitBonus += 2 + Off(s.INT) / 8; break;
        case HeroClass::Priest: HitBonus += 1 + Off(s.WIS) / 8; break;
        case HeroClass::Paladin:
        case HeroClass::Warrior: HitBonus += 1; break;
        case HeroClass::Rogue: Evasion += 5.0f; break;
        case HeroClass::Barbarian: break;
    }
    // Computed after the switch so that the class bonus counts: a HitBonus of 6 gives 6 * 1.5 + 35
    // = 44.
    Accuracy = static_cast<float>(HitBonus) * 1.5f + 35.0f;
}

void UnitStats::ApplyCriticalStats(const Stats& s, HeroClass heroClass) {
    // Chance depends on DEX and damage on STR. An Assassin with 20 in both reaches 0.01 + 0.03 +
    // 0.10 = 0.14 chance and 0.03 + 1.01 + 0.30 = 1.34 times damage.
    CriticalChance = OffF(s.DEX) * 0.001f + 0.03f;
    CriticalDamage = OffF(s.STR) * 0.003f + 1.01f;
    switch (heroClass) {
        case HeroClass::Assassin:
            CriticalChance += 0.10f;
            CriticalDamage += 0.30f;
            break;
        case HeroClass::Rogue:
            CriticalChance += 0.08f;
            CriticalDamage += 0.20f;
            break;
        case HeroClass::Hunter:
            CriticalChance += 0.05f;
            CriticalDamage += 0.10f;
            break;
        default: break;
    }
}

void UnitStats::ApplyAttackSpeed(const Stats& s, HeroClass heroClass, HeroRarity rarity) {
    // The Barbarian, Paladin and Warrior cases halve this DEX share. At DEX 30 it is 0.05, so a
    // Hunter attacks at 1.15 and a Warrior at 1.025, before the rarity bonus.
    const float f = OffF(s.DEX) * 0.0025f;
    switch (heroClass) {
        case HeroClass::Assassin:
        case HeroClass::Rogue: AttackSpeed = f + 1.2f; break;
        case HeroClass::Barbarian: AttackSpeed = f * 0.5f + 0.9f; break;
        case HeroClass::Hunter: AttackSpeed = f + 1.1f; break;
        case HeroClass::Paladin:
        case HeroClass::Warrior: AttackSpeed = f * 0.5f + 1.0f; break;
        default: AttackSpeed = f + 1.0f; break;
    }
    AttackSpeed += HeroRarityRules::GetAttackSpeedBonus(rarity);
}

void UnitStats::ApplyPenetrationAndReduction(const Stats& s, HeroClass heroClass) {
    switch (heroClass) {
        case HeroClass::Assassin: PenetrationRate = OffF(s.DEX) * 0.002f + 0.10f; break;
        case HeroClass::Barbarian:
        case HeroClass::Warrior: PenetrationRate = OffF(s.STR) * 0.001f + 0.05f; break;
        case HeroClass::Mage:
        case HeroClass::Necro: PenetrationRate = OffF(s.INT) * 0.0015f + 0.08f; break;
        // Written as an explicit 0 so that a rebuilt record does not keep its earlier rate. A
        // Hunter or Rogue can still gain penetration from the Agile bonus at level 10.
        default: PenetrationRate = 0.0f; break;
    }
    DamageReduction = OffF(s.CON) * 0.0015f;
}

// The four tests are independent, so bonuses accumulate: a hero past three unlock levels receives
// three of them. The values start from the finished hero record, which makes this a step to run
// once per rebuild.
void UnitStats::ApplyEnhancementBonus(HeroClass heroClass, HeroRarity rarity, int enhanceLevel) {
    // Bonuses unlock at the rarity's first three milestone levels and at 10.
    const std::array<int, 4> milestones = HeroBaseStats::GetMilestoneLevels(rarity);
    const std::array<int, 4> unlockLevels = {milestones[0], milestones[1], milestones[2], 10};
    auto unlocked = [&](int step) { return enhanceLevel >= unlockLevels[static_cast<std::size_t>(step)]; };
    // The two lambdas fix the element type as float or int, because a bare braced list gives
    // ByRarity nothing to deduce T from.
    auto f = [rarity](const std::array<float, 4>& values) { return ByRarity(values, rarity); };
    auto n = [rarity](const std::array<int, 4>& values) { return ByRarity(values, rarity); };

    switch (GroupOf(heroClass)) {
        case EnhanceGroup::Agile:
            if (unlocked(0)) CriticalChance += f({0.01f, 0.015f, 0.02f, 0.025f});
            if (unlocked(1)) CriticalDamage += f({0.05f, 0.08f, 0.10f, 0.15f});
            if (unlocked(2)) AttackSpeed += f({0.03f, 0.05f, 0.07f, 0.10f});
            if (unlocked(3)) PenetrationRate += f({0.05f, 0.08f, 0.10f, 0.15f});
            break;
        case EnhanceGroup::Sturdy:
            if (unlocked(0)) DamageReduction += f({0.02f, 0.03f, 0.05f, 0.07f});
            if (unlocked(1)) HPRegen += f({3.0f, 5.0f, 8.0f, 12.0f});
            // Subtracted because a lower AC is better: a Legendary hero goes from AC 8 to 5.
            if (unlocked(2)) AC -= n({1, 2, 3, 4});
            // Multiplies HP that already carries both rarity multipliers, so 400 becomes 500 for a
            // Legendary hero.
            if (unlocked(3)) MaxHP = R(static_cast<float>(MaxHP) * f({1.10f, 1.15f, 1.25f, 1.40f}));
            break;
        case EnhanceGroup::Arcane:
            if (unlocked(0)) MPRegen += f({2.0f, 3.0f, 5.0f, 7.0f});
            if (unlocked(1)) CooldownReduction += f({0.03f, 0.05f, 0.07f, 0.10f});
            if (unlocked(2)) MagicalAttack = R(static_cast<float>(MagicalAttack) * f({1.05f, 1.08f, 1.10f, 1.15f}));
            if (unlocked(3)) MR += n({10, 15, 20, 30});
            break;
        case EnhanceGroup::None: break;
    }
}

// Everything follows from the level. At level 10 a monster has 600 HP, 60 physical and 48 magical
// attack, AC 8, MR 20, accuracy 42 and evasion 10.
void UnitStats::ApplyMonsterStats(int level, ElementType element, float moveSpeed) {
    const int L = level;
    const float LF = static_cast<float>(level);
    MaxHP = 50 * L + 100;
    MaxMP = 0;
    PhysicalAttack = 5 * L + 10;
    MagicalAttack = 4 * L + 8;
    AC = 10 - L / 5;
    MR = 2 * L;
    HitBonus = L;
    DamageBonus = L / 2;
    // Reads the MaxHP assigned above, so it must come after it: 600 HP regenerate 12.
    HPRegen = static_cast<float>(MaxHP) * 0.02f;
    MPRegen = 0.0f;
    MoveSpeed = moveSpeed;
    CriticalChance = 0.05f;
    CriticalDamage = 1.01f;
    AttackSpeed = 1.0f;
    Accuracy = LF * 1.2f + 30.0f;
    Evasion = LF * 0.5f + 5.0f;
    PenetrationRate = 0.0f;
    DamageReduction = 0.0f;
    MainElement = element;
    ElementalResist.fill(0);
    if (element != ElementType::None) {
        // The monster's own element gets half its level plus 10, so 15 at level 10; the others
        // stay at 0.
        if (auto* own = FindByKey(ElementalResist, element)) *own = L / 2 + 10;
    }
}

void UnitStats::ApplySpecialStats(const EquipmentSpecialStats* specialStats) {
    if (specialStats != nullptr) ApplySpecialStats(*specialStats);
}

// Adds to the record, so a second call counts the equipment twice; rebuild the hero first. Fields
// divided by 100 arrive in percent points and are kept as fractions (5 becomes 0.05), while
// regeneration, evasion, move speed and resistances share the record's units.
void UnitStats::ApplySpecialStats(const EquipmentSpecialStats& s) {
    CriticalChance += s.CriticalChance / 100.0f;
    CriticalDamage += s.CriticalDamage / 100.0f;
    HPRegen += s.HPRegen;
    MPRegen += s.MPRegen;
    AttackSpeed += s.AttackSpeed / 100.0f;
    HitBonus += s.HitBonus;
    DamageBonus += s.DamageBonus;
    Evasion += s.Evasion;
    PenetrationRate += s.PenetrationRate / 100.0f;
    DamageReduction += s.DamageReduction / 100.0f;
    MoveSpeed += s.MoveSpeed;
    CooldownReduction += s.CooldownReduction / 100.0f;
    for (std::size_t e = 1; e < kElementCount; ++e) ElementalResist[e] += s.ElementalResist[e];
    // The percentage applies before the flat bonus, so the flat part is not scaled: 1000 HP with
    // 10 percent and 50 flat gives 1150, not 1155. Zero or negative values are ignored.
    if (s.MaxHPPercent > 0.0f) MaxHP = R(static_cast<float>(MaxHP) * (1.0f + s.MaxHPPercent / 100.0f));
    if (s.MaxMPPercent > 0.0f) MaxMP = R(static_cast<float>(MaxMP) * (1.0f + s.MaxMPPercent / 100.0f));
    if (s.MaxHPBonus > 0) MaxHP += s.MaxHPBonus;
    if (s.MaxMPBonus > 0) MaxMP += s.MaxMPBonus;
}

}  // namespace game
