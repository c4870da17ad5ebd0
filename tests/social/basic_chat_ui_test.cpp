// The chat window on its own: the send limits on the game clock, what a sent line becomes, the
// row pool, culling, the log's size and the line header's colours. A chat client is in the scene
// (not connected: it sends nothing, and the window shows the player's lines all the same).
#include "social/basic_chat_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "social/basic_chat_ui_texts.h"
#include "social/chat_manager.h"
#include "social/chat_texts.h"
#include "support/log_capture.h"
#include "support/ui_world.h"

namespace {

using game::BasicChatUI;
using game::ChatMessagePoolable;
using Lines = std::vector<std::string>;
using RateLimit = BasicChatUI::RateLimit;

// The names in ChatWindowPaths are relative to the canvas, while the UI driver is given the path
// from the canvas down.
std::string Path(std::string_view element) { return "Canvas/" + std::string(element); }

class BasicChatUITest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the world and the log capture already
    // exist when the chat client is added. The window follows later, in SetUp.
    explicit BasicChatUITest(bool withChatClient = true) {
        if (withChatClient) {
            engine::GameObject::Create("Chat").AddComponent<game::ChatManager>();  // logs: no user record
        }
    }
    void SetUp() override {
        window = &BasicChatUI::Build(ui.root());
        shown = BasicChatUI::OnLineShown().Subscribe([this](const std::string& line) { lines.push_back(line); });
    }

    // Game time steps of 0.5 s, exact in binary.
    void RunUntil(float time) {
        while (engine::Time::time() < time) ui.world.Step(0.5f);
    }
    // Takes the player's way through the input field, so trimming, commands and the send limits
    // all apply. A refused line stays in the field, and the next call overwrites it.
    void Type(const std::string& text) {
        window->messageInput->SetText(text);
        window->SendFromInput();
    }
    [[nodiscard]] std::string InputText() const { return window->messageInput->text(); }
    // The line as the window shows it for the local player. With no user record loaded, the header
    // falls back to level 1 and the placeholder name.
    [[nodiscard]] static std::string Own(std::string_view line) {
        return game::chat_texts::FormatChatHeader(1, game::chat_texts::MissingName) + ": " + std::string(line);
    }
    [[nodiscard]] static std::string System(const std::string& line) { return BasicChatUI::GetSystemTag() + " " + line; }
    // Hands over the lines and empties the list, so each expectation sees only what was shown
    // since the previous call.
    Lines TakeLines() { return std::exchange(lines, {}); }

    testing_support::UiWorld ui;
    testing_support::LogCapture log{ui.world};
    BasicChatUI* window = nullptr;
    Lines lines;
    // Declared last and so destroyed first, before the list its callback writes to and before the
    // world.
    engine::Subscription shown;
};

// Two waits are checked here: 2 s between any two sends, and 10 s between repeats of the same
// line.
TEST_F(BasicChatUITest, SendLimitsOnTheGameClock) {
    // Nothing was sent yet, and the first send is measured from time 0.
    RunUntil(1.5f);
    Type("hi");
    // At 1.5 s, 0.5 s of the 2 s counted from time 0 are still left.
    EXPECT_EQ(TakeLines(), Lines{System(BasicChatUI::FormatRateLimitMessage(RateLimit::Cooldown, 0.5f))});
    EXPECT_EQ(InputText(), "hi") << "a refused line stays for a later try";
    EXPECT_EQ(BasicChatUI::FormatRateLimitMessage(RateLimit::Cooldown, 0.5f), "0.5초 후에 다시 보낼 수 있습니다.");

    // The same line: measured from the last repeat that passed.
    RunUntil(10.0f);
    Type("hi");
    RunUntil(12.0f);
    Type("  hi ");  // trimmed and cleaned, it is the same line
    RunUntil(15.0f);
    Type("hi");
    // The line first sent at 10 s does not start the longer wait, so its repeat at 12 s passes.
    // That repeat does start it: at 15 s, 12 + 10 - 15 = 7 s remain, and at 22 s the line goes
    // through again.
    EXPECT_EQ(TakeLines(), (Lines{Own("hi"), Own("hi"), System(BasicChatUI::FormatRateLimitMessage(RateLimit::SameLine, 7.0f))}));
    RunUntil(22.0f);
    Type("hi");
    EXPECT_EQ(TakeLines(), Lines{Own("hi")});
    EXPECT_EQ(InputText(), "");
}

TEST_F(BasicChatUITest, TenLinesAMinuteFromTheInputAndNoneOnTheKeyboard) {
    // Sends at 10, 16, ... 64 s. The 6 s steps stay clear of the cooldown and the differing texts
    // clear of the same-line wait, so only the limit per minute can refuse the eleventh.
    for (int i = 0; i < 10; ++i) {
        RunUntil(10.0f + 6.0f * static_cast<float>(i));
        Type("line " + std::to_string(i));
    }
    EXPECT_EQ(TakeLines().size(), 10u);
    RunUntil(70.0f);
    Type("eleventh");
    // At 70 s the send made at 10 s is exactly 60 s old and still counts, which makes ten.
    EXPECT_EQ(TakeLines(), Lines{System(BasicChatUI::FormatRateLimitMessage(RateLimit::PerMinute, 10.0f))});
    EXPECT_EQ(BasicChatUI::FormatRateLimitMessage(RateLimit::PerMinute, 10.0f), "1분에 최대 10개의 메시지를 보낼 수 있습니다.");
    RunUntil(70.5f);  // the first send, at 10 s, is more than 60 s ago
    Type("eleventh");
    EXPECT_EQ(TakeLines(), Lines{Own("eleventh")});
    EXPECT_EQ(BasicChatUI::FormatRateLimitMessage(static_cast<RateLimit>(7), 1.0f), "");

    // The touch keyboard: the same line at once, many times.
    for (int i = 0; i < 12; ++i) window->SendFromKeyboard("eleventh");
    // Ten sends already lie within the last minute and no time passes between these twelve, so any
    // of the three limits would have stopped some of them.
    EXPECT_EQ(TakeLines(), Lines(12, Own("eleventh")));
}

TEST_F(BasicChatUITest, WhatASentLineBecomes) {
    RunUntil(10.0f);
    // The helper's limit equals the length, so all 75 characters reach the window and the cut to
    // 60 is the window's own.
    const std::string longLine = engine::text::TruncateUtf16(std::string(75, 'x'), 75);
    Type(longLine);
    EXPECT_EQ(TakeLines(), Lines{Own(std::string(60, 'x'))});

    RunUntil(20.0f);
    // The emoji takes two UTF-16 units, the 60th and the 61st. Cutting between them would leave
    // half a pair, so it is dropped and 59 letters remain.
    Type(std::string(59, 'a') + "\U0001F600" + "tail");
    EXPECT_EQ(TakeLines(), Lines{Own(std::string(59, 'a'))}) << "an emoji across unit 60 is left out whole";

    // Spaces only: outside every limit neither sent nor shown; inside one, the limit still speaks.
    RunUntil(30.0f);
    Type("     ");
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(InputText(), "     ");
    RunUntil(31.0f);
    Type("     ");
    EXPECT_TRUE(TakeLines().empty()) << "a line that cleans to nothing records no send";
    Type("<color=#FF0000>red</color>");
    // Passes at 31 s, which shows that the blank lines at 30 and 31 s did not start the cooldown.
    // The markup is removed and the text inside it kept.
    EXPECT_EQ(TakeLines(), Lines{Own("red")});
    Type("     ");
    // The limits are looked at before the line is found to be empty, so spaces typed straight
    // after a send get the full 2 s refusal.
    EXPECT_EQ(TakeLines(), Lines{System(BasicChatUI::FormatRateLimitMessage(RateLimit::Cooldown, 2.0f))});
}

TEST_F(BasicChatUITest, TheHeaderColoursItsLevelPart) {
    window->OnReceiveMessage("[Lv.12] Kim", "hello");
    window->OnReceiveMessage("Kim", "no marks");
    const std::vector<ChatMessagePoolable*> rows = window->ActiveRows();
    ASSERT_EQ(rows.size(), 2u);
    // The level mark, the blank after it and the name are separate runs, so the mark can have its
    // own colour while the name takes the window's nicknameColor.
    const std::vector<engine::ui::ColoredRun> header = rows[0]->nicknameText->coloredRuns();
    ASSERT_EQ(header.size(), 3u);
    EXPECT_EQ(header[0].text, "[Lv.12]");
    EXPECT_EQ(header[0].color.ToHtmlStringRGB(), "FFCC33");
    EXPECT_EQ(header[1].text, " ");
    EXPECT_EQ(header[2].text, "Kim");
    EXPECT_EQ(header[2].color.ToHtmlStringRGB(), window->nicknameColor.ToHtmlStringRGB());
    EXPECT_EQ(rows[0]->messageText->color(), window->otherMessageColor);
    EXPECT_EQ(rows[0]->VisibleText(), "[Lv.12] Kim: hello");
    EXPECT_EQ(rows[1]->nicknameText->text(), "Kim") << "a header without the marks is shown whole";
    EXPECT_EQ(rows[1]->nicknameText->color(), window->nicknameColor);
    // The message text takes no markup at all.
    window->OnReceiveMessage("[Lv.1] Lee", "<b>x</b>");
    // The separator ": " belongs to the message text and not to the header. Tags in a received
    // line appear as typed, unlike those in a line typed here, which are stripped before sending.
    EXPECT_EQ(window->ActiveRows().back()->messageText->visibleText(), ": <b>x</b>");
}

// The world is never stepped in this test, so the culling that runs during a step cannot take rows
// away from the counts.
TEST_F(BasicChatUITest, TheLogKeepsFiftyLinesAndThePoolGrowsOnlyWhenEmpty) {
    EXPECT_EQ(window->PooledRowCount(), 30);
    for (int i = 0; i < 30; ++i) window->AddSystemMessage("line " + std::to_string(i));
    EXPECT_EQ(window->PooledRowCount(), 0);
    for (int i = 30; i < 50; ++i) window->AddSystemMessage("line " + std::to_string(i));
    EXPECT_EQ(window->ActiveRows().size(), 50u) << "a row more per line while every row is in use";
    EXPECT_EQ(window->PooledRowCount(), 0);
    ChatMessagePoolable* oldest = window->ActiveRows().front();
    window->AddSystemMessage("line 50");
    EXPECT_EQ(window->ActiveRows().size(), 50u);
    // The new line gets its row before the oldest is released. With the pool empty that makes a
    // 51st row: 50 in use and 1 pooled.
    EXPECT_EQ(window->PooledRowCount(), 1) << "the oldest row went back to the pool";
    EXPECT_FALSE(oldest->gameObject().activeSelf());
    EXPECT_EQ(oldest->VisibleText(), "");
    EXPECT_EQ(window->ActiveRows().front()->VisibleText(), System("line 1"));
    EXPECT_EQ(window->ActiveRows().back()->VisibleText(), System("line 50"));
    // The next line takes that row back.
    window->AddSystemMessage("line 51");
    EXPECT_EQ(window->ActiveRows().back(), oldest);

    // More lines than the pool may hold: the oldest line gives up its row.
    window->maxMessages = 70;
    // The first of these ten lines uses the pooled row and the other nine create new ones, which
    // brings the total to 60 rows, the most that are made.
    for (int i = 52; i < 62; ++i) window->AddSystemMessage("line " + std::to_string(i));
    EXPECT_EQ(window->ActiveRows().size(), 60u);
    ChatMessagePoolable* first = window->ActiveRows().front();
    window->AddSystemMessage("line 62");
    EXPECT_EQ(window->ActiveRows().size(), 60u);
    // The limit of 70 lines is not reached, but no row is free and no more are created, so the
    // oldest row is moved to the end for the new line.
    EXPECT_EQ(window->ActiveRows().back(), first);
}

TEST_F(BasicChatUITest, CullingKeepsTenRowsAndOnlyThoseFarOutOfView) {
    RunUntil(1.0f);
    for (int i = 0; i < 14; ++i) window->AddSystemMessage("line " + std::to_string(i));
    std::vector<ChatMessagePoolable*> rows = window->ActiveRows();
    // Counted before the step, because the step does the culling and would change the answer.
    int outOfView = 0;
    for (ChatMessagePoolable* row : rows) outOfView += row->IsOutOfBounds(window->scrollRect.Get()) ? 1 : 0;
    ASSERT_EQ(outOfView, 6) << "30-unit rows in a 150-unit log: the 6 oldest lie beyond its reach";
    EXPECT_TRUE(rows[5]->IsOutOfBounds(window->scrollRect.Get()));
    EXPECT_FALSE(rows[6]->IsOutOfBounds(window->scrollRect.Get()));
    ui.world.Step(0.5f);
    rows = window->ActiveRows();
    // Six rows may go, but removing all of them would leave 8. Culling stops at ten, so 14 - 10 =
    // 4 are taken, oldest first.
    ASSERT_EQ(rows.size(), 10u) << "4 culled, 10 kept";
    EXPECT_EQ(rows.front()->VisibleText(), System("line 4"));
    EXPECT_EQ(window->PooledRowCount(), 30 - 14 + 4);
    // Without a scroll area to measure against, a row counts as in view.
    EXPECT_FALSE(window->ActiveRows().front()->IsOutOfBounds(nullptr));
}

TEST_F(BasicChatUITest, TheChatSizeSetsTheLogsHeight) {
    auto height = [&] { return window->scrollRect->GetComponent<engine::ui::RectTransform>()->rect().height; };
    EXPECT_EQ(height(), 150.0f) << "size 3 when the preference is absent";
    window->AddSystemMessage("kept");
    // Each size step is 50 units and sizes above 10 count as 10, so 7 gives 350 and 25 gives 500.
    // Size 0 hides the log and the mobile button; its height here is not compared. It comes first,
    // while the line added above still holds a row that must return to the pool.
    struct Case {
        int size;
        bool shown;
        float height;
    } cases[] = {{0, false, 150.0f}, {7, true, 350.0f}, {10, true, 500.0f}, {25, true, 500.0f}, {1, true, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        engine::Preferences::Current().SetInt(game::ChatSizePreference::Key, c.size);
        window->ApplyChatSize();
        EXPECT_EQ(window->scrollRect->gameObject().activeSelf(), c.shown);
        EXPECT_EQ(window->mobileChatButton->gameObject().activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(height(), c.height);
        }
        if (!c.shown) {
            EXPECT_TRUE(window->ActiveRows().empty()) << "every row pooled";
            EXPECT_EQ(window->PooledRowCount(), 30);
        }
    }
}

TEST_F(BasicChatUITest, CommandsArePutToTheChatClientAndNeverSent) {
    RunUntil(10.0f);
    // Upper case and the trailing blank do not matter: the command is recognised all the same.
    Type("/HELP ");
    EXPECT_EQ(TakeLines().size(), 2u) << "the two help lines";
    EXPECT_EQ(InputText(), "");
    RunUntil(10.5f);
    Type("/help");
    EXPECT_EQ(TakeLines().size(), 2u) << "commands are not limited";
    Type("/dance");
    // Shown at 10.5 s, right after two commands, so commands do not start the cooldown either.
    EXPECT_EQ(TakeLines(), Lines{Own("/dance")}) << "no command: an ordinary line";
    // The input is trimmed before it is put to the chat client; the touch keyboard's line is not,
    // and a blank before the prefix makes it an ordinary line.
    Type(" /help");
    EXPECT_EQ(TakeLines().size(), 2u);
    window->SendFromKeyboard(" /help");
    // Treated as ordinary text, the line is still cleaned before it is shown, so the leading blank
    // is gone.
    EXPECT_EQ(TakeLines(), Lines{Own("/help")});
}

TEST_F(BasicChatUITest, ThePanelTheEscapeKeyAndTheTouchKeyboard) {
    EXPECT_FALSE(engine::ui::UiDriver::IsShown(Path(game::ChatWindowPaths::Panel)));
    engine::ui::UiDriver::Click(Path(game::ChatWindowPaths::OpenChatButton));
    EXPECT_TRUE(window->IsOpen());
    // Focus is expected only after a step, not straight after the click; the Escape key below also
    // needs a step to be read.
    ui.world.Step(0.5f);
    EXPECT_TRUE(window->messageInput->isFocused());
    window->messageInput->SetText("draft");
    engine::Input::TapKey(engine::KeyCode::Escape);
    ui.world.Step(0.5f);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(engine::ui::UiDriver::IsShown(Path(game::ChatWindowPaths::Panel)));
    // Closing with Escape throws the draft away instead of keeping it for the next time.
    EXPECT_EQ(InputText(), "");

    // The player's keyboard: typed on, then done or cancelled.
    struct Keyboards final : engine::ui::ITouchKeyboardHost {
        // Keeps the keyboard the window opened last, so the test can type on it and finish it as
        // the player would.
        std::shared_ptr<engine::ui::TouchScreenKeyboard> open;
        void Opened(const std::shared_ptr<engine::ui::TouchScreenKeyboard>& keyboard) override { open = keyboard; }
    };
    auto keyboards = std::make_shared<Keyboards>();
    engine::ui::TouchKeyboardHosts::Set(ui.world, keyboards);
    // Both endings type the same text and the lines are taken once after the loop, so a cancelled
    // keyboard that still sent would show as a second line.
    for (const auto status : {engine::ui::TouchScreenKeyboard::Status::Canceled, engine::ui::TouchScreenKeyboard::Status::Done}) {
        engine::ui::UiDriver::Click(Path(game::ChatWindowPaths::MobileChatButton));
        ASSERT_NE(keyboards->open, nullptr);
        EXPECT_EQ(keyboards->open->options().characterLimit, 60);
        keyboards->open->Type("typed");
        ui.world.Step(0.5f);
        EXPECT_NE(window->TouchKeyboard(), nullptr) << "still open while visible";
        keyboards->open->Finish(status);
        // The window notices the finished keyboard during a step, and only then sends the text and
        // lets go of it.
        ui.world.Step(0.5f);
        EXPECT_EQ(window->TouchKeyboard(), nullptr);
    }
    EXPECT_EQ(TakeLines(), Lines{Own("typed")}) << "only the finished one is sent";
}

class BasicChatUIWithoutChatClientTest : public BasicChatUITest {
protected:
    BasicChatUIWithoutChatClientTest() : BasicChatUITest(false) {}
};

// The second line follows at the same instant, yet not even a cooldown refusal appears: without a
// chat client the window shows nothing.
TEST_F(BasicChatUIWithoutChatClientTest, TheInputIsEmptiedAndNothingShown) {
    RunUntil(10.0f);
    Type("hello");
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(InputText(), "");
    Type("/help");
    EXPECT_TRUE(TakeLines().empty()) << "no chat client: no command either";
}

}  // namespace
