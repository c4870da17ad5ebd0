// The global chat of the chat client: players' lines and item finds between worlds, what a made-up
// sender can and cannot show, the item line's pieces, the chat commands and the greeting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "field/gold_rate_tracker.h"
#include "platform/localization.h"
#include "social/chat_fixture.h"
#include "social/chat_manager_texts.h"
#include "social/chat_texts.h"
#include "support/log_capture.h"
#include "support/ui_world.h"

namespace {

using game::ChatManager;
using testing_support::ChatManagerTest;
using testing_support::ChatPlayer;
using testing_support::RawChat;
using Lines = std::vector<std::string>;
namespace texts = game::chat_manager_texts;

// The line as the game's window shows a system message: tag, one space, text. The tag is fetched
// at each call.
std::string System(std::string_view line) { return game::BasicChatUI::GetSystemTag() + " " + std::string(line); }

// Adds players who have the game's own window instead of the recording one. The two pointers are
// set by TwoPlayers; tests that do not call it use locals of the same names.
class GlobalChatTest : public ChatManagerTest {
protected:
    // Ann and Bee with the game's window, connected, past their greetings.
    void TwoPlayers() {
        ann = &Player("Ann", {.gameWindow = true});
        bee = &Player("Bee", {.gameWindow = true});
        // A count of two on both sides means that each has heard the other's announcement and
        // accepted the nickname, so lines can flow both ways from here.
        ASSERT_TRUE(RoundsUntil([&] { return ann->chat->GetFieldUserCount() == 2 && bee->chat->GetFieldUserCount() == 2; }, 16));
        // With the greetings over, what TakeShown returns later comes from the test's own actions.
        PastGreeting(*ann);
        PastGreeting(*bee);
    }
    // Sends through the window's input field rather than through the ChatManager, so the window's
    // own showing of the sent line is part of the test. In makes the player's world the one in
    // which the call runs.
    void Type(ChatPlayer& player, const std::string& text) {
        player.In([&] {
            player.chatWindow->messageInput->SetText(text);
            player.chatWindow->SendFromInput();
        });
    }

    ChatPlayer* ann = nullptr;
    ChatPlayer* bee = nullptr;
};

TEST_F(GlobalChatTest, LinesAndFindsBetweenTwoWorlds) {
    TwoPlayers();
    // Built from the hub's level and the game's own formatter, so the expected lines do not depend
    // on the level the account was loaded with.
    const std::string header = game::chat_texts::FormatChatHeader(ann->client.hub->AccountLevel(), "Ann");
    RoundsFor(2.0);
    Type(*ann, "a | b || c");
    Rounds(2);
    EXPECT_EQ(bee->TakeShown(), Lines{header + ": a | b || c"}) << "bars arrive whole";
    EXPECT_EQ(ann->TakeShown(), Lines{header + ": a | b || c"}) << "the own line once: its echo is skipped";

    // The finder sees its find come back from the channel, like everyone.
    ann->In([&] { ann->chat->SendGlobalItemAcquisition("Sword", 2, 3); });
    // A find works the other way round from a chat line: the sender shows nothing and relies on
    // the returning copy. Showing it at the send as well would give the finder two lines.
    EXPECT_TRUE(ann->TakeShown().empty()) << "nothing is shown before it comes back";
    Rounds(2);
    const std::string find = System(ChatManager::FormatItemAcquisitionMessage("Ann", "Sword", 2, 3));
    EXPECT_EQ(ann->TakeShown(), Lines{find});
    EXPECT_EQ(bee->TakeShown(), Lines{find});
    // The earlier expectations use the same formatter as the game, so this literal is what fixes
    // the wording: rarity 2 is "Legendary" and enhancement 3 is "+3".
    EXPECT_EQ(find, "[시스템] \u2605 Ann님이 [Legendary] +3 Sword을(를) 획득했습니다!");
}

TEST_F(GlobalChatTest, OnlyWhatTheSenderMaySayIsShownAndNothingOfItIsMarkup) {
    ChatPlayer& ann = Player("Ann");
    RawChat& cee = Raw("cee");
    cee.channels = {"global"};
    // Two members on the global channel are Ann and Cee. Publishing before Ann has joined could
    // lose lines and make the refusals below pass for the wrong reason.
    ASSERT_TRUE(RoundsUntil([&] { return ann.chat->IsConnected() && backend.chat.Members("global").size() == 2; }, 16));
    PastGreeting(ann);
    const std::vector<std::string> published = {
        "CHAT|cee|4|<color=#FF0000>red</color> <b>bold",  // markup
        "CHAT|Ann|9|I am Ann",                         // a nickname that is not the sender's
        "CHAT|x|1|too short",                          // no nickname
        "CHAT|a/b|1|no key",                           // no database key
        "CHAT|cee|4",                                  // three fields
        "ITEM|cee|Sword|3",                            // four fields
        "CHAT|cee|four|hi",                            // a level that is no number
        "CHAT|cee|4|<size=1></size>",                  // nothing left
        "ITEM|cee|<b>Excal</b>ibur|9|0",               // an item no catalogue holds, in markup
        "CHAT|cee|4|a|b",                              // a text with a bar
    };
    // No round runs between the messages, so the lines under Cee's own nickname are still waiting
    // for the registry when the later ones come in. Three of the ten are shown: the first with its
    // tags removed, the item as "Excalibur", and the text with a bar. The line made only of tags
    // cleans to nothing and gives no line at all.
    for (const std::string& text : published) cee.Publish("global", text);
    Rounds(4);
    EXPECT_EQ(ann.window->lines, (Lines{"[Lv.4] cee: red bold", ChatManager::FormatItemAcquisitionMessage("cee", "Excalibur", 9, 0),
                                        "[Lv.4] cee: a|b"}))
        << "the lines that waited for the registry's answer come in their order";

    // The sender's nickname was answered once: the next lines show at once, another stays refused.
    ann.window->lines.clear();
    cee.Publish("global", "CHAT|cee|4|again");
    // The user id is already tied to "cee", so a second nickname from it is refused.
    cee.Publish("global", "CHAT|Cee2|4|another me");
    Rounds(2);
    EXPECT_EQ(ann.window->lines, Lines{"[Lv.4] cee: again"});
}

// The sender's first nickname belongs to another user id in the registry. That answer stays with
// the sender, so even the later line under "cee", which the previous test shows as accepted, does
// not appear.
TEST_F(GlobalChatTest, ASenderTheRegistryDoesNotNameIsNeverShown) {
    ChatPlayer& ann = Player("Ann");
    RawChat& cee = Raw("cee");
    cee.channels = {"global"};
    backend.Load("nicknames/dee", {{"userId", "someone-else"}, {"createdAt", 1}});
    ASSERT_TRUE(RoundsUntil([&] { return ann.chat->IsConnected() && backend.chat.Members("global").size() == 2; }, 16));
    PastGreeting(ann);
    cee.Publish("global", "CHAT|dee|1|I am dee");
    cee.Publish("global", "ITEM|dee|Sword|3|0");
    // These rounds let the answer for "dee" arrive before the sender tries its other nickname.
    Rounds(4);
    cee.Publish("global", "CHAT|cee|1|and I am cee");
    Rounds(4);
    EXPECT_TRUE(ann.window->lines.empty()) << "a user id is answered for the nickname it first used";
}

// Rarities outside 0 to 3 are shown as Normal, and an enhancement of zero or less leaves out the
// plus part. So rarity 7 with enhancement -2 reads "[Normal] Axe", while -1 with 1 reads "[Normal]
// +1 Axe".
TEST(ItemFindLine, RarityAndEnhancementTexts) {
    testing_support::UiWorld ui;
    struct Case {
        std::int32_t rarity;
        std::int32_t enhanceLevel;
        const char* line;
    } cases[] = {
        {0, 0, "\u2605 Kim found [Normal] Axe!"},
        {1, 0, "\u2605 Kim found [Rare] Axe!"},
        {2, 3, "\u2605 Kim found [Legendary] +3 Axe!"},
        {3, 12, "\u2605 Kim found [Mythic] +12 Axe!"},
        {7, -2, "\u2605 Kim found [Normal] Axe!"},
        {-1, 1, "\u2605 Kim found [Normal] +1 Axe!"},
    };
    platform::Localization::Current().SetSelectedLocale("en");
    for (const Case& c : cases) {
        EXPECT_EQ(ChatManager::FormatItemAcquisitionMessage("Kim", "Axe", c.rarity, c.enhanceLevel), c.line) << c.rarity;
    }
    // The receiver's language takes the connector and the closing; the item name stays.
    platform::Localization::Current().SetSelectedLocale("ja");
    // The rarity word in brackets stays English as well, just as it does in the Korean line.
    EXPECT_EQ(ChatManager::FormatItemAcquisitionMessage("Kim", "Axe", 1, 0), "\u2605 Kimさんが [Rare] Axeを獲得しました！");
}

// Letter case and trailing white space are forgiven, a leading blank or further words are not. For
// a text that is no command ProcessCommand returns false and writes nothing to the window.
TEST(ChatCommands, WhatIsACommand) {
    testing_support::UiWorld ui;
    testing_support::LogCapture log(ui.world);
    testing_support::ChatWindow& window = engine::GameObject::Create("Window").AddComponent<testing_support::ChatWindow>();
    ChatManager& chat = engine::GameObject::Create("Chat").AddComponent<ChatManager>();
    ui.world.Step(0.5f);  // the client takes the window
    const std::string help1(texts::HelpFirstLine.Get(platform::TextLanguage::Default));
    const std::string help2(texts::HelpSecondLine.Get(platform::TextLanguage::Default));
    // No GoldRateTracker exists while the table runs, so both gold commands give this answer. The
    // meter is created after the loop for that reason; creating it earlier would change those two
    // rows.
    const std::string noMeter(texts::GoldRateUnavailable.Get(platform::TextLanguage::Default));
    struct Case {
        const char* text;
        bool command;
        Lines answer;
    } cases[] = {
        {"/help", true, {help1, help2}},
        {"/HELP ", true, {help1, help2}},
        {"/도움말\t", true, {help1, help2}},
        {"/GOLD", true, {noMeter}},
        {"/골드", true, {noMeter}},
        {" /help", false, {}},
        {"/help me", false, {}},
        {"/dance", false, {}},
        {"help", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The window keeps its lines from row to row; without clearing, each answer would be
        // compared with all those before it.
        window.lines.clear();
        EXPECT_EQ(chat.ProcessCommand(c.text), c.command);
        EXPECT_EQ(window.lines, c.answer);
    }
    engine::GameObject::Create("Meter").AddComponent<game::GoldRateTracker>();
    window.lines.clear();
    EXPECT_TRUE(chat.ProcessCommand("/gold"));
    // The expected text is asked of the tracker itself, and no step runs in between, so the two
    // readings match whatever the rate is.
    EXPECT_EQ(window.lines, Lines{game::GoldRateTracker::Instance()->GetGoldRateDisplay()});
}

TEST_F(GlobalChatTest, TheGreetingComesBeforeTheOfflineRewardAndAfterEachLanguageChange) {
    ChatPlayer& ann = Player("Ann", {.gameWindow = true, .offlineReward = true});
    // Waits for two lines and then checks them by position, which is what proves that the greeting
    // comes first.
    ASSERT_TRUE(RoundsUntil([&] { return ann.shown.size() >= 2; }, 40));
    const Lines first = ann.TakeShown();
    EXPECT_EQ(first[0], System(texts::Greeting.Get(platform::TextLanguage::Default)));
    // Looks just for the Korean word for gold, so the amount of the reward does not matter.
    EXPECT_NE(first[1].find("골드"), std::string::npos) << first[1] << ": the offline reward's line";

    ann.In([] { platform::Localization::Current().SetSelectedLocale("en"); });
    // A round is 0.25 s. The greeting follows a language change after half a second, so the first
    // round must show nothing and the second exactly one line.
    Rounds(1);  // 0.25 s
    EXPECT_TRUE(ann.TakeShown().empty());
    Rounds(1);  // 0.5 s
    EXPECT_EQ(ann.TakeShown(), Lines{"[System] " + std::string(texts::Greeting.english)});
    // Clears the selection instead of choosing a language. The wait of 1.0 s is twice the
    // greeting's delay, so a greeting that was merely due would have been seen.
    ann.In([] { platform::Localization::Current().SetSelectedLocale(std::nullopt); });
    RoundsFor(1.0);
    EXPECT_TRUE(ann.TakeShown().empty()) << "no locale selected: no greeting";
}

}  // namespace
