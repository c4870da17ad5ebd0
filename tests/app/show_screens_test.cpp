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

// Runs the game's command line inside the test process and checks the text it prints. RunGame
// gives a run its data directory and collects the exit code and both streams; the tests then
// search the output with patterns, mostly from one newline to the next. Runs that share a TempDir
// share the account and the device's settings, which the idle test uses to look at a second run.
// The printed language follows the device, so expectations accept any of the three languages or
// first work out which one was used. One test skips the command line and prints from a client
// loaded with a prepared record.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome RunGame(const testing_support::TempDir& dir, std::vector<std::string> args) {
    // Goes in front of the subcommand, as an option of the whole program; the caller's list starts
    // with "run".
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
    // The leading newline ties the match to the start of a line. The match holds iterators into
    // run.out, so run has to outlive it.
    ASSERT_TRUE(std::regex_search(run.out, line, std::regex(R"(\nhud: (.*)\n)"))) << run.out;
    // A new account: level 1, no experience, 1,000 gold, on field 1 (its name in the device's
    // language); a desktop cannot tell its battery.
    const std::string& hud = line[1];
    std::smatch parts;
    // regex_match must cover the whole line, so an additional part such as a battery level would
    // fail. Group 1 is the field's name, group 2 the PvP label.
    ASSERT_TRUE(std::regex_match(hud, parts, std::regex(R"(Lv\.1 \(0\.00%\) \| field (Green Meadow|초록 들판|緑の草原) \| (.+) \| gold 1,000 \| cash 0 \| \d\d:\d\d)")))
        << hud;
    const game::LocalizedText& peace = game::screen_texts::PvPOff;
    const std::string label = parts[2];
    EXPECT_TRUE(label == peace.defaultText || label == peace.english || label == peace.japanese) << label;
    // If the "played" line were missing, find would return npos, the largest value, and the
    // comparison would fail as it should.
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
        // Each pattern is searched from the start of the output, so the order of the sections is
        // not checked. The [^|]+ parts stand for names, which depend on the language.
        EXPECT_TRUE(std::regex_search(run.out, std::regex(pattern))) << pattern << "\n" << run.out;
    }
    // Every field of the shipped catalogue, in its order, in the run's language: a new account
    // is level 1 on field 1, so only the fields of level 1 are open. The current field's button
    // re-enters, or counts the re-entry wait down while game time is under 3 s.
    std::ifstream file(std::string(HEROFIELD_CONTENT_DIR) + "/fields.json");
    // The expected rows come from the catalogue itself, so adding or reordering later fields needs
    // no change here; the first one has to stay the field a new account starts on.
    const json fields = json::parse(file).at("fields");
    ASSERT_NE(run.out.find(fmt::format("\nfields: {} rows\n", fields.size())), std::string::npos) << run.out;
    std::smatch first;
    ASSERT_TRUE(std::regex_search(run.out, first, std::regex(R"(\nfields row 0: ([^|]+) \|)"))) << run.out;
    // The order default, English, Japanese matters: the position in this list is turned into a
    // TextLanguage below.
    const auto names = [](const json& field) {
        return std::vector<std::string>{field.at("fieldName"), field.at("fieldNameEn"), field.at("fieldNameJp")};
    };
    const std::vector<std::string> firstNames = names(fields.at(0));
    const auto shown = std::find(firstNames.begin(), firstNames.end(), first[1].str());
    ASSERT_NE(shown, firstNames.end()) << first[1];
    // A first row showing the English name is found at position 1 and gives the language with
    // value 1. This needs the first field's names to differ between languages, since find stops at
    // the first equal one.
    const auto language = static_cast<platform::TextLanguage>(shown - firstNames.begin());
    namespace texts = game::screen_texts;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const json& field = fields[i];
        SCOPED_TRACE(field.at("fieldNameEn").get<std::string>());
        const auto level = field.at("requiredLevel").get<std::int32_t>();
        const std::vector<std::string> name = names(field);
        // Holds the columns that follow from the catalogue and the language alone. The last column
        // pair depends on the player and is cut out separately.
        const std::string prefix = fmt::format("\nfields row {}: {} | {} | {} | ", i,
                                               platform::PickNameByLanguage(language, name[0], name[1], name[2]),
                                               texts::FormatRequiredLevel(language, level),
                                               texts::FormatMoveCost(field.at("movementCost").get<std::int64_t>()));
        const std::size_t at = run.out.find(prefix);
        ASSERT_NE(at, std::string::npos) << prefix << "\n" << run.out;
        // The search for the line's end starts behind the prefix, because the prefix begins with a
        // newline of its own. With the prefix at 100, 40 characters long, and the next newline at
        // 152, this takes 12 characters from 140.
        const std::string rest = run.out.substr(at + prefix.size(), run.out.find('\n', at + prefix.size()) - at - prefix.size());
        // The account is level 1, so a field requiring level 1 is open and one requiring level 2
        // is already locked.
        const std::string lock = level > 1 ? "locked" : "open";
        if (i == 0) {
            // Row 0 is the current field, and how much of the wait is left depends on when the
            // screen is read: "3s", "2s", "1s" or the label all pass. The label goes into the
            // pattern unescaped, so it must not contain characters special to a regex.
            EXPECT_TRUE(std::regex_match(rest, std::regex("([123]s|" + std::string(texts::ReenterLabel.Get(language)) + ") \\| " + lock)))
                << rest;
        } else {
            EXPECT_EQ(rest, std::string(texts::MoveLabel.Get(language)) + " | " + lock);
        }
    }
}

TEST(ShowScreens, TheHeroScreenPrintsItsCountCellsStatsTextWithoutMarkupAndButtons) {
    testing_support::TempDir dir;
    const Outcome run =
        RunGame(dir, {"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "0.5", "--show", "hero"});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    // The count and the first cell are searched as one text, so nothing may be printed between
    // them.
    const std::size_t at = run.out.find("\nhero: 1 / 3\nhero cell 0: ");
    ASSERT_NE(at, std::string::npos) << "a new account: its one hero of three slots\n" << run.out;
    // Cut here so that the checks and the line count below do not take in what the run printed
    // earlier.
    const std::string text = run.out.substr(at);
    EXPECT_NE(text.find(" | current, selected\nhero stats:\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("<color="), std::string::npos) << text;
    // The header, five attributes, the element and the four stat blocks and footer: 45 lines.
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 45) << text;
    // The current hero at +0: lock and enhance, no change and no sale.
    const std::size_t buttons = text.find("\nhero buttons: ");
    ASSERT_NE(buttons, std::string::npos) << text;
    // Steps over the newline that was part of the search and stops before the next one, leaving
    // just the line.
    const std::string line = text.substr(buttons + 1, text.find('\n', buttons + 1) - buttons - 1);
    // Builds the line from two labels of one language, so a line mixing languages fails. Comparing
    // the whole line also rules out further buttons.
    const auto both = [](std::string_view lock, std::string_view enhance) {
        return "hero buttons: " + std::string(lock) + ", " + std::string(enhance);
    };
    namespace texts = game::screen_texts;
    EXPECT_TRUE(line == both(texts::LockLabel.defaultText, texts::EnhanceConfirm.defaultText) ||
                line == both(texts::LockLabel.english, texts::EnhanceConfirm.english) ||
                line == both(texts::LockLabel.japanese, texts::EnhanceConfirm.japanese))
        << line;
}

TEST(ShowScreens, TheSettingsAreReadFromTheSubMenuAndClosedAgain) {
    testing_support::TempDir dir;
    // The inventory is named second on purpose: its button can be clicked only if the settings
    // were closed.
    const Outcome run =
        RunGame(dir, {"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "0.5", "--show", "settings,inventory"});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    // A new device: every setting at its default, the language from the system's.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\nsettings: music 100% \\| effects 100% \\| my damage on \\| "
                                                      "party damage on \\| skill effects on \\| hit effects on \\| "
                                                      "chat 3 \\| language (한국어|English|日本語)\\n")))
        << run.out;
    EXPECT_NE(run.out.find("\ninventory: 0 / 5\n"), std::string::npos) << "closed again: nothing covers the inventory's button\n"
                                                                     << run.out;
}

TEST(ShowScreens, IdleModeRunsAtFifteenFramesASecondAndItsSettingsComeBackNextRun) {
    testing_support::TempDir dir;
    const Outcome run = RunGame(dir, {"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "2", "--idle"});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    std::smatch played;
    ASSERT_TRUE(std::regex_search(run.out, played, std::regex(R"(played (\S+) s of game time on the field \((\d+) frames\))")))
        << run.out;
    EXPECT_GE(std::stod(played[1]), 2.0);
    // For 2 s this allows 32 frames; at 60 a second throughout there would be about 120.
    EXPECT_LE(std::stoi(played[2]), 2 * 15 + 2) << "one frame at 60, the rest at 15 a second";
    std::smatch idle;
    ASSERT_TRUE(std::regex_search(
        run.out, idle, std::regex(R"(\nidle: (\S+) \| gold \+([\d,]+) \| Normal (\d+) \| Rare (\d+) \| Legendary (\d+) \| Mythic (\d+) \| field )")))
        << run.out;
    // The overlay shows whole seconds and idling starts shortly after play does, so a run of 2 s
    // may read either.
    EXPECT_TRUE(idle[1] == "1s" || idle[1] == "2s") << idle[1];

    // The run quit while idle: the next one plays with the volumes and flags of before.
    const Outcome next = RunGame(dir, {"run", "--account", "alice", "--seconds", "0.5", "--show", "settings"});
    ASSERT_EQ(next.code, 0) << next.out << next.err;
    EXPECT_NE(next.out.find("settings: music 100% | effects 100% | my damage on | party damage on | skill effects on | "
                            "hit effects on"),
              std::string::npos)
        << next.out;
}

TEST(ShowScreens, TheIdleOverlayAgreesWithTheKillSummary) {
    testing_support::TempDir dir;
    const Outcome run = RunGame(dir, {"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "90", "--idle"});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    std::smatch kills;
    ASSERT_TRUE(std::regex_search(run.out, kills, std::regex(R"(\nfield: (\d+) kills rewarded, (\d+) gold from kills)")))
        << run.out;
    // Without a kill the comparisons below would only compare zeros with zeros.
    ASSERT_GT(std::stoi(kills[1]), 0) << "a run long enough to kill";
    std::smatch won;
    // Groups 1 to 4 are the counts by rarity. The dot does not match a newline, so the .* parts
    // cannot run on into another line.
    ASSERT_TRUE(std::regex_search(
        run.out, won, std::regex(R"(\nfield: items won Normal (\d+) .*, Rare (\d+) .*, Legendary (\d+) .*, Mythic (\d+) )")))
        << run.out;
    std::smatch idle;
    ASSERT_TRUE(std::regex_search(
        run.out, idle,
        std::regex(R"(\nidle: 1m (?:29|30)s \| gold \+([\d,]+) \| Normal (\d+) \| Rare (\d+) \| Legendary (\d+) \| Mythic (\d+) \| field (.+) \| (Lv\.\d+ .*)\n)")))
        << run.out;
    // The overlay groups its digits and the summary does not: "1,234" has to become "1234" before
    // the two texts can be equal.
    EXPECT_EQ(std::regex_replace(idle[1].str(), std::regex(","), ""), kills[2].str()) << "entered before the first kill";
    // In the overlay's match the gold is group 1, so the rarities sit one group further on: Normal
    // is idle[2] but won[1].
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(idle[i + 1].str(), won[i].str()) << "rarity " << i;
    EXPECT_NE(idle[6].str(), game::screen_texts::NoField) << "the field entered, in the selected language";
}

using ShowInventory = testing_support::InventoryScreenTest;

TEST_F(ShowInventory, EachFilledCellTappedPrintsTheTooltipsNameAndTypeLines) {
    using testing_support::HeroJson;
    using testing_support::ItemJson;
    // The hero wears the item with unique id 201, which therefore has to be among the items loaded
    // below.
    json equipments = {{"Armor", {{"itemUniqueId", 201}, {"enhanceLevel", 0}}}};
    Load(testing_support::PlayerNode({HeroJson(1, 0, {{"equipments", equipments}})}, 0, 4,
                                     {ItemJson(101, 2), ItemJson(201, 0, 0, "Armor")}));
    std::ostringstream out;
    app::PrintScreens(*client.world, {"inventory"}, out);
    // Built by the function that makes the tooltip's type line, so the test follows its wording.
    // It asks for the default language, which the client has to be using as well.
    const std::string rare = game::item_tooltip::BuildTypeLine(*game::ItemManager::Instance()->GetItemData(201),
                                                               platform::TextLanguage::Default);
    const std::string normal = game::item_tooltip::BuildTypeLine(*game::ItemManager::Instance()->GetItemData(101),
                                                                 platform::TextLanguage::Default);
    // Compares the whole output, so any additional line fails. The worn item comes first although
    // it was loaded second, and the counter reads 1 with two cells filled. An enhancement of 2 is
    // printed as "+2 ", one of 0 not at all.
    EXPECT_EQ(out.str(), "inventory: 1 / 5\ninventory cell 0: item 201 | " + rare + "\ninventory cell 1: +2 item 101 | " +
                             normal + "\n");
    EXPECT_FALSE(Ui().IsOpen()) << "closed again";
}

TEST(ShowScreens, AScreenWithoutANameIsRefused) {
    testing_support::TempDir dir;
    // One valid name next to the unknown one: the good name must not be enough to let the list
    // through.
    const Outcome run = RunGame(dir, {"run", "--account", "alice", "--show", "hud,bank"});
    EXPECT_NE(run.code, 0);
    // Both streams are joined because the test does not settle which of them carries the message,
    // only that it names the wrong screen.
    EXPECT_NE((run.out + run.err).find("bank"), std::string::npos) << run.out << run.err;
}

}  // namespace
