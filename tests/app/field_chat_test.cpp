// The field scene's chat as the program has it: `herofield run` prints every line the chat
// window shows, types --say lines, and ends a party's run with the party screen; between two
// clients wired as the program wires them, a chat-banned player's line never leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_run.h"
#include "engine/world.h"
#include "persistence/chat_service.h"
#include "rules/localized_text.h"
#include "social/basic_chat_ui.h"
#include "social/basic_chat_ui_texts.h"
#include "social/chat_manager.h"
#include "social/chat_manager_texts.h"
#include "social/party_screen_texts.h"
#include "startup/player_data.h"
#include "startup/update_manager.h"
#include "support/game_client.h"
#include "support/temp_dir.h"

namespace {

using Language = platform::TextLanguage;

// The position of `line` (a whole line of the output), or npos.
std::size_t LineAt(const std::string& text, const std::string& line) { return text.find("\n" + line + "\n"); }

// The whole run happens inside RunGame. The callback acts on the player's world during play, and
// the checks then read the captured output, where a companion's lines carry the prefix "lee: " and
// the player's own carry none.
TEST(FieldChatTest, TheRunPrintsEveryLineTheWindowShowsAndTypesTheSayLines) {
    testing_support::TempDir temp;
    app::GameRunOptions options;
    options.dataDirectory = temp.path() / "data";
    options.account = "kim";
    options.nickname = "kim";
    options.companions = {{"lee", "lee"}};
    // At 3, 6, 9 and 12 s: the same line again passes at 9 s (the last repeat that passed is at
    // the world's start, more than 10 s before), and is refused at 12 s, 7 s too early.
    options.say = {"hello | world", "/HELP", "hello | world", "hello | world"};
    // One second past the last say line at 12 s, so the refusal of that line is still printed
    // before the run ends.
    options.seconds = 13.0;
    int frames = 0;
    int mostUsers = 0;
    Language language = Language::Default;
    // Runs after a field frame and captures by reference, so frames, mostUsers and language keep
    // their values once RunGame has returned. The WorldScope makes this world the current one,
    // which the Instance() calls below rely on.
    options.afterFieldFrame = [&](engine::World& world) {
        engine::WorldScope scope(world);
        game::ChatManager* chat = game::ChatManager::Instance();
        ASSERT_NE(chat, nullptr);
        // Keeps the highest count seen, because the list grows during the run: the connect line
        // checked below still says 1 user.
        mostUsers = std::max(mostUsers, chat->GetFieldUserCount());
        // Read while a world is current. The expected texts are built after the run, when this
        // callback's scope is gone.
        language = game::DisplayLanguage();
        ++frames;
        // Compared with ==, so each of these two lines is sent once and not again on later frames.
        if (frames == 30) game::IChatManager::Instance()->AddSystemMessage("a line of the game");
        // The arguments "Sword", 2, 1 must come out as "[Legendary] +1 Sword" in the item line
        // expected below.
        if (frames == 240) game::IChatManager::Instance()->SendGlobalItemAcquisition("Sword", 2, 1);
    };
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(app::RunGame(options, nullptr, out, err), 0) << out.str() << err.str();
    const std::string text = out.str();
    const std::string system = std::string(game::basic_chat_ui_texts::SystemTag.Get(language)) + " ";
    namespace texts = game::chat_manager_texts;
    const std::string greeting = "chat: " + system + std::string(texts::Greeting.Get(language));
    const std::string said = "chat: [Lv.1] kim: hello | world";
    const std::string help = "chat: " + system + std::string(texts::HelpFirstLine.Get(language));
    // The repeat at 9 s passed, so at 12 s only 3 of the 10 seconds have gone by and the notice
    // must name the remaining 7.0.
    const std::string limited = "chat: " + system +
                                fmt::format(fmt::runtime(game::basic_chat_ui_texts::SameLineLimit.Get(language)), 7.0f);
    const std::string find = "chat: " + system + std::string(texts::ItemLineOpening) + "kim" +
                             std::string(texts::ItemLineConnector.Get(language)) + "[Legendary] +1 Sword" +
                             std::string(texts::ItemLineClosing.Get(language));
    // LineAt needs a line break on both sides, so a line with a prefix or extra text at its end
    // does not match, and neither does the very first line of the output.
    EXPECT_NE(LineAt(text, "chat: connected, field 1, 1 user"), std::string::npos) << text;
    for (const std::string& line : {greeting, "chat: " + system + "a line of the game", said, help, limited, find}) {
        EXPECT_NE(LineAt(text, line), std::string::npos) << line << "\n" << text;
    }
    // The greeting, the chat line and the item line must show up in the companion's window too.
    // The system message added on Kim's client is not among the lines looked for here.
    for (const std::string& line : {greeting, said, find}) {
        EXPECT_NE(LineAt(text, "lee: " + line), std::string::npos) << "lee: " << line << "\n" << text;
    }
    EXPECT_EQ(LineAt(text, "lee: " + help), std::string::npos) << "a command's answer stays with its player";
    // The search starts at the help line, so the first "hello | world", typed at 3 s before the
    // command, cannot satisfy it.
    EXPECT_NE(text.find(said, LineAt(text, help)), std::string::npos) << "the repeat, after the command's answer";
    // LineAt gives the first occurrence, so said stands for the line typed at 3 s. A missing
    // right-hand line would be npos, the largest value, and pass here; the presence checks above
    // catch that case.
    EXPECT_LT(LineAt(text, greeting), LineAt(text, said));
    EXPECT_LT(LineAt(text, said), LineAt(text, help));
    EXPECT_LT(LineAt(text, help), LineAt(text, limited));
    EXPECT_EQ(mostUsers, 2) << "Kim and Lee list each other";
}

TEST(FieldChatTest, AtTheEndOfAPartysRunThePartyScreenIsPrinted) {
    testing_support::TempDir temp;
    app::GameRunOptions options;
    options.dataDirectory = temp.path() / "data";
    options.account = "kim";
    options.nickname = "kim";
    // The joining order is the reverse of the alphabetical one, so the row checks below would fail
    // if the screen sorted members by name.
    options.companions = {{"zed", "zed"}, {"amy", "amy"}};
    options.party = true;
    options.seconds = 2.0;
    Language language = Language::Default;
    options.afterFieldFrame = [&](engine::World& world) {
        engine::WorldScope scope(world);
        language = game::DisplayLanguage();
    };
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(app::RunGame(options, nullptr, out, err), 0) << out.str() << err.str();
    const std::string text = out.str();
    // Kim and the two companions make three members, which gives the 3 in the title. The same
    // title is expected in the leader's view and in Zed's.
    const std::string title =
        fmt::format(fmt::runtime(game::PartyManagementUITexts::TitleWithParty.Get(language)), "kim", 3, 3);
    const std::string kick(game::PartyMemberSlotTexts::KickLabel.Get(language));
    EXPECT_NE(LineAt(text, "party screen: " + title), std::string::npos) << text;
    EXPECT_NE(LineAt(text, "zed: party screen: " + title), std::string::npos) << text;
    // The leader's rows: its own first; zed joined first and keeps his place; kick buttons on
    // the others' rows only.
    const std::size_t kimRow = text.find("\nparty screen row: kim \u2605 | ");
    // The leading line break picks the leader's own rows; a companion's copy of a row starts with
    // its name, as in "zed: party screen row".
    const std::size_t zedRow = text.find("\nparty screen row: zed | ");
    const std::size_t amyRow = text.find("\nparty screen row: amy | ");
    // Stops here if a row is missing, because substr throws when it is given npos as its start.
    ASSERT_TRUE(kimRow != std::string::npos && zedRow != std::string::npos && amyRow != std::string::npos) << text;
    EXPECT_LT(kimRow, zedRow);
    EXPECT_LT(zedRow, amyRow);
    // The position found is that of the line break before the row, so the search for the row's end
    // starts one character later. Otherwise it would find the same break and cut out an empty
    // string.
    EXPECT_EQ(text.substr(kimRow, text.find('\n', kimRow + 1) - kimRow).find(kick), std::string::npos);
    EXPECT_NE(text.substr(zedRow, text.find('\n', zedRow + 1) - zedRow).find(" | " + kick), std::string::npos);
    const std::size_t zedsView = text.find("\nzed: party screen row: zed | ");
    ASSERT_NE(zedsView, std::string::npos) << text;
    EXPECT_EQ(text.substr(zedsView, text.find('\n', zedsView + 1) - zedsView).find(kick), std::string::npos)
        << "a member's view has no kick button";
}

// Two clients on their fields, stepped together; each one's window lines as it shows them.
class ChatBetweenClientsTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the subscription goes first, then the vector its
    // callback fills, then the world it listens to. Keep this order when adding fields.
    struct Client {
        std::unique_ptr<engine::World> world;
        std::vector<std::string> shown;
        engine::Subscription lines;
    };
    // The client lives on the heap, so the returned reference and the one captured by the callback
    // stay valid when a later Play grows the vector. Subscribing before the account enters the
    // field also records the lines shown on entry.
    Client& Play(const std::string& name) {
        clients.push_back(std::make_unique<Client>());
        Client& client = *clients.back();
        // The clients share the backend's clock and do not own it; Rounds moves it forward for
        // them.
        client.world = game.NewClient({.name = name, .account = name, .ownsClock = false});
        client.lines = game::BasicChatUI::OnLineShown(*client.world).Subscribe([&client](const std::string& line) {
            client.shown.push_back(line);
        });
        EXPECT_TRUE(testing_support::PlayNewAccountToField(*client.world, name));
        return client;
    }
    // Moves the shared clock once per round, then steps each world by the same amount, so time
    // does not run faster with more clients.
    void Rounds(int count) {
        for (int i = 0; i < count; ++i) {
            game.clock.AdvanceSeconds(testing_support::GameBackend::kStep);
            for (auto& client : clients) client->world->Step(testing_support::GameBackend::kStep);
        }
    }

    // Declared before clients and therefore destroyed after them, so the backend outlives the
    // worlds made from it.
    testing_support::GameBackend game;
    std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(ChatBetweenClientsTest, AChatBannedPlayersLineNeverLeaves) {
    Client& kim = Play("kim");
    Client& lee = Play("lee");
    Rounds(100);
    std::string kimId;
    {
        engine::WorldScope scope(*kim.world);
        kimId = game::PlayerData::UserId();
    }
    game.Load("chatBans/" + kimId, {{"reason", "flood"}});
    // Gives Kim's client time to learn of the ban; the assertion on IsChatBanned below confirms
    // that it has.
    Rounds(40);
    // Drops what was shown while entering the field, since the checks below compare the complete
    // lists.
    kim.shown.clear();
    lee.shown.clear();
    Language language = Language::Default;
    {
        engine::WorldScope scope(*kim.world);
        ASSERT_TRUE(game::UpdateManager::Instance()->IsChatBanned());
        language = game::DisplayLanguage();
        game::BasicChatUI* window = engine::FindFirstObjectOfType<game::BasicChatUI>();
        window->messageInput->SetText("let me speak");
        // Both ways of sending are tried, the input field and the keyboard, and each refusal must
        // show its own notice. That is why two equal notices are expected.
        window->SendFromInput();
        EXPECT_EQ(window->messageInput->text(), "") << "the input is emptied";
        window->SendFromKeyboard("let me speak");
    }
    // Leaves time for a line to travel to Lee; without these rounds, her empty list would prove
    // nothing.
    Rounds(20);
    const std::string notice = std::string(game::basic_chat_ui_texts::SystemTag.Get(language)) + " " +
                               std::string(game::basic_chat_ui_texts::ChatBan.Get(language));
    EXPECT_EQ(kim.shown, (std::vector<std::string>{notice, notice}));
    EXPECT_TRUE(lee.shown.empty()) << "nothing left Kim's client";

    // Lifted, Kim speaks again.
    game.Load("chatBans/" + kimId, nullptr);
    Rounds(40);
    {
        engine::WorldScope scope(*kim.world);
        engine::FindFirstObjectOfType<game::BasicChatUI>()->SendFromKeyboard("now I may");
    }
    Rounds(20);
    // Lee's list has not been cleared since before the ban, so this exact match also shows that
    // the refused lines were not held back and delivered once the ban was lifted.
    EXPECT_EQ(lee.shown, (std::vector<std::string>{"[Lv.1] kim: now I may"}));
}

}  // namespace
