// The skill tooltip on a canvas of 1080 x 1920 over the real hub: one instance, the entry that the
// hero's kind has for the skill, placement at the click, the rebuild scrolled to the top, and the
// click on the panel that hides it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/skill_manager.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "rules/hero_manager.h"
#include "rules/hero_skill_data.h"
#include "rules/localized_text.h"
#include "support/hub_fixture.h"
#include "support/roster_fixture.h"
#include "ui/skill_selection_holder.h"
#include "ui/skill_tooltip.h"

namespace {

using engine::ui::UiDriver;
using game::SkillId;

// Stands in for the hero detail panel.
class SelectionHolder final : public engine::Component, public game::ISkillSelectionHolder {
public:
    // Lets a test see whether the tooltip asked for the selection to be cleared.
    bool cleared = false;
    void ClearSkillSelectionFromTooltip() override { cleared = true; }
};

// The click target inside the tooltip that Build creates below the canvas.
constexpr const char* kPanel = "Canvas/SkillTooltip/Panel";
constexpr int kKindWithEntry = 1;
// This kind is in the hero catalogue but has no skill table, so a lookup of its entry for a skill
// finds nothing.
constexpr int kKindWithoutTable = 2;

// Builds the smallest world the tooltip needs: a catalogue with the single skill PowerShot, two
// hero kinds of which one has an entry for it, the hub with ann's record, and a bare canvas. The
// catalogues are created before the hub, and the selection holder before the tooltip. Tests then
// call the tooltip directly and use the UI driver for the panel click.
class SkillTooltipScreenTest : public testing_support::HubTest {
protected:
    void SetUp() override {
        // The centre of this screen is (540, 960), the point most tests click at. Panel positions
        // are measured from there.
        engine::Screen::SetResolution(1080, 1920, false);
        auto skill = std::make_shared<game::SkillData>();
        skill->skillId = SkillId::PowerShot;
        skill->skillName = "파워 샷";
        skill->icon = "icon_power_shot";
        skill->skillType = game::SkillType::Active;
        skill->targetType = game::SkillTargetType::Enemy;
        skill->mpCost = 10;
        // Long enough to scroll.
        for (int i = 0; i < 80; ++i) skill->description += "line " + std::to_string(i) + "\n";
        engine::GameObject::Create("Skills").AddComponent<game::SkillManager>(
            std::vector<std::shared_ptr<const game::SkillData>>{skill});
        // The numbers behind the expected costs: 800 per level gives 2,400 at level 3, learning
        // costs 3,000, and level 5 is the maximum.
        auto entry = std::make_shared<game::LearnableSkill>();
        entry->skillData = skill;
        entry->goldPerLevel = 800;
        entry->maxSkillLevel = 5;
        entry->goldCost = 3000;
        // The local pointer is writable so that the entry can be filled in. The member of the same
        // name, reached through this, gives tests a read-only view of the very entry that is in
        // the hero's table.
        this->entry = entry;
        auto table = std::make_shared<game::HeroSkillData>();
        table->learnableSkills = {entry};
        std::vector<game::HeroInfo> heroes(2);
        heroes[0].heroUniqueId = kKindWithEntry;
        heroes[0].skillData = table;
        heroes[1].heroUniqueId = kKindWithoutTable;
        engine::GameObject::Create("Heroes").AddComponent<game::HeroManager>(heroes, std::vector<game::ClassIconInfo>{}, "");
        AddHub();
        RegisterNickname("ann");
        client.LoadRecord(testing_support::PlayerNode({testing_support::HeroJson(kKindWithEntry)}, 0, 4, {}, 2400));
        engine::ui::CreateEventSystem();
        // A canvas without a raycaster: the tooltip adds one so that its panel takes clicks.
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        (void)engine::ui::RequireRectTransform(canvas);
        canvas.AddComponent<engine::ui::Canvas>();
        holder = &engine::GameObject::Create("DetailPanel").AddComponent<SelectionHolder>();
        tooltip = &game::SkillTooltip::Build(canvas.transform());
        // Cleared after the build, so that a test sees only requests made from here on.
        holder->cleared = false;
        Step();
    }

    static game::HeroData Hero(int kind, int skillLevel) {
        game::HeroData hero;
        hero.heroUniqueId = kind;
        // Level 0 means the skill is not learned. The map then has no key for it at all, which is
        // different from an entry holding 0.
        if (skillLevel > 0) hero.skills[static_cast<std::int32_t>(SkillId::PowerShot)] = skillLevel;
        return hero;
    }

    // The content carries rich text markup. It is stripped so that a search for a number is not
    // broken by tags.
    [[nodiscard]] std::string Content() const { return engine::ui::RichText::StripMarkup(tooltip->Content()); }
    [[nodiscard]] engine::Vector2 PanelAt() const { return tooltip->tooltipRect.Get()->anchoredPosition(); }

    // Held by the fixture because the tooltip is handed a raw pointer to it.
    std::shared_ptr<const game::LearnableSkill> entry;
    SelectionHolder* holder = nullptr;
    // Not owned here: the world owns the component, and one test destroys it.
    game::SkillTooltip* tooltip = nullptr;
};

TEST_F(SkillTooltipScreenTest, TheUpgradeCostIsTheHeroKindsEntrysWhenItHasOne) {
    const game::HeroData withEntry = Hero(kKindWithEntry, 3);
    const game::HeroData withoutTable = Hero(kKindWithoutTable, 3);
    const game::HeroData withoutSkill = Hero(kKindWithEntry, 0);
    const struct {
        const char* name;
        const game::HeroData* hero;
        // Chooses between the two ways to show a skill. The entry form takes no level and reads it
        // from the hero's skills, while the other form is given level 3 and has to find the entry
        // through the hero's kind.
        bool entryForm;
        std::string shown;
    } cases[] = {
        {"five values, a kind with an entry", &withEntry, false, "2,400"},
        {"five values, a kind without skill table", &withoutTable, false, "1,500"},
        {"five values, no hero", nullptr, false, "1,500"},
        {"the entry, level from the hero's skills", &withEntry, true, "2,400"},
        {"the entry, a hero without the skill: the learn cost", &withoutSkill, true, "3,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.entryForm) {
            tooltip->ShowSkillInfo(entry.get(), {540.0f, 960.0f}, c.hero);
        } else {
            tooltip->ShowSkillInfo(SkillId::PowerShot, 3, true, {540.0f, 960.0f}, c.hero);
        }
        EXPECT_TRUE(tooltip->IsShown());
        // The trailing space makes the number end there, so "1,500" would not be found in
        // "1,500,000".
        EXPECT_NE(Content().find(c.shown + " "), std::string::npos) << Content();
        // The hero is replaced on each showing, also by none. The third case follows one with a
        // hero and must leave the tooltip without it.
        EXPECT_EQ(tooltip->CurrentHeroData() != nullptr, c.hero != nullptr);
    }
    // At the entry's maximum of 5 the header shows the mark and no cost.
    const game::HeroData atMax = Hero(kKindWithEntry, 5);
    // Level 5 would cost 5 x 800 = 4,000 by the entry's rate, so that is the number that must not
    // appear.
    tooltip->ShowSkillInfo(SkillId::PowerShot, 5, true, {540.0f, 960.0f}, &atMax);
    EXPECT_EQ(engine::ui::RichText::StripMarkup(tooltip->skillLevelText.Get()->text()), "MAX");
    EXPECT_EQ(Content().find("4,000"), std::string::npos);
    EXPECT_EQ(tooltip->skillIcon.Get()->sprite(), "icon_power_shot");
    EXPECT_TRUE(tooltip->skillIcon.Get()->enabled());
    // A skill without a picture does not keep the last one's.
    game::LearnableSkill plain;
    auto bare = std::make_shared<game::SkillData>();
    bare->skillId = SkillId::Meteor;
    plain.skillData = bare;
    // The entry form takes the skill from the entry itself. Meteor can therefore be shown although
    // it is not in the catalogue, and its missing icon has to switch the image off.
    tooltip->ShowSkillInfo(&plain, {540.0f, 960.0f}, nullptr);
    EXPECT_FALSE(tooltip->skillIcon.Get()->enabled());
}

TEST_F(SkillTooltipScreenTest, ItOpensAtTheClickAndScrollsToTheTopAFrameLater) {
    const struct {
        engine::Vector2 screen;
        engine::Vector2 panel;
    } cases[] = {{{940, 960}, {230, 10}}, {{440, 1460}, {-100, -310}}, {{40, 60}, {-230, -890}}};
    // Measured from the centre, the first click is (400, 0): the panel is held at 230 sideways and
    // sits 10 above the click. The second is (-100, 500), too high for that, so the panel goes to
    // -310, which is 810 below the click. The third is (-500, -900), held at -230 and again 10
    // above.
    for (const auto& c : cases) {
        tooltip->ShowSkillInfo(SkillId::PowerShot, 1, true, c.screen, nullptr);
        EXPECT_EQ(PanelAt(), c.panel) << c.screen.x << "," << c.screen.y;
    }
    engine::ui::ScrollRect& scroll = *tooltip->contentScrollView.Get();
    // Lets the rebuild from the last showing finish. Left pending, it would scroll to the top
    // after the test has moved the view and hide what is tested below.
    Step();
    // 0 is the bottom of the content and 1 the top.
    scroll.SetVerticalNormalizedPosition(0.0f);
    ASSERT_LT(scroll.verticalNormalizedPosition(), 0.5f) << "the content must be taller than its view";
    // This form takes no position, so the panel must keep the place of the third click.
    tooltip->ShowSkillInfoInPlace(SkillId::PowerShot, 2, true, nullptr);
    EXPECT_EQ(PanelAt(), (engine::Vector2{-230, -890})) << "shown again where it stands";
    EXPECT_LT(scroll.verticalNormalizedPosition(), 0.5f) << "the rebuild waits a frame";
    Step();
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
}

TEST_F(SkillTooltipScreenTest, AClickOnThePanelHidesItForgetsTheHeroAndClearsTheSelection) {
    const game::HeroData hero = Hero(kKindWithEntry, 3);
    tooltip->ShowSkillInfo(SkillId::PowerShot, 3, true, {540.0f, 960.0f}, &hero);
    Step();
    // Makes sure a hero was held before the click, so that the null below is the click's doing.
    ASSERT_NE(tooltip->CurrentHeroData(), nullptr);
    UiDriver::Click(kPanel);
    EXPECT_FALSE(tooltip->IsShown());
    EXPECT_EQ(tooltip->CurrentHeroData(), nullptr);
    EXPECT_TRUE(holder->cleared);
}

TEST_F(SkillTooltipScreenTest, ASkillOutsideTheCatalogueOnlyReplacesTheHero) {
    const game::HeroData hero = Hero(kKindWithEntry, 3);
    // This form looks the id up in the skill catalogue, which lacks Meteor. The hero is stored
    // before that lookup fails, so it changes although nothing is shown.
    tooltip->ShowSkillInfo(SkillId::Meteor, 1, true, {540.0f, 960.0f}, &hero);
    EXPECT_FALSE(tooltip->IsShown());
    ASSERT_NE(tooltip->CurrentHeroData(), nullptr);
    EXPECT_EQ(tooltip->CurrentHeroData()->skills, hero.skills);
    game::LearnableSkill empty;  // no skill
    // The entry form checks for a skill before it stores the hero. The null hero passed here is
    // therefore ignored and the previous one stays.
    tooltip->ShowSkillInfo(&empty, {540.0f, 960.0f}, nullptr);
    EXPECT_NE(tooltip->CurrentHeroData(), nullptr) << "an entry without skill changes nothing";
}

TEST_F(SkillTooltipScreenTest, ASecondTooltipDestroysItselfAndWithoutOneAnErrorIsLogged) {
    game::SkillTooltip& second = game::SkillTooltip::Build(UiDriver::Find("Canvas").transform());
    // The second instance is marked at once but leaves the canvas with the following frame, which
    // is why the children are counted after a Step.
    EXPECT_TRUE(second.gameObject().IsBeingDestroyed());
    EXPECT_EQ(game::SkillTooltip::Instance(), tooltip);
    Step();
    EXPECT_EQ(UiDriver::Find("Canvas").transform().childCount(), 1u);
    engine::Destroy(tooltip->gameObject());
    Step();
    EXPECT_EQ(game::SkillTooltip::Instance(), nullptr);
    // The lookup just above is the one that logs. The earlier one found the first tooltip, so the
    // count is exactly 1.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no skill tooltip"), 1);
}

TEST_F(SkillTooltipScreenTest, LearningIsRefusedWithTheReasonOfTheFirstUnmetLevel) {
    game::LearnableSkill highAccount;
    highAccount.requiredAccountLevel = 2;
    game::LearnableSkill enhanced;
    enhanced.requiredHeroEnhanceLevel = 4;
    const game::HeroData hero = Hero(kKindWithEntry, 0);
    // CanLearnSkill is not given a hero. It judges the one last shown, so this call has to come
    // first.
    tooltip->ShowSkillInfo(entry.get(), {540.0f, 960.0f}, &hero);
    EXPECT_FALSE(tooltip->CanLearnSkill(&highAccount).first);
    // The entry asks for enhance level 4, which the plain hero does not have. Its account level
    // requirement is left at the default, so the reason has to be the hero's level.
    const auto [ok, reason] = tooltip->CanLearnSkill(&enhanced);
    EXPECT_FALSE(ok);
    EXPECT_EQ(reason, game::LearnBlockReason(game::LearnBlock::HeroEnhanceLevel, game::DisplayLanguage()));
    // No entry means no requirement: the answer is yes, with an empty reason.
    EXPECT_EQ(tooltip->CanLearnSkill(nullptr), (std::pair<bool, std::string>{true, ""}));
}

}  // namespace
