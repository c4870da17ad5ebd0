// The skill tooltip's requirements, learnability and placement, and their rows of tooltips.jsonl.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>
#include <string>

#include "rules/hero_skill_data.h"
#include "rules/skill_data.h"
#include "ui/row_passives.h"
#include "support/reference_rows.h"
#include "ui/skill_tooltip_content.h"
#include "ui/skill_tooltip_text.h"
#include "engine/ui/rich_text.h"

namespace {

using game::SkillRequirementKind;
using testing_support::F;
using testing_support::json;

// Turns a row's learnable entry into an optional, with JSON null becoming an empty one. The
// handlers pass that on as a null pointer, so a null in the row exercises the path without an
// entry. Every key is read with at(), so a row that misspells or omits one throws instead of being
// tested with a default value.
std::optional<game::LearnableSkill> LearnableOf(const json& j) {
    if (j.is_null()) return std::nullopt;
    game::LearnableSkill entry;
    entry.requiredAccountLevel = j.at("requiredAccountLevel").get<int>();
    entry.requiredHeroEnhanceLevel = j.at("requiredHeroEnhanceLevel").get<int>();
    entry.goldCost = j.at("goldCost").get<int>();
    entry.maxSkillLevel = j.at("maxSkillLevel").get<int>();
    entry.goldPerLevel = j.at("goldPerLevel").get<int>();
    return entry;
}

// Builds the player state that the requirements are judged against. Only heroEnhanceLevel may be
// null in a row, and then the struct keeps its own default for it.
game::SkillRequirementContext ContextOf(const json& in) {
    game::SkillRequirementContext c;
    c.hasDataManager = in.at("dataManager").get<bool>();
    c.hasResourceManager = in.at("resourceManager").get<bool>();
    c.gold = in.at("gold").get<std::int64_t>();
    c.accountLevel = in.at("accountLevel").get<int>();
    // The at() call comes first because operator[] on a const json needs the key to exist. Once
    // at() has found it, the second lookup can rely on it.
    if (!in.at("heroEnhanceLevel").is_null()) c.heroEnhanceLevel = in["heroEnhanceLevel"].get<int>();
    return c;
}

using Line = game::SkillLevelLine;

// Rebuilds a whole skill from a row, for SkillLevelDetails to describe. Names and descriptions are
// not filled in, because the level lines are checked by kind, form and number and not by wording.
game::SkillData SkillOf(const json& j) {
    using testing_support::EnumOf;
    game::SkillData s;
    // Rows do not name a skill id, they only say whether the skill is a recovery one. Every skill
    // that is not becomes PowerShot here, so a rule that depends on another id cannot be reached
    // from these rows.
    s.skillId = j.at("isRecoverySkill").get<bool>() ? game::SkillId::HPRecovery : game::SkillId::PowerShot;
    s.skillType = EnumOf<game::SkillType>(j.at("skillType"));
    // A null leaves the skill without a passive, while anything else goes through the shared row
    // helper that the hand-written passive tests below also use.
    if (!j.at("passiveSkill").is_null()) s.passiveSkill = testing_support::RowPassive(j["passiveSkill"]);
    s.damageType = EnumOf<game::SkillDamageType>(j.at("damageType"));
    s.elementType = EnumOf<game::ElementType>(j.at("elementType"));
    s.targetType = EnumOf<game::SkillTargetType>(j.at("targetType"));
    s.mpCostType = EnumOf<game::MPCostType>(j.at("mpCostType"));
    s.mpCost = j.at("mpCost").get<int>();
    s.useMPCostReduction = j.at("useMPCostReduction").get<bool>();
    s.mpCostReductionType = EnumOf<game::ReductionType>(j.at("mpCostReductionType"));
    s.mpCostReductionPerLevel = F(j.at("mpCostReductionPerLevel"));
    s.cooldown = F(j.at("cooldown"));
    s.useCooldownReduction = j.at("useCooldownReduction").get<bool>();
    s.cooldownReductionType = EnumOf<game::ReductionType>(j.at("cooldownReductionType"));
    s.cooldownReductionPerLevel = F(j.at("cooldownReductionPerLevel"));
    s.range = F(j.at("range"));
    s.effectRadius = F(j.at("effectRadius"));
    s.valueType = EnumOf<game::SkillValueType>(j.at("valueType"));
    s.baseValue = F(j.at("baseValue"));
    s.valuePerLevel = F(j.at("valuePerLevel"));
    return s;
}

// Looks the name up by the enumerator's numeric value, so the array must stay in the order in
// which Line::Kind declares them. A kind inserted in the middle shifts the later names, and one
// added at the end without a name here reads past the array.
std::string LineKind(Line::Kind kind) {
    static const char* names[] = {"passiveEffect", "type", "mpCost", "cooldown", "range", "radius", "effect",
                                  "statScaling", "levelEffect"};
    return names[static_cast<int>(kind)];
}

// Works by position like LineKind and has the same need to follow the order of its enum. The form
// with value 0 has an empty name, so a row can only ask for it with an empty string.
std::string FormName(Line::Form form) {
    static const char* names[] = {"", "number", "percentMax", "percentCurrent", "comparison", "empty", "line",
                                  "recovery", "areaBuff", "skillEffect"};
    return names[static_cast<int>(form)];
}

// Compares two float lists for exact equality, after F has converted the expected side. There is
// no tolerance, so a change in the order of the arithmetic in the rules can fail a row.
void ExpectFloats(const json& expected, const std::vector<float>& actual) {
    // Guards the indexing below. ASSERT leaves only this helper, so the caller goes on to check
    // the rest of its line.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(F(expected[i]), actual[i]) << "argument " << i;
}

// Checks one row of level lines. Kind and count are compulsory, while the other keys are checked
// mainly where the row carries them, so a row lists just what matters for its kind of line.
void RunLevelDetailsRow(const json& in, const json& out) {
    const game::SkillData skill = SkillOf(in.at("skill"));
    const auto lines = game::SkillLevelDetails(skill, in.at("level").get<int>(), in.at("compare").get<bool>());
    const json& want = out.at("lines");
    // Must hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(lines.size(), want.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const json& w = want[i];
        SCOPED_TRACE("line " + std::to_string(i));
        // A wrong kind ends the whole row, because the fields that follow mean something only for
        // the expected kind. The later checks use EXPECT so that one run reports all the
        // differences within a line.
        ASSERT_EQ(LineKind(line.kind), w.at("kind").get<std::string>());
        if (w.contains("form")) {
            EXPECT_EQ(FormName(line.form), w["form"].get<std::string>());
        }
        if (line.kind == Line::Kind::Type) {
            EXPECT_EQ(line.magic, w.at("damage") == "magic");
            // The line itself is asked only for its magic flag. The element is taken from the
            // skill that went in, so this compares the row's input with its expected output.
            EXPECT_EQ(skill.elementType, testing_support::EnumOf<game::ElementType>(w.at("element")));
        }
        if (w.contains("args")) ExpectFloats(w["args"], line.args);
        // Works in both directions: a compared passive line needs previousArgs in the row, and a
        // row with previousArgs needs a compared passive line. For other kinds the left side is
        // false, so previousArgs on them fails.
        EXPECT_EQ(line.compared && line.kind == Line::Kind::PassiveEffect, w.contains("previousArgs"));
        if (w.contains("previousArgs")) ExpectFloats(w["previousArgs"], line.previousArgs);
        if (w.contains("value")) {
            EXPECT_EQ(line.value, F(w["value"]));
        }
        // One-directional, unlike previousArgs: a row with a previous value demands a comparison,
        // but a row without one does not forbid it.
        if (w.contains("previousValue")) {
            EXPECT_TRUE(line.compared);
            EXPECT_EQ(line.previousValue, F(w["previousValue"]));
        }
        if (w.contains("level")) {
            EXPECT_EQ(line.level, w["level"].get<int>());
        }
        if (w.contains("previousLevel")) {
            EXPECT_TRUE(line.compared);
            EXPECT_EQ(line.previousLevel, w["previousLevel"].get<int>());
        } else if (line.form == Line::Form::Recovery || line.form == Line::Form::AreaBuff) {
            EXPECT_FALSE(line.compared);
        }
    }
}

// Maps a requirement to the name used in the rows. There is no default label, so a compiler that
// warns about unhandled enumerators can point at a new one. Until it gets a case it would be
// reported as "gold".
std::string KindName(SkillRequirementKind kind) {
    switch (kind) {
        case SkillRequirementKind::UpgradeCost: return "upgradeCost";
        case SkillRequirementKind::MaxLevel: return "maxLevel";
        case SkillRequirementKind::AccountLevel: return "accountLevel";
        case SkillRequirementKind::HeroEnhanceLevel: return "heroEnhanceLevel";
        case SkillRequirementKind::Gold: break;
    }
    return "gold";
}

// None gives an empty string, so a row in which nothing blocks learning must have an empty reason,
// not a missing or null one, because the reason is read with at().
std::string BlockName(game::LearnBlock block) {
    switch (block) {
        case game::LearnBlock::AccountLevel: return "accountLevel";
        case game::LearnBlock::HeroEnhanceLevel: return "heroEnhanceLevel";
        case game::LearnBlock::None: break;
    }
    return "";
}

// Ties each operation name in tooltips.jsonl to the code that replays it. A handler gets the row's
// input and expected output, and the random generator is left unnamed because these rules draw
// nothing from it.
TEST(SkillTooltipReferenceRows, TheSkillTooltipRowsHold) {
    const std::map<std::string, testing_support::RowHandler> handlers = {
        {"SkillTooltip.AppendRequirements",
         [](const json& in, const json& out, engine::Random&) {
             const auto entry = LearnableOf(in.at("learnable"));
             const game::SkillRequirements r = game::SkillRequirementsOf(
                 in.at("level").get<int>(), in.at("learned").get<bool>(), entry ? &*entry : nullptr, ContextOf(in));
             // Any heading other than "upgrade" counts as the learning heading, so a misspelt
             // heading in a row would be read as that one.
             EXPECT_EQ(r.upgradeHeading, out.at("heading") == "upgrade");
             if (out.contains("nextLevelSection")) {
                 EXPECT_EQ(r.nextLevelSection, out["nextLevelSection"].get<bool>());
             }
             const json& lines = out.at("lines");
             ASSERT_EQ(r.lines.size(), lines.size());
             for (std::size_t i = 0; i < lines.size(); ++i) {
                 EXPECT_EQ(KindName(r.lines[i].kind), lines[i].at("kind").get<std::string>());
                 EXPECT_EQ(r.lines[i].value, lines[i].at("value").get<std::int64_t>());
                 // The row may leave out met, for example where a line states a fact and not a
                 // condition. Kind and value are required for each line, and the order of the
                 // lines matters.
                 if (lines[i].contains("met")) {
                     EXPECT_EQ(r.lines[i].met, lines[i]["met"].get<bool>());
                 }
             }
         }},
        {"SkillTooltip.CanLearnSkill",
         [](const json& in, const json& out, engine::Random&) {
             const auto entry = LearnableOf(in.at("learnable"));
             const auto [ok, block] = game::CanLearnSkill(entry ? &*entry : nullptr, ContextOf(in));
             EXPECT_EQ(ok, out.at("result").get<bool>());
             EXPECT_EQ(BlockName(block), out.at("reason").get<std::string>());
         }},
        {"SkillTooltip.AppendLevelDetails",
         [](const json& in, const json& out, engine::Random&) { RunLevelDetailsRow(in, out); }},
        {"SkillTooltip.PositionTooltip",
         [](const json& in, const json& out, engine::Random&) {
             // The braces fill the size by position: width, height, then the x and y offsets.
             // Swapping two of them would still compile, since all four are floats.
             const game::SkillTooltipSize size{F(in.at("tooltipWidth")), F(in.at("tooltipHeight")),
                                               F(in.at("offsetX")), F(in.at("offsetY"))};
             const engine::Vector2 at = game::PlaceSkillTooltip({F(in.at("localX")), F(in.at("localY"))},
                                                                F(in.at("canvasWidth")), F(in.at("canvasHeight")), size);
             EXPECT_EQ(at.x, F(out.at("x")));
             EXPECT_EQ(at.y, F(out.at("y")));
         }},
    };
    // HEROFIELD_TEST_DATA_DIR has to be defined by the build as a string, or this does not
    // compile.
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/screens", {"tooltips.jsonl"}, handlers);
}

// Uses the default tooltip size on a 1080 by 1920 canvas. The x results are held between -230 and
// 230, so 400 and -500 are pulled in while -100 stays. The y result is normally 10 above the click
// (0 gives 10, -900 gives -890), but a click at 500 puts it 810 lower, at -310. Changing the
// default size or offsets means working these numbers out again.
TEST(SkillTooltipPlacement, ClicksOnAPortraitCanvasStayInside) {
    const struct {
        float x, y, wantX, wantY;
    } cases[] = {{400, 0, 230, 10}, {-100, 500, -100, -310}, {-500, -900, -230, -890}};
    for (const auto& c : cases) {
        const engine::Vector2 at = game::PlaceSkillTooltip({c.x, c.y}, 1080.0f, 1920.0f, {});
        EXPECT_EQ(at.x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(at.y, c.wantY) << c.x << "," << c.y;
    }
}

// Pins the upgrade price on both sides of its limit. At level 3 with 800 gold per level the cost
// is 3 x 800 = 2400, so 2399 gold falls one short and exactly 2400 is enough.
TEST(SkillTooltipRequirements, TheNextUpgradeChargesTheEntrysGoldPerLevel) {
    game::LearnableSkill entry;
    entry.goldPerLevel = 800;
    entry.maxSkillLevel = 5;
    game::SkillRequirementContext context{true, true, 2399, 1, 0};
    // Captures the context by reference, so the later change to its gold is seen by the next call.
    // The line is returned by value, as the list it comes from is gone when the lambda returns.
    const auto cost = [&](const game::LearnableSkill* e) { return game::SkillRequirementsOf(3, true, e, context).lines.at(0); };
    EXPECT_EQ(cost(&entry).value, 2400);
    EXPECT_FALSE(cost(&entry).met);
    context.gold = 2400;
    EXPECT_TRUE(cost(&entry).met);
    // A null entry does not mean a free upgrade: level 3 then costs 1500, which is 3 x 500 and not
    // 3 x 800.
    EXPECT_EQ(cost(nullptr).value, 1500);
    // At its maximum: only the maximum-level line, no next level.
    const auto atMax = game::SkillRequirementsOf(5, true, &entry, context);
    ASSERT_EQ(atMax.lines.size(), 1u);
    EXPECT_EQ(atMax.lines[0].kind, SkillRequirementKind::MaxLevel);
    EXPECT_EQ(atMax.lines[0].value, 5);
    EXPECT_FALSE(atMax.nextLevelSection);
    // Without an entry the maximum is 10, so the same level-limit line appears there with 10 as
    // its value.
    EXPECT_EQ(game::SkillRequirementsOf(10, true, nullptr, context).lines[0].value, 10);
    // Not learned, without an entry: account level 1 and 1000 gold, no enhance line.
    const auto learn = game::SkillRequirementsOf(0, false, nullptr, context);
    ASSERT_EQ(learn.lines.size(), 2u);
    EXPECT_EQ(learn.lines[0].value, 1);
    EXPECT_EQ(learn.lines[1].value, 1000);
    // The enhancement line appears once the entry asks for a level above 0. It sits at index 1,
    // between the account level and the gold, which is why the two-line case above has gold at
    // that index.
    entry.requiredHeroEnhanceLevel = 3;
    EXPECT_EQ(game::SkillRequirementsOf(0, false, &entry, context).lines.at(1).kind, SkillRequirementKind::HeroEnhanceLevel);
}

// Checks the structured lines before any wording. The active skill has no reductions, so even with
// comparison switched on its MP cost stays a plain number.
TEST(SkillTooltipLevels, PassiveSelfAndUnchangedCostLinesAreWrittenAsTheyStand) {
    game::SkillData active;
    active.skillId = game::SkillId::PowerShot;
    active.targetType = game::SkillTargetType::Self;
    active.range = 6.0f;
    active.mpCostType = game::MPCostType::Fixed;
    active.mpCost = 20;  // no reduction: the cost does not fall with the level
    active.cooldown = 4.0f;
    active.baseValue = 1.5f;
    const auto lines = game::SkillLevelDetails(active, 2, true);
    // The range is set to 6 on purpose: it must be the Self target that hides the line, not a
    // missing value. Switching the same skill to Enemy further down brings the line back.
    for (const Line& line : lines) EXPECT_NE(line.kind, Line::Kind::Range) << "a Self skill has no range";
    // Stops the test before lines[1] and lines[2] are read from a list that is too short.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1].kind, Line::Kind::MPCost);
    EXPECT_EQ(lines[1].form, Line::Form::Number);
    EXPECT_EQ(lines[1].args, std::vector<float>{20.0f});
    EXPECT_EQ(lines[2].form, Line::Form::Line);
    active.targetType = game::SkillTargetType::Enemy;
    const auto enemy = game::SkillLevelDetails(active, 2, true);
    EXPECT_TRUE(std::any_of(enemy.begin(), enemy.end(), [](const Line& l) { return l.kind == Line::Kind::Range; }));

    // Copied from the active skill, so it still carries a range, cost and cooldown. The single
    // line expected below shows that the passive type suppresses all of those.
    game::SkillData passive = active;
    passive.skillType = game::SkillType::Passive;
    passive.passiveSkill = testing_support::RowPassive({{"baseDefenseBonus", 1}, {"defensePerLevel", 0.5},
                                                        {"baseHPBonus", 5.0}, {"hpPerLevel", 2.0},
                                                        {"class", "PassiveToughBody"}});
    const auto only = game::SkillLevelDetails(passive, 3, true);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0].kind, Line::Kind::PassiveEffect);
    EXPECT_TRUE(only[0].compared);
    // Comparison is asked for here too. At level 1 the previous level would be 0, so the request
    // is ignored.
    EXPECT_FALSE(game::SkillLevelDetails(passive, 1, true)[0].compared) << "level 1 has nothing to compare";
}

}  // namespace

// --- The worded texts. ---

namespace {

using game::SkillTooltipColors;
using platform::TextLanguage;

// Splits at LF and keeps empty lines, so "a\n\nb\n" gives "a", "" and "b". Text after the last LF
// is not returned but fails the check at the end, and an empty text gives no lines and passes.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(start, text.size()) << "every line ends with LF";
    return lines;
}

// Recognises a header by its raw markup, so it has to see the line before Plain strips it.
bool IsHeader(const std::string& line) { return line.starts_with("<b><color="); }
std::string Plain(const std::string& line) { return engine::ui::RichText::StripMarkup(line); }

// The section headers, and the lines below the last one (the requirements) with "+" for met and
// "-" for unmet ones.
struct Body {
    // Kept in the order of the text. The sections map sorts by header and cannot show that order.
    std::vector<std::string> headers;
    std::vector<std::string> requirements;
    // Holds only bulleted lines. A header with none, such as the description, has no key here, so
    // at() on it throws.
    std::map<std::string, std::vector<std::string>> sections;  // header -> its item lines
};

// Sorts the written text back into sections by following the last header seen. It works for
// English text only as far as requirements go, because it finds their section by a heading that
// starts with "To ".
Body Read(const std::string& text) {
    // These are the default colours, the same that Write passes. The met and unmet marks are found
    // by colour, so the two must agree.
    const SkillTooltipColors colors;
    Body body;
    for (const std::string& line : Lines(text)) {
        if (IsHeader(line)) {
            body.headers.push_back(Plain(line));
            continue;
        }
        // Skips blank separators, and also anything before the first header, which has no section
        // to go to.
        if (line.empty() || body.headers.empty()) continue;
        if (line.starts_with("• ")) body.sections[body.headers.back()].push_back(Plain(line));
        if (body.headers.back().starts_with("To ")) {
            // The colour has to be searched in the raw line, since Plain removes it. A line with
            // neither colour gets no mark, which is how "Maximum level reached (Lv.5)" appears in
            // the expected lists.
            const bool met = line.find(colors.positiveColor) != std::string::npos;
            const bool unmet = line.find(colors.negativeColor) != std::string::npos;
            body.requirements.push_back((met ? "+" : unmet ? "-" : "") + Plain(line));
        }
    }
    return body;
}

// A skill that gives each kind of active line something to show: cost, cooldown, range, radius and
// effect. It has no Japanese name or description, which the language test depends on.
game::SkillData ActiveSkill() {
    game::SkillData s;
    s.skillId = game::SkillId::PowerShot;
    s.skillName = "파워 샷";
    s.skillNameEn = "Power Shot";
    s.description = "강하게 쏜다.";
    s.descriptionEn = "A heavy shot.";
    s.skillType = game::SkillType::Active;
    s.targetType = game::SkillTargetType::Enemy;
    s.damageType = game::SkillDamageType::Physical;
    s.mpCostType = game::MPCostType::Fixed;
    s.mpCost = 20;  // no reduction: the same at every level
    s.cooldown = 4.0f;
    s.useCooldownReduction = true;
    s.cooldownReductionType = game::ReductionType::Absolute;
    // Taken off once for each level above the first: 4 - 2 x 0.5 = 3 seconds at level 3 and 2.5 at
    // level 4.
    s.cooldownReductionPerLevel = 0.5f;
    s.range = 6.0f;
    s.effectRadius = 2.0f;
    s.baseValue = 1.5f;
    s.valuePerLevel = 0.25f;
    return s;
}

// An entry with a maximum of 5 and 800 gold per level. The default of 0 asks for no hero
// enhancement, so that requirement line is left out.
game::LearnableSkill Entry(int requiredHeroEnhanceLevel = 0) {
    game::LearnableSkill entry;
    entry.goldPerLevel = 800;
    entry.maxSkillLevel = 5;
    entry.requiredAccountLevel = 3;
    entry.requiredHeroEnhanceLevel = requiredHeroEnhanceLevel;
    entry.goldCost = 2000;
    return entry;
}

// Runs the body writer and returns its text, in English and with the default colours unless a
// language is given.
std::string Write(const game::SkillData& skill, int level, bool learned, const game::LearnableSkill* entry,
                  const game::SkillRequirementContext& context, TextLanguage language = TextLanguage::English) {
    // The buffer starts out filled to prove that the writer replaces its content. If it appended,
    // the first line would no longer start with header markup, and Read would lose the description
    // header.
    std::string out = "left from the last show";
    game::WriteSkillTooltipBody(out, skill, level, learned, entry, context, language, {});
    return out;
}

// One player state, with 2400 gold, account level 2 and enhancement 1, serves all cases. It meets
// the 2000 gold but misses account level 3 and enhancement 2, so "+" and "-" occur in the same
// list.
TEST(SkillTooltipTexts, TheSectionsAndRequirementsFollowTheLevelAndTheEntry) {
    const game::LearnableSkill entry = Entry();
    const game::LearnableSkill enhanced = Entry(2);
    const game::SkillRequirementContext context{true, true, 2400, 2, 1};
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        int level;
        bool learned;
        // Points at one of the two entries above or is null. The table does not own it, so those
        // entries must outlive the loop.
        const game::LearnableSkill* entry;
        V headers;
        V requirements;
    } cases[] = {
        {"learned below the entry's maximum", 3, true, &entry,
         {"Description", "Current level (Lv.3)", "Next level (Lv.4)", "To upgrade"}, {"+Upgrade cost: 2,400 gold"}},
        {"learned at the entry's maximum", 5, true, &entry, {"Description", "Current level (Lv.5)", "To upgrade"},
         {"Maximum level reached (Lv.5)"}},
        {"learned above the entry's maximum", 7, true, &entry, {"Description", "Current level (Lv.7)", "To upgrade"},
         {"Maximum level reached (Lv.5)"}},
        {"learned without an entry", 3, true, nullptr,
         {"Description", "Current level (Lv.3)", "Next level (Lv.4)", "To upgrade"}, {"+Upgrade cost: 1,500 gold"}},
        {"learned at 10 without an entry", 10, true, nullptr, {"Description", "Current level (Lv.10)", "To upgrade"},
         {"Maximum level reached (Lv.10)"}},
        {"not learned without an entry", 0, false, nullptr, {"Description", "When learned", "To learn"},
         {"+Account level: Lv.1", "+Gold: 1,000 gold"}},
        {"not learned with an entry", 0, false, &entry, {"Description", "When learned", "To learn"},
         {"-Account level: Lv.3", "+Gold: 2,000 gold"}},
        {"not learned, the entry asks for an enhance level", 0, false, &enhanced,
         {"Description", "When learned", "To learn"}, {"-Account level: Lv.3", "-Hero enhancement: +2", "+Gold: 2,000 gold"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Write(ActiveSkill(), c.level, c.learned, c.entry, context);
        const Body body = Read(text);
        EXPECT_EQ(body.headers, c.headers);
        EXPECT_EQ(body.requirements, c.requirements);
        EXPECT_NE(text.find("A heavy shot.\n\n"), std::string::npos) << "the description, then an empty line";
    }
}

// Checks the written mark at the exact limit of 3 x 800 gold. Account and enhancement levels are 9
// so that they cannot be the reason for an unmet line.
TEST(SkillTooltipTexts, TheNextUpgradesCostIsMetFromItsExactGold) {
    const game::LearnableSkill entry = Entry();
    const struct {
        std::int64_t gold;
        // Sets both manager flags together. When they are false the cost is unmet even with a
        // million gold.
        bool hub;
        std::string line;
    } cases[] = {{2399, true, "-Upgrade cost: 2,400 gold"}, {2400, true, "+Upgrade cost: 2,400 gold"},
                 {1'000'000, false, "-Upgrade cost: 2,400 gold"}};
    for (const auto& c : cases) {
        const game::SkillRequirementContext context{c.hub, c.hub, c.gold, 9, 9};
        EXPECT_EQ(Read(Write(ActiveSkill(), 3, true, &entry, context)).requirements, std::vector<std::string>{c.line})
            << c.gold;
    }
}

// Reads both level sections of one tooltip at level 3. With no entry the maximum is 10, so a
// section for level 4 exists, and it compares against level 3.
TEST(SkillTooltipTexts, LevelLinesCompareOnlyWhatImproves) {
    const game::SkillRequirementContext context{true, true, 0, 1, 0};
    const Body body = Read(Write(ActiveSkill(), 3, true, nullptr, context));
    using V = std::vector<std::string>;
    const V current = body.sections.at("Current level (Lv.3)");
    const V next = body.sections.at("Next level (Lv.4)");
    // Type, MP cost, cooldown, range, radius and effect. The count is asserted first because the
    // checks below index up to 5.
    ASSERT_EQ(next.size(), 6u);
    EXPECT_EQ(next[1], "• MP cost: 20") << "a Fixed cost that does not fall is written plain";
    EXPECT_EQ(next[2], "• Cooldown: 3s → 2.5s");
    EXPECT_EQ(next[3], "• Range: 6");
    EXPECT_EQ(next[4], "• Effect radius: 2");
    EXPECT_NE(next[5].find(" → "), std::string::npos) << "the effect value is always compared";
    ASSERT_EQ(current.size(), 6u);
    EXPECT_EQ(current[2], "• Cooldown: 3s");
    EXPECT_EQ(current[5].find(" → "), std::string::npos) << "the current level compares nothing";

    game::SkillData self = ActiveSkill();
    self.targetType = game::SkillTargetType::Self;
    // The loop binds to a member of the temporary Body, which keeps the whole Body alive until the
    // loop ends. Fetching the map through a function that returns a reference would not give that
    // guarantee in every language version.
    for (const auto& [header, lines] : Read(Write(self, 3, true, nullptr, context)).sections) {
        for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("• Range")) << header;
    }

    game::SkillData passive = ActiveSkill();
    passive.skillType = game::SkillType::Passive;
    passive.passiveSkill = testing_support::RowPassive({{"baseDefenseBonus", 1}, {"defensePerLevel", 0.5},
                                                        {"baseHPBonus", 5.0}, {"hpPerLevel", 2.0},
                                                        {"class", "PassiveToughBody"}});
    // The expected texts are built from GetEffectDescription, so this pins how the descriptions
    // are put together, one for the current level and "2 → 3" for the next, and not their wording.
    const Body passiveBody = Read(Write(passive, 2, true, nullptr, context));
    EXPECT_EQ(passiveBody.sections.at("Current level (Lv.2)"),
              V{"• Effect: " + passive.passiveSkill->GetEffectDescription(2)});
    EXPECT_EQ(passiveBody.sections.at("Next level (Lv.3)"),
              V{"• Effect: " + passive.passiveSkill->GetEffectDescription(2) + " → " +
                passive.passiveSkill->GetEffectDescription(3)});
}

// Covers the title row and the headings, which Read cannot check outside English. Below the
// maximum the level is green and numbered; at level 5 of 5 it becomes "MAX" in the title colour.
TEST(SkillTooltipTexts, HeaderAndHeadingsAreWordedPerLanguage) {
    const game::SkillData skill = ActiveSkill();
    const SkillTooltipColors colors;
    EXPECT_EQ(game::SkillTooltipHeaderOf(skill, 3, true, 5, TextLanguage::English, colors).level,
              "<color=#00FF00>Lv.3</color>");
    EXPECT_EQ(Plain(game::SkillTooltipHeaderOf(skill, 5, true, 5, TextLanguage::English, colors).level), "MAX");
    EXPECT_NE(game::SkillTooltipHeaderOf(skill, 5, true, 5, TextLanguage::English, colors).level.find(colors.titleColor),
              std::string::npos);
    const struct {
        TextLanguage language;
        // The description here is the section heading. The skill's own description text is checked
        // separately in the loop.
        std::string name, notLearned, description, learnHeading;
    } cases[] = {
        {TextLanguage::Default, "파워 샷", "미습득", "설명", "습득 조건"},
        {TextLanguage::English, "Power Shot", "Not learned", "Description", "To learn"},
        // No Japanese name or description: the default ones.
        {TextLanguage::Japanese, "파워 샷", "未習得", "説明", "習得条件"},
    };
    const game::SkillRequirementContext context{true, true, 0, 1, 0};
    for (const auto& c : cases) {
        const game::SkillTooltipHeader header = game::SkillTooltipHeaderOf(skill, 0, false, 10, c.language, colors);
        EXPECT_EQ(header.name, c.name);
        EXPECT_EQ(Plain(header.level), c.notLearned);
        const std::vector<std::string> lines = Lines(Write(skill, 0, false, nullptr, context, c.language));
        EXPECT_EQ(Plain(lines.at(0)), c.description);
        // The English text is used for English alone. Japanese falls back to the default text,
        // although its headings are Japanese.
        EXPECT_EQ(lines.at(1), c.language == TextLanguage::English ? "A heavy shot." : "강하게 쏜다.");
        // Searches all lines, because the position of this heading depends on how many level lines
        // come before it.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return Plain(l) == c.learnHeading; }));
    }
    // Each language needs a text for the account-level block and a different one for the
    // enhancement block, so a translation copied from one to the other fails. None must stay
    // empty, as there is nothing to explain.
    for (auto language : {TextLanguage::Default, TextLanguage::English, TextLanguage::Japanese}) {
        EXPECT_FALSE(game::LearnBlockReason(game::LearnBlock::AccountLevel, language).empty());
        EXPECT_NE(game::LearnBlockReason(game::LearnBlock::AccountLevel, language),
                  game::LearnBlockReason(game::LearnBlock::HeroEnhanceLevel, language));
        EXPECT_TRUE(game::LearnBlockReason(game::LearnBlock::None, language).empty());
    }
}

}  // namespace
