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

namespace {

using game::SkillRequirementKind;
using testing_support::F;
using testing_support::json;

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

game::SkillRequirementContext ContextOf(const json& in) {
    game::SkillRequirementContext c;
    c.hasDataManager = in.at("dataManager").get<bool>();
    c.hasResourceManager = in.at("resourceManager").get<bool>();
    c.gold = in.at("gold").get<std::int64_t>();
    c.accountLevel = in.at("accountLevel").get<int>();
    if (!in.at("heroEnhanceLevel").is_null()) c.heroEnhanceLevel = in["heroEnhanceLevel"].get<int>();
    return c;
}

using Line = game::SkillLevelLine;

game::SkillData SkillOf(const json& j) {
    using testing_support::EnumOf;
    game::SkillData s;
    s.skillId = j.at("isRecoverySkill").get<bool>() ? game::SkillId::HPRecovery : game::SkillId::PowerShot;
    s.skillType = EnumOf<game::SkillType>(j.at("skillType"));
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

std::string LineKind(Line::Kind kind) {
    static const char* names[] = {"passiveEffect", "type", "mpCost", "cooldown", "range", "radius", "effect",
                                  "statScaling", "levelEffect"};
    return names[static_cast<int>(kind)];
}

std::string FormName(Line::Form form) {
    static const char* names[] = {"", "number", "percentMax", "percentCurrent", "comparison", "empty", "line",
                                  "recovery", "areaBuff", "skillEffect"};
    return names[static_cast<int>(form)];
}

void ExpectFloats(const json& expected, const std::vector<float>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(F(expected[i]), actual[i]) << "argument " << i;
}

void RunLevelDetailsRow(const json& in, const json& out) {
    const game::SkillData skill = SkillOf(in.at("skill"));
    const auto lines = game::SkillLevelDetails(skill, in.at("level").get<int>(), in.at("compare").get<bool>());
    const json& want = out.at("lines");
    ASSERT_EQ(lines.size(), want.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const json& w = want[i];
        SCOPED_TRACE("line " + std::to_string(i));
        ASSERT_EQ(LineKind(line.kind), w.at("kind").get<std::string>());
        if (w.contains("form")) EXPECT_EQ(FormName(line.form), w["form"].get<std::string>());
        if (line.kind == Line::Kind::Type) {
            EXPECT_EQ(line.magic, w.at("damage") == "magic");
            EXPECT_EQ(skill.elementType, testing_support::EnumOf<game::ElementType>(w.at("element")));
        }
        if (w.contains("args")) ExpectFloats(w["args"], line.args);
        EXPECT_EQ(line.compared && line.kind == Line::Kind::PassiveEffect, w.contains("previousArgs"));
        if (w.contains("previousArgs")) ExpectFloats(w["previousArgs"], line.previousArgs);
        if (w.contains("value")) EXPECT_EQ(line.value, F(w["value"]));
        if (w.contains("previousValue")) {
            EXPECT_TRUE(line.compared);
            EXPECT_EQ(line.previousValue, F(w["previousValue"]));
        }
        if (w.contains("level")) EXPECT_EQ(line.level, w["level"].get<int>());
        if (w.contains("previousLevel")) {
            EXPECT_TRUE(line.compared);
            EXPECT_EQ(line.previousLevel, w["previousLevel"].get<int>());
        } else if (line.form == Line::Form::Recovery || line.form == Line::Form::AreaBuff) {
            EXPECT_FALSE(line.compared);
        }
    }
}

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

std::string BlockName(game::LearnBlock block) {
    switch (block) {
        case game::LearnBlock::AccountLevel: return "accountLevel";
        case game::LearnBlock::HeroEnhanceLevel: return "heroEnhanceLevel";
        case game::LearnBlock::None: break;
    }
    return "";
}

TEST(SkillTooltipReferenceRows, TheSkillTooltipRowsHold) {
    const std::map<std::string, testing_support::RowHandler> handlers = {
        {"SkillTooltip.AppendRequirements",
         [](const json& in, const json& out, engine::Random&) {
             const auto entry = LearnableOf(in.at("learnable"));
             const game::SkillRequirements r = game::SkillRequirementsOf(
                 in.at("level").get<int>(), in.at("learned").get<bool>(), entry ? &*entry : nullptr, ContextOf(in));
             EXPECT_EQ(r.upgradeHeading, out.at("heading") == "upgrade");
             if (out.contains("nextLevelSection")) EXPECT_EQ(r.nextLevelSection, out["nextLevelSection"].get<bool>());
             const json& lines = out.at("lines");
             ASSERT_EQ(r.lines.size(), lines.size());
             for (std::size_t i = 0; i < lines.size(); ++i) {
                 EXPECT_EQ(KindName(r.lines[i].kind), lines[i].at("kind").get<std::string>());
                 EXPECT_EQ(r.lines[i].value, lines[i].at("value").get<std::int64_t>());
                 if (lines[i].contains("met")) EXPECT_EQ(r.lines[i].met, lines[i]["met"].get<bool>());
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
             const game::SkillTooltipSize size{F(in.at("tooltipWidth")), F(in.at("tooltipHeight")),
                                               F(in.at("offsetX")), F(in.at("offsetY"))};
             const engine::Vector2 at = game::PlaceSkillTooltip({F(in.at("localX")), F(in.at("localY"))},
                                                                F(in.at("canvasWidth")), F(in.at("canvasHeight")), size);
             EXPECT_EQ(at.x, F(out.at("x")));
             EXPECT_EQ(at.y, F(out.at("y")));
         }},
    };
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/screens", {"tooltips.jsonl"}, handlers);
}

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

TEST(SkillTooltipRequirements, TheNextUpgradeChargesTheEntrysGoldPerLevel) {
    game::LearnableSkill entry;
    entry.goldPerLevel = 800;
    entry.maxSkillLevel = 5;
    game::SkillRequirementContext context{true, true, 2399, 1, 0};
    const auto cost = [&](const game::LearnableSkill* e) { return game::SkillRequirementsOf(3, true, e, context).lines.at(0); };
    EXPECT_EQ(cost(&entry).value, 2400);
    EXPECT_FALSE(cost(&entry).met);
    context.gold = 2400;
    EXPECT_TRUE(cost(&entry).met);
    EXPECT_EQ(cost(nullptr).value, 1500);
    // At its maximum: only the maximum-level line, no next level.
    const auto atMax = game::SkillRequirementsOf(5, true, &entry, context);
    ASSERT_EQ(atMax.lines.size(), 1u);
    EXPECT_EQ(atMax.lines[0].kind, SkillRequirementKind::MaxLevel);
    EXPECT_EQ(atMax.lines[0].value, 5);
    EXPECT_FALSE(atMax.nextLevelSection);
    EXPECT_EQ(game::SkillRequirementsOf(10, true, nullptr, context).lines[0].value, 10);
    // Not learned, without an entry: account level 1 and 1000 gold, no enhance line.
    const auto learn = game::SkillRequirementsOf(0, false, nullptr, context);
    ASSERT_EQ(learn.lines.size(), 2u);
    EXPECT_EQ(learn.lines[0].value, 1);
    EXPECT_EQ(learn.lines[1].value, 1000);
    entry.requiredHeroEnhanceLevel = 3;
    EXPECT_EQ(game::SkillRequirementsOf(0, false, &entry, context).lines.at(1).kind, SkillRequirementKind::HeroEnhanceLevel);
}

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
    for (const Line& line : lines) EXPECT_NE(line.kind, Line::Kind::Range) << "a Self skill has no range";
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1].kind, Line::Kind::MPCost);
    EXPECT_EQ(lines[1].form, Line::Form::Number);
    EXPECT_EQ(lines[1].args, std::vector<float>{20.0f});
    EXPECT_EQ(lines[2].form, Line::Form::Line);
    active.targetType = game::SkillTargetType::Enemy;
    const auto enemy = game::SkillLevelDetails(active, 2, true);
    EXPECT_TRUE(std::any_of(enemy.begin(), enemy.end(), [](const Line& l) { return l.kind == Line::Kind::Range; }));

    game::SkillData passive = active;
    passive.skillType = game::SkillType::Passive;
    passive.passiveSkill = testing_support::RowPassive({{"baseDefenseBonus", 1}, {"defensePerLevel", 0.5},
                                                        {"baseHPBonus", 5.0}, {"hpPerLevel", 2.0},
                                                        {"class", "PassiveToughBody"}});
    const auto only = game::SkillLevelDetails(passive, 3, true);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0].kind, Line::Kind::PassiveEffect);
    EXPECT_TRUE(only[0].compared);
    EXPECT_FALSE(game::SkillLevelDetails(passive, 1, true)[0].compared) << "level 1 has nothing to compare";
}

}  // namespace
