#include "platform/auth/device_account_sign_in_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "platform/auth/auth_client.h"
#include "support/auth_fixture.h"

namespace {

using platform::AccountChoice;
using platform::DeviceAccount;
using platform::DeviceAccountSignInClient;
using testing_support::StepUntilDone;

// A chooser that answers only when told, as a panel waits for a click.
class PanelChooser final : public platform::AccountChooser {
public:
    void Choose(const std::vector<platform::LocalAccount>& accounts, Done done) override {
        shown = accounts;
        pending = std::move(done);
    }
    void Answer(AccountChoice choice) { std::exchange(pending, nullptr)(std::move(choice)); }
    std::vector<platform::LocalAccount> shown;
    Done pending;
};

class DeviceSignInTest : public ::testing::Test {
protected:
    testing_support::AuthBackend backend;
    std::unique_ptr<engine::World> world = backend.NewWorld();
    std::filesystem::path accountsFile = backend.dataDir / "local-accounts.json";

    platform::DeviceAccountSettings Settings(std::shared_ptr<platform::AccountChooser> chooser) {
        return {&backend.server, std::shared_ptr<platform::LocalAccountStore>(platform::LocalAccountStore::Open(accountsFile)),
                std::move(chooser)};
    }
    template <typename T>
    T Await(engine::Task<T> task) {
        EXPECT_TRUE(StepUntilDone(*world, task));
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
        return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }
    std::string FailureOf(const engine::Task<DeviceAccount>& task) {
        EXPECT_TRUE(StepUntilDone(*world, task));
        EXPECT_TRUE(task.IsFaulted());
        return task.ErrorMessage();
    }
};

TEST_F(DeviceSignInTest, TheKeptAuthorisationSkipsTheChooserUntilSignOut) {
    auto chooser = std::make_shared<platform::ScriptedAccountChooser>("alice");
    std::string aliceId;
    {
        DeviceAccountSignInClient client(*world, Settings(chooser));
        const DeviceAccount first = Await(client.SignInAsync());
        EXPECT_EQ(first.email, "alice@local");  // added, as it did not exist
        EXPECT_EQ(first.displayName, "alice");
        EXPECT_EQ(chooser->TimesShown(), 1);
        aliceId = first.id;
        EXPECT_EQ(Await(client.SignInAsync()).id, aliceId);
        EXPECT_EQ(chooser->TimesShown(), 1);
        EXPECT_EQ(Await(client.SignInAsync(false)).id, aliceId);  // without caching the chooser is shown
        EXPECT_EQ(chooser->TimesShown(), 2);
    }
    {
        // The authorisation is kept across runs of the program.
        DeviceAccountSignInClient restarted(*world, Settings(chooser));
        EXPECT_EQ(Await(restarted.SignInAsync()).id, aliceId);
        EXPECT_EQ(chooser->TimesShown(), 2);
        restarted.SignOut();
        EXPECT_FALSE(restarted.AuthorizedAccount().has_value());
        EXPECT_EQ(Await(restarted.SignInAsync()).id, aliceId);  // same account, chosen again
        EXPECT_EQ(chooser->TimesShown(), 3);
    }
    // A chooser scripted for another account does not take alice's authorisation.
    auto bob = std::make_shared<platform::ScriptedAccountChooser>("bob");
    DeviceAccountSignInClient other(*world, Settings(bob));
    EXPECT_EQ(Await(other.SignInAsync()).email, "bob@local");
    EXPECT_EQ(bob->TimesShown(), 1);
}

TEST_F(DeviceSignInTest, ACancelledOrRefusedChoiceFailsTheSignIn) {
    struct Case {
        const char* name;
        AccountChoice choice;
        const char* words;
    } cases[] = {
        {"cancelled", AccountChoice::Cancelled(), "cancelled"},
        {"bad name", AccountChoice::AddNew("not an email", "X"), "could not be added"},
        {"no display name", AccountChoice::AddNew("carol@local", "  "), "display name"},
        {"unknown account", AccountChoice::Existing("gone"), "does not exist"},
    };
    auto panel = std::make_shared<PanelChooser>();
    DeviceAccountSignInClient client(*world, Settings(panel));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Task<DeviceAccount> task = client.SignInAsync();
        ASSERT_TRUE(panel->pending);
        world->Step(0.02f);
        EXPECT_FALSE(task.IsCompleted());  // the panel has not answered yet
        panel->Answer(c.choice);
        std::string message = FailureOf(task);
        std::transform(message.begin(), message.end(), message.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
        EXPECT_FALSE(client.AuthorizedAccount().has_value());
    }
    EXPECT_EQ(std::string(DeviceAccountSignInClient::kCancelWord), "cancelled");

    // Adding through the panel, and a second sign-in while one is running.
    engine::Task<DeviceAccount> adding = client.SignInAsync();
    engine::Task<DeviceAccount> second = client.SignInAsync();
    EXPECT_NE(FailureOf(second).find("already running"), std::string::npos);
    panel->Answer(AccountChoice::AddNew("Carol@Example.com", "Carol"));
    EXPECT_EQ(Await(adding).email, "carol@example.com");
    engine::Task<DeviceAccount> again = client.SignInAsync(false);
    ASSERT_EQ(panel->shown.size(), 1u);
    EXPECT_EQ(panel->shown[0].displayName, "Carol");
    panel->Answer(AccountChoice::Existing(panel->shown[0].id));
    EXPECT_EQ(Await(again).displayName, "Carol");
}

TEST_F(DeviceSignInTest, TheIdTokenSignsTheAccountInAtTheServerAndIsRenewedNearItsExpiry) {
    DeviceAccountSignInClient client(*world, Settings(std::make_shared<platform::ScriptedAccountChooser>("dana", "Dana D")));
    engine::Task<platform::DeviceTokenSet> before = client.GetTokensAsync();
    ASSERT_TRUE(StepUntilDone(*world, before));
    EXPECT_TRUE(before.IsFaulted());  // nothing authorised yet

    const DeviceAccount account = Await(client.SignInAsync());
    const platform::DeviceTokenSet tokens = Await(client.GetTokensAsync());
    EXPECT_EQ(Await(client.GetTokensAsync()).idToken, tokens.idToken);
    backend.clock.AdvanceMillis(tokens.expiresAtMillis - backend.clock.NowMillis() -
                                DeviceAccountSignInClient::kTokenRefreshMarginMillis);
    const platform::DeviceTokenSet renewed = Await(client.GetTokensAsync());
    EXPECT_NE(renewed.idToken, tokens.idToken);

    platform::AuthClient& auth = platform::AuthClient::Install(*world, backend.server);
    auto signedIn = Await(auth.SignInWithCredentialAsync(platform::AuthCredential::Google(renewed.idToken)));
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->email, "dana@local");
    EXPECT_EQ(signedIn->displayName, "Dana D");
    EXPECT_EQ(backend.server.FindUserId(platform::IdentityProvider::Google, account.id), signedIn->userId);
}

TEST_F(DeviceSignInTest, DefaultSettingsComeFromTheWorld) {
    engine::WorldScope scope(*world);
    EXPECT_THROW(DeviceAccountSignInClient{}, std::logic_error);
    DeviceAccountSignInClient::InstallSettings(*world, Settings(std::make_shared<platform::ScriptedAccountChooser>("erin")));
    DeviceAccountSignInClient client;
    EXPECT_EQ(Await(client.SignInAsync()).email, "erin@local");
}

}  // namespace
