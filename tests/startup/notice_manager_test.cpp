/*
 * Checks a notice panel built under the test world's UI root: which of two messages it keeps, what
 * closing it asks of the application, and how it copes with a second panel or a missing label. The
 * fixture also collects each message the application reports, so a test can compare the screen
 * with the report.
 */
#include "startup/notice_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_driver.h"
#include "startup/application.h"
#include "support/ui_world.h"

namespace {

using engine::ui::UiDriver;

class NoticeManagerTest : public ::testing::Test {
protected:
    testing_support::UiWorld ui;
    game::NoticeManager& notice = game::NoticeManager::Build(ui.root());
    std::vector<std::string> reported;
    engine::Subscription reports =
        game::Application::Current().OnNoticeShown().Subscribe([this](const std::string& m) { reported.push_back(m); });
};

TEST_F(NoticeManagerTest, TheFirstNoticeStaysAndClosingItQuits) {
    EXPECT_FALSE(UiDriver::IsShown("Canvas/Notice/NoticePanel"));
    notice.ShowNotice("first");
    // Neither replaces the text on screen nor reaches `reported`, which still holds one entry
    // below.
    notice.ShowNotice("second");
    EXPECT_TRUE(UiDriver::IsShown("Canvas/Notice/NoticePanel"));
    EXPECT_EQ(UiDriver::VisibleText("Canvas/Notice/NoticePanel/Box/NoticeText"), "first");
    EXPECT_EQ(reported, std::vector<std::string>{"first"});

    EXPECT_FALSE(game::Application::Current().IsQuitRequested());
    UiDriver::Click("Canvas/Notice/NoticePanel/Box/CloseButton");
    EXPECT_TRUE(game::Application::Current().IsQuitRequested());
}

TEST_F(NoticeManagerTest, ASecondPanelDestroysItselfAndAPanelWithoutTextShowsNothing) {
    game::NoticeManager& second = game::NoticeManager::Build(ui.root());
    ui.world.Step(0.02f);
    EXPECT_EQ(game::NoticeManager::Instance(), &notice);
    (void)second;

    // Without its label the panel drops the whole call: it stays hidden and nothing is reported.
    notice.noticeText = nullptr;
    notice.ShowNotice("lost");
    EXPECT_FALSE(notice.IsShowing());
    EXPECT_TRUE(reported.empty());
}

}  // namespace
