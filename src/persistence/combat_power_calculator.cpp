// Combat power of heroes.
#include "persistence/combat_power_calculator.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/item_manager.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "rules/hero_rarity_rules.h"
#include "rules/number_rules.h"

namespace game {

// Turns a hero's stats, worn equipment and catalogue identity into one integer rating. Both
// lookups, by record and by roster index, find the hero in the catalogue, score its equipment and
// end in CalculateCombatPower. They differ in the stats: the caller hands them in for a live hero,
// while CalculateRosterStats builds them for a saved one. A missing record, roster or catalogue
// entry gives 0.
int CombatPowerCalculator::GetClassCombatPowerBonus(HeroClass heroClass) {
    switch (heroClass) {
        case HeroClass::Barbarian:
        case HeroClass::Paladin: return 150;
        case HeroClass::Priest: return 125;
        case HeroClass::Assassin:
        case HeroClass::Hunter:
        case HeroClass::Mage:
        case HeroClass::Necro:
        case HeroClass::Rogue:
        case HeroClass::Warrior: return 100;
    }
    // Reached by a value the switch does not list; such a class adds nothing.
    return 0;
}

int CombatPowerCalculator::CalculateEquipmentScore(const std::map<std::string, EquipmentData>* equipment) {
    if (equipment == nullptr || equipment->empty()) return 0;
    const ItemManager* items = ItemManager::Instance();
    int score = 0;
    SetPieceCounts setPieces;
    for (const auto& [slot, entry] : *equipment) {
        const int levelBonus = kEquipmentEnhanceBonus * entry.enhanceLevel;
        const ItemData* item = items != nullptr ? items->GetItemData(entry.itemUniqueId) : nullptr;
        if (item == nullptr) {
            // An unknown item at level 3 scores 50 + 20 * 3 = 110 and counts towards no set.
            // Without an item manager each entry takes this branch, so no set piece is added and
            // the loop below has no set to look up through the null pointer.
            score += kUnknownItemScore + levelBonus;
            continue;
        }
        score += item->GetItemScore() + levelBonus;
        setPieces.Add(items->GetItemDataSetType(item));
    }
    for (const auto& [set, pieces] : setPieces.Entries()) {
        const ItemSetData* definition = items->GetItemSetData(set);
        if (definition == nullptr) continue;
        for (const ItemSetBonus& tier : definition->setBonuses) {
            // Tiers add up: with tiers at 2 and 4 pieces, four worn pieces score 200 + 400 = 600,
            // and three score 200.
            if (pieces >= tier.requiredPieces) score += kSetTierScorePerPiece * tier.requiredPieces;
        }
    }
    return score;
}

int CombatPowerCalculator::CalculateCombatPower(const HeroData* heroData, const UnitStats* calculatedStats,
                                                HeroClass heroClass, HeroRarity heroRarity, int totalEquipmentScore) {
    if (heroData == nullptr || calculatedStats == nullptr) return 0;
    const UnitStats& s = *calculatedStats;
    // The average damage factor of a hit: a chance of 0.2 with critical damage 1.5 gives 1 + 0.2 *
    // 0.5 = 1.1.
    const float critical = 1.0f + s.CriticalChance * (s.CriticalDamage - 1.0f);
    const float penetration = 1.0f + s.PenetrationRate * 0.5f;

    // One single-precision sum, term by term in this order.
    const float magical = static_cast<float>(s.MagicalAttack + s.DamageBonus);
    // DamageBonus is in both the magical and the physical term, so a point of it weighs as much as
    // a point of each attack.
    const float physical = static_cast<float>(s.PhysicalAttack + s.DamageBonus);
    float sum = s.AttackSpeed * magical * critical * penetration * 8.0f +
                s.AttackSpeed * physical * critical * penetration * 8.0f;
    sum += (static_cast<float>(std::max(s.HitBonus, -10)) * 0.01f + 1.0f) * 2.0f;
    // A lower AC rates higher: -20 adds 30 * 1.5 = 45, while 10 or more adds nothing.
    sum += static_cast<float>(std::max(10 - s.AC, 0)) * 1.5f;
    sum += static_cast<float>(s.MaxHP) * 0.08f;
    sum += static_cast<float>(s.MaxMP) * 0.05f;
    sum += s.HPRegen * 2.0f;
    sum += s.MPRegen;
    sum += s.Evasion * 15.0f;
    sum += static_cast<float>(std::max(s.MR, 0)) * 2.0f;
    // Counted in percentage points: a reduction of 0.1 adds 10 * 25 = 250, and a negative one
    // costs at most 1250.
    sum += std::max(s.DamageReduction * 100.0f, -50.0f) * 25.0f;
    sum += s.MoveSpeed * 5.0f;
    // The gain in casts per unit of time: a reduction of 0.5 doubles the rate, so it counts as 1
    // and adds 1500; 0.8 counts as 4. The division needs a value below 1. A negative reduction is
    // used as it is, so -0.2 takes off 300.
    const float cooldown =
        s.CooldownReduction > 0.0f ? 1.0f / (1.0f - s.CooldownReduction) - 1.0f : s.CooldownReduction;
    sum += cooldown * 100.0f * 15.0f;
    sum += s.Accuracy;
    // Entry 0 is not rated. Four further entries of 10 add 1.5 * 30 + 2 * 10 = 65; a list shorter
    // than five adds nothing.
    if (s.ElementalResist.size() >= 5) {
        float fireIceLightning = static_cast<float>(s.ElementalResist[1]);
        fireIceLightning += static_cast<float>(s.ElementalResist[2]);
        fireIceLightning += static_cast<float>(s.ElementalResist[3]);
        sum += 1.5f * fireIceLightning;
        sum += 2.0f * static_cast<float>(s.ElementalResist[4]);
    }
    sum += static_cast<float>(HeroRarityRules::GetCombatPowerBonus(heroRarity));
    sum += static_cast<float>(GetClassCombatPowerBonus(heroClass));
    if (s.MainElement != ElementType::None) sum += static_cast<float>(kElementBonus);
    if (!heroData->isSealed) sum += static_cast<float>(kEnhanceLevelBonus * heroData->enhanceLevel);
    // Equipment weighs a tenth of its score: 600 adds 60.
    return R(static_cast<float>(totalEquipmentScore) * 0.1f + sum);
}

int CombatPowerCalculator::CalculateByHeroData(const HeroData* heroData, const UnitStats* unitStats) {
    if (heroData == nullptr || unitStats == nullptr) return 0;
    const HeroManager* catalogue = HeroManager::Instance();
    const HeroInfo* hero = catalogue != nullptr ? catalogue->GetHeroData(heroData->heroUniqueId) : nullptr;
    if (hero == nullptr) return 0;
    return CalculateCombatPower(heroData, unitStats, hero->heroClass, hero->heroRarity,
                                CalculateEquipmentScore(&heroData->equipments));
}

int CombatPowerCalculator::CalculateByHeroIndex(int heroIndex) {
    if (heroIndex < 0) return 0;
    const DataManager* hub = DataManager::Instance();
    const HeroDataManager* roster = hub != nullptr ? hub->HeroDataManager() : nullptr;
    const std::shared_ptr<HeroData> hero = roster != nullptr ? roster->HeroAt(heroIndex) : nullptr;
    if (hero == nullptr) return 0;
    const HeroManager* catalogue = HeroManager::Instance();
    const HeroInfo* kind = catalogue != nullptr ? catalogue->GetHeroData(hero->heroUniqueId) : nullptr;
    if (kind == nullptr) return 0;
    const ItemManager* items = ItemManager::Instance();
    std::optional<EquipmentStatTotals> worn;
    if (items != nullptr) worn = items->GetAllHeroEquipmentStats(heroIndex);
    // Without an item manager the totals are passed as null, so the stats come from the catalogue
    // attributes alone.
    const UnitStats stats = CalculateRosterStats(*hero, *kind, worn ? &*worn : nullptr);
    return CalculateCombatPower(hero.get(), &stats, kind->heroClass, kind->heroRarity,
                                CalculateEquipmentScore(&hero->equipments));
}

UnitStats CombatPowerCalculator::CalculateRosterStats(const HeroData& heroData, const HeroInfo& hero,
                                                      const EquipmentStatTotals* equipment) {
    UnitStats stats;
    stats.ApplyHeroStats(hero.GetStatsAtEnhanceLevel(heroData.enhanceLevel), hero.heroClass, hero.heroRarity,
                         hero.heroElement, heroData.enhanceLevel);
    if (equipment != nullptr) {
        stats.PhysicalAttack += equipment->PhysicalAttack;
        stats.MagicalAttack += equipment->MagicalAttack;
        // Defence lowers AC, one step per full ten points: the integer division turns 57 into -5.
        // The result stops at -200.
        stats.AC = std::max(stats.AC + equipment->PhysicalDefense / -10, -200);
        stats.MR += equipment->MagicResist;

        const EquipmentSpecialStats& s = equipment->SpecialStats;
        // Equipment holds these bonuses in percentage points and the stats hold fractions, so 15
        // adds 0.15. It is added to the stat, not multiplied with it.
        stats.CriticalChance += s.CriticalChance * 0.01f;
        stats.CriticalDamage += s.CriticalDamage * 0.01f;
        stats.HPRegen += s.HPRegen;
        stats.MPRegen += s.MPRegen;
        stats.HitBonus += s.HitBonus;
        stats.Evasion += s.Evasion * 0.01f;
        stats.AttackSpeed += s.AttackSpeed * 0.01f;
        stats.CooldownReduction += s.CooldownReduction * 0.01f;
        stats.PenetrationRate += s.PenetrationRate * 0.01f;
        stats.DamageReduction += s.DamageReduction * 0.01f;
        stats.MaxHP += s.MaxHPBonus;
        stats.MaxMP += s.MaxMPBonus;
        // Must follow the flat bonus above: 1000 HP with +200 and 10% gives 1320, where the other
        // order would give 1300.
        stats.MaxHP = R(static_cast<float>(stats.MaxHP) * (1.0f + s.MaxHPPercent * 0.01f));
        stats.MaxMP = R(static_cast<float>(stats.MaxMP) * (1.0f + s.MaxMPPercent * 0.01f));
        const std::size_t shared = std::min(stats.ElementalResist.size(), s.ElementalResist.size());
        for (std::size_t i = 0; i < shared; ++i) stats.ElementalResist[i] += s.ElementalResist[i];
    }
    // Outside the equipment branch, so it holds for bare heroes too. A sum of 0.9 becomes 0.8,
    // which keeps the divisor in CalculateCombatPower well above zero.
    stats.CooldownReduction = std::min(stats.CooldownReduction, kMaxCooldownReduction);
    return stats;
}

}  // namespace game
