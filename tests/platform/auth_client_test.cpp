/*
 * Runs the sign-in client against a server object in the same process and checks whom it reports,
 * what it keeps on disk and when it notifies. Requests return tasks that finish as the world is
 * stepped, so the tests start a call, run StepUntilDone and then read the result or hand the
 * exception to CodeOf. The worlds of a test share one backend with its server and clock: a new
 * world with the same keptFile stands for a restart, a second one without it for another device.
 * Install and SignOut take effect inside the call, without a frame.
 */
#include "platform/auth/auth_client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/files.h"
#include "platform/network_monitor.h"
#include "support/auth_fixture.h"

namespace {

using platform::AuthClient;
using platform::AuthCredential;
using platform::AuthError;
using platform::AuthOperation;
using platform::AuthUser;
using testing_support::StepUntilDone;
using UserTask = engine::Task<std::shared_ptr<const AuthUser>>;

// Turns a task's exception into its code. None stands for an exception of another type, so a
// comparison with an expected code then fails instead of the exception leaving the test. The
// pointer must not be null, as std::rethrow_exception requires.
AuthError CodeOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const platform::AuthException& e) {
        return e.code();
    } catch (...) {
    }
    return AuthError::None;
}

class AuthClientTest : public ::testing::Test {
protected:
    testing_support::AuthBackend backend;
    // Members are initialised in this order: keptFile and world are both built from backend, and
    // world goes away before the server its client talks to.
    std::filesystem::path keptFile = backend.dataDir / "sign-in.json";
    std::unique_ptr<engine::World> world = backend.NewWorld();

    // Clients installed through here share keptFile, which is what carries a sign-in from one
    // world to the next.
    AuthClient& Install(engine::World& w) {
        return AuthClient::Install(w, backend.server, platform::AuthClientOptions{keptFile});
    }
    // Mints a provider token for subject, starts the sign-in and steps w until the task ends. w
    // must be the world that client was installed in, as its frames complete the request. A
    // failure is recorded and gives null.
    std::shared_ptr<const AuthUser> SignIn(AuthClient& client, engine::World& w, const std::string& subject) {
        UserTask task = client.SignInWithCredentialAsync(AuthCredential::Google(backend.ProviderToken(subject)));
        EXPECT_TRUE(StepUntilDone(w, task));
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }
    // Another device signs `subject` in and deletes the account.
    void DeleteFromAnotherDevice(const std::string& subject) {
        // This client is installed without options, so it is not handed keptFile. Only the other
        // world is stepped here: the client under test learns nothing of the deletion until it
        // next asks the server.
        auto other = backend.NewWorld("other");
        AuthClient& second = AuthClient::Install(*other, backend.server);
        SignIn(second, *other, subject);
        engine::Task<void> deleted = second.DeleteUserAsync();
        ASSERT_TRUE(StepUntilDone(*other, deleted));
        ASSERT_TRUE(deleted.IsCompletedSuccessfully()) << deleted.ErrorMessage();
    }
};

TEST_F(AuthClientTest, TheKeptSignInSurvivesARestartOfTheClient) {
    std::string userId;
    {
        AuthClient& client = Install(*world);
        userId = SignIn(client, *world, "alice")->userId;
        EXPECT_EQ(client.CurrentUser()->provider, platform::IdentityProvider::Google);
        EXPECT_EQ(client.CurrentUserId(), userId);
    }
    EXPECT_EQ(testing_support::PermissionBits(keptFile), 0600u);
    // The backend stays, so the server's accounts, the clock and the kept file outlast the old
    // world.
    world = backend.NewWorld();  // the program starts again

    AuthClient& restarted = Install(*world);
    int changes = 0;
    engine::Subscription watch = restarted.StateChanged().Subscribe([&] { ++changes; });
    ASSERT_NE(restarted.CurrentUser(), nullptr);  // at once, before any frame
    EXPECT_EQ(restarted.CurrentUserId(), userId);
    EXPECT_EQ(restarted.CurrentUser()->email, "alice@local");
    EXPECT_EQ(restarted.CurrentUser()->displayName, "Alice");

    // An ID token that the server accepts for the same user shows that the resumed client holds a
    // live session, not just a remembered profile.
    engine::Task<std::string> token = restarted.TokenAsync();
    ASSERT_TRUE(StepUntilDone(*world, token));
    ASSERT_TRUE(token.IsCompletedSuccessfully()) << token.ErrorMessage();
    EXPECT_EQ(backend.server.VerifyIdToken(token.Result()).value(), userId);
    EXPECT_EQ(changes, 0);  // a kept sign-in is no change
}

TEST_F(AuthClientTest, AKeptSignInWhoseSessionEndedIsDroppedAtTheFirstFrame) {
    {
        AuthClient& client = Install(*world);
        SignIn(client, *world, "alice");
        // The deletion comes last and world is not stepped after it, so keptFile still holds the
        // session that the server has ended.
        DeleteFromAnotherDevice("alice");
    }
    world = backend.NewWorld();
    AuthClient& restarted = Install(*world);
    ASSERT_NE(restarted.CurrentUser(), nullptr);
    std::vector<bool> signedIn;
    engine::Subscription watch =
        restarted.StateChanged().Subscribe([&] { signedIn.push_back(restarted.CurrentUser() != nullptr); });
    world->Step(0.02f);
    // One entry means one notification, and false means that CurrentUser() was already null when
    // it came.
    EXPECT_EQ(signedIn, std::vector<bool>{false});
    EXPECT_FALSE(std::filesystem::exists(keptFile));
}

TEST_F(AuthClientTest, AKeptSignInNamingAnotherUserThanItsSessionIsNotTaken) {
    std::string bobId;
    {
        auto other = backend.NewWorld("other");
        AuthClient& second = AuthClient::Install(*other, backend.server);
        bobId = SignIn(second, *other, "bob")->userId;
    }
    {
        AuthClient& client = Install(*world);
        SignIn(client, *world, "alice");
    }
    // Alice's kept session, edited to name Bob.
    nlohmann::json kept = nlohmann::json::parse(engine::ReadWholeFile(keptFile).value_or("{}"));
    // Only userId changes; the refresh token in the file still belongs to Alice's session. Bob's
    // is a real account on the same server, so a check that the user exists would not catch the
    // mismatch.
    kept["userId"] = bobId;
    ASSERT_TRUE(engine::WriteFileAtomically(keptFile, kept.dump()));
    world = backend.NewWorld();
    std::vector<engine::LogRecord> logged;
    // The sink goes in before Install because the kept file is read, and the warning logged,
    // inside that call.
    engine::Subscription sink = world->log().AddSink([&](const engine::LogRecord& r) { logged.push_back(r); });
    AuthClient& restarted = Install(*world);
    EXPECT_EQ(restarted.CurrentUser(), nullptr);  // at once: no request is ever issued as Bob
    EXPECT_FALSE(std::filesystem::exists(keptFile));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level, engine::LogLevel::Warning);
    EXPECT_NE(logged[0].message.find("another user"), std::string::npos) << logged[0].message;
}

// The kept file says who to resume; the session says who that is. An edited e-mail, display
// name or provider is replaced by the account's own, in the client and in the file.
TEST_F(AuthClientTest, AKeptSignInTakesWhoTheUserIsFromItsSession) {
    std::string aliceId;
    {
        AuthClient& client = Install(*world);
        aliceId = SignIn(client, *world, "alice")->userId;
    }
    nlohmann::json kept = nlohmann::json::parse(engine::ReadWholeFile(keptFile).value_or("{}"));
    // userId and the refresh token stay as they were, so the sign-in is accepted and only the
    // profile fields differ from the account.
    kept["email"] = "bob@local";
    kept["displayName"] = "Bob";
    kept["provider"] = "Apple";
    ASSERT_TRUE(engine::WriteFileAtomically(keptFile, kept.dump()));
    world = backend.NewWorld();
    AuthClient& restarted = Install(*world);
    ASSERT_NE(restarted.CurrentUser(), nullptr);
    EXPECT_EQ(restarted.CurrentUserId(), aliceId);
    EXPECT_EQ(restarted.CurrentUser()->email, "alice@local");
    EXPECT_EQ(restarted.CurrentUser()->displayName, "Alice");
    EXPECT_EQ(restarted.CurrentUser()->provider, platform::IdentityProvider::Google);
    // Read before any Step, so Install itself must have rewritten the file.
    const nlohmann::json mended = nlohmann::json::parse(engine::ReadWholeFile(keptFile).value_or("{}"));
    EXPECT_EQ(mended.value("email", ""), "alice@local");
    EXPECT_EQ(mended.value("provider", ""), "Google");
    world->Step(0.02f);
    EXPECT_EQ(restarted.CurrentUser()->email, "alice@local");
}

TEST_F(AuthClientTest, SignOutNotifiesInsideTheCallAndForgetsTheSession) {
    AuthClient& client = Install(*world);
    SignIn(client, *world, "alice");
    ASSERT_TRUE(std::filesystem::exists(keptFile));
    std::vector<std::string> events;
    engine::Subscription watch = client.StateChanged().Subscribe(
        [&] { events.push_back(client.CurrentUser() ? "signed in" : "signed out"); });

    client.SignOut();
    // This marker goes in after the call, so finding "signed out" ahead of it proves that
    // listeners ran before SignOut returned.
    events.push_back("SignOut returned");
    EXPECT_EQ(events, (std::vector<std::string>{"signed out", "SignOut returned"}));
    EXPECT_EQ(client.CurrentUser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(keptFile));

    client.SignOut();  // nobody signed in: no notification
    world->Step(0.02f);
    EXPECT_EQ(events.size(), 2u);
    engine::Task<std::string> token = client.TokenAsync();
    ASSERT_TRUE(StepUntilDone(*world, token));
    EXPECT_EQ(CodeOf(token.Exception()), AuthError::NoSignedInUser);
}

// Records the order of the notification and the awaiting caller's resumption.
engine::Task<void> AwaitThenRecord(engine::Task<void> operation, std::vector<std::string>& events) {
    co_await operation;
    events.push_back("caller resumed");
}
// This overload discards the user the task yields. Both versions take the operation by value, so
// it lives in the coroutine frame while suspended; events is a reference and has to outlive the
// coroutine.
engine::Task<void> AwaitThenRecord(UserTask operation, std::vector<std::string>& events) {
    co_await operation;
    events.push_back("caller resumed");
}

TEST_F(AuthClientTest, SignInAndDeletionNotifyBeforeTheCallerResumes) {
    engine::WorldScope scope(*world);  // the awaiting callers are coroutines of this world
    AuthClient& client = Install(*world);
    std::vector<std::string> events;
    engine::Subscription watch = client.StateChanged().Subscribe(
        [&] { events.push_back(client.CurrentUser() ? "changed: signed in" : "changed: signed out"); });

    // start is a function so that each operation begins inside the loop, after events is cleared.
    // The order matters: the deletion needs the user signed in by the first step.
    struct Step {
        const char* name;
        std::function<engine::Task<void>()> start;
        const char* change;
    } steps[] = {
        {"sign-in",
         [&] { return AwaitThenRecord(client.SignInWithCredentialAsync(AuthCredential::Google(backend.ProviderToken("alice"))), events); },
         "changed: signed in"},
        {"deletion", [&] { return AwaitThenRecord(client.DeleteUserAsync(), events); }, "changed: signed out"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        events.clear();
        engine::Task<void> caller = step.start();
        EXPECT_TRUE(events.empty());  // nothing happens inside the call
        ASSERT_TRUE(StepUntilDone(*world, caller));
        ASSERT_TRUE(caller.IsCompletedSuccessfully()) << caller.ErrorMessage();
        EXPECT_EQ(events, (std::vector<std::string>{step.change, "caller resumed"}));
    }
}

TEST_F(AuthClientTest, DeletionForgetsTheUserAndTheSubjectComesBackAsANewUser) {
    AuthClient& client = Install(*world);
    const std::string first = SignIn(client, *world, "alice")->userId;
    engine::Task<void> deleted = client.DeleteUserAsync();
    ASSERT_TRUE(StepUntilDone(*world, deleted));
    ASSERT_TRUE(deleted.IsCompletedSuccessfully()) << deleted.ErrorMessage();
    EXPECT_EQ(client.CurrentUser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(keptFile));
    EXPECT_FALSE(backend.server.FindAccount(first).has_value());

    const std::string second = SignIn(client, *world, "alice")->userId;
    // The provider subject is the same, but the deleted account's id is not handed out again.
    EXPECT_NE(second, first);

    // DeleteUserAsync acts on the signed-in user, so after SignOut it fails and the second account
    // stays on the server.
    client.SignOut();
    engine::Task<void> nobody = client.DeleteUserAsync();
    ASSERT_TRUE(StepUntilDone(*world, nobody));
    EXPECT_EQ(CodeOf(nobody.Exception()), AuthError::NoSignedInUser);
    EXPECT_TRUE(backend.server.FindAccount(second).has_value());
}

TEST_F(AuthClientTest, CredentialsTheServerCannotResolveAreRefused) {
    AuthClient& client = Install(*world);
    // Minted before the clock moves: 3600 seconds use up its hour. The Apple case mints its token
    // after that, so it is refused for its provider and not for its age.
    const std::string expiring = backend.ProviderToken("alice");
    backend.clock.AdvanceSeconds(3600);
    struct Case {
        const char* name;
        AuthCredential credential;
        AuthError code;
    } cases[] = {
        {"unknown", AuthCredential::Google("made-up"), AuthError::InvalidCredential},
        {"expired", AuthCredential::Google(expiring), AuthError::InvalidCredential},
        {"Apple", AuthCredential::Apple(backend.ProviderToken("alice")), AuthError::OperationNotAllowed},
    };
    int changes = 0;
    engine::Subscription watch = client.StateChanged().Subscribe([&] { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserTask task = client.SignInWithCredentialAsync(c.credential);
        ASSERT_TRUE(StepUntilDone(*world, task));
        EXPECT_EQ(CodeOf(task.Exception()), c.code);
    }
    UserTask email = client.SignInWithEmailAndPasswordAsync("alice@local", "password");
    ASSERT_TRUE(StepUntilDone(*world, email));
    EXPECT_EQ(CodeOf(email.Exception()), AuthError::OperationNotAllowed);
    // Covers all four refusals: none of them notified, signed anybody in or wrote the file.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(client.CurrentUser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(keptFile));
}

TEST_F(AuthClientTest, TokensAreRefreshedWhenForcedOrNearTheirExpiry) {
    AuthClient& client = Install(*world);
    const std::string userId = SignIn(client, *world, "alice")->userId;
    auto token = [&](bool force) {
        engine::Task<std::string> task = client.TokenAsync(force);
        EXPECT_TRUE(StepUntilDone(*world, task));
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
        return task.IsCompletedSuccessfully() ? task.Result() : std::string();
    };
    const std::string first = token(false);
    EXPECT_EQ(token(false), first);
    EXPECT_EQ(client.ServerRefreshCount(), 0);
    const std::string forced = token(true);
    EXPECT_NE(forced, first);
    EXPECT_EQ(client.ServerRefreshCount(), 1);
    // An ID token lasts one hour. If the forced one was issued at 0, it ends at 3,600,000 ms and
    // the clock now stands at 3,600,000 less the margin, so even an unforced call has to refresh.
    backend.clock.AdvanceMillis(60 * 60 * 1000 - AuthClient::kTokenRefreshMarginMillis);
    const std::string renewed = token(false);
    EXPECT_NE(renewed, forced);
    EXPECT_EQ(client.ServerRefreshCount(), 2);
    EXPECT_EQ(backend.server.VerifyIdToken(renewed).value(), userId);
}

TEST_F(AuthClientTest, ARefreshThatFindsTheSessionEndedSignsTheUserOut) {
    AuthClient& client = Install(*world);
    SignIn(client, *world, "alice");
    // The client has had no frame since and still holds Alice and an unexpired token, so it takes
    // the forced refresh below to bring the ended session to light.
    DeleteFromAnotherDevice("alice");

    std::vector<std::string> events;
    engine::Subscription watch = client.StateChanged().Subscribe([&] { events.push_back("changed"); });
    engine::Task<std::string> token = client.TokenAsync(true);
    token.ContinueWith([&](const engine::Task<std::string>&) { events.push_back("caller resumed"); });
    ASSERT_TRUE(StepUntilDone(*world, token));
    // An extra frame lets the continuation run, in case it is not called in the frame that
    // completed the task.
    world->Step(0.02f);
    EXPECT_EQ(CodeOf(token.Exception()), AuthError::UserTokenExpired);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "caller resumed"}));
    EXPECT_EQ(client.CurrentUser(), nullptr);
}

TEST_F(AuthClientTest, TheDependencyCheckAndTheTestControls) {
    AuthClient& client = Install(*world);
    engine::Task<platform::DependencyStatus> available = client.CheckAndFixDependenciesAsync();
    EXPECT_FALSE(available.IsCompleted());  // answered from the frame, never inside the call
    ASSERT_TRUE(StepUntilDone(*world, available));
    EXPECT_EQ(available.Result(), platform::DependencyStatus::Available);
    client.SetDependencyStatus(platform::DependencyStatus::UnavailableUpdateRequired);
    engine::Task<platform::DependencyStatus> missing = client.CheckAndFixDependenciesAsync();
    ASSERT_TRUE(StepUntilDone(*world, missing));
    EXPECT_EQ(missing.Result(), platform::DependencyStatus::UnavailableUpdateRequired);

    // Latency in frames.
    client.SetLatencyFrames(3);
    engine::Task<platform::DependencyStatus> slow = client.CheckAndFixDependenciesAsync();
    int frames = 0;
    // The cap of 10 stops the loop if the task never completes. Three frames of latency give 4
    // here, since the answer takes one frame more.
    while (!slow.IsCompleted() && frames < 10) {
        world->Step(0.02f);
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    client.SetLatencyFrames(0);

    // An injected failure never reaches the server; a held request never completes.
    client.FailNext(AuthOperation::SignIn, AuthError::NetworkRequestFailed, "the line is down");
    UserTask failed = client.SignInWithCredentialAsync(AuthCredential::Google(backend.ProviderToken("alice")));
    ASSERT_TRUE(StepUntilDone(*world, failed));
    EXPECT_EQ(CodeOf(failed.Exception()), AuthError::NetworkRequestFailed);
    EXPECT_EQ(failed.ErrorMessage(), "the line is down");
    EXPECT_EQ(backend.server.AccountCount(), 0u);
    client.HoldNext(AuthOperation::SignIn);
    UserTask held = client.SignInWithCredentialAsync(AuthCredential::Google(backend.ProviderToken("alice")));
    EXPECT_FALSE(StepUntilDone(*world, held, 20));
    // The failed and the held request both count, which gives 2.
    EXPECT_EQ(client.RequestCount(AuthOperation::SignIn), 2);

    // Offline, requests fail as a network failure.
    platform::NetworkMonitor& monitor = world->registry().GetOrCreate<platform::NetworkMonitor>();
    monitor.SetOffline(true);
    UserTask offline = client.SignInWithCredentialAsync(AuthCredential::Google(backend.ProviderToken("alice")));
    ASSERT_TRUE(StepUntilDone(*world, offline));
    EXPECT_EQ(CodeOf(offline.Exception()), AuthError::NetworkRequestFailed);
}

TEST_F(AuthClientTest, ADamagedKeptSignInIsIgnoredWithAWarning) {
    // Valid JSON with a version, but fields such as refreshToken are missing, so parsing alone
    // does not reveal the damage.
    ASSERT_TRUE(engine::WriteFileAtomically(keptFile, R"({"version":1,"userId":"u"})"));
    std::vector<engine::LogRecord> logged;
    engine::Subscription sink = world->log().AddSink([&](const engine::LogRecord& r) { logged.push_back(r); });
    AuthClient& client = Install(*world);
    EXPECT_EQ(client.CurrentUser(), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level, engine::LogLevel::Warning);
    EXPECT_NE(logged[0].message.find(keptFile.string()), std::string::npos);
    SignIn(client, *world, "alice");  // and the next sign-in replaces it
    EXPECT_NE(engine::ReadWholeFile(keptFile).value_or("").find("refreshToken"), std::string::npos);
}

}  // namespace

namespace {

// Collects an ID token, a refresh token and the messages of two worlds, then searches each message
// for each token. The second world resumes from a session that has ended, which makes the client
// log while it has a refresh token at hand.
TEST_F(AuthClientTest, NoTokenReachesTheLog) {
    std::vector<std::string> lines;
    engine::Subscription sink = world->log().AddSink([&](const engine::LogRecord& r) { lines.push_back(r.message); });
    std::vector<std::string> secrets;
    {
        AuthClient& client = Install(*world);
        SignIn(client, *world, "alice");
        engine::Task<std::string> token = client.TokenAsync(true);
        ASSERT_TRUE(StepUntilDone(*world, token));
        secrets.push_back(token.Result());
        const auto kept = nlohmann::json::parse(engine::ReadWholeFile(keptFile).value_or("{}"));
        secrets.push_back(kept.value("refreshToken", ""));
        // An empty string is found at position 0 of any line, so an empty secret would fail the
        // search below without any leak.
        ASSERT_FALSE(secrets.back().empty());
    }
    DeleteFromAnotherDevice("alice");
    // A restart whose kept sign-in has ended is logged.
    ASSERT_TRUE(engine::WriteFileAtomically(
        keptFile, nlohmann::json{{"version", 1}, {"userId", "u"}, {"email", ""}, {"displayName", ""},
                                 {"provider", "Google"}, {"refreshToken", secrets.back()}}
                      .dump()));
    auto restarted = backend.NewWorld();
    // The first world's sink does not see this one, so the new world gets its own, filling the
    // same list from before Install runs.
    engine::Subscription restartedSink =
        restarted->log().AddSink([&](const engine::LogRecord& r) { lines.push_back(r.message); });
    AuthClient& client = Install(*restarted);
    restarted->Step(0.02f);
    EXPECT_EQ(client.CurrentUser(), nullptr);
    // Without a logged line the loop would check nothing and pass.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

}  // namespace
