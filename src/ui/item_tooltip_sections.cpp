// The item tooltip's sections and placement.
#include "ui/item_tooltip_sections.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/mathf.h"
#include "rules/enum_names.h"
#include "rules/equipment_slot_helper.h"
#include "rules/localized_text.h"
#include "rules/set_effect.h"
#include "ui/screen_texts.h"

namespace game::item_tooltip {

namespace {

// One colour of the tooltip: its role, its name as text and the hex value that goes into the
// markup.
struct ColorEntry {
    ColorRole role;
    std::string_view name;
    std::string_view color;
};

// The enhance, attribute and active-set colours are one gold.
constexpr std::array kColors = {
    ColorEntry{ColorRole::normalName, "normalNameColor", "#FFFFFF"},
    ColorEntry{ColorRole::rareName, "rareNameColor", "#4A90E2"},
    ColorEntry{ColorRole::legendaryName, "legendaryNameColor", "#FFA500"},
    ColorEntry{ColorRole::mythicName, "mythicNameColor", "#B05CFF"},
    ColorEntry{ColorRole::enhance, "enhanceColor", "#FFD700"},
    ColorEntry{ColorRole::stat, "statColor", "#E8E8E8"},
    ColorEntry{ColorRole::attribute, "attributeColor", "#FFD700"},
    ColorEntry{ColorRole::effect, "effectColor", "#7FE07F"},
    ColorEntry{ColorRole::setName, "setNameColor", "#00E5C0"},
    ColorEntry{ColorRole::activeSet, "activeSetColor", "#FFD700"},
    ColorEntry{ColorRole::inactiveSet, "inactiveSetColor", "#808080"},
};

// The role's number is the index into kColors, and the entry's own role field isn't compared. The
// rows must therefore stand in the order of the enum, and a new role needs its row at the same
// position, or texts take a neighbour's colour.
const ColorEntry& EntryOf(ColorRole role) { return kColors[static_cast<std::size_t>(role)]; }

// The name markup's pieces: opening, colour, middle, name, closing.
constexpr std::string_view kMarkupOpen = "<color=";
constexpr std::string_view kMarkupMiddle = ">";
constexpr std::string_view kMarkupClose = "</color>";
// The set name is also bold. The bold tag opens inside the colour tag, so kSetNameClose closes the
// two in reverse order; this pair must be changed together.
constexpr std::string_view kSetNameMiddle = "><b>";
constexpr std::string_view kSetNameClose = "</b></color>";
constexpr std::string_view kTypeSeparator = " - ";
constexpr std::string_view kEffectOpen = "[";
constexpr std::string_view kEffectMiddle = "] ";
// The two leading spaces indent the line of bonuses under its set header.
constexpr std::string_view kPartsOpen = "  <color=";
constexpr std::string_view kPartsSeparator = ", ";

// One stat label: the key the lines carry and its text in Korean, English and Japanese, in that
// order.
struct Label {
    std::string_view key;
    LocalizedText text;
};

// Searched from the front by LocalizeStatLabel, so keys must be unique and spelled exactly like
// those in StatLines, EffectLines and BonusLabelKey. A key without a row here appears on screen as
// it is.
constexpr std::array kLabels = {
    Label{"physicalAttack", {"물리 공격력", "Physical attack", "物理攻撃"}},
    Label{"magicalAttack", {"마법 공격력", "Magic attack", "魔法攻撃"}},
    Label{"physicalDefense", {"물리 방어력", "Physical defence", "物理防御"}},
    Label{"magicResist", {"마법 저항력", "Magic resistance", "魔法抵抗"}},
    Label{"STR", {"STR", "STR", "STR"}},
    Label{"DEX", {"DEX", "DEX", "DEX"}},
    Label{"CON", {"CON", "CON", "CON"}},
    Label{"INT", {"INT", "INT", "INT"}},
    Label{"WIS", {"WIS", "WIS", "WIS"}},
    Label{"criticalChance", {"치명타 확률", "Critical chance", "クリティカル率"}},
    Label{"criticalDamage", {"치명타 피해", "Critical damage", "クリティカルダメージ"}},
    Label{"HPRegen", {"HP 재생", "HP regeneration", "HP回復"}},
    Label{"MPRegen", {"MP 재생", "MP regeneration", "MP回復"}},
    Label{"attackSpeed", {"공격 속도", "Attack speed", "攻撃速度"}},
    Label{"hitBonus", {"명중 보너스", "Hit bonus", "命中ボーナス"}},
    Label{"damageBonus", {"피해 보너스", "Damage bonus", "ダメージボーナス"}},
    Label{"evasion", {"회피", "Evasion", "回避"}},
    Label{"penetrationRate", {"관통", "Penetration", "貫通"}},
    Label{"damageReduction", {"피해 감소", "Damage reduction", "ダメージ軽減"}},
    Label{"moveSpeed", {"이동 속도", "Move speed", "移動速度"}},
    Label{"cooldownReduction", {"재사용 대기시간 감소", "Cooldown reduction", "クールダウン短縮"}},
    Label{"maxHP", {"최대 HP", "Max HP", "最大HP"}},
    Label{"maxMP", {"최대 MP", "Max MP", "最大MP"}},
    Label{"resistFire", {"화염 저항", "Fire resistance", "火耐性"}},
    Label{"resistIce", {"냉기 저항", "Ice resistance", "氷耐性"}},
    Label{"resistLightning", {"번개 저항", "Lightning resistance", "雷耐性"}},
    Label{"resistChaos", {"혼돈 저항", "Chaos resistance", "混沌耐性"}},
};

// Follows the number directly, so a regeneration of 1.5 reads "+1.5/s" in English.
constexpr LocalizedText kRegenerationUnit{"/초", "/s", "/秒"};
// The English word brings its own leading space, since the header format puts nothing between
// number and word: "[2 pieces]" in English, "[2세트]" in Korean.
constexpr LocalizedText kPiecesWord{"세트", " pieces", "セット"};

// A fractional value as the tooltip writes it: up to two decimals, trailing zeros dropped.
std::string Decimal(double value) {
    // Two decimals are always written first, so stripping zeros stops at the point at the latest:
    // 12.5 goes from "12.50" to "12.5", and 10 goes from "10.00" to "10." and then "10", keeping
    // the zero of its whole part.
    std::string text = fmt::format("{:.2f}", value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The caller passes a middle and a close that belong together; Markup doesn't check that the tags
// match. The reserved size is the exact length of the result.
std::string Markup(std::string_view color, std::string_view middle, std::string_view text, std::string_view close) {
    std::string out;
    out.reserve(kMarkupOpen.size() + color.size() + middle.size() + text.size() + close.size());
    out.append(kMarkupOpen).append(color).append(middle).append(text).append(close);
    return out;
}

std::string Colored(ColorRole role, std::string_view text) {
    return Markup(ColorText(role), kMarkupMiddle, text, kMarkupClose);
}

// Turns the field name of a set bonus into the key of a label. bonusMaxHP and bonusMaxHPPercent
// both lead to maxHP and are told apart only by the percent sign in PartText. An unknown key is
// returned as the same view, so the caller's characters must outlive the result; SetBonusOf passes
// literals.
std::string_view BonusLabelKey(std::string_view bonusKey) {
    constexpr std::pair<std::string_view, std::string_view> keys[] = {
        {"bonusSTR", "STR"}, {"bonusDEX", "DEX"}, {"bonusCON", "CON"}, {"bonusINT", "INT"}, {"bonusWIS", "WIS"},
        {"bonusPhysicalAttack", "physicalAttack"}, {"bonusMagicalAttack", "magicalAttack"},
        {"bonusPhysicalDefense", "physicalDefense"}, {"bonusMagicResist", "magicResist"},
        {"bonusCriticalChance", "criticalChance"}, {"bonusCriticalDamage", "criticalDamage"},
        {"bonusAttackSpeed", "attackSpeed"}, {"bonusHPRegen", "HPRegen"}, {"bonusMPRegen", "MPRegen"},
        {"bonusHitBonus", "hitBonus"}, {"bonusDamageBonus", "damageBonus"}, {"bonusEvasion", "evasion"},
        {"bonusCooldownReduction", "cooldownReduction"}, {"bonusPenetrationRate", "penetrationRate"},
        {"bonusDamageReduction", "damageReduction"}, {"bonusMoveSpeed", "moveSpeed"}, {"bonusMaxHP", "maxHP"},
        {"bonusMaxMP", "maxMP"}, {"bonusMaxHPPercent", "maxHP"}, {"bonusMaxMPPercent", "maxMP"},
        {"bonusResistFire", "resistFire"}, {"bonusResistIce", "resistIce"},
        {"bonusResistLightning", "resistLightning"}, {"bonusResistChaos", "resistChaos"},
    };
    for (const auto& [bonus, label] : keys) {
        if (bonus == bonusKey) return label;
    }
    return bonusKey;
}

// Decides the colour of a stat line: these five are gold, the other stats pale.
bool IsAttribute(std::string_view key) {
    return key == "STR" || key == "DEX" || key == "CON" || key == "INT" || key == "WIS";
}

std::string EffectLineText(const EffectLine& line, platform::TextLanguage language) {
    const std::string label = LocalizeStatLabel(line.labelKey, language);
    const std::string_view color = ColorText(ColorRole::effect);
    // Cuts towards zero rather than rounding. The integer lines lose nothing by it, because
    // EffectLines has rounded them already.
    const auto whole = static_cast<long long>(line.value);
    switch (line.format) {
        case EffectFormat::decimal:
            return fmt::format("<color={}>{} +{}%</color>", color, label, Decimal(line.value));
        case EffectFormat::integer: return fmt::format("<color={}>{} +{}</color>", color, label, whole);
        case EffectFormat::regeneration:
            return fmt::format("<color={}>{} +{}{}</color>", color, label, Decimal(line.value),
                               kRegenerationUnit.Get(language));
        case EffectFormat::moveSpeed:
            return fmt::format("<color={}>{} +{}</color>", color, label, Decimal(line.value));
        // The value itself is positive; the minus sign belongs to this format, so a cooldown
        // reduction of 5 reads "-5%".
        case EffectFormat::cooldown:
            return fmt::format("<color={}>{} -{}%</color>", color, label, Decimal(line.value));
        case EffectFormat::resistance: return fmt::format("<color={}>{} +{}</color>", color, label, whole);
    }
    // Reached only by a value outside the enum, as each format returns above. A new format needs
    // its own case, or its line comes out empty.
    return {};
}

// Returns plain text without colour, because AppendSetBonus wraps the whole joined line in one
// colour.
std::string PartText(const BonusPart& part, platform::TextLanguage language) {
    const std::string label = LocalizeStatLabel(part.labelKey, language);
    switch (part.format) {
        case PartFormat::integer:
        case PartFormat::resistance: return fmt::format("{} +{}", label, static_cast<long long>(part.value));
        // A and B print alike, as a decimal with a percent sign; C prints the same decimal without
        // one. A value of 2.5 gives "+2.5%" or "+2.5".
        case PartFormat::A:
        case PartFormat::B: return fmt::format("{} +{}%", label, Decimal(part.value));
        case PartFormat::C: return fmt::format("{} +{}", label, Decimal(part.value));
    }
    return {};
}

}  // namespace

std::string_view ColorRoleName(ColorRole role) { return EntryOf(role).name; }
std::string_view ColorText(ColorRole role) { return EntryOf(role).color; }

// Normal shares the last return with values outside the enum, so an unknown rarity gets the plain
// name colour.
ColorRole NameColorOf(ItemRarity rarity) {
    switch (rarity) {
        case ItemRarity::Rare: return ColorRole::rareName;
        case ItemRarity::Legendary: return ColorRole::legendaryName;
        case ItemRarity::Mythic: return ColorRole::mythicName;
        case ItemRarity::Normal: break;
    }
    return ColorRole::normalName;
}

// Decides which name, colour and level to show without building a text. Level 0 shows no level.
// The English or Japanese field is chosen only if it is filled; otherwise the field stays as
// NameParts initialises it, so an empty Japanese name doesn't lead to the English one.
NameParts NameOf(const ItemData& item, int enhanceLevel, platform::TextLanguage language) {
    NameParts parts;
    parts.withLevel = enhanceLevel >= 1;
    parts.color = NameColorOf(item.rarity);
    parts.level = enhanceLevel;
    if (language == platform::TextLanguage::English && !item.itemNameEn.empty()) parts.field = NameField::itemNameEn;
    if (language == platform::TextLanguage::Japanese && !item.itemNameJp.empty()) parts.field = NameField::itemNameJp;
    return parts;
}

// Returns a reference into the item, which must outlive its use.
const std::string& NameText(const ItemData& item, NameField field) {
    switch (field) {
        case NameField::itemNameEn: return item.itemNameEn;
        case NameField::itemNameJp: return item.itemNameJp;
        case NameField::itemName: break;
    }
    return item.itemName;
}

std::string BuildNameText(const ItemData& item, int enhanceLevel, platform::TextLanguage language) {
    const NameParts parts = NameOf(item, enhanceLevel, language);
    const std::string& name = NameText(item, parts.field);
    // At level 0 the name stands alone in its rarity colour. A legendary item at level 5 gets "+5"
    // in #FFD700, a space and then the name in #FFA500, as two separate colour spans.
    if (!parts.withLevel) return Colored(parts.color, name);
    // The name-with-level format: enhance colour, level, rarity colour, name.
    return fmt::format("<color={}>+{}</color> <color={}>{}</color>", ColorText(ColorRole::enhance), parts.level,
                       ColorText(parts.color), name);
}

std::string BuildTypeLine(const ItemData& item, platform::TextLanguage language) {
    std::string line(screen_texts::RarityName(item.rarity, language));
    line.append(kTypeSeparator);
    line += EquipmentSlotHelper::GetSlotDisplayName(item.equipmentSlot, language);
    return line;
}

std::string BuildDescription(const ItemData& item, platform::TextLanguage language) {
    // An empty result makes the tooltip hide the whole description section.
    return platform::PickNameByLanguage(language, item.description, item.descriptionEn, item.descriptionJp);
}

float EnhanceFactor(const ItemData& item, int enhanceLevel) {
    return 1.0f + item.EnhanceStatMultiplier() * static_cast<float>(enhanceLevel);
}

std::string LocalizeStatLabel(std::string_view key, platform::TextLanguage language) {
    for (const Label& label : kLabels) {
        if (label.key == key) return std::string(label.text.Get(language));
    }
    return std::string(key);
}

// Gives the stat lines in display order, scaled to the level but not yet localized. The keys are
// views of literals, so the lines stay valid after the local array is gone.
std::vector<StatLine> StatLines(const ItemData& item, int enhanceLevel) {
    const float m = EnhanceFactor(item, enhanceLevel);
    const std::pair<std::string_view, int> stats[] = {
        {"physicalAttack", item.physicalAttack}, {"magicalAttack", item.magicalAttack},
        {"physicalDefense", item.physicalDefense}, {"magicResist", item.magicResist},
        {"STR", item.STR}, {"DEX", item.DEX}, {"CON", item.CON}, {"INT", item.INT}, {"WIS", item.WIS},
    };
    std::vector<StatLine> lines;
    for (const auto& [key, base] : stats) {
        // Tested on the base value, so enhancing never adds a stat that the item doesn't have.
        if (base <= 0) continue;
        // Scaled as a float and rounded once at the end: a base of 12 with a factor of 1.3 is 15.6
        // and shows as 16.
        lines.push_back({key, IsAttribute(key) ? ColorRole::attribute : ColorRole::stat,
                         engine::Mathf::RoundToInt(m * static_cast<float>(base))});
    }
    return lines;
}

std::string BuildStatsText(const ItemData& item, int enhanceLevel, platform::TextLanguage language) {
    std::string text;
    for (const StatLine& line : StatLines(item, enhanceLevel)) {
        // The stat-line format: label, colour, value.
        text += fmt::format("{} <color={}>+{}</color>\n", LocalizeStatLabel(line.key, language), ColorText(line.color),
                            line.value);
    }
    // Every line ends in a line break and the last one is cut off here. With no lines the text is
    // empty, and the tooltip hides the section.
    return TrimEnd(std::move(text));
}

std::string_view EffectFormatName(EffectFormat format) {
    // Indexed by the enum's number, so the names must keep the order of EffectFormat and grow with
    // it.
    constexpr std::string_view names[] = {"decimal", "integer", "regeneration", "moveSpeed", "cooldown", "resistance"};
    return names[static_cast<std::size_t>(format)];
}

// Collects the special effects in display order. The four helpers below stand for four ways of
// growing with the level, and each skips a base of zero or less, so a level bonus alone never
// makes a line.
std::vector<EffectLine> EffectLines(const ItemData& item, int enhanceLevel) {
    const float m = EnhanceFactor(item, enhanceLevel);
    const auto level = static_cast<float>(enhanceLevel);
    std::vector<EffectLine> lines;
    // Grows by a fixed amount per level, independent of the base: 5 with 0.5 per level is 7 at
    // level 4.
    const auto added = [&](std::string_view key, std::string_view label, EffectFormat format, float base, float per) {
        if (base > 0.0f) lines.push_back({key, label, format, static_cast<double>(base + per * level)});
    };
    // Grows in proportion to the base, by the same factor as the stats: 10 at a factor of 1.3
    // becomes 13. Fractions are kept and shortened only when Decimal writes them.
    const auto scaled = [&](std::string_view key, std::string_view label, float base) {
        if (base > 0.0f) lines.push_back({key, label, EffectFormat::decimal, static_cast<double>(m * base)});
    };
    // Grows like the scaled values but is rounded to a whole number, for the flat bonuses.
    const auto rounded = [&](std::string_view key, std::string_view label, int base) {
        if (base > 0) {
            lines.push_back({key, label, EffectFormat::integer,
                             static_cast<double>(engine::Mathf::RoundToInt(m * static_cast<float>(base)))});
        }
    };
    // Adds the item's resistance step once per level: 10 with a step of 2 is 16 at level 3. The
    // key serves as the label key too, so it needs a row in kLabels.
    const auto resistance = [&](std::string_view key, int base) {
        if (base > 0) {
            lines.push_back({key, key, EffectFormat::resistance,
                             static_cast<double>(base + enhanceLevel * item.ElementResistPerEnhance())});
        }
    };
    added("criticalChance", "criticalChance", EffectFormat::decimal, item.criticalChance, item.CritChancePerEnhance());
    added("criticalDamage", "criticalDamage", EffectFormat::decimal, item.criticalDamage, item.CritDamagePerEnhance());
    added("HPRegen", "HPRegen", EffectFormat::regeneration, item.HPRegen, item.RegenPerEnhance());
    added("MPRegen", "MPRegen", EffectFormat::regeneration, item.MPRegen, item.RegenPerEnhance());
    scaled("attackSpeed", "attackSpeed", item.attackSpeed);
    rounded("hitBonus", "hitBonus", item.hitBonus);
    rounded("damageBonus", "damageBonus", item.damageBonus);
    scaled("evasion", "evasion", item.evasion);
    scaled("penetrationRate", "penetrationRate", item.penetrationRate);
    scaled("damageReduction", "damageReduction", item.damageReduction);
    // Scaled like the others, but written out because the scaled helper fixes the decimal format,
    // which would put a percent sign after the speed.
    if (item.moveSpeed > 0.0f) {
        lines.push_back({"moveSpeed", "moveSpeed", EffectFormat::moveSpeed, static_cast<double>(m * item.moveSpeed)});
    }
    added("cooldownReduction", "cooldownReduction", EffectFormat::cooldown, item.cooldownReduction,
          item.CooldownPerEnhance());
    // The flat and the percent bonus share the label maxHP but keep separate keys. An item with
    // both shows two lines, such as "+120" and "+5%"; the same goes for maxMP below.
    rounded("maxHPBonus", "maxHP", item.maxHPBonus);
    scaled("maxHPPercent", "maxHP", item.maxHPPercent);
    rounded("maxMPBonus", "maxMP", item.maxMPBonus);
    scaled("maxMPPercent", "maxMP", item.maxMPPercent);
    resistance("resistFire", item.resistFire);
    resistance("resistIce", item.resistIce);
    resistance("resistLightning", item.resistLightning);
    resistance("resistChaos", item.resistChaos);
    return lines;
}

std::string BuildEffectsText(const ItemData& item, int enhanceLevel, platform::TextLanguage language) {
    std::string text;
    for (const EffectLine& line : EffectLines(item, enhanceLevel)) {
        text += EffectLineText(line, language);
        text += '\n';
    }
    return TrimEnd(std::move(text));
}

std::string_view PartFormatName(PartFormat format) {
    // Must keep the order of PartFormat, whose number is the index.
    constexpr std::string_view names[] = {"integer", "A", "B", "C", "resistance"};
    return names[static_cast<std::size_t>(format)];
}

// Collects one bonus step of a set as data: its state, colour, piece count and parts.
// AppendSetBonus turns this into text.
SetBonusEntry SetBonusOf(const ItemSetBonus& bonus, int wornPieces, platform::TextLanguage language) {
    SetBonusEntry entry;
    // Each step is judged by itself, so lower steps stay active when a higher one is reached: with
    // 3 pieces worn, steps for 2 and 3 are active and a step for 4 is not.
    entry.active = wornPieces >= bonus.requiredPieces;
    entry.color = entry.active ? ColorRole::activeSet : ColorRole::inactiveSet;
    entry.requiredPieces = bonus.requiredPieces;
    // The value's type is left open, so whole and fractional fields pass through the same helper;
    // both end up as double. Zero and negative values make no part.
    const auto part = [&](std::string_view key, PartFormat format, auto value) {
        // "bonusCriticalChance" is labelled "criticalChance", "bonusMaxHPPercent" "maxHP".
        if (value > 0) entry.parts.push_back({key, BonusLabelKey(key), format, static_cast<double>(value)});
    };
    using enum PartFormat;
    // The order of these calls is the order of the parts on screen. The format has to suit the
    // field, as integer and resistance cut off decimals in PartText.
    part("bonusSTR", integer, bonus.bonusSTR);
    part("bonusDEX", integer, bonus.bonusDEX);
    part("bonusCON", integer, bonus.bonusCON);
    part("bonusINT", integer, bonus.bonusINT);
    part("bonusWIS", integer, bonus.bonusWIS);
    part("bonusPhysicalAttack", integer, bonus.bonusPhysicalAttack);
    part("bonusMagicalAttack", integer, bonus.bonusMagicalAttack);
    part("bonusPhysicalDefense", integer, bonus.bonusPhysicalDefense);
    part("bonusMagicResist", integer, bonus.bonusMagicResist);
    part("bonusCriticalChance", A, bonus.bonusCriticalChance);
    part("bonusCriticalDamage", B, bonus.bonusCriticalDamage);
    part("bonusAttackSpeed", B, bonus.bonusAttackSpeed);
    part("bonusHPRegen", C, bonus.bonusHPRegen);
    part("bonusMPRegen", C, bonus.bonusMPRegen);
    part("bonusHitBonus", integer, bonus.bonusHitBonus);
    part("bonusDamageBonus", integer, bonus.bonusDamageBonus);
    part("bonusEvasion", A, bonus.bonusEvasion);
    part("bonusCooldownReduction", A, bonus.bonusCooldownReduction);
    part("bonusPenetrationRate", A, bonus.bonusPenetrationRate);
    part("bonusDamageReduction", A, bonus.bonusDamageReduction);
    part("bonusMoveSpeed", C, bonus.bonusMoveSpeed);
    part("bonusMaxHP", integer, bonus.bonusMaxHP);
    part("bonusMaxMP", integer, bonus.bonusMaxMP);
    part("bonusMaxHPPercent", B, bonus.bonusMaxHPPercent);
    part("bonusMaxMPPercent", B, bonus.bonusMaxMPPercent);
    part("bonusResistFire", resistance, bonus.bonusResistFire);
    part("bonusResistIce", resistance, bonus.bonusResistIce);
    part("bonusResistLightning", resistance, bonus.bonusResistLightning);
    part("bonusResistChaos", resistance, bonus.bonusResistChaos);
    for (const auto& effect : bonus.setEffects) {
        // The list may hold empty pointers, which are skipped.
        if (!effect) continue;
        const std::string& name =
            platform::PickNameByLanguage(language, effect->effectName, effect->effectNameEn, effect->effectNameJp);
        std::string text;
        // An effect without a name shows its description alone, without empty brackets. The
        // language chosen here applies to the name; GetDescription isn't given it.
        if (!name.empty()) text.append(kEffectOpen).append(name).append(kEffectMiddle);
        text += effect->GetDescription();
        entry.effectParts.push_back(std::move(text));
    }
    return entry;
}

// Writes one step as a header line such as "[2 pieces]" and, if there is one, an indented line
// below such as "STR +5, Critical chance +3%". Both take the step's colour, gold when active and
// grey when not. Each line ends in a line break, so the steps can simply be strung together.
std::string AppendSetBonus(const SetBonusEntry& entry, platform::TextLanguage language) {
    const std::string_view color = ColorText(entry.color);
    // The set-header format: colour, required pieces, the pieces word.
    std::string text = fmt::format("<color={}>[{}{}]</color>\n", color, entry.requiredPieces, kPiecesWord.Get(language));
    if (!entry.HasPartsLine()) return text;
    std::string joined;
    for (const BonusPart& part : entry.parts) {
        // The separator depends on what has been joined so far, not on the position in a list, so
        // the first effect gets a comma only if parts came before it.
        if (!joined.empty()) joined.append(kPartsSeparator);
        joined += PartText(part, language);
    }
    for (const std::string& effect : entry.effectParts) {
        if (!joined.empty()) joined.append(kPartsSeparator);
        joined += effect;
    }
    text.append(kPartsOpen).append(color).append(kMarkupMiddle).append(joined).append(kMarkupClose).append("\n");
    return text;
}

std::string SetNameMarkup(std::string_view name) {
    return Markup(ColorText(ColorRole::setName), kSetNameMiddle, name, kSetNameClose);
}

// Takes the name from the record and falls back to the enum's text when there is no record or its
// name is empty, so a set without a record still has a heading.
std::string LocalizedSetName(ItemSetType set, const ItemSetData* record, platform::TextLanguage language) {
    if (record != nullptr) {
        const std::string& name = platform::PickNameByLanguage(language, record->setName, record->setNameEn, record->setNameJp);
        if (!name.empty()) return name;
    }
    return ToString(set);
}

std::string BuildSetBonusLines(const ItemSetData* record, int wornPieces, platform::TextLanguage language) {
    if (record == nullptr) return {};
    std::string text;
    // Steps not reached are listed as well, in the record's order, so the player sees what more
    // pieces would bring.
    for (const ItemSetBonus& bonus : record->setBonuses) text += AppendSetBonus(SetBonusOf(bonus, wornPieces, language), language);
    return TrimEnd(std::move(text));
}

// Returns the y of the panel's top edge measured from the canvas centre, so the canvas reaches
// from -H/2 to H/2 and the panel's bottom lies at y - h. Both heights must be in the same units. A
// low panel gets a fixed place; a higher one moves from there towards the centre as it fills the
// canvas.
float PlaceTooltipPanel(float panelHeight, float canvasHeight) {
    const float h = panelHeight;
    const float H = canvasHeight;
    if (h <= kFixedPlaceMaxHeight) return kFixedPlaceY;
    // A canvas of exactly 600 divides by zero: t is infinite and held to 1; NaN is held to 0.
    float t = (h - kFixedPlaceMaxHeight) / (H - kFixedPlaceMaxHeight);
    // NaN is caught before the clamp, which would pass it through, since every comparison with NaN
    // is false. A canvas lower than the limit makes t negative: h 700 on H 500 gives 100 / -100,
    // which is held to 0 and keeps the fixed place.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    // Blends between the fixed place at t = 0 and h/2, a vertically centred panel, at t = 1. A
    // panel of 1200 on a canvas of 1800 has t = 600 / 1200 = 0.5 and its top halfway between
    // kFixedPlaceY and 600. A panel as high as the canvas is centred.
    float y = kFixedPlaceY + (h / 2.0f - kFixedPlaceY) * t;
    if (y - h < -H / 2.0f) {
        // Sets the bottom edge kEdgeMargin above the canvas's lower edge: for h 700 and H 800 the
        // top goes to 300 plus the margin and the bottom to -400 plus the margin. This edge is
        // tested first, so it decides when a panel passes both.
        y = h - H / 2.0f + kEdgeMargin;
    } else if (y > H / 2.0f) {
        // Sets the top edge kEdgeMargin below the canvas's upper edge.
        y = H / 2.0f - kEdgeMargin;
    }
    return y;
}

// Works on its own copy, which callers fill by moving their text in. It removes the line break
// after the last line, and a text of nothing but blanks becomes empty, which hides its section.
std::string TrimEnd(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

}  // namespace game::item_tooltip
