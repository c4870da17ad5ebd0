// The skill tooltip's requirements, learnability and placement, and their rows of tooltips.jsonl.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "rules/hero_skill_data.h"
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

}  // namespace
