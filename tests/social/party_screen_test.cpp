// The party screen over the real party service: players as worlds of one backend, each with its
// screen on a canvas, its published field-hero record and a hero catalogue of two heroes.
#include "social/party_management_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "persistence/server_time_manager.h"
#include "platform/database/database_client.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "social/party_fixture.h"
#include "social/party_screen_texts.h"

namespace {

using game::PartyInvitationSlot;
using game::PartyManagementUI;
using game::PartyMemberSlot;
using game::PartyScreenPaths;
using testing_support::PartyPlayer;
using Lines = std::vector<std::string>;

std::string Path(std::string_view element) { return "Canvas/" + std::string(element); }

class PartyScreenTest : public testing_support::PartyTest {
protected:
    // A signed-in player with its published record (hero 1 at +2, or an unknown hero 99) and a
    // hero catalogue; its screen comes with Screen().
    PartyPlayer& Member(const std::string& nickname, int heroId = 1, int combatPower = 100) {
        PartyPlayer& player = Player(nickname);
        backend.Load("fieldHeroes/" + nickname,
                     {{"nickname", nickname}, {"heroUniqueId", heroId}, {"enhanceLevel", 2}, {"combatPower", combatPower}});
        engine::WorldScope scope(player.world());
        std::vector<game::HeroInfo> heroes(1);
        heroes[0].heroUniqueId = 1;
        heroes[0].displayName = "Knight";
        engine::GameObject::Create("Heroes").AddComponent<game::HeroManager>(heroes, std::vector<game::ClassIconInfo>{}, "");
        return player;
    }
    // Builds the player's screen and steps until its first redraw is done.
    PartyManagementUI& Screen(PartyPlayer& player) {
        PartyManagementUI* screen = nullptr;
        {
            engine::WorldScope scope(player.world());
            engine::ui::CreateEventSystem();
            screen = &PartyManagementUI::Build(engine::ui::CreateCanvas("Canvas").transform());
        }
        Rounds(12);
        return *screen;
    }
    // "nickname ★ | hero | power | kick" of each member row, in its order on screen.
    static Lines Rows(const PartyManagementUI& screen) {
        Lines rows;
        for (const PartyMemberSlot* row : screen.MemberRows()) {
            std::string line = row->nicknameText->text();
            if (row->leaderIcon->activeSelf()) line += " \u2605";
            line += " | " + row->heroInfoText->text() + " | " + row->combatPowerText->text();
            if (row->kickButton->gameObject().activeSelf()) line += " | kick";
            rows.push_back(line);
        }
        return rows;
    }
    static bool Shown(const engine::Ref<engine::ui::Button>& button) { return button->gameObject().activeSelf(); }
    template <typename F>
    void In(PartyPlayer& player, F act) {
        engine::WorldScope scope(player.world());
        act();
    }
    void Join(PartyPlayer& leader, PartyPlayer& member) {
        ASSERT_TRUE(Run(leader, [&](game::PartyManager& p) { return p.SendInvite(member.nickname); }).success);
        ASSERT_TRUE(Run(member, [&](game::PartyManager& p) { return p.AcceptInvite(leader.nickname); }).success);
    }
};

TEST_F(PartyScreenTest, TheLeadersAndAMembersViewOverThreeWorlds) {
    PartyPlayer& kim = Member("kim");
    PartyPlayer& zed = Member("zed", 99, 250);
    PartyPlayer& amy = Member("amy", 1, 90);
    ASSERT_TRUE(Run(kim, [](game::PartyManager& p) { return p.CreateParty(); }).success);
    Join(kim, zed);
    Join(kim, amy);
    PartyManagementUI& kimScreen = Screen(kim);
    PartyManagementUI& zedScreen = Screen(zed);

    // The leader first, then by nickname; kick buttons for the leader, on the others' rows.
    EXPECT_EQ(kimScreen.titleText->text(), "kim의 파티 (3/3)");
    EXPECT_EQ(Rows(kimScreen), (Lines{"kim \u2605 | Knight +2 | 전투력 100", "amy | Knight +2 | 전투력 90 | kick",
                                      "zed | ??? +2 | 전투력 250 | kick"}));
    EXPECT_TRUE(Shown(kimScreen.inviteButton) && Shown(kimScreen.disbandButton) && !Shown(kimScreen.leaveButton));
    EXPECT_TRUE(kimScreen.myPartySection->activeSelf() && !kimScreen.noPartySection->activeSelf());
    EXPECT_EQ(Rows(zedScreen), (Lines{"kim \u2605 | Knight +2 | 전투력 100", "amy | Knight +2 | 전투력 90",
                                      "zed | ??? +2 | 전투력 250"}));
    EXPECT_TRUE(!Shown(zedScreen.inviteButton) && !Shown(zedScreen.disbandButton) && Shown(zedScreen.leaveButton));

    // Amy leaves and comes back: her row goes at the next redraw and comes back last.
    ASSERT_TRUE(Run(amy, [](game::PartyManager& p) { return p.LeaveParty(); }).success);
    Rounds(12);
    EXPECT_EQ(kimScreen.titleText->text(), "kim의 파티 (2/3)");
    EXPECT_EQ(Rows(kimScreen).size(), 2u);
    Join(kim, amy);
    Rounds(12);
    EXPECT_EQ(Rows(kimScreen), (Lines{"kim \u2605 | Knight +2 | 전투력 100", "zed | ??? +2 | 전투력 250 | kick",
                                      "amy | Knight +2 | 전투력 90 | kick"}));

    // Kim kicks Zed from his row: Kim's screen redraws, Zed's (Kicked) keeps its view.
    In(kim, [&] {
        kimScreen.OpenUI();
        engine::ui::Canvas::ForceUpdateCanvases();
        const auto corners = kimScreen.MemberRows()[1]->kickButton->rectTransform().GetWorldCorners();
        const engine::Vector2 centre((corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f);
        engine::ui::UiDriver::ClickAt(centre);
    });
    ASSERT_TRUE(RoundsUntil([&] { return !zed.party->IsInParty(); }));
    Rounds(12);
    // Redraws begun before the kick, with Zed still in their record, do not bring his row back.
    EXPECT_EQ(Rows(kimScreen), (Lines{"kim \u2605 | Knight +2 | 전투력 100", "amy | Knight +2 | 전투력 90 | kick"}));
    // Zed heard his entry go (a redraw, still in the party), then Kicked: nothing more. His
    // screen shows the party he is no longer in until the next redraw.
    EXPECT_EQ(zedScreen.titleText->text(), "kim의 파티 (2/3)");
    EXPECT_TRUE(zedScreen.myPartySection->activeSelf());
    In(zed, [&] { zedScreen.HandlePartyEvent(game::PartyEventType::Kicked, ""); });
    Rounds(8);
    EXPECT_TRUE(zedScreen.myPartySection->activeSelf()) << "Kicked redraws nothing";
    In(zed, [&] { zedScreen.OpenUI(); });
    Rounds(8);
    EXPECT_EQ(zedScreen.titleText->text(), "파티");
    EXPECT_TRUE(zedScreen.noPartySection->activeSelf() && !zedScreen.myPartySection->activeSelf());
}

TEST_F(PartyScreenTest, RemainingTimeAsAPureFunctionOfTheMillisecondsLeft) {
    using Language = platform::TextLanguage;
    struct Case {
        std::int64_t remaining;
        Language language;
        const char* shown;
    } cases[] = {
        {90'061'000, Language::Default, "1일 1시간 남음"},
        {90'061'000, Language::English, "1d 1h left"},
        {86'400'000, Language::Japanese, "残り1日0時間"},
        {86'399'999, Language::English, "23h 59m left"},
        {3'600'000, Language::English, "1h 0m left"},
        {3'599'999, Language::English, "59m 59s left"},
        {60'000, Language::English, "1m 0s left"},
        {59'999, Language::English, "59s left"},
        {59'999, Language::Default, "59초 남음"},
        {999, Language::English, "0s left"},
        {0, Language::English, "Expired"},
        {-5'000, Language::Japanese, "期限切れ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PartyInvitationSlot::FormatRemainingTime(c.remaining, c.language), c.shown) << c.remaining;
    }
}

TEST_F(PartyScreenTest, InvitationRowsCountDownAndAnswer) {
    PartyPlayer& kim = Member("kim");
    PartyPlayer& lee = Member("lee");
    PartyPlayer& zed = Member("zed");
    for (PartyPlayer* leader : {&kim, &lee}) {
        ASSERT_TRUE(Run(*leader, [](game::PartyManager& p) { return p.CreateParty(); }).success);
        ASSERT_TRUE(Run(*leader, [](game::PartyManager& p) { return p.SendInvite("zed"); }).success);
    }
    In(zed, [] { ASSERT_NE(game::ServerTimeManager::Instance(), nullptr); });
    ASSERT_TRUE(RoundsUntil([&] {
        const auto* clock = engine::Service<game::ServerTimeManager>::Find(zed.world());
        return clock != nullptr && clock->IsServerTimeReady();
    }));
    PartyManagementUI& screen = Screen(zed);
    EXPECT_EQ(screen.titleText->text(), "파티");
    EXPECT_TRUE(screen.noPartySection->activeSelf() && screen.invitationSection->activeSelf());
    std::vector<PartyInvitationSlot*> rows = screen.InvitationRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->fromText->text(), "kim의 파티");
    EXPECT_EQ(rows[0]->timeLeftText->text(), "23시간 59분 남음");
    EXPECT_FALSE(rows[0]->IsCountingDown()) << "drawn once while the screen is hidden";
    In(zed, [&] { screen.OpenUI(); });
    EXPECT_TRUE(screen.IsLoadingInvitations()) << "opening reloads the list";
    Rounds(8);
    EXPECT_FALSE(screen.IsLoadingInvitations());
    rows = screen.InvitationRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->IsCountingDown());
    EXPECT_EQ(rows[1]->fromText->text(), "lee의 파티");

    // One row per leader, whatever the list holds.
    std::vector<game::Party::PartyInvite> twice(2, game::Party::PartyInvite("kim"));
    twice[0].expiresAt = twice[1].expiresAt = "1";
    In(zed, [&] { screen.ShowInvitations(twice); });
    EXPECT_EQ(screen.InvitationRows().size(), 3u);
    EXPECT_EQ(zed.log.Count(engine::LogLevel::Warning, "second invitation from kim"), 1);
    Rounds(4);
    PartyInvitationSlot* expired = screen.InvitationRows().back();
    EXPECT_EQ(expired->timeLeftText->text(), "만료됨");
    EXPECT_FALSE(expired->acceptButton->IsInteractable());
    EXPECT_TRUE(expired->rejectButton->IsInteractable());

    // A rejection that fails keeps its row, both buttons off; one that works reloads the list.
    In(zed, [&] { (void)screen.LoadInvitations(); });
    Rounds(8);
    rows = screen.InvitationRows();
    ASSERT_EQ(rows.size(), 2u);
    In(zed, [] { engine::Service<platform::database::DatabaseClient>::Find()->FailNextOperations("partyInvites", 1, "refused"); });
    In(zed, [&] { rows[1]->OnRejectClicked(); });
    EXPECT_FALSE(rows[1]->acceptButton->interactable() || rows[1]->rejectButton->interactable());
    Rounds(8);
    // The screen does nothing on the failure; the service, whose inbox had the invitation back,
    // announced it again, and the list was loaded anew with it.
    rows = screen.InvitationRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->FromLeaderNickname(), "lee");
    EXPECT_TRUE(rows[1]->rejectButton->interactable());
    In(zed, [&] { rows[1]->OnRejectClicked(); });
    Rounds(8);
    ASSERT_EQ(screen.InvitationRows().size(), 1u);
    EXPECT_EQ(screen.InvitationRows()[0]->FromLeaderNickname(), "kim");

    // Accepting hides the screen; the party view follows the events.
    In(zed, [&] { screen.InvitationRows()[0]->OnAcceptClicked(); });
    Rounds(12);
    EXPECT_TRUE(zed.party->IsInParty());
    EXPECT_FALSE(screen.IsOpen());
    EXPECT_EQ(screen.titleText->text(), "kim의 파티 (2/3)");
    EXPECT_FALSE(screen.IsLoadingInvitations());
}

TEST_F(PartyScreenTest, TheInvitePopupFiltersTrimsAndRefuses) {
    PartyPlayer& kim = Member("kim");
    backend.Load("nicknames/abcdefgh", {{"userId", "someone"}, {"createdAt", 1}});
    ASSERT_TRUE(Run(kim, [](game::PartyManager& p) { return p.CreateParty(); }).success);
    PartyManagementUI& screen = Screen(kim);
    In(kim, [&] {
        screen.OpenUI();
        engine::ui::UiDriver::Click(Path(PartyScreenPaths::InviteButton));
        ASSERT_TRUE(screen.invitePopup->IsOpen());
        engine::ui::UiDriver::Type(Path(PartyScreenPaths::InviteInput), "a");
        EXPECT_FALSE(engine::ui::UiDriver::IsInteractable(Path(PartyScreenPaths::DirectInviteButton)));
        engine::ui::UiDriver::Type(Path(PartyScreenPaths::InviteInput), "bcdefghi");
        EXPECT_EQ(screen.invitePopup->nicknameInputField->text(), "abcdefghi");
        engine::ui::UiDriver::Click(Path(PartyScreenPaths::DirectInviteButton));
        EXPECT_TRUE(screen.invitePopup->IsOpen()) << "9 characters are refused by the popup";
        EXPECT_EQ(screen.invitePopup->nicknameInputField->text(), "abcdefghi");
    });
    EXPECT_EQ(kim.log.Count(engine::LogLevel::Warning, "not 9"), 1);
    In(kim, [&] {
        screen.invitePopup->nicknameInputField->SetText("");
        engine::ui::UiDriver::Type(Path(PartyScreenPaths::InviteInput), "  abcdefgh  ");
        EXPECT_EQ(screen.invitePopup->nicknameInputField->text(), "abcdefgh") << "blanks are no nickname's";
        engine::ui::UiDriver::Click(Path(PartyScreenPaths::DirectInviteButton));
        EXPECT_FALSE(screen.invitePopup->IsOpen());
    });
    Rounds(8);
    EXPECT_TRUE(Peek("partyInvites/abcdefgh/kim").is_object()) << "sent";

    // The background closes the popup and forgets its text.
    In(kim, [&] {
        engine::ui::UiDriver::Click(Path(PartyScreenPaths::InviteButton));
        engine::ui::UiDriver::Type(Path(PartyScreenPaths::InviteInput), "lee");
        engine::ui::UiDriver::ClickAt(engine::ui::UiDriver::ScreenPointOf(Path(PartyScreenPaths::InviteBackground), {0.05f, 0.05f}));
        EXPECT_FALSE(screen.invitePopup->IsOpen());
        EXPECT_EQ(screen.invitePopup->nicknameInputField->text(), "");
    });
}

}  // namespace
