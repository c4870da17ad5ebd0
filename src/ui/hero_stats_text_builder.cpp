/*
 * Derives a hero's shown stats in a fixed sequence and then splits each total into its sources.
 * GatherInputs takes a snapshot from the managers, and DisplayStatsOf builds the totals from it:
 * attributes with equipment, derived stats, equipment combat and special stats, then passives.
 * FillBreakdown clears the shared breakdown and enhancementBonus, runs DisplayStatsOf to set the
 * passive and special equipment parts, and works out the bases as what remains. The order matters,
 * because a base computed before its other parts are set would absorb them.
 */
#include "ui/hero_stats_text_builder.h"

#include "combat/skill_manager.h"
#include "persistence/data_manager.h"
#include "persistence/item_manager.h"
#include "persistence/user_data.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "rules/number_rules.h"
#include "rules/passive_skill.h"
#include "rules/skill_data.h"

namespace game {

namespace {

// The lowest AC that equipment defence can bring about. Shown Defense is 10 - AC, so the floor
// stands for 210 before the passives.
constexpr int kArmorClassFloor = -200;

// The level is a parameter of its own, not read from the inputs, so the same attributes can be
// derived at two levels and compared. Each call starts from a fresh UnitStats, so nothing carries
// over between them.
UnitStats HeroStatsAt(const Stats& attributes, const HeroStatsInputs& in, std::int32_t enhanceLevel) {
    UnitStats stats;
    stats.ApplyHeroStats(attributes, in.heroClass, in.rarity, in.element, enhanceLevel);
    return stats;
}

// Works on its own copy, so the gathered attributes stay free of equipment; FillBreakdown needs
// them that way. Only the five attributes are added here, and the other equipment totals are
// applied after the derived stats exist.
Stats WithEquipment(Stats attributes, const std::optional<EquipmentStatTotals>& equipment) {
    if (!equipment) return attributes;
    attributes.STR += equipment->BaseStats.STR;
    attributes.DEX += equipment->BaseStats.DEX;
    attributes.CON += equipment->BaseStats.CON;
    attributes.INT += equipment->BaseStats.INT;
    attributes.WIS += equipment->BaseStats.WIS;
    return attributes;
}

// The pointers need no null test because GatherInputs leaves out skills without a passive.
void ApplyPassives(UnitStats& stats, const HeroStatsInputs& in) {
    for (const auto& [passive, level] : in.passives) passive->ApplyEffect(stats, level);
}

}  // namespace

// The percent is taken of the final maximum, not of the value before equipment. A flat bonus of 50
// and 10 percent with a final maximum of 1250 gives 50 + 125 = 175.
float HeroStatsTextBuilder::MaximumEquipmentPart(std::int32_t bonus, float percent, std::int32_t finalMaximum) {
    return static_cast<float>(bonus + R(percent * static_cast<float>(finalMaximum) / 100.0f));
}

// From level 1 up, this is one below the first tier in ApplyEnhancementBonuses: 0 against 1 for
// Mythic, 1 against 2 for Legendary, 2 against 3 for the rest. Change both together, or the
// differences will miss part of the bonus or include too little of it.
std::int32_t HeroStatsTextBuilder::GetReferenceEnhanceLevel(HeroRarity rarity, std::int32_t enhanceLevel) {
    if (enhanceLevel < 1) return 0;
    switch (rarity) {
        case HeroRarity::Legendary: return 1;
        case HeroRarity::Mythic: return 0;
        default: return 2;
    }
}

// Measures the class bonus as the difference between two sets of stats instead of repeating the
// rules' formulas. Both sets must come from the same attributes, or attribute gains would be
// counted as enhancement. It assigns the fields of reached tiers and clears none, so FillBreakdown
// resets enhancementBonus beforehand.
void HeroStatsTextBuilder::ApplyEnhancementBonuses(const UnitStats& atLevel, const UnitStats& atReference,
                                                   HeroClass heroClass, HeroRarity rarity, std::int32_t enhanceLevel) {
    if (enhanceLevel < 1) return;
    const int first = rarity == HeroRarity::Mythic ? 1 : rarity == HeroRarity::Legendary ? 2 : 3;
    // The tiers open at levels 1, 4, 7 and 10 for Mythic, 2, 5, 8 and 10 for Legendary, and 3, 6,
    // 9 and 10 otherwise. A Common hero at level 1 is below its reference level of 2, but no tier
    // is open yet, so no negative difference gets stored.
    const std::array<bool, 4> tier = {enhanceLevel >= first, enhanceLevel >= first + 3, enhanceLevel >= first + 6,
                                      enhanceLevel >= 10};
    const auto delta = [&](float UnitStats::* field) { return atLevel.*field - atReference.*field; };
    const auto deltaInt = [&](int UnitStats::* field) { return atLevel.*field - atReference.*field; };
    HeroEnhancementBonus& b = enhancementBonus;
    // Rates are fractions in UnitStats and become percent points here, so a critical chance going
    // from 0.10 to 0.15 is stored as 5. Regeneration, MaxHP and MR are kept in their own units.
    switch (heroClass) {
        case HeroClass::Assassin:
        case HeroClass::Hunter:
        case HeroClass::Rogue:
            if (tier[0]) b.critChance = delta(&UnitStats::CriticalChance) * 100.0f;
            if (tier[1]) b.critDamage = delta(&UnitStats::CriticalDamage) * 100.0f;
            if (tier[2]) b.attackSpeed = delta(&UnitStats::AttackSpeed) * 100.0f;
            if (tier[3]) b.penetrationRate = delta(&UnitStats::PenetrationRate) * 100.0f;
            break;
        case HeroClass::Barbarian:
        case HeroClass::Paladin:
        case HeroClass::Warrior:
            if (tier[0]) b.damageReduction = delta(&UnitStats::DamageReduction) * 100.0f;
            if (tier[1]) b.hpRegen = delta(&UnitStats::HPRegen);
            if (tier[3]) b.maxHP = deltaInt(&UnitStats::MaxHP);
            break;
        case HeroClass::Mage:
        case HeroClass::Necro:
        case HeroClass::Priest:
            if (tier[0]) b.mpRegen = delta(&UnitStats::MPRegen);
            if (tier[1]) b.cooldownReduction = delta(&UnitStats::CooldownReduction) * 100.0f;
            if (tier[3]) b.magicResist = deltaInt(&UnitStats::MR);
            break;
    }
}

// Applies the passives straight from a hero record instead of gathered inputs. Its skip conditions
// match those in GatherInputs, and the two should change together so that both paths count the
// same skills.
void HeroStatsTextBuilder::ApplyLearnedPassives(UnitStats& stats, const HeroData* heroData) {
    if (heroData == nullptr) return;
    SkillManager* skills = SkillManager::Instance();
    if (skills == nullptr) return;
    for (const auto& [skillId, level] : heroData->skills) {
        const auto skill = skills->GetSkillData(static_cast<SkillId>(skillId));
        if (skill == nullptr || skill->skillType != SkillType::Passive || skill->passiveSkill == nullptr) continue;
        skill->passiveSkill->ApplyEffect(stats, level);
    }
}

std::optional<HeroStatsInputs> HeroStatsTextBuilder::GatherInputs(std::int32_t heroIndex, const HeroData& heroData) {
    const HeroManager* heroes = HeroManager::Instance();
    // The data manager is not used in this function, but CalculateStatsText dereferences it after
    // a successful call, so its presence is part of what a result promises.
    if (heroes == nullptr || DataManager::Instance() == nullptr) return std::nullopt;
    const HeroInfo* kind = heroes->GetHeroData(heroData.heroUniqueId);
    if (kind == nullptr) return std::nullopt;
    HeroStatsInputs in;
    in.heroClass = kind->heroClass;
    in.rarity = kind->heroRarity;
    in.element = heroes->GetHeroElement(heroData.heroUniqueId);
    in.enhanceLevel = heroData.enhanceLevel;
    in.levelAttributes = heroes->GetHeroStatsAtEnhanceLevel(heroData.heroUniqueId, heroData.enhanceLevel);
    // Level 0 is the starting point for the split of the attributes: the level's part is
    // levelAttributes minus these.
    in.zeroAttributes = heroes->GetHeroStatsAtEnhanceLevel(heroData.heroUniqueId, 0);
    // A missing item manager is no failure. The equipment stays unset, and DisplayStatsOf then
    // skips its whole equipment step.
    if (const ItemManager* items = ItemManager::Instance(); items != nullptr) {
        in.equipment = items->GetAllHeroEquipmentStats(heroIndex);
    }
    if (SkillManager* skills = SkillManager::Instance(); skills != nullptr) {
        for (const auto& [skillId, level] : heroData.skills) {
            auto skill = skills->GetSkillData(static_cast<SkillId>(skillId));
            if (skill == nullptr || skill->skillType != SkillType::Passive || skill->passiveSkill == nullptr) continue;
            // The shared pointer is stored with the level, so the passive stays alive as long as
            // the inputs do.
            in.passives.emplace_back(skill->passiveSkill, level);
        }
    }
    return in;
}

UnitStats HeroStatsTextBuilder::CalculateDisplayStats(std::int32_t heroIndex, const HeroData& heroData,
                                                      bool withBreakdown) {
    const auto in = GatherInputs(heroIndex, heroData);
    return in ? DisplayStatsOf(*in, withBreakdown) : UnitStats{};
}

// Builds the totals in the order in which the sources depend on each other. The breakdown is
// touched only when withBreakdown is set, whereas enhancementBonus is written in both cases.
UnitStats HeroStatsTextBuilder::DisplayStatsOf(const HeroStatsInputs& in, bool withBreakdown) {
    // Equipment attributes go in before the derivation, so derived stats such as attack or maximum
    // HP can grow with them.
    const Stats attributes = WithEquipment(in.levelAttributes, in.equipment);
    UnitStats stats = HeroStatsAt(attributes, in, in.enhanceLevel);
    // Same attributes with only the level lowered, so any difference from stats comes from the
    // enhance level.
    const UnitStats reference = HeroStatsAt(attributes, in, GetReferenceEnhanceLevel(in.rarity, in.enhanceLevel));
    ApplyEnhancementBonuses(stats, reference, in.heroClass, in.rarity, in.enhanceLevel);
    // The state before passives for a hero without equipment totals. With equipment it is taken
    // again below, because otherwise the equipment's gains would be counted as passive ones.
    UnitStats beforePassive = CloneStats(stats);
    if (in.equipment) {
        const EquipmentStatTotals& totals = *in.equipment;
        stats.PhysicalAttack += totals.PhysicalAttack;
        stats.MagicalAttack += totals.MagicalAttack;
        // Ten points of equipment defence lower armour class by one.
        stats.AC = stats.AC + totals.PhysicalDefense / -10;
        // An AC of 5 with 2100 points of equipment defence would come to -205 and is held at -200.
        // The passives run later and are not limited by this line.
        if (stats.AC <= kArmorClassFloor) stats.AC = kArmorClassFloor;
        stats.MR += totals.MagicResist;
        stats.ApplySpecialStats(totals.SpecialStats);
        beforePassive = CloneStats(stats);
    }
    // Passives come last, so they act on stats that already include the equipment.
    ApplyPassives(stats, in);
    if (!withBreakdown) return stats;
    breakdown.CalculatePassiveBonuses(beforePassive, stats);
    if (in.equipment) {
        const EquipmentSpecialStats& special = in.equipment->SpecialStats;
        // The special stats are passed on unscaled, and FillBreakdown subtracts them from totals
        // in percent points, so these figures have to be in percent points already.
        breakdown.SetEquipmentBonus(ShownStat::CriticalChance, special.CriticalChance);
        breakdown.SetEquipmentBonus(ShownStat::CriticalDamage, special.CriticalDamage);
        breakdown.SetEquipmentBonus(ShownStat::AttackSpeed, special.AttackSpeed);
        breakdown.SetEquipmentBonus(ShownStat::HPRegen, special.HPRegen);
        breakdown.SetEquipmentBonus(ShownStat::MPRegen, special.MPRegen);
        breakdown.SetEquipmentBonus(ShownStat::HitBonus, static_cast<float>(special.HitBonus));
        breakdown.SetEquipmentBonus(ShownStat::DamageBonus, static_cast<float>(special.DamageBonus));
        breakdown.SetEquipmentBonus(ShownStat::Evasion, special.Evasion);
        breakdown.SetEquipmentBonus(ShownStat::MoveSpeed, special.MoveSpeed);
        breakdown.SetEquipmentBonus(ShownStat::CooldownReduction, special.CooldownReduction);
        breakdown.SetEquipmentBonus(ShownStat::PenetrationRate, special.PenetrationRate);
        breakdown.SetEquipmentBonus(ShownStat::DamageReduction, special.DamageReduction);
        // Has to run after the passives, because the percent part is taken of the final maximum.
        breakdown.SetEquipmentBonus(ShownStat::MaxHP, MaximumEquipmentPart(special.MaxHPBonus, special.MaxHPPercent, stats.MaxHP));
        breakdown.SetEquipmentBonus(ShownStat::MaxMP, MaximumEquipmentPart(special.MaxMPBonus, special.MaxMPPercent, stats.MaxMP));
        // Indexes 1 to 4 are fire, ice, lightning and chaos, the same mapping FillBreakdown uses
        // for the totals; a mismatch would put one element's bonus against another's total.
        breakdown.SetEquipmentBonus(ShownStat::FireResist, static_cast<float>(special.ElementalResist[1]));
        breakdown.SetEquipmentBonus(ShownStat::IceResist, static_cast<float>(special.ElementalResist[2]));
        breakdown.SetEquipmentBonus(ShownStat::LightningResist, static_cast<float>(special.ElementalResist[3]));
        breakdown.SetEquipmentBonus(ShownStat::ChaosResist, static_cast<float>(special.ElementalResist[4]));
    }
    return stats;
}

UnitStats HeroStatsTextBuilder::FillBreakdown(const HeroStatsInputs& in) {
    breakdown.Reset();
    enhancementBonus = HeroEnhancementBonus{};
    // Must follow the two resets and precede everything below, since it sets the passive parts and
    // the special equipment parts that the bases are reduced by.
    const UnitStats d = DisplayStatsOf(in, true);

    const Stats none{0, 0, 0, 0, 0};
    const Stats& eq = in.equipment ? in.equipment->BaseStats : none;
    const Stats& lv = in.levelAttributes;
    const Stats& zero = in.zeroAttributes;
    // Attributes are built up from known parts, not by subtraction. With 12 at level 0, 17 at the
    // enhance level and 4 from equipment, the parts are 12, 5 and 4, and the passive part is set
    // to 0.
    const auto attribute = [&](ShownStat stat, std::int32_t Stats::* a) {
        breakdown.SetStat(stat, static_cast<float>(zero.*a), static_cast<float>(lv.*a - zero.*a),
                          static_cast<float>(eq.*a), 0.0f);
    };
    attribute(ShownStat::STR, &Stats::STR);
    attribute(ShownStat::DEX, &Stats::DEX);
    attribute(ShownStat::CON, &Stats::CON);
    attribute(ShownStat::INT, &Stats::INT);
    attribute(ShownStat::WIS, &Stats::WIS);

    const auto totalOf = [&](auto EquipmentStatTotals::* field) {
        return in.equipment ? static_cast<float>((*in.equipment).*field) : 0.0f;
    };
    // Both are derived without equipment attributes, so their AC difference is what the level
    // alone gives. They feed only the Defense entry.
    const UnitStats zeroStats = HeroStatsAt(zero, in, 0);
    const UnitStats levelStats = HeroStatsAt(lv, in, in.enhanceLevel);
    const HeroEnhancementBonus& e = enhancementBonus;

    // The base is what is left of the shown total once the other parts are taken away.
    const auto rest = [&](ShownStat stat, float shown, float enhancement) {
        StatBonusInfo& info = breakdown.GetBonusInfo(stat);
        info.enhancementBonus = enhancement;
        // With 35 shown, 5 from enhancement, 3 from passives and 10 from equipment, the base is
        // 17. The four parts thus add up to the shown total, apart from float rounding.
        info.baseValue = shown - info.enhancementBonus - info.passiveBonus - info.equipmentBonus;
    };
    const auto restNoEnhancement = [&](ShownStat stat, float shown) {
        StatBonusInfo& info = breakdown.GetBonusInfo(stat);
        info.baseValue = shown - info.equipmentBonus - info.passiveBonus;
    };

    // Attack totals are not among the special stats, so DisplayStatsOf has not set their equipment
    // part. It must be set before the base is computed, or the base would contain it.
    breakdown.SetEquipmentBonus(ShownStat::PhysicalAttack, totalOf(&EquipmentStatTotals::PhysicalAttack));
    restNoEnhancement(ShownStat::PhysicalAttack, static_cast<float>(d.PhysicalAttack));
    breakdown.SetEquipmentBonus(ShownStat::MagicalAttack, totalOf(&EquipmentStatTotals::MagicalAttack));
    restNoEnhancement(ShownStat::MagicalAttack, static_cast<float>(d.MagicalAttack));
    // The total is scaled to percent points to match the enhancement part, which
    // ApplyEnhancementBonuses has already scaled.
    rest(ShownStat::CriticalChance, d.CriticalChance * 100.0f, e.critChance);
    rest(ShownStat::CriticalDamage, d.CriticalDamage * 100.0f, e.critDamage);
    rest(ShownStat::AttackSpeed, d.AttackSpeed * 100.0f, e.attackSpeed);
    rest(ShownStat::MaxHP, static_cast<float>(d.MaxHP), static_cast<float>(e.maxHP));
    {
        StatBonusInfo& info = breakdown.GetBonusInfo(ShownStat::MaxMP);
        info.baseValue = static_cast<float>(d.MaxMP) - info.passiveBonus - info.equipmentBonus;
    }
    rest(ShownStat::HPRegen, d.HPRegen, e.hpRegen);
    rest(ShownStat::MPRegen, d.MPRegen, e.mpRegen);
    breakdown.SetEquipmentBonus(ShownStat::MagicResist, totalOf(&EquipmentStatTotals::MagicResist));
    rest(ShownStat::MagicResist, static_cast<float>(d.MR), static_cast<float>(e.magicResist));
    {
        // Equipment defence as the items list it; it lowers armour class by a tenth of that, so
        // the base takes up the difference.
        StatBonusInfo& info = breakdown.GetBonusInfo(ShownStat::Defense);
        // AC falls as defence rises, so the level's gain is the level 0 value minus the current
        // one: 8 against 5 gives 3.
        info.enhancementBonus = static_cast<float>(zeroStats.AC - levelStats.AC);
        info.equipmentBonus = totalOf(&EquipmentStatTotals::PhysicalDefense);
        // An AC of -4 shows as 14. With 3 from the level, 30 equipment defence and no passive
        // part, the base becomes 14 - 3 - 30 = -19, so a negative base is a normal result here.
        info.baseValue = static_cast<float>(10 - d.AC) - info.enhancementBonus - info.equipmentBonus -
                         static_cast<float>(R(info.passiveBonus));
    }
    rest(ShownStat::CooldownReduction, d.CooldownReduction * 100.0f, e.cooldownReduction);
    rest(ShownStat::PenetrationRate, d.PenetrationRate * 100.0f, e.penetrationRate);
    rest(ShownStat::DamageReduction, d.DamageReduction * 100.0f, e.damageReduction);
    // Accuracy goes in whole as the base, with no other part taken off it.
    breakdown.SetBaseValue(ShownStat::Accuracy, d.Accuracy);
    restNoEnhancement(ShownStat::HitBonus, static_cast<float>(d.HitBonus));
    restNoEnhancement(ShownStat::DamageBonus, static_cast<float>(d.DamageBonus));
    // Evasion and MoveSpeed are used in their own units, without the factor of 100 that the
    // critical and speed rates get.
    restNoEnhancement(ShownStat::Evasion, d.Evasion);
    restNoEnhancement(ShownStat::MoveSpeed, d.MoveSpeed);
    restNoEnhancement(ShownStat::FireResist, static_cast<float>(d.ElementalResist[1]));
    restNoEnhancement(ShownStat::IceResist, static_cast<float>(d.ElementalResist[2]));
    restNoEnhancement(ShownStat::LightningResist, static_cast<float>(d.ElementalResist[3]));
    restNoEnhancement(ShownStat::ChaosResist, static_cast<float>(d.ElementalResist[4]));
    return d;
}

}  // namespace game
