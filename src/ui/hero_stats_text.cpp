// The hero stats text: header, attributes, element, four blocks of combat stats and the footer.
#include <fmt/format.h>

#include <array>
#include <string_view>

#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/resource_manager.h"
#include "persistence/user_data.h"
#include "rules/element_table.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "rules/localized_text.h"
#include "rules/number_rules.h"
#include "ui/hero_stats_text_builder.h"

namespace game {

namespace {

using Text = LocalizedText;

// NameOrNumber picks a row by the numeric value of the HeroClass, so a row's position is its key.
// The rows have to follow the order of the enumeration; moving one gives the wrong name to a class
// without any error.
constexpr std::array<Text, 9> kClassNames = {{
    {"어쌔신", "Assassin", "アサシン"},
    {"바바리안", "Barbarian", "バーバリアン"},
    {"헌터", "Hunter", "ハンター"},
    {"메이지", "Mage", "メイジ"},
    {"네크로맨서", "Necromancer", "ネクロマンサー"},
    {"팔라딘", "Paladin", "パラディン"},
    {"프리스트", "Priest", "プリースト"},
    {"로그", "Rogue", "ローグ"},
    {"워리어", "Warrior", "ウォリアー"},
}};

// Indexed by the numeric value of HeroRarity in the same way: 0 to 3 have names, and a 4 would
// read as "4".
constexpr std::array<Text, 4> kRarityNames = {{
    {"일반", "Common", "コモン"},
    {"희귀", "Rare", "レア"},
    {"전설", "Legendary", "レジェンド"},
    {"신화", "Mythic", "ミシック"},
}};

struct StatLabel {
    ShownStat stat;
    Text label;
};

// Row order is the order of the attribute lines in the text. These rows carry no number format or
// suffix because FormatBaseStat is called with the stat and its label alone.
constexpr std::array<StatLabel, 5> kAttributes = {{
    {ShownStat::STR, {"힘", "STR", "筋力"}},
    {ShownStat::DEX, {"민첩", "DEX", "敏捷"}},
    {ShownStat::CON, {"체력", "CON", "体力"}},
    {ShownStat::INT, {"지능", "INT", "知力"}},
    {ShownStat::WIS, {"지혜", "WIS", "知恵"}},
}};

enum class Suffix : std::uint8_t { None, Rate, Regeneration };

struct StatLine {
    // Rows of one block must stand next to each other. WriteStatsText puts an empty line wherever
    // this number differs from the row before, so a stray row would split its block in two.
    int block;
    ShownStat stat;
    Text label;
    StatNumberFormat format;
    Suffix suffix;
};

using F = StatNumberFormat;
// Row order is screen order. A row takes its figures from the breakdown alone, so a stat added
// here also needs its parts set in HeroStatsTextBuilder::FillBreakdown.
constexpr std::array<StatLine, 23> kStatLines = {{
    {1, ShownStat::PhysicalAttack, {"물리 공격력", "Phys. Atk", "物理攻撃力"}, F::Whole, Suffix::None},
    {1, ShownStat::MagicalAttack, {"마법 공격력", "Magic Atk", "魔法攻撃力"}, F::Whole, Suffix::None},
    {1, ShownStat::CriticalChance, {"치명타 확률", "Crit Chance", "会心率"}, F::B, Suffix::Rate},
    {1, ShownStat::CriticalDamage, {"치명타 피해", "Crit Damage", "会心ダメージ"}, F::A, Suffix::Rate},
    {1, ShownStat::DamageBonus, {"추가 피해", "Bonus Dmg", "追加ダメージ"}, F::Whole, Suffix::None},
    {1, ShownStat::AttackSpeed, {"공격 속도", "Atk Speed", "攻撃速度"}, F::A, Suffix::Rate},
    {1, ShownStat::HitBonus, {"명중 보너스", "Hit Bonus", "命中ボーナス"}, F::Whole, Suffix::None},
    {1, ShownStat::Accuracy, {"명중률", "Accuracy", "命中率"}, F::B, Suffix::Rate},
    {2, ShownStat::MaxHP, {"최대 HP", "Max HP", "最大HP"}, F::Whole, Suffix::None},
    {2, ShownStat::MaxMP, {"최대 MP", "Max MP", "最大MP"}, F::Whole, Suffix::None},
    {2, ShownStat::HPRegen, {"HP 재생", "HP Regen", "HP回復"}, F::B, Suffix::Regeneration},
    {2, ShownStat::MPRegen, {"MP 재생", "MP Regen", "MP回復"}, F::B, Suffix::Regeneration},
    {2, ShownStat::Defense, {"방어력", "Defense", "防御力"}, F::Whole, Suffix::None},
    {2, ShownStat::Evasion, {"회피율", "Evasion", "回避率"}, F::B, Suffix::Rate},
    {2, ShownStat::MagicResist, {"마법 저항", "Magic Res.", "魔法抵抗"}, F::Whole, Suffix::Rate},
    {3, ShownStat::MoveSpeed, {"이동 속도", "Move Speed", "移動速度"}, F::B, Suffix::None},
    {3, ShownStat::CooldownReduction, {"쿨타임 감소", "CD Reduce", "クールタイム減少"}, F::B, Suffix::Rate},
    {3, ShownStat::PenetrationRate, {"관통력", "Penetration", "貫通率"}, F::B, Suffix::Rate},
    {3, ShownStat::DamageReduction, {"피해 감소", "Damage Cut", "ダメージ軽減"}, F::B, Suffix::Rate},
    {4, ShownStat::FireResist, {"화염 저항", "Fire Res.", "火炎耐性"}, F::Whole, Suffix::Rate},
    {4, ShownStat::IceResist, {"냉기 저항", "Ice Res.", "冷気耐性"}, F::Whole, Suffix::Rate},
    {4, ShownStat::LightningResist, {"번개 저항", "Shock Res.", "雷耐性"}, F::Whole, Suffix::Rate},
    {4, ShownStat::ChaosResist, {"혼돈 저항", "Chaos Res.", "混沌耐性"}, F::Whole, Suffix::Rate},
}};

constexpr float kMinShownPart = 0.01f;
constexpr std::string_view kRateSuffix = "%";
constexpr Text kRegenerationSuffix{"/초", "/s", "/秒"};
constexpr Text kElementLabel{"속성: ", "Element: ", "属性："};

constexpr Text kSealedLead{"[봉인] ", "[Sealed] ", "[封印] "};
constexpr Text kSealedMark{"(사용 불가)", "(unusable)", "(使用不可)"};
constexpr Text kTitleLead{"영웅: ", "", "英雄："};  // English titles start with the name
constexpr std::string_view kTitleSeparator = " ";
constexpr std::string_view kSealedClassOpening = " [";
constexpr std::string_view kClassOpening = " (";
constexpr std::string_view kTitleClosing = ")";
constexpr Text kRarityLabel{"등급: ", "", "レア度："};
// Used through fmt::runtime, so the placeholders are not checked at compile time. A translation
// with a second {} would throw fmt::format_error when the text is written.
constexpr Text kEnhanceLevelFormat{"강화: +{}", "Enhance: +{}", "強化：+{}"};
constexpr Text kCombatPowerFormat{"전투력: {}", "Combat Power: {}", "戦闘力：{}"};

// Row 0 is written by itself with an empty line after it, and the remaining rows follow as one
// paragraph. Rows may be added at the end without touching the loop, but the first place is
// special.
constexpr std::array<Text, 4> kFooter = {{
    {"<color=#00FF00>강화</color> <color=#00BFFF>장비</color> <color=#FF00FF>패시브</color>",
     "<color=#00FF00>Enhance</color> <color=#00BFFF>Equipment</color> <color=#FF00FF>Passive</color>",
     "<color=#00FF00>強化</color> <color=#00BFFF>装備</color> <color=#FF00FF>パッシブ</color>"},
    {"괄호 안의 수치는 각 출처의 보너스입니다.", "Figures in brackets are the bonus of each source.",
     "括弧内の数値は各ボーナスです。"},
    {"장비 방어 10마다 방어력이 1 오릅니다.", "Every 10 equipment defence adds 1 Defense.",
     "装備防御10ごとに防御力が1上がります。"},
    {"수치는 지금 장착한 장비 기준입니다.", "Values count what is worn now.", "数値は現在の装備に基づきます。"},
}};

// The range test runs on the signed value before the cast to std::size_t, so a negative number
// cannot turn into a huge index. With nine names, 8 gives the last one, while 9 and -1 come back
// as "9" and "-1".
template <std::size_t N>
std::string NameOrNumber(const std::array<Text, N>& names, int value, platform::TextLanguage language) {
    if (value < 0 || value >= static_cast<int>(N)) return std::to_string(value);
    return std::string(names[static_cast<std::size_t>(value)].Get(language));
}

// Suffix::None leaves the switch and gets the empty view at the end, so the caller can pass the
// result on without a special case.
std::string_view SuffixText(Suffix suffix, platform::TextLanguage language) {
    switch (suffix) {
        case Suffix::Rate: return kRateSuffix;
        case Suffix::Regeneration: return kRegenerationSuffix.Get(language);
        case Suffix::None: break;
    }
    return {};
}

}  // namespace

std::string GetClassDisplayName(HeroClass heroClass, platform::TextLanguage language) {
    return NameOrNumber(kClassNames, static_cast<int>(heroClass), language);
}

std::string GetHeroRarityDisplayName(HeroRarity rarity, platform::TextLanguage language) {
    return NameOrNumber(kRarityNames, static_cast<int>(rarity), language);
}

// The names live in ElementTable instead of an array here, so the range test is made against
// kElementCount before the table is asked.
std::string GetElementDisplayName(ElementType element, platform::TextLanguage language) {
    const int value = static_cast<int>(element);
    if (value < 0 || value >= static_cast<int>(kElementCount)) return std::to_string(value);
    return std::string(ElementTable::GetElementName(element, language));
}

// The "#" is part of the format string here, so ToHtmlStringRGB has to supply the hex digits
// alone.
std::string GetColoredElementName(ElementType element, platform::TextLanguage language) {
    return fmt::format("<color=#{}>{}</color>", ElementTable::GetElementColor(element).ToHtmlStringRGB(),
                       GetElementDisplayName(element, language));
}

// Reads the breakdown as it stands, so FillBreakdown must have run for the same inputs. From the
// inputs it takes just the class, rarity, enhance level and element; the name, seal and combat
// power come in the header.
std::string HeroStatsTextBuilder::WriteStatsText(const HeroStatsInputs& in, const TextHeader& header,
                                                 platform::TextLanguage language) const {
    std::string text;
    // Each call ends its line with LF, the last one included, and an empty content makes a blank
    // line.
    const auto line = [&](std::string_view content) {
        text += content;
        text += '\n';
    };
    // English drops the lead words before the name and the rarity: a Rare hero's line is just
    // "Rare", while the other languages put their label in front.
    const bool english = language == platform::TextLanguage::English;
    const std::string className = GetClassDisplayName(in.heroClass, language);
    if (header.isSealed) {
        line(fmt::format("{}{}{}{}{}{}{}", kSealedLead.Get(language), kSealedMark.Get(language), kTitleSeparator,
                         header.displayName, kSealedClassOpening, className, kTitleClosing));
    } else {
        line(fmt::format("{}{}{}{}{}", english ? std::string_view{} : kTitleLead.Get(language), header.displayName,
                         kClassOpening, className, kTitleClosing));
    }
    const std::string rarity = GetHeroRarityDisplayName(in.rarity, language);
    line(english ? rarity : std::string(kRarityLabel.Get(language)) + rarity);
    line(fmt::format(fmt::runtime(kEnhanceLevelFormat.Get(language)), in.enhanceLevel));
    line(fmt::format(fmt::runtime(kCombatPowerFormat.Get(language)), ResourceManager::FormatGold(header.combatPower)));
    line("");
    for (const StatLabel& attribute : kAttributes) line(breakdown.FormatBaseStat(attribute.stat, attribute.label.Get(language)));
    line("");
    line(std::string(kElementLabel.Get(language)) + GetColoredElementName(in.element, language));
    line("");
    // Starts at the first row's block number, so the first row brings no blank line of its own
    // after the one just written. The 23 rows then cause three breaks, at the changes to blocks 2,
    // 3 and 4.
    int block = 1;
    for (const StatLine& stat : kStatLines) {
        if (stat.block != block) {
            line("");
            block = stat.block;
        }
        line(breakdown.FormatStat(stat.stat, stat.label.Get(language), stat.format, SuffixText(stat.suffix, language),
                                  kMinShownPart));
    }
    line("");
    line(kFooter[0].Get(language));
    line("");
    for (std::size_t i = 1; i < kFooter.size(); ++i) line(kFooter[i].Get(language));
    return text;
}

std::string HeroStatsTextBuilder::CalculateStatsText(std::int32_t heroIndex, const HeroData* heroData) {
    if (heroData == nullptr) return {};
    const auto in = GatherInputs(heroIndex, *heroData);
    // Leaving here, before FillBreakdown, keeps the previous breakdown intact when the inputs
    // cannot be gathered.
    if (!in) return {};
    FillBreakdown(*in);
    TextHeader header;
    // The chain is followed without checks because GatherInputs gives no inputs when the hero
    // manager, the data manager or this hero's kind is missing. It has to stay after that test.
    header.displayName = HeroManager::Instance()->GetHeroData(heroData->heroUniqueId)->DisplayName();
    header.isSealed = heroData->isSealed;
    // The roster can be absent even when the data manager exists; the combat power then stays 0
    // and its line is still written.
    if (const game::HeroDataManager* roster = DataManager::Instance()->HeroDataManager(); roster != nullptr) {
        header.combatPower = roster->CalculateHeroCombatPower(heroIndex);
    }
    // The language is read once here and handed down, so all lines of one text use the same
    // language.
    return WriteStatsText(*in, header, DisplayLanguage());
}

}  // namespace game
