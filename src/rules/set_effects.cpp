// Item-tooltip texts of the set effects.
#include "rules/set_effects.h"

#include <fmt/format.h>

#include "rules/element_table.h"
#include "rules/localized_text.h"
#include "rules/skill_data.h"

namespace game {

namespace {

using platform::TextLanguage;

// English: bonus, duration, stacks; Japanese and the default language: duration, bonus, stacks.
constexpr LocalizedText kCritAttackSpeedFormat = {
    "치명타 시 {0:g}초 동안 공격 속도 +{1:g}% (최대 {2}회 중첩)",
    "Critical hits grant +{0:g}% attack speed for {1:g}s (stacks up to {2} times)",
    "クリティカル時、{0:g}秒間攻撃速度+{1:g}%（最大{2}回重複）",
};

// Takes the chance alone, since there is no skill to describe.
constexpr LocalizedText kProcWithoutSkillFormat = {
    "치명타 시 {0:g}% 확률로 스킬 발동",
    "{0:g}% chance on critical hit to cast a skill",
    "クリティカル時{0:g}%の確率でスキル発動",
};
// Chance, element text, damage kind, skill name, level text, cooldown text.
constexpr LocalizedText kProcFormat = {
    "치명타 시 {0:g}% 확률로 {1}{2}[{3}] {4} 발동{5}",
    "{0:g}% chance on critical hit to cast {1}{2}{3} {4}{5}",
    "クリティカル時{0:g}%の確率で{1}{2}「{3}」{4}を発動{5}",
};
// Joined to the element name rather than written in the format, so a skill without an element
// leaves no stray space.
constexpr std::string_view kElementSeparator = " ";
// The Korean and English words carry their own trailing space for the same reason; the Japanese
// one needs none.
constexpr LocalizedText kPhysicalWord = {"물리 ", "physical ", "物理"};
constexpr LocalizedText kMagicWord = {"마법 ", "magic ", "魔法"};
constexpr std::string_view kLevelFormat = "Lv.{}";
constexpr LocalizedText kCooldownFormat = {" (재사용 대기 {:g}초)", " (cooldown {:g}s)", "（クールタイム{:g}秒）"};

}  // namespace

std::string SetEffectCritAttackSpeed::GetDescription() const {
    const TextLanguage language = DisplayLanguage();
    // The format is picked at run time, so fmt::runtime is needed and the compiler cannot check
    // the arguments against it.
    const auto format = fmt::runtime(kCritAttackSpeedFormat.Get(language));
    // The numbered fields mean different things per language. Bonus and duration both default to
    // 3, so a swapped order would not show with default content.
    if (language == TextLanguage::English) return fmt::format(format, attackSpeedBonus, duration, maxStacks);
    return fmt::format(format, duration, attackSpeedBonus, maxStacks);
}

std::string SetEffectCriticalProc::GetDescription() const {
    const TextLanguage language = DisplayLanguage();
    // Must come before the dereference below.
    if (!procSkillData) return fmt::format(fmt::runtime(kProcWithoutSkillFormat.Get(language)), procChance);
    const SkillData& skill = *procSkillData;

    std::string element;
    if (skill.elementType != ElementType::None) {
        element = fmt::format("{}{}", ElementTable::GetElementName(skill.elementType, language), kElementSeparator);
    }
    // Stays empty for skills that are not Active and for other damage types, and then adds nothing
    // to the line.
    std::string_view damageKind;
    if (skill.skillType == SkillType::Active) {
        if (skill.damageType == SkillDamageType::Physical) damageKind = kPhysicalWord.Get(language);
        if (skill.damageType == SkillDamageType::Magic) damageKind = kMagicWord.Get(language);
    }
    const std::string level = fmt::format(fmt::runtime(kLevelFormat), procSkillLevel);
    std::string cooldown;
    if (procCooldown > 0.0f) cooldown = fmt::format(fmt::runtime(kCooldownFormat.Get(language)), procCooldown);
    // A physical Active skill named Slash without an element, at 25 %, level 1 and a 5 second
    // cooldown, reads in English "25% chance on critical hit to cast physical Slash Lv.1 (cooldown
    // 5s)".
    return fmt::format(fmt::runtime(kProcFormat.Get(language)), procChance, element, damageKind,
                       skill.GetLocalizedName(language), level, cooldown);
}

}  // namespace game
