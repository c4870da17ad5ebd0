// The field selection rows of data/screens/hud_and_confirmations.jsonl through the row driver,
// each on a world of its own, its clock stepped to the row's game times: whether a move request
// opens the popup and at what cost, and the current field's countdown on opening.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_driver.h"
#include "support/reference_rows.h"
#include "ui/field_selection_world.h"
#include "ui/screen_texts.h"
#include "ui/screen_world.h"

namespace {

using engine::ui::UiDriver;
using game::FieldSelectionPaths;
using testing_support::F;
using testing_support::json;
namespace texts = game::screen_texts;

// The labels the current field's button shows from now on, one a second, until it is free again;
// the free label ends the list.
std::vector<std::string> LabelsFrom(engine::World& world) {
    std::vector<std::string> labels;
    for (int second = 0; second < 5; ++second) {
        labels.push_back(UiDriver::VisibleText(FieldSelectionPaths::RowButton(0)));
        if (UiDriver::IsInteractable(FieldSelectionPaths::RowButton(0))) break;
        world.Step(1.0f);
    }
    return labels;
}

std::vector<std::string> Expected(const json& out) {
    std::vector<std::string> labels;
    if (out.at("started").get<bool>()) {
        for (const json& n : out.at("labels")) labels.push_back(texts::FormatMoveCountdown(n.get<std::int32_t>()));
    }
    labels.emplace_back(texts::ReenterLabel.defaultText);
    return labels;
}

TEST(FieldSelectionRows, TheFieldSelectionRowsHold) {
    const std::map<std::string, testing_support::RowHandler> handlers = {
        {"FieldSelectionUI.OnFieldMoveRequested",
         [](const json& in, const json& out, engine::Random&) {
             testing_support::FieldSelectionWorld w;
             // Both fields ask the row's level and cost; row 0 is the current field.
             for (int row = 0; row < 2; ++row) {
                 game::BattleFieldInfo& field = w.manager->fieldDatabase[static_cast<std::size_t>(row)];
                 field.requiredLevel = in.at("requiredLevel").get<std::int32_t>();
                 field.movementCost = in.at("movementCost").get<std::int64_t>();
             }
             w.Load(1'000'000'000, 99);
             const double lastReentry = F(in.at("lastReentry"));
             const double now = F(in.at("now"));
             const bool current = in.at("isCurrent").get<bool>();
             if (lastReentry > 0.0) w.ReenterAt(lastReentry);
             w.SetLevel(in.at("accountLevel").get<std::int32_t>());
             if (current) {
                 ASSERT_LE(w.Now(), now) << "the world's start-up passed the row's time";
                 w.StepTo(now);
             }
             w.Open();
             w.Request(current ? 0 : 1);
             const bool shown = out.at("shown").get<bool>();
             EXPECT_EQ(UiDriver::IsShown(game::FieldScreenPaths::SimplePopup), shown);
             if (shown) {
                 EXPECT_EQ(UiDriver::VisibleText(game::FieldScreenPaths::SimplePopupAmount),
                           texts::FormatAmount(out.at("cost").get<std::int64_t>()));
             }
         }},
        {"FieldSelectionUI.RefreshFieldItems",
         [](const json& in, const json& out, engine::Random&) {
             const double lastReentry = F(in.at("lastReentry"));
             const double now = F(in.at("now"));
             if (lastReentry > 0.0) {
                 testing_support::FieldSelectionWorld w;
                 w.Load(100'000);
                 w.ReenterAt(lastReentry);
                 w.StepTo(now);
                 w.Open();
                 EXPECT_EQ(LabelsFrom(*w.client.world), Expected(out));
                 return;
             }
             // From the start of the game, before any re-entry: a world that is not yet a second old.
             testing_support::ScreenWorld w;
             testing_support::AddFieldManager({testing_support::Field(1, "Meadow", 1, 0, {})}).ChangeField(1);
             w.world.Step(static_cast<float>(now));
             ASSERT_EQ(static_cast<float>(w.world.time().timeAsDouble), static_cast<float>(now));
             UiDriver::Click(game::FieldScreenPaths::FieldsButton);
             EXPECT_EQ(LabelsFrom(w.world), Expected(out));
         }},
    };
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/screens", {"hud_and_confirmations.jsonl"},
                                      handlers);
}

}  // namespace
