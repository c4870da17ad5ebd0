// Passive skill effects and their tooltip lines.
#include "rules/passive_skill.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/mathf.h"
#include "rules/number_rules.h"
#include "rules/unit_stats.h"

namespace game {

namespace {

// The percent (or amount) at the level: base plus the per-level growth for each level above 1.
float AtLevel(float base, float perLevel, int skillLevel) {
    // Growth counts from level 1, so a base of 12 growing by 2.5 gives 12 + 2.5 * 2 = 17 at level
    // 3. Level 0 would give less than the base, which is why callers turn away levels below 1
    // first.
    return base + perLevel * static_cast<float>(skillLevel - 1);
}
// Chosen when base and growth are both int. A call mixing an int base with a float growth would be
// ambiguous between the two overloads, so PassiveToughBody works out its defence in DefenseBonus
// instead.
int AtLevel(int base, int perLevel, int skillLevel) { return base + perLevel * (skillLevel - 1); }

// `value` raised by `percent` of itself, rounded half to even.
int PercentOf(float percent, int value) { return R(percent / 100.0f * static_cast<float>(value)); }

// The indexes follow the order of GetDescriptionArguments in every language, and the .1f fields
// need float arguments: fmt rejects an int there with a format_error at run time.
constexpr LocalizedText kAssassinsInstinctFormat = {
    "공격 속도 +{0:.1f}%, 치명타 피해 +{1:.1f}%",
    "Attack speed +{0:.1f}%, critical damage +{1:.1f}%",
    "攻撃速度+{0:.1f}%、クリティカルダメージ+{1:.1f}%",
};
constexpr LocalizedText kAvatarOfDestructionFormat = {
    "물리 공격력 +{0:.1f}%, 방어 관통 +{1:.1f}%",
    "Physical attack +{0:.1f}%, armor penetration +{1:.1f}%",
    "物理攻撃力+{0:.1f}%、防御貫通+{1:.1f}%",
};
// The second field has no precision because magic resistance arrives as an int.
constexpr LocalizedText kDeathsEmbraceFormat = {
    "마법 공격력 +{0:.1f}%, 마법 저항 +{1}",
    "Magic attack +{0:.1f}%, magic resistance +{1}",
    "魔法攻撃力+{0:.1f}%、魔法抵抗+{1}",
};
constexpr LocalizedText kDivineProtectionFormat = {
    "방어력 +{0}, 모든 속성 저항 +{1}",
    "Defense +{0}, all elemental resistances +{1}",
    "防御力+{0}、全属性耐性+{1}",
};
constexpr LocalizedText kHeadshotFormat = {
    "치명타 확률 +{0:.1f}%, 치명타 피해 +{1:.1f}%",
    "Critical chance +{0:.1f}%, critical damage +{1:.1f}%",
    "クリティカル率+{0:.1f}%、クリティカルダメージ+{1:.1f}%",
};
constexpr LocalizedText kToughBodyFormat = {
    "방어력 +{0}, 최대 HP +{1:.1f}%",
    "Defense +{0}, max HP +{1:.1f}%",
    "防御力+{0}、最大HP+{1:.1f}%",
};
constexpr LocalizedText kWisdomPowerFormat = {
    "최대 MP +{0:.1f}%",
    "Max MP +{0:.1f}%",
    "最大MP+{0:.1f}%",
};

}  // namespace

std::string PassiveSkill::GetEffectDescription(int skillLevel) const {
    const platform::TextLanguage language = DisplayLanguage();
    // Returns before any number is computed, so GetDescriptionArguments is only asked for levels
    // of 1 or more here.
    if (skillLevel <= 0) return std::string(kNotLearnedText.Get(language));
    // The number and types of the arguments differ per passive and are known only at run time,
    // hence a dynamic store.
    fmt::dynamic_format_arg_store<fmt::format_context> arguments;
    for (const DescriptionArgument& argument : GetDescriptionArguments(skillLevel)) {
        // The visit unwraps the variant so that fmt sees a plain int or float, which the format
        // fields depend on.
        std::visit([&](auto value) { arguments.push_back(value); }, argument);
    }
    // With its default numbers PassiveHeadshot at level 2 gives 5 + 2 = 7 and 10 + 5 = 15, so the
    // English line reads "Critical chance +7.0%, critical damage +15.0%".
    return fmt::vformat(DescriptionFormat().Get(language), arguments);
}

std::string PassiveSkill::GetNextLevelDescription(int currentLevel) const {
    // Negative levels also lead to level 1; adding 1 to -3 would give the not-learned text. No
    // maximum level is applied here.
    return GetEffectDescription(currentLevel <= 0 ? 1 : currentLevel + 1);
}

void PassiveAssassinsInstinct::ApplyEffect(UnitStats& stats, int skillLevel) const {
    if (skillLevel <= 0) return;
    // The percentage becomes a fraction added to the stat, not a multiplier of it: at level 3 the
    // defaults give 10 + 2 * 2 = 14, so 0.14 is added.
    stats.AttackSpeed += AtLevel(baseAttackSpeed, attackSpeedPerLevel, skillLevel) / 100.0f;
    stats.CriticalDamage += AtLevel(baseCriticalDamage, criticalDamagePerLevel, skillLevel) / 100.0f;
}

std::vector<PassiveSkill::DescriptionArgument> PassiveAssassinsInstinct::GetDescriptionArguments(int skillLevel) const {
    // The same AtLevel calls as in ApplyEffect without the division by 100; a change to one
    // formula must be made in both.
    return {AtLevel(baseAttackSpeed, attackSpeedPerLevel, skillLevel),
            AtLevel(baseCriticalDamage, criticalDamagePerLevel, skillLevel)};
}

const LocalizedText& PassiveAssassinsInstinct::DescriptionFormat() const { return kAssassinsInstinctFormat; }

void PassiveAvatarOfDestruction::ApplyEffect(UnitStats& stats, int skillLevel) const {
    if (skillLevel <= 0) return;
    // Scales the attack as it stands now, so a second call on the same stats would compound. At
    // level 3 the defaults give 17 %, which turns 200 into 234.
    stats.PhysicalAttack +=
        PercentOf(AtLevel(basePhysicalAttackBonus, physicalAttackPerLevel, skillLevel), stats.PhysicalAttack);
    stats.PenetrationRate += AtLevel(basePenetrationRate, penetrationRatePerLevel, skillLevel) / 100.0f;
}

std::vector<PassiveSkill::DescriptionArgument> PassiveAvatarOfDestruction::GetDescriptionArguments(
    int skillLevel) const {
    return {AtLevel(basePhysicalAttackBonus, physicalAttackPerLevel, skillLevel),
            AtLevel(basePenetrationRate, penetrationRatePerLevel, skillLevel)};
}

const LocalizedText& PassiveAvatarOfDestruction::DescriptionFormat() const { return kAvatarOfDestructionFormat; }

void PassiveDeathsEmbrace::ApplyEffect(UnitStats& stats, int skillLevel) const {
    if (skillLevel <= 0) return;
    // The gain is rounded to a whole number: 13 % of 40 is 5.2 and adds 5, while 10 % of 4 is 0.4
    // and adds nothing.
    stats.MagicalAttack +=
        PercentOf(AtLevel(baseMagicAttackBonus, magicAttackPerLevel, skillLevel), stats.MagicalAttack);
    // Flat points, so there is no division by 100: 10 + 1 * 2 = 12 at level 3.
    stats.MR += AtLevel(baseMagicResistance, magicResistancePerLevel, skillLevel);
}

std::vector<PassiveSkill::DescriptionArgument> PassiveDeathsEmbrace::GetDescriptionArguments(int skillLevel) const {
    return {AtLevel(baseMagicAttackBonus, magicAttackPerLevel, skillLevel),
            AtLevel(baseMagicResistance, magicResistancePerLevel, skillLevel)};
}

const LocalizedText& PassiveDeathsEmbrace::DescriptionFormat() const { return kDeathsEmbraceFormat; }

void PassiveDivineProtection::ApplyEffect(UnitStats& stats, int skillLevel) const {
    if (skillLevel <= 0) return;
    // Subtracted because a lower armour class is the better defence, while the tooltip shows the
    // same amount as a positive number.
    stats.AC -= AtLevel(baseDefenseBonus, defensePerLevel, skillLevel);
    // One amount serves all the elements: 10 + 2 * 2 = 14 each at level 3.
    const int resistance = AtLevel(baseElementalResistance, elementalResistancePerLevel, skillLevel);
    // Fire, Ice, Lightning and Chaos; the None entry is never read.
    for (std::size_t element = 1; element < kElementCount; ++element) stats.ElementalResist[element] += resistance;
}

std::vector<PassiveSkill::DescriptionArgument> PassiveDivineProtection::GetDescriptionArguments(int skillLevel) const {
    return {AtLevel(baseDefenseBonus, defensePerLevel, skillLevel),
            AtLevel(baseElementalResistance, elementalResistancePerLevel, skillLevel)};
}

const LocalizedText& PassiveDivineProtection::DescriptionFormat() const { return kDivineProtectionFormat; }

void PassiveHeadshot::ApplyEffect(UnitStats& stats, int skillLevel) const {
    if (skillLevel <= 0) return;
    stats.CriticalChance += AtLevel(baseCriticalChance, criticalChancePerLevel, skillLevel) / 100.0f;
    stats.CriticalDamage += AtLevel(baseCriticalDamage, criticalDamagePerLevel, skillLevel) / 100.0f;
}

std::vector<PassiveSkill::DescriptionArgument> PassiveHeadshot::GetDescriptionArguments(int skillLevel) const {
    return {AtLevel(baseCriticalChance, criticalChancePerLevel, skillLevel),
            AtLevel(baseCriticalDamage, criticalDamagePerLevel, skillLevel)};
}

const LocalizedText& PassiveHeadshot::DescriptionFormat() const { return kHeadshotFormat; }

int PassiveToughBody::DefenseBonus(int skillLevel) const {
    // With the defaults level 2 gives floor(1.5) = 1 and level 3 gives 2, so armour class improves
    // only at every second level. The tooltip uses this same result.
    return engine::Mathf::FloorToInt(defensePerLevel * static_cast<float>(skillLevel - 1) +
                                     static_cast<float>(baseDefenseBonus));
}

void PassiveToughBody::ApplyEffect(UnitStats& stats, int skillLevel) const {
    if (skillLevel <= 0) return;
    stats.AC -= DefenseBonus(skillLevel);
    // Level 3 gives 5 + 2 * 2 = 9 %, so 200 maximum HP becomes 218.
    stats.MaxHP += PercentOf(AtLevel(baseHPBonus, hpPerLevel, skillLevel), stats.MaxHP);
}

std::vector<PassiveSkill::DescriptionArgument> PassiveToughBody::GetDescriptionArguments(int skillLevel) const {
    // The int must come first, matching the plain first field and the .1f second field of the
    // format.
    return {DefenseBonus(skillLevel), AtLevel(baseHPBonus, hpPerLevel, skillLevel)};
}

const LocalizedText& PassiveToughBody::DescriptionFormat() const { return kToughBodyFormat; }

void PassiveWisdomPower::ApplyEffect(UnitStats& stats, int skillLevel) const {
    if (skillLevel <= 0) return;
    // A small pool can gain nothing: 1 % of 40 is 0.4, which rounds to 0.
    stats.MaxMP += PercentOf(AtLevel(baseMaxMPBonus, maxMPPerLevel, skillLevel), stats.MaxMP);
}

std::vector<PassiveSkill::DescriptionArgument> PassiveWisdomPower::GetDescriptionArguments(int skillLevel) const {
    return {AtLevel(baseMaxMPBonus, maxMPPerLevel, skillLevel)};
}

const LocalizedText& PassiveWisdomPower::DescriptionFormat() const { return kWisdomPowerFormat; }

}  // namespace game
