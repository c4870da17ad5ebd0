/*
 * Drives the intro, from start prompt to field, by clicking and typing on its canvas and stepping
 * game time, then checks the intro's state, the notices shown and what the backend holds. The
 * fixture's helpers build on each other: tapping start leads to the Google sign-in, and choosing a
 * nickname waits for its panel first. Clients started in one test share the `game` backend, so a
 * second start with the same name acts as the next run of that device. Faults are injected through
 * the auth and database clients, which must happen after the client starts and before the intro
 * reaches the step concerned. The last test steps two worlds side by side and has to enter a
 * world's scope before touching its singletons.
 */
#include "startup/intro_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "persistence/data_manager.h"
#include "persistence/server_time_helper.h"
#include "platform/auth/auth_client.h"
#include "platform/database/database_client.h"
#include "platform/localization.h"
#include "startup/application.h"
#include "startup/level_loader.h"
#include "startup/login_manager.h"
#include "startup/player_data.h"
#include "startup/scene_indices.h"
#include "startup/startup_texts.h"
#include "support/game_client.h"

namespace {

using engine::ui::UiDriver;
using game::IntroLoadOutcome;
using game::IntroPaths;
using game::IntroState;
using testing_support::RunUntil;
using testing_support::OnField;
using testing_support::RunUntilIntro;
using json = nlohmann::json;
namespace texts = game::texts;

// One client of the game on a backend in memory, with the notices it shows.
class IntroTest : public testing_support::GameClientTest {
protected:
    void Start(const testing_support::ClientSetup& setup = {}) { StartClient(setup); }
    platform::AuthClient& Auth() { return platform::AuthClient::Current(); }
    // Dereferences without a check, so it and State() are for use while the intro scene is loaded.
    // After the field replaces it, IntroOf gives null; wait with OnField there instead.
    game::IntroManager& Intro() { return *testing_support::IntroOf(*world); }
    game::DataManager& Hub() { return *game::DataManager::Instance(); }
    IntroState State() { return Intro().CurrentState(); }
    // The ASSERT leaves this helper and not the calling test, so after a time-out the test records
    // the failure and runs on.
    void Await(IntroState state, double seconds = 20.0) {
        ASSERT_TRUE(RunUntilIntro(*world, state, seconds)) << "still " << game::ToString(State());
    }
    // Needs a signed-in user: with an empty id the path would be "users//" plus the rest.
    std::string UserPath(const std::string& below) { return "users/" + Hub().UserId() + "/" + below; }

    void TapStart() {
        Await(IntroState::WaitingForStart);
        UiDriver::Click(IntroPaths::StartButton);
    }
    // Only for a device without a kept sign-in, since a kept one skips the login panel and the
    // ASSERT on the state would fail. The start tap changes the state within the click, so no
    // frame is run before the checks. The sign-in itself is still under way on return; callers run
    // frames until the user id or the next state appears.
    void SignInWithGoogle() {
        TapStart();
        ASSERT_EQ(State(), IntroState::WaitingForLogin);
        ASSERT_TRUE(UiDriver::IsShown(IntroPaths::GoogleButton));
        EXPECT_FALSE(UiDriver::IsShown(IntroPaths::AppleButton));
        UiDriver::Click(IntroPaths::GoogleButton);
    }
    // Clearing first leaves just this nickname in the input, whatever an earlier attempt typed.
    // With an empty argument the input simply ends up empty.
    void TypeNickname(const std::string& nickname) {
        UiDriver::Get<engine::ui::InputField>(IntroPaths::NicknameInput).SetText("");
        UiDriver::Type(IntroPaths::NicknameInput, nickname);
    }
    // Returns right after the confirm click, while the request is still unanswered.
    void ChooseNickname(const std::string& nickname) {
        Await(IntroState::WaitingForNickname);
        TypeNickname(nickname);
        UiDriver::Click(IntroPaths::NicknameConfirm);
    }
};

TEST_F(IntroTest, ANewPlayerGoesFromTheStartPromptToTheFieldWithANickname) {
    Start();
    Run(0.3);
    EXPECT_EQ(State(), IntroState::Initializing);  // half a second after the service is ready
    SignInWithGoogle();
    Await(IntroState::WaitingForNickname);
    EXPECT_EQ(Intro().LoadOutcome(), IntroLoadOutcome::NewAccountCreated);
    EXPECT_FALSE(UiDriver::IsShown(IntroPaths::Blocker));
    EXPECT_FALSE(UiDriver::IsShown(IntroPaths::NicknameError));  // an empty input shows no error
    EXPECT_FALSE(UiDriver::IsInteractable(IntroPaths::NicknameConfirm));
    EXPECT_TRUE(game.Peek(UserPath("resources")).is_object());  // the first record is written

    ChooseNickname("Alice1");
    // The click moves the state on synchronously, so SettingNickname and the blocker are seen
    // without running a frame.
    EXPECT_EQ(State(), IntroState::SettingNickname);
    EXPECT_TRUE(UiDriver::IsShown(IntroPaths::Blocker));
    Await(IntroState::Ready);
    // Ready comes before the scene change, so reaching the field needs a wait of its own.
    EXPECT_TRUE(RunUntil(*world, [this] { return OnField(*world); }, 2.0));
    // The nickname is stored twice, as an index entry pointing to the user and in the user's
    // profile, and the two must agree.
    EXPECT_EQ(game.Peek("nicknames/Alice1/userId"), Hub().UserId());
    EXPECT_EQ(game.Peek(UserPath("profile/nickname")), "Alice1");
    EXPECT_EQ(Hub().Nickname(), "Alice1");
    EXPECT_TRUE(shown.empty());
    // The services of the whole run came along; the intro did not.
    EXPECT_NE(game::LoginManager::Instance(), nullptr);
    EXPECT_EQ(testing_support::IntroOf(*world), nullptr);
}

// The panels are built before the language is chosen; their labels follow the choice.
TEST_F(IntroTest, ThePanelsSpeakThePlayersLanguage) {
    // Holds the text entry and not a string, so that one table serves each language the test
    // checks.
    struct Label {
        const char* path;
        const game::LocalizedText* text;
    };
    const Label labels[] = {
        {"IntroCanvas/PressToStart", &texts::LabelPressToStart},
        {"IntroCanvas/LoginPanel/GoogleButton/Text", &texts::LabelGoogleLogin},
        {"IntroCanvas/NestedLoginPanel/Message", &texts::LabelNestedLogin},
        {"IntroCanvas/NestedLoginPanel/CancelButton/Text", &texts::LabelCancel},
        {"IntroCanvas/NicknamePanel/Prompt", &texts::LabelNicknamePrompt},
        {"IntroCanvas/NicknamePanel/NicknameInput/Placeholder", &texts::LabelNicknamePrompt},
        {"IntroCanvas/NoticePanel/Box/CloseButton/Text", &texts::LabelQuit},
        {"LoadingCanvas/LoadingPage/LoadingText", &texts::LabelLoading},
    };
    auto expectLanguage = [&](platform::TextLanguage language) {
        for (const Label& label : labels) {
            SCOPED_TRACE(label.path);
            EXPECT_EQ(UiDriver::Get<engine::ui::Text>(label.path).text(), label.text->Get(language));
        }
    };
    Start({.systemLanguage = "en_US.UTF-8"});
    Await(IntroState::WaitingForStart);
    expectLanguage(platform::TextLanguage::English);
    // No frame is run between the switch and the check: the labels have to change within the
    // locale call.
    platform::Localization::Current().SetSelectedLocale(std::string(platform::LocaleCodes::Japanese));
    expectLanguage(platform::TextLanguage::Japanese);
}

TEST_F(IntroTest, AReturningPlayerSkipsTheLoginPanelAndTheNickname) {
    Start();
    ASSERT_TRUE(testing_support::PlayNewAccountToField(*world, "Alice1"));
    // Copied now because the next Start replaces the client, and with it the hub this id is
    // compared against.
    const std::string userId = Hub().UserId();
    world->SimulateQuit();
    Run(0.5);

    Start();  // the next run of the same device
    TapStart();
    EXPECT_NE(State(), IntroState::WaitingForLogin);  // the kept sign-in went straight on
    EXPECT_FALSE(UiDriver::IsShown(IntroPaths::LoginPanel));
    ASSERT_TRUE(RunUntil(*world, [this] { return OnField(*world); }));
    EXPECT_EQ(Hub().UserId(), userId);
    EXPECT_EQ(Hub().Nickname(), "Alice1");
    EXPECT_EQ(Hub().CurrentLoginProvider(), game::LoginProvider::Google);
    EXPECT_EQ(game.Peek("users/" + userId + "/account/loginProvider"), "google");
}

TEST_F(IntroTest, AFieldThatCannotBeLoadedEndsInTheQuitNotice) {
    Start();
    SignInWithGoogle();
    Await(IntroState::WaitingForNickname);
    ChooseNickname("Alice1");
    // Ready is the gap the test needs: the intro has finished its own work but still exists to
    // react to a failed load. Raising the event by hand runs its handler at once, so the Error
    // state is checked without another frame.
    Await(IntroState::Ready);
    // The scene change has not happened yet; the loader reports that it never will.
    game::LevelLoader::instance()->loadFailed.Raise(game::kFieldSceneIndex);
    EXPECT_EQ(State(), IntroState::Error);
    EXPECT_EQ(shown, std::vector<std::string>{texts::Show(texts::NoticeStartingFailed)});
    EXPECT_EQ(UiDriver::VisibleText(IntroPaths::NoticeText), shown.at(0));
}

// The hub takes the provider of a kept sign-in from its account at the server, not from the
// kept file, which anyone on the desktop can edit.
TEST_F(IntroTest, AKeptSignInGivesTheHubTheProviderOfItsAccount) {
    Start();
    ASSERT_TRUE(testing_support::PlayNewAccountToField(*world, "Alice1"));
    const std::string userId = Hub().UserId();
    world->SimulateQuit();
    Run(0.5);
    // "phone" is the device name a default setup gets, and each device keeps its files in a folder
    // of that name.
    const std::filesystem::path kept = game.folders / "phone" / std::string(platform::AuthClient::kKeptSignInFileName);
    json keptSignIn = json::parse(*engine::ReadWholeFile(kept));
    // The file now says Apple while the account at the server says Google, so the checks below can
    // tell which of the two the hub believed.
    keptSignIn["provider"] = "Apple";
    ASSERT_TRUE(engine::WriteFileAtomically(kept, keptSignIn.dump()));

    Start();
    TapStart();
    ASSERT_TRUE(RunUntil(*world, [this] { return OnField(*world); }));
    EXPECT_EQ(Hub().UserId(), userId);
    EXPECT_EQ(Hub().CurrentLoginProvider(), game::LoginProvider::Google);
    EXPECT_EQ(game.Peek("users/" + userId + "/account/loginProvider"), "google");
}

TEST_F(IntroTest, ACancelledSignInLeavesTheLoginPanelUpWithoutANotice) {
    Start({.account = ""});  // the chooser is cancelled
    SignInWithGoogle();
    Run(0.5);
    EXPECT_EQ(State(), IntroState::WaitingForLogin);
    EXPECT_TRUE(UiDriver::IsShown(IntroPaths::LoginPanel));
    EXPECT_FALSE(UiDriver::IsShown(IntroPaths::Blocker));
    EXPECT_TRUE(shown.empty());
}

TEST_F(IntroTest, EachSignInFailureShowsItsNoticeOverTheLoginPanel) {
    // Pairs an auth error with the message key expected for it. InvalidCredential stands for an
    // error without a message of its own, which falls back to Unknown.
    struct Case {
        platform::AuthError code;
        std::string_view key;
    } cases[] = {
        {platform::AuthError::InvalidEmail, game::LoginErrorKeys::InvalidEmail},
        {platform::AuthError::WrongPassword, game::LoginErrorKeys::WrongPassword},
        {platform::AuthError::UserNotFound, game::LoginErrorKeys::UserNotFound},
        {platform::AuthError::NetworkRequestFailed, game::LoginErrorKeys::NetworkRequestFailed},
        {platform::AuthError::InvalidCredential, game::LoginErrorKeys::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        // Each case needs its own device because it ends signed in: on a shared one the kept
        // sign-in would skip the login panel in the next case. The name is the key without its
        // first five characters.
        Start({.name = std::string(c.key.substr(5))});
        // Fails one sign-in only, which is why the second click below succeeds with no further
        // setup.
        Auth().FailNext(platform::AuthOperation::SignIn, c.code, "refused");
        SignInWithGoogle();
        Run(0.5);
        EXPECT_EQ(State(), IntroState::WaitingForLogin);
        EXPECT_TRUE(UiDriver::IsShown(IntroPaths::LoginPanel));
        EXPECT_EQ(shown, std::vector<std::string>{game::LoginManager::GetLoginErrorMessage(c.key)});
        EXPECT_EQ(UiDriver::VisibleText(IntroPaths::NoticeText), shown.at(0));
        // The player may try again under the notice.
        UiDriver::Click(IntroPaths::GoogleButton);
        EXPECT_TRUE(RunUntil(*world, [this] { return !Hub().UserId().empty(); }, 2.0));
    }
}

TEST_F(IntroTest, ASignInServiceNotReadyWithinTenSecondsStopsTheStart) {
    Start();
    // Has to be set before the first frame runs, or the dependency check could be answered before
    // it is held.
    Auth().HoldNext(platform::AuthOperation::CheckDependencies);
    Run(9.9);
    EXPECT_EQ(State(), IntroState::Initializing);
    EXPECT_TRUE(UiDriver::IsShown(IntroPaths::Blocker));
    EXPECT_TRUE(shown.empty());

    // Together with the 9.9 s above this brackets the limit: nothing may show at 9.9 s, and the
    // error must be there by 10.4 s.
    Await(IntroState::Error, 0.5);
    EXPECT_EQ(shown, std::vector<std::string>{texts::Show(texts::NoticeStartupFailed)});
    EXPECT_TRUE(UiDriver::IsShown(IntroPaths::Blocker));  // the blocker stays on
    EXPECT_FALSE(UiDriver::IsShown(IntroPaths::StartButton));
}

TEST_F(IntroTest, ASignInServiceThatCannotRunIsReportedAtOnceThenTheStartFails) {
    // A Korean device: the report comes in the first frames, before a language is chosen.
    Start({.systemLanguage = "ko_KR.UTF-8"});
    Auth().SetDependencyStatus(platform::DependencyStatus::UnavailableMissing);
    Run(0.5);
    // The state is already WaitingForLogin although the panel is hidden, so the state alone does
    // not show that the player can sign in.
    EXPECT_EQ(State(), IntroState::WaitingForLogin);
    EXPECT_FALSE(UiDriver::IsShown(IntroPaths::LoginPanel));
    EXPECT_EQ(shown, std::vector<std::string>{game::LoginManager::GetLoginErrorMessage(
                         game::LoginErrorKeys::InitializationFailed)});

    // The early report does not end the wait for the service: the start still fails at its
    // ten-second limit, of which 0.5 s has passed.
    Await(IntroState::Error, 10.0);
    // Fatal on purpose, as the lines below index the second notice.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], texts::Show(texts::NoticeStartupFailed));
    EXPECT_EQ(UiDriver::VisibleText(IntroPaths::NoticeText), shown[1]);

    UiDriver::Click(IntroPaths::NoticeClose);  // the notice's only button quits
    EXPECT_TRUE(game::Application::Current().IsQuitRequested());
}

// The waits that go back to the start prompt when a request never answers.
TEST_F(IntroTest, TheLoginDataServerTimeAndRecordTimeOuts) {
    // Names the request left unanswered; the three follow each other in the intro, so each hold is
    // placed after the earlier stages have passed.
    enum class Hold { LoginRecord, ServerClock, UserRecord };
    struct Case {
        const char* name;
        Hold hold;
        double limit;
        const game::LocalizedText* notice;
    };
    // The limits come from the intro's own constants, so changing one there moves the test along
    // with it.
    const Case cases[] = {
        {"login-record", Hold::LoginRecord, game::IntroManager::kLoginDataTimeout, &texts::NoticeLoginDataFailed},
        {"server-clock", Hold::ServerClock, game::IntroManager::kServerTimeTimeout, &texts::NoticeServerTimeUnavailable},
        {"user-record", Hold::UserRecord, game::IntroManager::kUserDataTimeout, &texts::NoticeLoadTimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({.name = c.name});
        // Taken after Start so that the holds go to the client of this case.
        auto& database = platform::database::DatabaseClient::Current();
        SignInWithGoogle();
        switch (c.hold) {
            case Hold::LoginRecord:
                // From the sign-in on: the other-device check reads the account at once.
                database.SetNeverComplete("users");
                break;
            case Hold::ServerClock:
                ASSERT_TRUE(RunUntil(*world, [this] { return !Hub().UserId().empty(); }, 2.0));
                // Proves the hold comes early enough: had the clock already been made, holding its
                // requests would test nothing.
                ASSERT_FALSE(game::PlayerData::ServerClockExists());
                database.SetNeverComplete("serverTime");
                database.SetNeverComplete(UserPath("serverTimeSync"));
                break;
            case Hold::UserRecord:
                ASSERT_TRUE(RunUntil(*world, [] { return game::ServerTimeHelper::IsServerTimeReady(); }, 5.0));
                // Once the server time is ready the earlier stages have their answers, so holding
                // the whole user node stalls the record load alone.
                database.SetNeverComplete("users/" + Hub().UserId());
                break;
        }
        // A limit of L seconds, counted from the hold, must run out between L - 1 and L + 1: no
        // notice may show before this run ends, and the prompt must be back within the 2 s after
        // it.
        Run(c.limit - 1.0);
        EXPECT_TRUE(shown.empty());
        Await(IntroState::WaitingForStart, 2.0);
        EXPECT_EQ(shown, std::vector<std::string>{texts::Show(*c.notice)});
        EXPECT_TRUE(UiDriver::IsShown(IntroPaths::StartButton));
        EXPECT_FALSE(UiDriver::IsShown(IntroPaths::Blocker));
        // The start prompt under the notice offers a new attempt.
        UiDriver::Click(IntroPaths::StartButton);
        EXPECT_NE(State(), IntroState::WaitingForStart);
    }
}

TEST_F(IntroTest, TheBackKeyQuitsAtTheStartReturnsFromTheLoginPanelAndSignsOutAtTheNickname) {
    Start();
    TapStart();
    ASSERT_EQ(State(), IntroState::WaitingForLogin);
    engine::Input::TapKey(engine::KeyCode::Escape);
    // A key tap is noticed when a frame runs, so each tap needs a short run before its effect is
    // checked.
    Run(0.1);
    EXPECT_EQ(State(), IntroState::WaitingForStart);
    EXPECT_FALSE(UiDriver::IsShown(IntroPaths::LoginPanel));
    EXPECT_TRUE(UiDriver::IsShown(IntroPaths::StartButton));

    UiDriver::Click(IntroPaths::StartButton);
    UiDriver::Click(IntroPaths::GoogleButton);
    Await(IntroState::WaitingForNickname);
    int logouts = 0;
    // Counting shows that leaving the nickname panel signs out exactly once, not merely that the
    // player ends up signed out.
    engine::Subscription counted = game::LoginManager::OnLogoutComplete().Subscribe([&] { ++logouts; });
    engine::Input::TapKey(engine::KeyCode::Escape);
    Run(0.1);
    EXPECT_EQ(State(), IntroState::WaitingForLogin);
    EXPECT_TRUE(UiDriver::IsShown(IntroPaths::LoginPanel));
    EXPECT_FALSE(UiDriver::IsShown(IntroPaths::NicknamePanel));
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(game::LoginManager::Instance()->IsLoggedIn());
    EXPECT_EQ(Hub().UserId(), "");

    // Two taps with frames between them, because each goes back one step: the first closes the
    // login panel, the second quits from the prompt.
    engine::Input::TapKey(engine::KeyCode::Escape);  // back to the prompt, then out
    Run(0.1);
    engine::Input::TapKey(engine::KeyCode::Escape);
    Run(0.1);
    EXPECT_TRUE(game::Application::Current().IsQuitRequested());
}

TEST_F(IntroTest, TheConfirmButtonFollowsTheNicknameRulesAsTheyAreTyped) {
    Start();
    SignInWithGoogle();
    Await(IntroState::WaitingForNickname);
    struct Case {
        const char* typed;
        // "a" is too short, "Hero 1" has a space, and "xadminx" is refused for a word inside it
        // and not for the whole name.
        bool valid;
    } cases[] = {{"a", false}, {"Hero 1", false}, {"xadminx", false}, {"Hero1", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeNickname(c.typed);
        EXPECT_EQ(UiDriver::IsInteractable(IntroPaths::NicknameConfirm), c.valid);
        // An empty input is invalid but not reported: "a" gives true here, while "" gives false
        // although its button is disabled too.
        const bool errorShown = !c.valid && *c.typed != '\0';
        EXPECT_EQ(UiDriver::IsShown(IntroPaths::NicknameError), errorShown);
    }
    // Confirming an invalid text shows the rule's message and goes nowhere.
    TypeNickname("a");
    // The button is disabled for "a", so it is enabled by force to reach the check made on
    // confirming.
    Intro().nicknameConfirmButton->SetInteractable(true);
    UiDriver::Click(IntroPaths::NicknameConfirm);
    EXPECT_EQ(State(), IntroState::WaitingForNickname);
    EXPECT_EQ(UiDriver::VisibleText(IntroPaths::NicknameError),
              game::NicknameValidator::GetValidationMessage(game::NicknameErrorKeys::TooShort, "en"));
}

TEST_F(IntroTest, ANicknameTakenByAnotherPlayerIsRefusedOnThePanel) {
    // The nickname is given to another user id before the client starts, so the refusal comes from
    // the backend; "Taken1" itself passes the typing rules.
    game.Load("nicknames/Taken1", {{"userId", "someoneElse"}, {"createdAt", 1}});
    Start();
    SignInWithGoogle();
    ChooseNickname("Taken1");
    // Waits for a real return to the panel: the confirm click has already moved the state to
    // SettingNickname, so this cannot pass on the old state.
    Await(IntroState::WaitingForNickname);
    EXPECT_EQ(UiDriver::VisibleText(IntroPaths::NicknameError), texts::Show(texts::NicknameNotSet));
    EXPECT_TRUE(UiDriver::IsInteractable(IntroPaths::NicknameConfirm));
    EXPECT_FALSE(UiDriver::IsShown(IntroPaths::Blocker));
    EXPECT_TRUE(shown.empty());  // not a notice

    ChooseNickname("Free1");
    ASSERT_TRUE(RunUntil(*world, [this] { return OnField(*world); }));
}

// The shapes a user node can have when the intro loads it.
TEST_F(IntroTest, TheLoadedNodeDecidesBetweenPlayCreationNicknameAndDamage) {
    struct Case {
        const char* name;
        json node;  // under users/<id>, written before the load
        IntroState expected;
        IntroLoadOutcome outcome;
        const game::LocalizedText* notice;
    };
    // An empty nickname in the profile leads to the nickname panel, even with no heroes or
    // resources. A node with a hero and level 3 but neither nickname nor resources counts as
    // damaged. With nickname, resources and hero all present the account plays on.
    const Case cases[] = {
        {"without-nickname", {{"profile", {{"nickname", ""}, {"level", 1}}}},
         IntroState::WaitingForNickname, IntroLoadOutcome::WithoutNickname, nullptr},
        {"damaged", {{"heroes", {{"0", {{"heroUniqueId", 1}}}}}, {"profile", {{"level", 3}}}},
         IntroState::WaitingForStart, IntroLoadOutcome::None, &texts::NoticeAccountDamaged},
        {"complete", {{"profile", {{"nickname", "Old1"}, {"level", 4}}}, {"resources", {{"gold", 5}}},
                                {"heroes", {{"0", {{"heroUniqueId", 1}}}}}},
         IntroState::Ready, IntroLoadOutcome::CompleteAccount, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({.name = c.name});
        SignInWithGoogle();
        // The node must be placed in a narrow window: the user id has to be known to build the
        // path, and the intro must not have read the record yet.
        ASSERT_TRUE(RunUntil(*world, [this] { return !Hub().UserId().empty(); }, 2.0));
        const std::string userId = Hub().UserId();
        game.Load("users/" + userId, c.node);
        // Waits for the decision whatever it is, so that a wrong one fails the comparison below
        // with its value instead of timing out.
        ASSERT_TRUE(RunUntil(*world, [&] { return State() != IntroState::CheckingNestedLogin &&
                                                  State() != IntroState::LoadingData; }));
        // Read before more frames run, as a complete account goes on to the field and the intro
        // then ceases to exist.
        EXPECT_EQ(State(), c.expected);
        EXPECT_EQ(Intro().LoadOutcome(), c.outcome);
        if (c.notice != nullptr) {
            EXPECT_EQ(shown, std::vector<std::string>{texts::Show(*c.notice)});
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // Only a complete account records this sign-in's session times after loading.
        Run(0.3);
        EXPECT_EQ(game.Peek("users/" + userId + "/account/sessions/lastLoginAt").is_number(),
                  c.outcome == IntroLoadOutcome::CompleteAccount);
        // A damaged account is never overwritten by a new one.
        EXPECT_FALSE(game.Peek("users/" + userId + "/account/createdAt").is_number());
        world->SimulateQuit();
        Run(0.2);
        // The backend outlives the client, so the node is removed lest the next case find it.
        game.Load("users/" + userId, nullptr);
    }
}

// A node holding nothing but an account branch (what the sign-in's own writes leave when the
// first run ends before the account is made) is a new account to the intro and to the factory
// alike: it is created over, the account's values kept, instead of being refused on every run.
TEST_F(IntroTest, ANodeWithOnlyAnAccountIsCreatedOverKeepingTheAccount) {
    Start();
    SignInWithGoogle();
    ASSERT_TRUE(RunUntil(*world, [this] { return !Hub().UserId().empty(); }, 2.0));
    const std::string node = "users/" + Hub().UserId();
    // Written after the sign-in and before the load, with values a fresh account would not have,
    // so that 1234 and 2 below can only be the ones kept.
    game.Load(node, {{"account", {{"createdAt", 1234}, {"sessions", {{"totalLoginCount", 2}, {"lastActivityAt", 5000}}}}}});
    ASSERT_TRUE(RunUntil(*world, [&] { return State() != IntroState::CheckingNestedLogin &&
                                              State() != IntroState::LoadingData; }));
    EXPECT_EQ(State(), IntroState::WaitingForNickname);
    EXPECT_EQ(Intro().LoadOutcome(), IntroLoadOutcome::NewAccountCreated);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(game.Peek(node + "/account/createdAt"), 1234);
    // Still 2: this sign-in has not been counted while the nickname is missing.
    EXPECT_EQ(game.Peek(node + "/account/sessions/totalLoginCount"), 2);
    EXPECT_EQ(game.Peek(node + "/heroes/0/heroUniqueId"), 1);
    EXPECT_EQ(game.Peek(node + "/profile/nickname"), "");
}

// Alice plays on her phone; then she signs in on her tablet.
TEST_F(IntroTest, ASecondDeviceSigningInAsTheSameUserSignsTheFirstOutOnceWithANotice) {
    auto phone = game.NewClient({.name = "phone", .ownsClock = false});
    auto tablet = game.NewClient({.name = "tablet", .ownsClock = false});
    std::vector<std::string> phoneNotices;
    int phoneLogouts = 0;
    // Declared outside the block because the subscriptions must last for the whole test, while the
    // scope is needed only to subscribe.
    engine::Subscription a, b;
    {
        // Current() and the static events resolve to the world in scope, so without this the
        // handlers would not be tied to the phone.
        engine::WorldScope at(*phone);
        a = game::Application::Current().OnNoticeShown().Subscribe([&](const std::string& m) { phoneNotices.push_back(m); });
        b = game::LoginManager::OnLogoutComplete().Subscribe([&] { ++phoneLogouts; });
    }
    // Both devices step together on the one backend clock.
    auto step = [&](const std::function<bool()>& done) {
        // Checks before each round, so a condition that already holds costs no step; after 400
        // rounds it gives up and the final check returns false.
        for (int i = 0; i < 400 && !done(); ++i) game.StepRound({phone.get(), tablet.get()});
        return done();
    };
    // Runs the action with that world current and returns its result by value, so nothing refers
    // back into the scope after it closes.
    auto in = [](engine::World& w, auto action) {
        engine::WorldScope s(w);
        return action();
    };
    // A world without an intro counts as Ready, since the field has replaced it; this avoids the
    // null that the fixture's State() would dereference.
    auto stateOf = [](engine::World& w) {
        game::IntroManager* intro = testing_support::IntroOf(w);
        return intro ? intro->CurrentState() : IntroState::Ready;
    };

    // The phone plays to the field (the tablet waits at its start prompt meanwhile).
    ASSERT_TRUE(step([&] { return stateOf(*phone) == IntroState::WaitingForStart; }));
    in(*phone, [] { UiDriver::Click(IntroPaths::StartButton); UiDriver::Click(IntroPaths::GoogleButton); });
    ASSERT_TRUE(step([&] { return stateOf(*phone) == IntroState::WaitingForNickname; }));
    in(*phone, [] { UiDriver::Type(IntroPaths::NicknameInput, "Alice1"); UiDriver::Click(IntroPaths::NicknameConfirm); });
    ASSERT_TRUE(step([&] { return OnField(*phone); }));

    // The tablet is told the account is in use elsewhere, and goes on.
    ASSERT_TRUE(step([&] { return stateOf(*tablet) == IntroState::WaitingForStart; }));
    in(*tablet, [] { UiDriver::Click(IntroPaths::StartButton); UiDriver::Click(IntroPaths::GoogleButton); });
    ASSERT_TRUE(step([&] { return in(*tablet, [] { return UiDriver::IsShown(IntroPaths::NestedLoginPanel); }); }));
    EXPECT_EQ(stateOf(*tablet), IntroState::CheckingNestedLogin);
    // Signing in on the tablet does not disturb the phone yet; that follows only after the player
    // confirms.
    EXPECT_TRUE(phoneNotices.empty());
    in(*tablet, [] { UiDriver::Click(IntroPaths::NestedLoginConfirm); });
    ASSERT_TRUE(step([&] { return OnField(*tablet); }));

    // The phone signs out once and shows the notice on the field's panel.
    ASSERT_TRUE(step([&] { return !phoneNotices.empty(); }));
    // Sixty further rounds give a repeated sign-out or notice time to appear, so the counts below
    // prove "once" and not just "at least once".
    for (int i = 0; i < 60; ++i) game.StepRound({phone.get(), tablet.get()});
    EXPECT_EQ(phoneLogouts, 1);
    // The expected text is looked up in the phone's scope because the language belongs to a world.
    EXPECT_EQ(phoneNotices, std::vector<std::string>{in(*phone, [] { return texts::Show(texts::NoticeDuplicateSession); })});
    EXPECT_FALSE(in(*phone, [] { return game::LoginManager::Instance()->IsLoggedIn(); }));
    EXPECT_TRUE(in(*tablet, [] { return game::LoginManager::Instance()->IsLoggedIn(); }));
    // The phone is made current again while its subscriptions are released.
    engine::WorldScope at(*phone);
    a.Unsubscribe();
    b.Unsubscribe();
}

}  // namespace
