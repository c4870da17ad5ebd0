// Class templates, rarity tables and milestone bonuses of the catalogue heroes.
#include "rules/hero_base_stats.h"

#include <utility>

#include "engine/log.h"
#include "rules/enum_names.h"
#include "rules/hero_rarity_rules.h"
#include "rules/number_rules.h"

namespace game {

namespace {

using Template = HeroBaseStats::BaseStatTemplate;
using Bonus = HeroBaseStats::MilestoneBonus;

// Indexed by HeroClass.
constexpr std::array<Template, 9> kClassTemplates = {{
    {10, 15, 8, 7, 10, 0.30f, 0.54f, 0.18f, 0.12f, 0.24f},   // Assassin
    {16, 7, 15, 5, 7, 0.60f, 0.12f, 0.48f, 0.06f, 0.12f},    // Barbarian
    {8, 14, 7, 9, 12, 0.18f, 0.48f, 0.12f, 0.24f, 0.30f},    // Hunter
    {6, 9, 8, 15, 12, 0.12f, 0.18f, 0.18f, 0.54f, 0.36f},    // Mage
    {7, 9, 9, 13, 12, 0.12f, 0.18f, 0.24f, 0.48f, 0.42f},    // Necro
    {12, 8, 11, 8, 11, 0.36f, 0.18f, 0.30f, 0.18f, 0.36f},   // Paladin
    {7, 8, 10, 10, 15, 0.12f, 0.12f, 0.24f, 0.30f, 0.54f},   // Priest
    {9, 13, 8, 10, 10, 0.24f, 0.42f, 0.18f, 0.24f, 0.24f},   // Rogue
    {14, 8, 13, 6, 9, 0.48f, 0.18f, 0.42f, 0.12f, 0.18f},    // Warrior
}};

// Indexed by HeroClass: the bonuses of the first to fourth milestone.
constexpr std::array<std::array<Bonus, 4>, 9> kMilestoneBonuses = {{
    {{{1, 3, 0, 0, 1}, {2, 5, 1, 0, 1}, {3, 7, 2, 1, 2}, {5, 10, 3, 1, 3}}},     // Assassin
    {{{3, 0, 3, 0, 0}, {5, 1, 5, 0, 0}, {8, 2, 8, 0, 1}, {12, 3, 12, 0, 2}}},    // Barbarian
    {{{0, 2, 1, 0, 1}, {1, 3, 1, 1, 2}, {2, 5, 2, 2, 3}, {3, 8, 3, 3, 5}}},      // Hunter
    {{{0, 0, 1, 2, 1}, {0, 1, 1, 3, 3}, {1, 1, 2, 5, 5}, {1, 2, 3, 8, 8}}},      // Mage
    {{{0, 0, 1, 2, 2}, {1, 1, 2, 4, 3}, {1, 2, 3, 6, 5}, {2, 3, 4, 9, 7}}},      // Necro
    {{{2, 0, 2, 0, 2}, {3, 1, 3, 1, 3}, {4, 2, 4, 2, 4}, {6, 3, 6, 3, 6}}},      // Paladin
    {{{0, 0, 2, 1, 3}, {0, 1, 3, 2, 5}, {1, 1, 4, 3, 7}, {1, 2, 5, 4, 10}}},     // Priest
    {{{1, 2, 1, 1, 1}, {2, 4, 1, 2, 2}, {3, 6, 2, 3, 3}, {4, 8, 3, 4, 4}}},      // Rogue
    {{{2, 0, 2, 0, 0}, {3, 1, 3, 0, 1}, {5, 2, 5, 1, 1}, {8, 3, 8, 1, 2}}},      // Warrior
}};

// One rarity's adjustments to a class template; the constructor path reads the first four fields,
// while the HP/MP factor is only handed out through GetHPMPMultiplier.
struct RarityRow {
    int attributeBonus;
    // Scales the per-level growth, not the base attributes, so its effect widens with each level:
    // 0.30 a level becomes 0.75 with the 2.5 of the last row.
    float growthMultiplier;
    float milestoneMultiplier;
    // Must stay in ascending order, because BuildMilestones copies these in sequence and
    // enhanceMilestones() promises level order.
    std::array<int, 4> milestoneLevels;
    float hpMpMultiplier;
};

// Indexed by HeroRarity; a value outside it takes the last row.
constexpr std::array<RarityRow, 4> kRarityRows = {{
    {0, 1.0f, 1.0f, {3, 6, 9, 10}, 1.0f},
    {5, 1.3f, 1.2f, {3, 6, 9, 10}, 1.1f},
    {12, 1.8f, 1.5f, {2, 5, 8, 10}, 1.3f},
    {25, 2.5f, 2.0f, {1, 4, 7, 10}, 1.5f},
}};
// Has the same values as the first row: no attribute bonus, and multipliers of 1.
constexpr RarityRow kOtherRarityRow = {0, 1.0f, 1.0f, {3, 6, 9, 10}, 1.0f};

// The instance calculations and the static getters all look up rarities here, so they agree on
// thresholds and on the fallback.
const RarityRow& RarityRowOf(HeroRarity rarity) { return ByKey(kRarityRows, rarity, kOtherRarityRow); }

// R(growth x level + base).
int Grown(float growth, int level, int base) {
    // The base goes inside the call to R, so growth and base are converted together: growth 0.30
    // at level 5 on base 10 passes 11.5.
    return R(growth * static_cast<float>(level) + static_cast<float>(base));
}

}  // namespace

HeroBaseStats::HeroBaseStats(int heroId, std::string heroName, HeroClass heroClass, HeroRarity heroRarity,
                             ElementType element)
    : _heroId(heroId),
      _heroName(std::move(heroName)),
      _heroClass(heroClass),
      _heroRarity(heroRarity),
      _element(element) {
    // Runs in the body, once the identity fields are set and the attributes hold their 0 defaults,
    // since it reads the former and may leave the latter untouched.
    ApplyClassTemplate();
}

void HeroBaseStats::ApplyClassTemplate() {
    const BaseStatTemplate* classTemplate = GetClassTemplate(_heroClass);
    if (classTemplate == nullptr) {
        engine::Log::Error("Hero {} ({}): no stat template for class {}", _heroId, _heroName, ToString(_heroClass));
        // Returning here also skips BuildMilestones, which keeps the milestone list empty for a
        // class without a template.
        return;
    }
    const RarityRow& rarity = RarityRowOf(_heroRarity);
    // The rarity bonus is a flat addition, the same for all five attributes: an Assassin's STR of
    // 10 becomes 15 with the second row's bonus of 5.
    _baseSTR = classTemplate->baseSTR + rarity.attributeBonus;
    _baseDEX = classTemplate->baseDEX + rarity.attributeBonus;
    _baseCON = classTemplate->baseCON + rarity.attributeBonus;
    _baseINT = classTemplate->baseINT + rarity.attributeBonus;
    _baseWIS = classTemplate->baseWIS + rarity.attributeBonus;
    // Growth stays a float here and is converted only in Grown, so fractions add up over the
    // levels: 0.30 x 1.3 is 0.39 a level, or 3.9 after ten.
    _strPerEnhance = classTemplate->strPerEnhance * rarity.growthMultiplier;
    _dexPerEnhance = classTemplate->dexPerEnhance * rarity.growthMultiplier;
    _conPerEnhance = classTemplate->conPerEnhance * rarity.growthMultiplier;
    _intPerEnhance = classTemplate->intPerEnhance * rarity.growthMultiplier;
    _wisPerEnhance = classTemplate->wisPerEnhance * rarity.growthMultiplier;
    BuildMilestones();
}

void HeroBaseStats::BuildMilestones() {
    const std::array<MilestoneBonus, 4>* bonuses = GetMilestoneBonuses(_heroClass);
    if (bonuses == nullptr) return;
    const RarityRow& rarity = RarityRowOf(_heroRarity);
    const float m = rarity.milestoneMultiplier;
    // Each bonus is scaled and converted on its own, before any summing, so a total over several
    // milestones is a sum of already converted integers.
    auto scaled = [m](int bonus) { return R(static_cast<float>(bonus) * m); };
    _enhanceMilestones.clear();
    // The index pairs the class's bonus with the rarity's level, so both arrays must keep four
    // entries in the same order. A last-row Assassin gets its first bonus at level 1 and its
    // second at level 4.
    for (std::size_t i = 0; i < bonuses->size(); ++i) {
        const MilestoneBonus& b = (*bonuses)[i];
        _enhanceMilestones.emplace_back(rarity.milestoneLevels[i], scaled(b.bonusSTR), scaled(b.bonusDEX),
                                        scaled(b.bonusCON), scaled(b.bonusINT), scaled(b.bonusWIS));
    }
}

Stats HeroBaseStats::CalculateStatsForEnhanceLevel(int enhanceLevel) const {
    Stats stats(_baseSTR, _baseDEX, _baseCON, _baseINT, _baseWIS);
    if (enhanceLevel > 0) {
        stats.STR = Grown(_strPerEnhance, enhanceLevel, _baseSTR);
        stats.DEX = Grown(_dexPerEnhance, enhanceLevel, _baseDEX);
        stats.CON = Grown(_conPerEnhance, enhanceLevel, _baseCON);
        stats.INT = Grown(_intPerEnhance, enhanceLevel, _baseINT);
        stats.WIS = Grown(_wisPerEnhance, enhanceLevel, _baseWIS);
    }
    // Milestones are cumulative: with levels 3, 6, 9 and 10, level 9 adds the first three and
    // level 10 all four. Growth has no upper limit here, but nothing more unlocks past the last
    // milestone.
    for (const EnhanceMilestone& milestone : _enhanceMilestones) {
        // Reaching the required level exactly is enough. The lowest threshold in the tables is 1,
        // so level 0 gets no bonus.
        if (milestone.requiredEnhanceLevel() > enhanceLevel) continue;
        stats.STR += milestone.bonusSTR();
        stats.DEX += milestone.bonusDEX();
        stats.CON += milestone.bonusCON();
        stats.INT += milestone.bonusINT();
        stats.WIS += milestone.bonusWIS();
    }
    return stats;
}

std::int64_t HeroBaseStats::CalculateCombatPower(int enhanceLevel) const {
    const Stats s = CalculateStatsForEnhanceLevel(enhanceLevel);
    // The first operand is widened so that the whole sum is done in 64 bits.
    const std::int64_t attributeSum = static_cast<std::int64_t>(s.STR) + s.DEX + s.CON + s.INT + s.WIS;
    // A first-row Assassin with an element at level 0 has attributes summing to 50, giving 100 +
    // 500 + 0 plus the rarity's own bonus.
    return (_element != ElementType::None ? 100 : 0) + attributeSum * 10 +
           static_cast<std::int64_t>(enhanceLevel) * 50 + HeroRarityRules::GetCombatPowerBonus(_heroRarity);
}

float HeroBaseStats::GetHPMPMultiplier(HeroRarity rarity) { return RarityRowOf(rarity).hpMpMultiplier; }

std::array<int, 4> HeroBaseStats::GetMilestoneLevels(HeroRarity rarity) {
    return RarityRowOf(rarity).milestoneLevels;
}

const HeroBaseStats::BaseStatTemplate* HeroBaseStats::GetClassTemplate(HeroClass heroClass) {
    return FindByKey(kClassTemplates, heroClass);
}

const std::array<HeroBaseStats::MilestoneBonus, 4>* HeroBaseStats::GetMilestoneBonuses(HeroClass heroClass) {
    return FindByKey(kMilestoneBonuses, heroClass);
}

}  // namespace game
