// `herofield run --show`: the headless player reads the screens named before it quits.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/screen_show.h"
#include "platform/localization.h"
#include "support/temp_dir.h"
#include "ui/inventory_world.h"
#include "ui/item_tooltip_sections.h"
#include "ui/screen_texts.h"

namespace {

using nlohmann::json;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome RunGame(const testing_support::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", dir.path().string()});
    std::ostringstream out;
    std::ostringstream err;
    const int code = app::RunCommandLine(args, nullptr, out, err);
    return {code, out.str(), err.str()};
}

TEST(ShowScreens, TheHudLineNamesLevelFieldPvPGoldCashAndClock) {
    testing_support::TempDir dir;
    const Outcome run = RunGame(dir, {"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "0.5", "--show", "hud"});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    std::smatch line;
    ASSERT_TRUE(std::regex_search(run.out, line, std::regex(R"(\nhud: (.*)\n)"))) << run.out;
    // A new account: level 1, no experience, 1,000 gold, on field 1 (its name in the device's
    // language); a desktop cannot tell its battery.
    const std::string& hud = line[1];
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(hud, parts, std::regex(R"(Lv\.1 \(0\.00%\) \| field (Green Meadow|초록 들판|緑の草原) \| (.+) \| gold 1,000 \| cash 0 \| \d\d:\d\d)")))
        << hud;
    const game::LocalizedText& peace = game::screen_texts::PvPOff;
    const std::string label = parts[2];
    EXPECT_TRUE(label == peace.defaultText || label == peace.english || label == peace.japanese) << label;
    EXPECT_LT(run.out.find("herofield: played"), run.out.find("\nhud: ")) << "read after playing, before quitting";
}

TEST(ShowScreens, TheInventoryIsOpenedFromItsButtonAndPrintsItsCounter) {
    testing_support::TempDir dir;
    const Outcome run =
        RunGame(dir, {"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "0.5", "--show", "hud,inventory"});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("\ninventory: 0 / 5\n"), std::string::npos) << "a new account: no item, five slots\n" << run.out;
    EXPECT_LT(run.out.find("\nhud: "), run.out.find("\ninventory: ")) << "in the order named";
}

TEST(ShowScreens, TheShopPrintsEachSectionAndTheFieldSelectionEveryFieldOfTheCatalogue) {
    testing_support::TempDir dir;
    const Outcome run =
        RunGame(dir, {"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "0.5", "--show", "shop,fields"});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    // A new account: no cash, nothing bought yet; grade 0 of every section.
    for (const char* pattern : {R"(\nshop: cash 0\n)", R"(\nshop hero for gold: [^|]+ \| [^|]+ \| 300,000 \| ready\n)",
                                R"(\nshop hero for cash: [^|]+ \| [^|]+ \| 800\n)", R"(\nshop item for cash: [^|]+ \| [^|]+ \| 500\n)",
                                R"(\nshop lucky box: [^|]+ \| [^|]+ \| 100\n)"}) {
        EXPECT_TRUE(std::regex_search(run.out, std::regex(pattern))) << pattern << "\n" << run.out;
    }
    // Every field of the shipped catalogue, in its order, in the run's language: a new account
    // is level 1 on field 1, so only the fields of level 1 are open. The current field's button
    // re-enters, or counts the re-entry wait down while game time is under 3 s.
    std::ifstream file(std::string(HEROFIELD_CONTENT_DIR) + "/fields.json");
    const json fields = json::parse(file).at("fields");
    ASSERT_NE(run.out.find(fmt::format("\nfields: {} rows\n", fields.size())), std::string::npos) << run.out;
    std::smatch first;
    ASSERT_TRUE(std::regex_search(run.out, first, std::regex(R"(\nfields row 0: ([^|]+) \|)"))) << run.out;
    const auto names = [](const json& field) {
        return std::vector<std::string>{field.at("fieldName"), field.at("fieldNameEn"), field.at("fieldNameJp")};
    };
    const std::vector<std::string> firstNames = names(fields.at(0));
    const auto shown = std::find(firstNames.begin(), firstNames.end(), first[1].str());
    ASSERT_NE(shown, firstNames.end()) << first[1];
    const auto language = static_cast<platform::TextLanguage>(shown - firstNames.begin());
    namespace texts = game::screen_texts;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const json& field = fields[i];
        SCOPED_TRACE(field.at("fieldNameEn").get<std::string>());
        const auto level = field.at("requiredLevel").get<std::int32_t>();
        const std::vector<std::string> name = names(field);
        const std::string prefix = fmt::format("\nfields row {}: {} | {} | {} | ", i,
                                               platform::PickNameByLanguage(language, name[0], name[1], name[2]),
                                               texts::FormatRequiredLevel(language, level),
                                               texts::FormatMoveCost(field.at("movementCost").get<std::int64_t>()));
        const std::size_t at = run.out.find(prefix);
        ASSERT_NE(at, std::string::npos) << prefix << "\n" << run.out;
        const std::string rest = run.out.substr(at + prefix.size(), run.out.find('\n', at + prefix.size()) - at - prefix.size());
        const std::string lock = level > 1 ? "locked" : "open";
        if (i == 0) {
            EXPECT_TRUE(std::regex_match(rest, std::regex("([123]s|" + std::string(texts::ReenterLabel.Get(language)) + ") \\| " + lock)))
                << rest;
        } else {
            EXPECT_EQ(rest, std::string(texts::MoveLabel.Get(language)) + " | " + lock);
        }
    }
}

TEST(ShowScreens, TheCurrentHerosStatsTextIsPrintedWithoutMarkup) {
    testing_support::TempDir dir;
    const Outcome run =
        RunGame(dir, {"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "0.5", "--show", "hero"});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    const std::size_t at = run.out.find("\nhero:\n");
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string text = run.out.substr(at);
    EXPECT_EQ(text.find("<color="), std::string::npos) << text;
    // The header, five attributes, the element and the four stat blocks and footer: 45 lines.
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 45) << text;
}

using ShowInventory = testing_support::InventoryScreenTest;

TEST_F(ShowInventory, EachFilledCellTappedPrintsTheTooltipsNameAndTypeLines) {
    using testing_support::HeroJson;
    using testing_support::ItemJson;
    json equipments = {{"Armor", {{"itemUniqueId", 201}, {"enhanceLevel", 0}}}};
    Load(testing_support::PlayerNode({HeroJson(1, 0, {{"equipments", equipments}})}, 0, 4,
                                     {ItemJson(101, 2), ItemJson(201, 0, 0, "Armor")}));
    std::ostringstream out;
    app::PrintScreens(*client.world, {"inventory"}, out);
    const std::string rare = game::item_tooltip::BuildTypeLine(*game::ItemManager::Instance()->GetItemData(201),
                                                               platform::TextLanguage::Default);
    const std::string normal = game::item_tooltip::BuildTypeLine(*game::ItemManager::Instance()->GetItemData(101),
                                                                 platform::TextLanguage::Default);
    EXPECT_EQ(out.str(), "inventory: 1 / 5\ninventory cell 0: item 201 | " + rare + "\ninventory cell 1: +2 item 101 | " +
                             normal + "\n");
    EXPECT_FALSE(Ui().IsOpen()) << "closed again";
}

TEST(ShowScreens, AScreenWithoutANameIsRefused) {
    testing_support::TempDir dir;
    const Outcome run = RunGame(dir, {"run", "--account", "alice", "--show", "hud,bank"});
    EXPECT_NE(run.code, 0);
    EXPECT_NE((run.out + run.err).find("bank"), std::string::npos) << run.out << run.err;
}

}  // namespace
