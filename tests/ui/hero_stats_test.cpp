// The hero screen's stats: the shown stats and their breakdown over every class, rarity and
// enhance level, the stats text's lines and the rows of hero_stats_text.jsonl.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/text.h"
#include "engine/ui/rich_text.h"
#include "rules/enum_names.h"
#include "rules/hero_info.h"
#include "rules/number_rules.h"
#include "rules/passive_skill.h"
#include "support/reference_rows.h"
#include "ui/row_passives.h"
#include "ui/hero_stats_text_builder.h"

namespace {

using game::HeroStatsInputs;
using game::HeroStatsTextBuilder;
using game::ShownStat;
using game::StatNumberFormat;
using game::StatPartSource;
using testing_support::EnumOf;
using testing_support::F;
using testing_support::json;
using Language = platform::TextLanguage;
using game::Stats;

// Checks the numbers behind the hero screen's stats text, partly against recorded rows and partly
// with hand-worked cases. InputsOf makes the builder's inputs from a class, rarity, element and
// level. FillBreakdown turns them into the shown stats and leaves the parts of every total in the
// builder's own breakdown and enhancementBonus, so a check reads those from the same builder after
// that call. The row handlers convert JSON into these inputs and compare the results, while the
// later tests pin padding, signs, rounding, the armour floor and the agreement between totals and
// shown stats.
HeroStatsInputs InputsOf(game::HeroClass heroClass, game::HeroRarity rarity, game::ElementType element, int level,
                         bool hasBaseStats = true) {
    game::HeroInfo info;
    info.heroUniqueId = 1;
    info.heroClass = heroClass;
    info.heroRarity = rarity;
    info.heroElement = element;
    // Skipped for rows whose catalogue entry has no base stats, so the attributes below are then
    // read from a hero whose runtime stats were never initialised.
    if (hasBaseStats) info.InitializeRuntimeStats();
    HeroStatsInputs in;
    in.heroClass = heroClass;
    in.rarity = rarity;
    in.element = element;
    in.enhanceLevel = level;
    // The attributes are taken twice from the same hero, at the wanted level and at level 0, so
    // the builder can tell what the hero starts with from what enhancement adds. At level 0 the
    // two sets are equal.
    in.levelAttributes = info.GetStatsAtEnhanceLevel(level);
    in.zeroAttributes = info.GetStatsAtEnhanceLevel(0);
    return in;
}

// Reads with at(), so a row that lacks one of these keys throws instead of passing with a zero in
// its place.
game::EquipmentStatTotals TotalsOf(const json& j) {
    game::EquipmentStatTotals t;
    t.BaseStats = testing_support::StatsOf(j.at("BaseStats"));
    t.PhysicalAttack = j.at("PhysicalAttack").get<int>();
    t.MagicalAttack = j.at("MagicalAttack").get<int>();
    t.PhysicalDefense = j.at("PhysicalDefense").get<int>();
    t.MagicResist = j.at("MagicResist").get<int>();
    t.SpecialStats = testing_support::SpecialStatsOf(j.at("SpecialStats"));
    return t;
}

// Any name other than the two tested here falls to Default, including a misspelt one; a null or
// non-string value throws in get.
Language LanguageOf(const json& role) {
    const std::string name = role.get<std::string>();
    if (name == "English") return Language::English;
    if (name == "Japanese") return Language::Japanese;
    return Language::Default;
}

// Gives the word that the rows use for a part's source. Passive leaves the switch and is answered
// by the final return, so control cannot run off the end of the function; a new source without its
// own case would also read as "passive".
std::string SourceName(StatPartSource source) {
    switch (source) {
        case StatPartSource::Enhancement: return "enhancement";
        case StatPartSource::Equipment: return "equipment";
        case StatPartSource::Passive: break;
    }
    return "passive";
}

// Compares parts in order, each expected part being a pair of source word and value. A part that
// is hidden for being too small must be absent from both lists, not present as zero.
void ExpectParts(const json& expected, const std::vector<game::ShownPart>& shown) {
    // A fatal check, because the loop indexes expected by the length of shown. It ends only this
    // helper; the calling test carries on.
    ASSERT_EQ(expected.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(expected[i][0].get<std::string>(), SourceName(shown[i].source));
        EXPECT_EQ(F(expected[i][1]), shown[i].value);
    }
}

// Turns a row's stat name into the enum by its position in the list, so the names must stand in
// the enum's own order, counted from zero: "STR" gives 0 and "Defense" gives 7. A stat inserted in
// the enum but not here would shift the ones after it onto wrong values.
ShownStat ShownStatOf(const json& name) {
    static const std::vector<std::string> names = {
        "STR", "DEX", "CON", "INT", "WIS", "PhysicalAttack", "MagicalAttack", "Defense", "CriticalChance",
        "CriticalDamage", "AttackSpeed", "Accuracy", "HitBonus", "DamageBonus", "MaxHP", "MaxMP", "HPRegen",
        "MPRegen", "Evasion", "MagicResist", "MoveSpeed", "CooldownReduction", "PenetrationRate", "DamageReduction",
        "FireResist", "IceResist", "LightningResist", "ChaosResist"};
    const auto it = std::find(names.begin(), names.end(), name.get<std::string>());
    // Without the throw, an unknown name would be cast to the position one past the last stat.
    if (it == names.end()) throw std::runtime_error("unknown stat " + name.dump());
    return static_cast<ShownStat>(it - names.begin());
}

// Compares with exact equality, floats included, so the bonus must come out bit for bit as the
// row's number does after conversion. Magic resist and maximum HP are whole numbers and are read
// as int.
void ExpectEnhancementBonus(const json& e, const game::HeroEnhancementBonus& b) {
    EXPECT_EQ(F(e.at("critChance")), b.critChance);
    EXPECT_EQ(F(e.at("critDamage")), b.critDamage);
    EXPECT_EQ(F(e.at("attackSpeed")), b.attackSpeed);
    EXPECT_EQ(F(e.at("penetrationRate")), b.penetrationRate);
    EXPECT_EQ(F(e.at("damageReduction")), b.damageReduction);
    EXPECT_EQ(F(e.at("cooldownReduction")), b.cooldownReduction);
    EXPECT_EQ(F(e.at("hpRegen")), b.hpRegen);
    EXPECT_EQ(F(e.at("mpRegen")), b.mpRegen);
    EXPECT_EQ(e.at("magicResist").get<int>(), b.magicResist);
    EXPECT_EQ(e.at("maxHP").get<int>(), b.maxHP);
}

// Splits at newlines and keeps blank lines as empty strings, since the layout checks count them.
// Only text closed by a newline becomes a line: "a\n\nb\n" gives "a", "" and "b", while "a\nb"
// gives just "a".
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The search result is stored in the condition itself, so the loop stops when no newline is
    // left, and start then moves one past the newline found.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Replays one whole stats text row: it gathers the inputs as the row describes them, checks the
// numbers and their parts, and then checks the layout of the written text. Wording is compared
// only for class, rarity and element.
void RunStatsTextRow(const json& in, const json& out) {
    if (in.at("entry").is_null()) {
        // No catalogue entry: nothing to gather, so the text is empty (shown on the hub below).
        EXPECT_EQ(out.at("text").get<std::string>(), "empty");
        return;
    }
    const json& entry = in["entry"];
    const json& hero = in.at("heroData");
    HeroStatsInputs inputs = InputsOf(EnumOf<game::HeroClass>(entry.at("heroClass")),
                                      EnumOf<game::HeroRarity>(entry.at("heroRarity")),
                                      EnumOf<game::ElementType>(entry.at("heroElement")),
                                      hero.at("enhanceLevel").get<int>(), entry.at("hasBaseStats").get<bool>());
    // Without equipment the optional stays empty, which is a different input from equipment whose
    // totals are all zero. The at() call has already proved that the key exists, which the
    // unchecked operator[] on const JSON relies on.
    if (!in.at("equipment").is_null()) inputs.equipment = TotalsOf(in["equipment"]);
    const json& catalogue = in.at("skillCatalogue");
    if (!catalogue.is_null()) {
        for (const json& pair : hero.at("skills")) {
            // A hero's skill is a pair of id and level with a numeric id, but JSON object keys are
            // strings, so the id is converted before the lookup.
            const std::string id = std::to_string(pair[0].get<int>());
            // Learned skills that the catalogue does not know are passed over rather than failing
            // the row, and so are active skills and passives without data. The rest keep the
            // hero's order.
            if (!catalogue.contains(id)) continue;
            const json& skill = catalogue[id];
            if (skill.at("skillType").get<std::string>() != "Passive" || skill.at("passiveSkill").is_null()) continue;
            inputs.passives.emplace_back(testing_support::RowPassive(skill["passiveSkill"]),
                                         pair[1].get<int>());
        }
    }
    HeroStatsTextBuilder builder;
    const game::UnitStats shown = builder.FillBreakdown(inputs);
    testing_support::ExpectUnitStats(out.at("displayStats"), shown);
    ExpectEnhancementBonus(out.at("enhancementBonus"), builder.enhancementBonus);
    // A stat's array holds base, enhancement, equipment, passive and total, in that order. The
    // total is checked on its own because TotalValue derives it from the other four.
    for (const auto& [name, parts] : out.at("breakdown").items()) {
        SCOPED_TRACE(name);
        const game::StatBonusInfo& info = builder.breakdown.GetBonusInfo(ShownStatOf(name));
        EXPECT_EQ(F(parts[0]), info.baseValue);
        EXPECT_EQ(F(parts[1]), info.enhancementBonus);
        EXPECT_EQ(F(parts[2]), info.equipmentBonus);
        EXPECT_EQ(F(parts[3]), info.passiveBonus);
        EXPECT_EQ(F(parts[4]), info.TotalValue());
    }
    for (const json& line : out.at("lines")) {
        const game::StatBonusInfo& info = builder.breakdown.GetBonusInfo(ShownStatOf(line.at("stat")));
        SCOPED_TRACE(line.at("stat").get<std::string>());
        // The two line kinds differ in both checks. An attribute line compares a whole-number
        // total and the base parts, while the other lines compare the float total and leave out
        // parts under the 0.01 threshold.
        if (line.at("line") == "FormatBaseStat") {
            EXPECT_EQ(line.at("total").get<int>(), game::R(info.TotalValue()));
            ExpectParts(line.at("parts"), game::StatBreakdown::ShownBaseParts(info));
        } else {
            EXPECT_EQ(F(line.at("total")), info.TotalValue());
            ExpectParts(line.at("parts"), game::StatBreakdown::ShownStatParts(info, 0.01f));
        }
    }
    const Language language = LanguageOf(in.at("language"));
    const std::vector<std::string> lines = LinesOf(builder.WriteStatsText(
        inputs, {"Hero", hero.at("isSealed").get<bool>(), 0}, language));
    const json& order = out.at("lineOrder");
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(lines.size(), order.size());
    // Only the pattern of blank and filled lines is compared: an empty string in lineOrder demands
    // an empty line, and any other entry demands some text.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(order[i] == "", lines[i].empty()) << "line " << i;
    EXPECT_NE(lines[0].find(game::GetClassDisplayName(inputs.heroClass, language)), std::string::npos);
    const std::string rarity = game::GetHeroRarityDisplayName(inputs.rarity, language);
    // In English the rarity stands alone on its line. In the other languages something must come
    // before it, so the line has to end with the rarity without being equal to it.
    if (language == Language::English) {
        EXPECT_EQ(lines[1], rarity);
    } else {
        EXPECT_TRUE(lines[1].ends_with(rarity) && lines[1] != rarity) << lines[1];
    }
    // A blank line at index 10 separates the heading and attributes from what follows, and the
    // element comes directly after it. Adding a line higher up in the text moves both indices.
    EXPECT_EQ(lines[10], "");
    EXPECT_TRUE(lines[11].ends_with(game::GetColoredElementName(inputs.element, language))) << lines[11];
}

// Adapts a check that needs no random numbers to the handler signature by dropping the generator.
// It takes a plain function pointer, so the lambdas passed to it cannot capture anything.
testing_support::RowHandler Plain(void (*run)(const json&, const json&)) {
    return [run](const json& in, const json& out, engine::Random&) { run(in, out); };
}

// Maps each kind of row to the check that replays it. The formatter rows are checked through the
// parts and totals behind the line, not through the finished string.
TEST(HeroStatsReferenceRows, TheStatsTextRowsHoldOnTheBuilder) {
    const std::map<std::string, testing_support::RowHandler> handlers = {
        {"HeroStatsTextBuilder.CalculateStatsText", Plain(RunStatsTextRow)},
        {"HeroStatsTextBuilder.GetReferenceEnhanceLevel", Plain([](const json& in, const json& out) {
             EXPECT_EQ(HeroStatsTextBuilder::GetReferenceEnhanceLevel(EnumOf<game::HeroRarity>(in.at("rarity")),
                                                                      in.at("enhanceLevel").get<int>()),
                       out.at("result").get<int>());
         })},
        {"StatBreakdown.FormatStat", Plain([](const json& in, const json& out) {
             game::StatBreakdown breakdown;
             const json& p = in.at("parts");
             // The four parts are base, enhancement, equipment and passive. Evasion merely carries
             // the row's numbers here, as the row names no stat; STR does the same for the
             // attribute rows below.
             breakdown.SetStat(ShownStat::Evasion, F(p[0]), F(p[1]), F(p[2]), F(p[3]));
             const game::StatBonusInfo& info = breakdown.GetBonusInfo(ShownStat::Evasion);
             EXPECT_EQ(F(out.at("total")), info.TotalValue());
             ExpectParts(out.at("parts"), game::StatBreakdown::ShownStatParts(info, F(in.at("minValue"))));
         })},
        {"StatBreakdown.FormatBaseStat", Plain([](const json& in, const json& out) {
             game::StatBreakdown breakdown;
             const json& p = in.at("parts");
             breakdown.SetStat(ShownStat::STR, F(p[0]), F(p[1]), F(p[2]), F(p[3]));
             const game::StatBonusInfo& info = breakdown.GetBonusInfo(ShownStat::STR);
             EXPECT_EQ(out.at("total").get<int>(), game::R(info.TotalValue()));
             ExpectParts(out.at("parts"), game::StatBreakdown::ShownBaseParts(info));
         })},
        {"StatBreakdown.GetLabelDisplayWidth", Plain([](const json& in, const json& out) {
             const std::string label = in.at("label").get<std::string>();
             EXPECT_EQ(game::StatBreakdown::GetLabelDisplayWidth(label), out.at("result").get<int>());
             EXPECT_EQ(game::StatBreakdown::StatPadding(label), out.at("FormatStatPadding").get<int>());
             // The row says "twoUnits" exactly when the label is two UTF-16 units long. Bytes
             // would not do for this: a label of two Korean syllables is two units but six bytes
             // in UTF-8.
             EXPECT_EQ(engine::text::Utf16Length(label) == 2, out.at("FormatBaseStatPadding") == "twoUnits");
         })},
    };
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/screens", {"hero_stats_text.jsonl"},
                                      handlers);
}

// The padding is 12 less the label's width, and never below 0, so values start at column 13.
// Hangul counts two columns and other UTF-16 units count one: "HP 재생" is 2 + 1 + 4 = 7 and gets 5,
// "攻撃力" is 3 and gets 9, and the emoji is a surrogate pair, so it is 2 and gets 10. The last label
// is 15 wide and gets none.
TEST(StatLines, LabelsArePaddedToColumnThirteen) {
    const struct {
        const char* label;
        int padding;
    } cases[] = {
        {"치명타 확률", 1}, {"HP 재생", 5}, {"攻撃力", 9}, {"가나다", 6}, {"Speed", 7}, {"\xF0\x9F\x98\x80", 10},
        {"PhysicalAttackX", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(game::StatBreakdown::StatPadding(c.label), c.padding) << c.label;
}

TEST(StatLines, PartsShowWithTheirOwnSignInTheirSourcesColours) {
    game::StatBreakdown breakdown;
    // The total is 10 + 1.5 - 0.25 + 0.005 = 11.255, shown as 11.26. The passive part is under the
    // 0.01 minimum, so it gets no bracket but still counts. The negative equipment part is shown,
    // so the minimum applies to a part's size and not to its sign.
    breakdown.SetStat(ShownStat::Evasion, 10.0f, 1.5f, -0.25f, 0.005f);
    const std::string line = breakdown.FormatStat(ShownStat::Evasion, "Evasion", StatNumberFormat::B, "%", 0.01f);
    EXPECT_EQ(line, "Evasion     11.26% <color=#00FF00>(+1.50%)</color> <color=#00BFFF>(-0.25%)</color>");
    const auto runs = engine::ui::RichText::ColoredRuns(line, engine::Color::white());
    // The four runs are the white label and total, the green part, the white space between the
    // brackets and the blue part, which is why the coloured ones sit at 1 and 3.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].color.ToHtmlStringRGB(), "00FF00");
    EXPECT_EQ(runs[3].color.ToHtmlStringRGB(), "00BFFF");
    // 100 - 5 + 0 + 12 = 107. The zero equipment part leaves no bracket, and the negative
    // enhancement must carry its minus alone, without a plus before it.
    breakdown.SetStat(ShownStat::MaxHP, 100.0f, -5.0f, 0.0f, 12.0f);
    const std::string hp = breakdown.FormatStat(ShownStat::MaxHP, "Max HP", StatNumberFormat::Whole, "", 0.01f);
    EXPECT_EQ(hp, "Max HP      107 <color=#00FF00>(-5)</color> <color=#FF00FF>(+12)</color>");
    EXPECT_EQ(hp.find("+-"), std::string::npos);
    // An attribute shows only parts above zero.
    breakdown.SetStat(ShownStat::STR, 14.0f, -2.0f, 3.0f, 0.0f);
    // The total is 14 - 2 + 3 = 15. The hidden -2 still counts, so the visible parts of an
    // attribute need not add up to its total.
    EXPECT_EQ(breakdown.FormatBaseStat(ShownStat::STR, "STR"), "STR 15 <color=#00BFFF>(+3)</color>");
}

// The division drops the remainder, so 19 defence lowers the armour class by 1 and 20 lowers it by
// 2. The zero case shows that wearing equipment without defence changes nothing.
TEST(ShownStats, EquipmentDefenceLowersArmourClassByATenthDownToTheFloor) {
    for (const auto& [defence, drop] : std::vector<std::pair<int, int>>{{19, 1}, {20, 2}, {0, 0}}) {
        HeroStatsInputs in = InputsOf(game::HeroClass::Warrior, game::HeroRarity::Common, game::ElementType::None, 0);
        HeroStatsTextBuilder builder;
        // Taken before any equipment is set, so the drop is measured against the same hero and
        // does not depend on the warrior's own armour class.
        const int bare = builder.DisplayStatsOf(in, false).AC;
        in.equipment.emplace();
        in.equipment->PhysicalDefense = defence;
        EXPECT_EQ(builder.DisplayStatsOf(in, false).AC, bare - drop) << defence;
    }
    HeroStatsInputs in = InputsOf(game::HeroClass::Warrior, game::HeroRarity::Common, game::ElementType::None, 0);
    in.equipment.emplace();
    in.equipment->PhysicalDefense = 5000;
    HeroStatsTextBuilder builder;
    builder.FillBreakdown(in);
    // The shown defence is 10 less the armour class, so 210 stands for an armour class of -200.
    // Without the floor, 5000 defence would have lowered it by 500.
    EXPECT_EQ(builder.breakdown.GetBonusInfo(ShownStat::Defense).TotalValue(), 210.0f);
}

// The part is the flat bonus plus a percentage of the base, rounded to a whole number. 1.5% of
// 1100 is 16.5, which goes to the even 16, giving 36; 2.5% is 27.5, which goes to 28, giving 48.
// Both cases are needed: rounding halves up would fail the first, and cutting the fraction off
// would fail the second.
TEST(ShownStats, TheMaximumHpPartRoundsThePercentHalfToEven) {
    EXPECT_EQ(HeroStatsTextBuilder::MaximumEquipmentPart(20, 1.5f, 1100), 36.0f);
    EXPECT_EQ(HeroStatsTextBuilder::MaximumEquipmentPart(20, 2.5f, 1100), 48.0f);
}

// Holds the rule that the parts on screen add up to the stat itself, over 9 classes, 4 rarities,
// 11 levels and 4 loadouts, 1584 heroes in all. A bonus added to the stats but not to the
// breakdown, or the reverse, breaks it.
TEST(ShownStats, EveryTotalIsTheShownStatForEveryClassRarityAndLevel) {
    game::EquipmentStatTotals worn;
    worn.BaseStats = {3, 2, 5, 1, 4};
    worn.PhysicalAttack = 40;
    worn.MagicalAttack = 25;
    worn.PhysicalDefense = 57;
    worn.MagicResist = 6;
    worn.SpecialStats.CriticalChance = 2.5f;
    worn.SpecialStats.AttackSpeed = 4.0f;
    worn.SpecialStats.MaxHPBonus = 30;
    worn.SpecialStats.MaxHPPercent = 3.0f;
    worn.SpecialStats.MaxMPPercent = 1.5f;
    worn.SpecialStats.Evasion = 1.25f;
    worn.SpecialStats.ElementalResist = {0, 5, 4, 3, 2};
    const auto passive = testing_support::RowPassive({{"baseDefenseBonus", 1}, {"defensePerLevel", 0.5},
                                                      {"baseHPBonus", 5.0}, {"hpPerLevel", 2.0},
                                                      {"class", "PassiveToughBody"}});
    // Classes and rarities are made by casting the counters, so both enums must run without gaps
    // from 0. A new class or rarity is not covered until its bound is raised.
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 4; ++r) {
            for (int level = 0; level <= 10; ++level) {
                for (int variant = 0; variant < 4; ++variant) {
                    HeroStatsInputs in = InputsOf(static_cast<game::HeroClass>(c), static_cast<game::HeroRarity>(r),
                                                  game::ElementType::Fire, level);
                    // The variant is read as two bits, 1 for equipment and 2 for the passive: 0 is
                    // the bare hero and 3 has both at once.
                    if (variant & 1) in.equipment = worn;
                    if (variant & 2) in.passives.emplace_back(passive, 4);
                    HeroStatsTextBuilder builder;
                    const game::UnitStats d = builder.FillBreakdown(in);
                    const auto total = [&](ShownStat s) { return builder.breakdown.GetBonusInfo(s).TotalValue(); };
                    SCOPED_TRACE(testing::Message() << c << " " << r << " L" << level << " v" << variant);
                    // The conditional yields a temporary copy in either case, and binding it to a
                    // const reference keeps that copy alive to the end of the block.
                    const Stats& eq = in.equipment ? in.equipment->BaseStats : Stats{0, 0, 0, 0, 0};
                    // Attributes are compared with the inputs, level attributes plus equipment.
                    // The tolerance allows for float error, since a total is summed from parts
                    // while the shown stat is computed on its own.
                    EXPECT_NEAR(total(ShownStat::STR), in.levelAttributes.STR + eq.STR, 1e-4);
                    EXPECT_NEAR(total(ShownStat::WIS), in.levelAttributes.WIS + eq.WIS, 1e-4);
                    EXPECT_NEAR(total(ShownStat::Defense), 10 - d.AC, 1e-4);
                    // Chances, attack speed and damage reduction are fractions in the unit's stats
                    // but percentages in the breakdown, hence the factor of 100: 0.05 must show as
                    // 5.
                    EXPECT_NEAR(total(ShownStat::CriticalChance), d.CriticalChance * 100.0f, 1e-4);
                    EXPECT_NEAR(total(ShownStat::AttackSpeed), d.AttackSpeed * 100.0f, 1e-4);
                    EXPECT_NEAR(total(ShownStat::DamageReduction), d.DamageReduction * 100.0f, 1e-4);
                    EXPECT_NEAR(total(ShownStat::MaxHP), d.MaxHP, 1e-4);
                    EXPECT_NEAR(total(ShownStat::MaxMP), d.MaxMP, 1e-4);
                    EXPECT_NEAR(total(ShownStat::HPRegen), d.HPRegen, 1e-4);
                    EXPECT_NEAR(total(ShownStat::MagicResist), d.MR, 1e-4);
                    EXPECT_NEAR(total(ShownStat::Evasion), d.Evasion, 1e-4);
                    EXPECT_NEAR(total(ShownStat::FireResist), d.ElementalResist[1], 1e-4);
                    EXPECT_NEAR(total(ShownStat::PhysicalAttack), d.PhysicalAttack, 1e-4);
                }
            }
        }
    }
}

// Checks which bonus fields are filled at a given class, rarity and level, not how large they are,
// so retuning the amounts leaves this test standing.
TEST(ShownStats, TheEnhancementFieldsFollowTheTiers) {
    // A new builder for each call keeps one hero's bonus from carrying over into the next.
    const auto bonus = [](game::HeroClass c, game::HeroRarity r, int level) {
        HeroStatsTextBuilder builder;
        builder.FillBreakdown(InputsOf(c, r, game::ElementType::None, level));
        return builder.enhancementBonus;
    };
    const game::HeroEnhancementBonus assassin = bonus(game::HeroClass::Assassin, game::HeroRarity::Rare, 6);
    EXPECT_NE(assassin.critChance, 0.0f);
    EXPECT_NE(assassin.critDamage, 0.0f);
    // At this level the rare assassin has its critical bonuses, while attack speed and penetration
    // are still untouched.
    EXPECT_EQ(assassin.attackSpeed, 0.0f);
    EXPECT_EQ(assassin.penetrationRate, 0.0f);
    const game::HeroEnhancementBonus mage = bonus(game::HeroClass::Mage, game::HeroRarity::Legendary, 2);
    EXPECT_NE(mage.mpRegen, 0.0f);
    EXPECT_EQ(mage.cooldownReduction, 0.0f);
    // The same class and level gives nothing at a lower rarity, so the tier depends on rarity as
    // well as level. Comparing with a default bonus covers all fields at once.
    EXPECT_EQ(bonus(game::HeroClass::Mage, game::HeroRarity::Rare, 2), game::HeroEnhancementBonus{});
    const game::HeroEnhancementBonus warrior = bonus(game::HeroClass::Warrior, game::HeroRarity::Common, 10);
    EXPECT_NE(warrior.damageReduction, 0.0f);
    EXPECT_NE(warrior.hpRegen, 0.0f);
    EXPECT_NE(warrior.maxHP, 0);
    // Even at level 10 a warrior gets no critical chance, so the fields depend on the class too.
    EXPECT_EQ(warrior.critChance, 0.0f);
}

}  // namespace
