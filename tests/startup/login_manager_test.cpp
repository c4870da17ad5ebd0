/*
 * Runs the sign-in service from its start through sign-in, failures, sign-out and account
 * deletion, against an in-process authentication backend. StartWorld builds the world and installs
 * the client and a scripted account chooser; AddManager then creates the service, and a few frames
 * let its platform check finish before a sign-in is requested. Outcomes are read both from the
 * service's state and from the events collected in Announcements. The backend and the account
 * store outlive a world, so calling StartWorld again within a test plays the next run of the
 * program.
 */
#include "startup/login_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/world.h"
#include "platform/analytics.h"
#include "platform/auth/account_chooser.h"
#include "platform/auth/auth_client.h"
#include "platform/auth/device_account_sign_in_client.h"
#include "platform/network_monitor.h"
#include "startup/startup_texts.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/resource_manager.h"
#include "persistence/server_time_helper.h"
#include "startup/intro_manager.h"
#include "startup/player_data.h"
#include "support/auth_fixture.h"

namespace {

using game::LoginErrorKeys;
using game::LoginManager;
using game::LoginState;

// Records what the sign-in service announces.
struct Announcements {
    std::vector<game::LoginResult> completed;
    std::vector<std::string> errors;
    int logouts = 0;
    // The handlers capture this, so the object must stay where it was built; the fixture holds it
    // through a unique_ptr. The subscriptions are declared after the data they write to and are
    // therefore destroyed before it.
    engine::Subscription a = LoginManager::OnLoginComplete().Subscribe(
        [this](const game::LoginResult& r) { completed.push_back(r); });
    engine::Subscription b = LoginManager::OnLoginError().Subscribe([this](const std::string& m) { errors.push_back(m); });
    engine::Subscription c = LoginManager::OnLogoutComplete().Subscribe([this] { ++logouts; });
};

class LoginManagerTest : public ::testing::Test {
protected:
    // Created once per test and not in StartWorld, so the accounts on the device survive a
    // simulated restart.
    LoginManagerTest() { accounts = std::make_shared<platform::LocalAccountStore>(); }

    // A world like the program's: an authentication client keeping its sign-in in the data
    // directory, and the device sign-in on a chooser scripted for `account`.
    void StartWorld(const std::string& account = "alice") {
        // The scope refers to the old world and has to go before that world is replaced.
        scope.reset();
        world = backend.NewWorld();
        scope = std::make_unique<engine::WorldScope>(*world);
        // The old manager belonged to the previous world. Clearing the pointer makes SignedIn
        // create a new one instead of using a dangling one.
        manager = nullptr;
        // The path is the same on each call within a test, which is how a sign-in kept by one
        // world is found by the next.
        auth = &platform::AuthClient::Install(*world, backend.server, {backend.dataDir / "sign-in.json"});
        chooser = std::make_shared<platform::ScriptedAccountChooser>(account);
        platform::DeviceAccountSettings settings{&backend.server, accounts, chooser};
        platform::DeviceAccountSignInClient::InstallSettings(*world, settings);
        // A new recorder starts with empty lists, so checks after a restart see only what the new
        // run announces.
        announced = std::make_unique<Announcements>();
    }

    LoginManager& AddManager() {
        LoginManager& m = engine::GameObject::Create("LoginManager").AddComponent<LoginManager>();
        manager = &m;
        return m;
    }

    void Run(int frames = 10) { world->RunFrames(frames, 0.02f); }

    // Works with or without an existing manager: the first Run lets a new one become ready, the
    // second completes the sign-in. The check is an EXPECT because gtest's ASSERT macros need a
    // function that returns void.
    LoginManager& SignedIn() {
        if (manager == nullptr) AddManager();
        Run();
        manager->LoginWithGoogle();
        Run();
        EXPECT_TRUE(manager->IsLoggedIn());
        return *manager;
    }

    testing_support::AuthBackend backend;
    std::shared_ptr<platform::LocalAccountStore> accounts;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::WorldScope> scope;
    platform::AuthClient* auth = nullptr;
    std::shared_ptr<platform::ScriptedAccountChooser> chooser;
    std::unique_ptr<Announcements> announced;
    LoginManager* manager = nullptr;

    void SetUp() override { StartWorld(); }
    void TearDown() override {
        // Subscriptions go first, then the scope, then the world it refers to, all while the
        // backend that the world uses is still alive.
        announced.reset();
        scope.reset();
        world.reset();
    }
};

TEST_F(LoginManagerTest, BecomesReadyAfterThePlatformCheckAndSignsInWithGoogle) {
    AddManager();
    EXPECT_EQ(manager->CurrentState(), LoginState::Initializing);
    EXPECT_FALSE(manager->IsReady());
    // Two frames are enough for the platform check; until then the service reports Initializing
    // and is not ready.
    Run(2);
    EXPECT_EQ(manager->CurrentState(), LoginState::Ready);
    EXPECT_TRUE(platform::Analytics::Current().IsCollectionEnabled());

    manager->LoginWithGoogle();
    manager->LoginWithGoogle();  // ignored while the first runs
    EXPECT_EQ(manager->CurrentState(), LoginState::LoggingIn);
    Run();

    // One showing of the chooser, one completion and one analytics event together prove that the
    // second call had no effect.
    EXPECT_EQ(chooser->TimesShown(), 1);
    ASSERT_EQ(announced->completed.size(), 1u);
    const game::LoginResult& result = announced->completed[0];
    EXPECT_TRUE(result.Success);
    EXPECT_FALSE(result.IsNewUser);
    EXPECT_EQ(result.Provider, game::LoginProvider::Google);
    EXPECT_EQ(result.UserId, auth->CurrentUserId());
    // Both the address and the display name come from the account the chooser was scripted with,
    // "alice".
    EXPECT_EQ(result.Email, "alice@local");
    EXPECT_EQ(result.DisplayName, "alice");
    EXPECT_EQ(manager->UserId(), result.UserId);
    EXPECT_EQ(manager->UserEmail(), "alice@local");
    EXPECT_TRUE(manager->IsLoggedIn());

    const auto& events = platform::Analytics::Current().RecordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, platform::AnalyticsNames::EventLogin);
    ASSERT_EQ(events[0].parameters.size(), 1u);
    // std::get throws if the parameter holds something other than a string, so the type is checked
    // along with the value.
    EXPECT_EQ(std::get<std::string>(events[0].parameters[0].value), "Google");
}

TEST_F(LoginManagerTest, AKeptSignInIsLoggedInAtStartWithoutACompletionAndKeepsItsProvider) {
    SignedIn();
    // Copied out because the manager is destroyed with its world on the next line.
    const std::string userId = manager->UserId();
    StartWorld();  // the next run of the program
    AddManager();
    Run(2);
    EXPECT_EQ(manager->CurrentState(), LoginState::LoggedIn);
    EXPECT_EQ(manager->UserId(), userId);
    EXPECT_EQ(manager->UserProvider(), game::LoginProvider::Google);
    // A restored sign-in raises no completion event, so whoever waits for a login must also look
    // at the state at start.
    EXPECT_TRUE(announced->completed.empty());
    EXPECT_TRUE(announced->errors.empty());
}

TEST_F(LoginManagerTest, ACancelledChooserReportsTheEmptyTextAndLeavesTheServiceReady) {
    chooser = std::make_shared<platform::ScriptedAccountChooser>(platform::ScriptedAccountChooser::Cancelling());
    // The settings are replaced before the manager is added, so the service never meets the
    // chooser installed by StartWorld.
    platform::DeviceAccountSignInClient::InstallSettings(*world, {&backend.server, accounts, chooser});
    AddManager();
    Run(2);
    manager->LoginWithGoogle();
    Run();
    EXPECT_EQ(manager->CurrentState(), LoginState::Ready);
    // Cancelling still raises exactly one error event, and the service returns to Ready so that
    // the user can try again.
    EXPECT_EQ(announced->errors, std::vector<std::string>{""});
    EXPECT_TRUE(announced->completed.empty());
}

TEST_F(LoginManagerTest, EachSignInFailureGetsItsMessage) {
    // Codes without a text of their own, here InvalidCredential and Failure, share the Unknown
    // key.
    struct Case {
        const char* name;
        platform::AuthError code;
        std::string_view key;
    } cases[] = {
        {"invalid e-mail", platform::AuthError::InvalidEmail, LoginErrorKeys::InvalidEmail},
        {"wrong password", platform::AuthError::WrongPassword, LoginErrorKeys::WrongPassword},
        {"user not found", platform::AuthError::UserNotFound, LoginErrorKeys::UserNotFound},
        {"network", platform::AuthError::NetworkRequestFailed, LoginErrorKeys::NetworkRequestFailed},
        {"another code", platform::AuthError::InvalidCredential, LoginErrorKeys::Unknown},
        {"a plain failure", platform::AuthError::Failure, LoginErrorKeys::Unknown},
    };
    // One service handles all the cases, which works because each failure brings it back to Ready
    // and the next request is accepted.
    AddManager();
    Run(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expectation is a list of exactly one message, so the previous case's message has to
        // be removed.
        announced->errors.clear();
        auth->FailNext(platform::AuthOperation::SignIn, c.code, "refused");
        manager->LoginWithGoogle();
        Run();
        EXPECT_EQ(manager->CurrentState(), LoginState::Ready);
        EXPECT_EQ(announced->errors, std::vector<std::string>{LoginManager::GetLoginErrorMessage(c.key)});
    }
    EXPECT_EQ(LoginManager::GetLoginErrorMessage(LoginErrorKeys::Unknown), game::texts::Show(game::texts::LoginFailed));
    EXPECT_TRUE(announced->completed.empty());

    // Offline, the service answers with a network failure of its own.
    announced->errors.clear();
    // No failure is planted this time: the client itself must turn the offline state into the
    // network error.
    platform::NetworkMonitor::Current().SetOffline(true);
    manager->LoginWithGoogle();
    Run();
    EXPECT_EQ(announced->errors,
              std::vector<std::string>{LoginManager::GetLoginErrorMessage(LoginErrorKeys::NetworkRequestFailed)});
}

TEST_F(LoginManagerTest, AFailedPlatformCheckIsFinalAndReportedOnce) {
    // Set before the service exists, because the check runs in its first frames.
    auth->SetDependencyStatus(platform::DependencyStatus::UnavailableMissing);
    AddManager();
    Run();
    EXPECT_EQ(manager->CurrentState(), LoginState::Error);
    EXPECT_FALSE(manager->IsReady());
    const std::string initFailed = LoginManager::GetLoginErrorMessage(LoginErrorKeys::InitializationFailed);
    // Ten frames have passed and there is still a single message, so the check is not repeated.
    EXPECT_EQ(announced->errors, std::vector<std::string>{initFailed});

    manager->LoginWithGoogle();  // nothing to sign in with
    Run();
    EXPECT_EQ(manager->CurrentState(), LoginState::Error);
    EXPECT_EQ(chooser->TimesShown(), 0);
}

TEST_F(LoginManagerTest, AppleAndEmailAnswerWithTheirMessagesAndChangeNothing) {
    AddManager();
    Run(2);
    manager->LoginWithApple();
    manager->LoginWithEmail("a@b", "secret");
    // No frame is run between the calls and the checks: both methods answer at once, and the
    // messages arrive in call order.
    EXPECT_EQ(manager->CurrentState(), LoginState::Ready);
    EXPECT_EQ(announced->errors,
              (std::vector<std::string>{LoginManager::GetLoginErrorMessage(LoginErrorKeys::ProviderNotSupported),
                                        game::texts::Show(game::texts::LoginEmailUnavailable)}));
    // Neither call may reach the authentication client.
    EXPECT_EQ(auth->RequestCount(platform::AuthOperation::SignIn), 0);
}

TEST_F(LoginManagerTest, LogoutSignsOutOnceAndTheNextSignInShowsTheChooserAgain) {
    AddManager();
    Run(2);
    manager->Logout();  // not signed in: nothing at all
    EXPECT_EQ(announced->logouts, 0);

    // Reuses the manager added above, which is already ready.
    SignedIn();
    EXPECT_EQ(chooser->TimesShown(), 1);
    manager->Logout();
    // Logout takes effect within the call, so state, user id and event are checked without running
    // a frame.
    EXPECT_EQ(manager->CurrentState(), LoginState::Ready);
    EXPECT_FALSE(manager->IsLoggedIn());
    EXPECT_EQ(manager->UserId(), "");
    EXPECT_EQ(announced->logouts, 1);
    EXPECT_EQ(auth->CurrentUser(), nullptr);

    manager->LoginWithGoogle();
    Run();
    EXPECT_TRUE(manager->IsLoggedIn());
    // A second showing means the previous account is not silently reused after a sign-out.
    EXPECT_EQ(chooser->TimesShown(), 2);
}

TEST_F(LoginManagerTest, DeleteAccountNeedsASignedInUserAndKeepsItOnFailure) {
    AddManager();
    Run(2);
    engine::Task<bool> refused = manager->DeleteAccount();
    // Without a user the task is already complete when it is returned, and no delete request is
    // sent.
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_FALSE(refused.Result());
    EXPECT_EQ(auth->RequestCount(platform::AuthOperation::Delete), 0);

    SignedIn();
    auth->FailNext(platform::AuthOperation::Delete, platform::AuthError::NetworkRequestFailed, "offline");
    engine::Task<bool> failed = manager->DeleteAccount();
    // The task needs frames to finish, and Result is read only after it is known to be done.
    ASSERT_TRUE(testing_support::StepUntilDone(*world, failed));
    EXPECT_FALSE(failed.Result());
    EXPECT_TRUE(manager->IsLoggedIn());

    // The planted failure applied to one request only, so the same call now goes through for the
    // user who stayed signed in.
    engine::Task<bool> deleted = manager->DeleteAccount();
    ASSERT_TRUE(testing_support::StepUntilDone(*world, deleted));
    EXPECT_TRUE(deleted.Result());
    EXPECT_EQ(manager->CurrentState(), LoginState::Ready);
    EXPECT_FALSE(manager->IsLoggedIn());
    // A successful deletion is announced as a sign-out. The count of 1 also shows that the two
    // unsuccessful attempts announced none.
    EXPECT_EQ(announced->logouts, 1);

    // The next run starts signed out: the kept sign-in went with the account.
    StartWorld();
    AddManager();
    Run(2);
    EXPECT_EQ(manager->CurrentState(), LoginState::Ready);
}

TEST_F(LoginManagerTest, ASecondServiceDestroysItself) {
    // Kept separately because the next AddManager points manager at the duplicate, which destroys
    // itself.
    LoginManager& first = AddManager();
    AddManager();
    Run(2);
    EXPECT_EQ(LoginManager::Instance(), &first);
    EXPECT_EQ(engine::FindObjectsOfType<LoginManager>().size(), 1u);
    EXPECT_EQ(first.CurrentState(), LoginState::Ready);
}

}  // namespace
