/*
 * Takes the hub through its whole life in simulated time: one instance per world, start-up once
 * the sign-in service is ready, loading a record, handing its branches to the sub-managers, and a
 * sign-out followed by another player. Until start-up is done the accessors answer with defaults,
 * and tests hold the hub in that state by keeping the service unready. Loading needs a user id and
 * a database service, and both can be set from outside. Fakes and event handlers write into one
 * shared call log, which lets a test check the order of calls across objects.
 */
#include "persistence/data_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "persistence/auto_sell_manager.h"
#include "persistence/database_service.h"
#include "persistence/hero_data_manager.h"
#include "persistence/inventory_data_manager.h"
#include "persistence/login_data_manager.h"
#include "persistence/offline_reward_manager.h"
#include "persistence/profile_manager.h"
#include "persistence/resource_manager.h"
#include "persistence/shop_data_manager.h"
#include "support/hub_fixture.h"

namespace game {
namespace {

using json = nlohmann::json;
using testing_support::FakeFieldManager;
using testing_support::FakeHeroRoster;
using testing_support::FakeOfflineReward;
using testing_support::FakePartyManager;
using testing_support::HubClient;
using testing_support::kHubStep;
using testing_support::RecordingSubManager;
using testing_support::SampleUserNode;
using ::testing::ElementsAre;

class DataManagerTest : public testing_support::HubTest {};

// Logs whether the hub is found when the application quits, after the hub's own quit.
class QuitProbe final : public engine::Component {
public:
    // Shares the fixture's log, so its line falls in sequence with those of the fakes. It must be
    // set before the world quits, because the handler uses it without a check.
    testing_support::CallLog calls;

protected:
    void OnApplicationQuit() override { calls->push_back(DataManager::Instance() ? "quit, hub found" : "quit, no hub"); }
};

TEST_F(DataManagerTest, ASecondHubDestroysItselfAndQuittingEndsTheLookUp) {
    DataManager& first = AddHub();
    engine::GameObject& later = engine::GameObject::Create("DataManager (scene 2)");
    later.AddComponent<DataManager>();
    // The second hub removes itself during this step; the look-up keeps returning the first one.
    Step();
    EXPECT_EQ(DataManager::Instance(), &first);
    EXPECT_EQ(engine::FindObjectsOfType<DataManager>().size(), 1u);

    // The field session saves the hero during the quit save and still finds the hub then;
    // anything asking after the hub's own quit finds none.
    client.LoadRecord(SampleUserNode());
    engine::GameObject::Create("Field").AddComponent<FakeFieldManager>().calls = calls;
    engine::GameObject::Create("Probe").AddComponent<QuitProbe>().calls = calls;
    client.world->SimulateQuit();
    // The first line is written from within the hub's quit save. The hub therefore has to save
    // before it gives up its instance: in the reverse order the field session would find no hub to
    // store the hero state in.
    EXPECT_THAT(*calls, ElementsAre("hero state saved, hub found", "quit, no hub"));
}

TEST_F(DataManagerTest, WithoutItsSubManagersTheHubAnswersTheirDefaults) {
    // An unready service keeps the hub waiting in its start-up, so the accessors below are called
    // with no sub-manager behind them.
    client.signIn->ready = false;
    DataManager& hub = AddHub();
    RunUntil(1.0);
    EXPECT_FALSE(hub.IsInitialized());
    EXPECT_TRUE(hub.IsInitializing());
    EXPECT_EQ(hub.DatabaseService(), nullptr);
    EXPECT_EQ(hub.Nickname(), "");
    EXPECT_EQ(hub.AccountLevel(), 1);
    EXPECT_EQ(hub.AccountExp(), 0);
    EXPECT_EQ(hub.Gold(), 0);
    EXPECT_EQ(hub.Cash(), 0);
    EXPECT_EQ(hub.LastFieldId(), 0);
    EXPECT_FALSE(hub.IsLoginDataLoaded());
    EXPECT_FALSE(hub.CheckNestedLogin());
    EXPECT_EQ(hub.GetCurrentHero(), nullptr);
    engine::Task<bool> nickname = hub.SetNickname("ann");
    // The task is finished without a single step, and its result is false. A caller that awaits it
    // is not left hanging because the profile manager is missing.
    ASSERT_TRUE(nickname.IsCompleted());
    EXPECT_FALSE(nickname.Result());
    hub.LoadLoginData();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no login data manager"), 1);

    // Ready: the next check, at most 0.1 s later, makes the sub-managers and the subscriptions.
    client.signIn->ready = true;
    RunUntil(Now() + 0.25);
    EXPECT_TRUE(hub.IsInitialized());
    EXPECT_FALSE(hub.IsInitializing());
    ASSERT_NE(hub.DatabaseService(), nullptr);
    // The casts bring the different manager types to their common base, so that one loop can check
    // that each belongs to this hub and sits on the same game object.
    for (HubSubManager* manager : {static_cast<HubSubManager*>(hub.ProfileManager()),
                                   static_cast<HubSubManager*>(hub.LoginDataManager()),
                                   static_cast<HubSubManager*>(hub.ResourceManager()),
                                   static_cast<HubSubManager*>(hub.ShopDataManager()),
                                   static_cast<HubSubManager*>(hub.HeroDataManager()),
                                   static_cast<HubSubManager*>(hub.OfflineManager()),
                                   static_cast<HubSubManager*>(hub.InventoryDataManager()),
                                   static_cast<HubSubManager*>(hub.AutoSellManager())}) {
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->Hub(), &hub);
        EXPECT_EQ(&manager->gameObject(), &hub.gameObject());
    }
    // With no fakes installed, the accessors for the roster and the auto-sell loader lead to the
    // very objects the hub made as its own managers, not to separate ones.
    EXPECT_EQ(hub.HeroRoster(), hub.HeroDataManager());
    EXPECT_EQ(hub.AutoSellDataLoader(), hub.AutoSellManager());
    // The party manager's slot is built elsewhere: empty without a maker.
    EXPECT_EQ(hub.PartyManager(), nullptr);
}

// One way a load can meet the database service. serviceAfter counts seconds from the start of the
// load until the test supplies a service, and a null error stands for a result that carries none.
struct LoadCase {
    const char* name;
    bool withUserId;
    std::optional<double> serviceAfter;  // none: no database service ever
    bool success;
    const char* error;
    double atLeast, atMost;  // seconds until the result
};

TEST_F(DataManagerTest, LoadingWaitsABitForTheDatabaseService) {
    const LoadCase cases[] = {
        {"no user id", false, 0.0, false, DataManager::kNoUserIdError, 0.0, 0.0},
        {"service after 0.3 s", true, 0.3, true, nullptr, 0.3, 1.0},
        // Ten waits of 100 ms: 50 frames of 0.02f, which sum to a hair short of 1 s.
        {"no service in 10 waits", true, std::nullopt, false, DataManager::kNoDatabaseServiceError, 1.0 - 1e-5, 1.2},
    };
    constexpr float kFrame = 0.02f;  // short frames: each wait of 100 ms costs about its length
    // The record is in the backend before any row runs, so a result without data can only mean
    // that the load never got as far as reading it.
    backend.Load(client.UserPath(), SampleUserNode());
    client.signIn->ready = false;  // the hub makes no service of its own meanwhile
    DataManager& hub = AddHub();
    for (const LoadCase& row : cases) {
        SCOPED_TRACE(row.name);
        hub.SetUserId(row.withUserId ? client.userId : "");
        // Takes away the service an earlier row supplied; otherwise the last row would find it at
        // once and succeed.
        hub.SetDatabaseService(nullptr);
        const double start = Now();
        engine::Task<UserDataLoadResult> load = hub.LoadUserData();
        bool serviceAdded = false;
        // The limit of 3 s ends the loop if the load never finishes, and the assertion behind it
        // then fails instead of the test hanging. The row without a user id does not enter the
        // loop at all: its load is already complete, as its bounds of 0 demand.
        while (!load.IsCompleted() && Now() - start < 3.0) {
            if (row.serviceAfter && !serviceAdded && Now() - start >= *row.serviceAfter) {
                // Initialized first and handed over second, because the waiting load may use the
                // service as soon as the hub holds it.
                auto& service = hub.gameObject().AddComponent<DatabaseService>();
                service.Initialize();
                hub.SetDatabaseService(&service);
                serviceAdded = true;
            }
            client.world->Step(kFrame);
        }
        // A load that fails still completes normally. The failure is reported in the result's
        // fields, not by an exception, so this holds for every row.
        ASSERT_TRUE(load.IsCompletedSuccessfully());
        EXPECT_GE(Now() - start, row.atLeast);
        EXPECT_LE(Now() - start, row.atMost);
        const UserDataLoadResult& result = load.Result();
        EXPECT_EQ(result.Success, row.success);
        EXPECT_EQ(result.DataExists, row.success);
        EXPECT_EQ(result.Error.value_or(""), row.error ? row.error : "");
    }
}

TEST_F(DataManagerTest, ALoadedRecordReachesEverySubManagerBeforeItIsAnnounced) {
    InstallFakeSubManagers();
    DataManager& hub = AddHub();
    engine::Subscription resources = ResourceManager::OnResourcesChanged().Subscribe(
        [this](std::int64_t gold, std::int32_t cash) { calls->push_back(fmt::format("resources {} {}", gold, cash)); });
    engine::Subscription gold =
        ResourceManager::OnGoldChanged().Subscribe([this](std::int64_t g) { calls->push_back(fmt::format("gold {}", g)); });
    engine::Subscription cash =
        ResourceManager::OnCashChanged().Subscribe([this](std::int32_t c) { calls->push_back(fmt::format("cash {}", c)); });
    std::shared_ptr<UserData> announced;
    // Keeps the announced pointer for comparison and logs its own place in the sequence of calls.
    engine::Subscription loaded = DataManager::OnUserDataLoaded().Subscribe([&](const std::shared_ptr<UserData>& record) {
        announced = record;
        calls->push_back("loaded");
    });

    const std::shared_ptr<UserData> record = client.LoadRecord(SampleUserNode());
    // The announcement has to come last: a listener may ask any manager for its data, and one that
    // had not yet received the record would answer with old values or defaults.
    EXPECT_THAT(*calls, ElementsAre("resources 1000 50", "gold 1000", "cash 50", "hero receive", "inventory receive",
                                    "party receive", "loaded"));
    // These compare pointers. Listener, hub and roster hold the same record, not copies, so a
    // change made through one is visible to the others.
    EXPECT_EQ(announced, record);
    EXPECT_EQ(hub.CurrentUserData(), record);
    EXPECT_EQ(hub.Nickname(), "ann");
    EXPECT_EQ(hub.AccountLevel(), 1);
    EXPECT_EQ(hub.Gold(), 1000);
    EXPECT_EQ(hub.Cash(), 50);
    EXPECT_EQ(hub.LastFieldId(), 2);
    EXPECT_EQ(hub.LoginDataManager()->LastDeviceId(), "device-a");
    ASSERT_NE(hub.GetCurrentHero(), nullptr);
    EXPECT_EQ(hub.GetCurrentHero()->enhanceLevel, 3);
    EXPECT_EQ(Fake<FakeHeroRoster>(SubManagerSlot::HeroData)->received, record);

    // A later record without a profile or shop leaves those managers with what they had; the
    // other branches are handed out again.
    hub.ShopDataManager()->UpdateShopCooldown(std::string(ShopDataManager::kGeneralShopType), "heroGold1", 5);
    // The copy is shallow: its branches are still shared with the first record. Branches are
    // therefore reset or replaced as a whole, because changing a value inside one would alter the
    // first record too.
    auto second = std::make_shared<UserData>(*record);
    second->profile.reset();
    second->shop.reset();
    second->resources = std::make_shared<ResourceData>(ResourceData{.gold = 7});
    calls->clear();
    hub.SetUserData(second);
    EXPECT_EQ(hub.Nickname(), "ann");
    EXPECT_EQ(hub.ShopDataManager()->GetShopCooldown(std::string(ShopDataManager::kGeneralShopType), "heroGold1"), 5);
    EXPECT_EQ(hub.Gold(), 7);
    EXPECT_EQ(Fake<RecordingSubManager>(SubManagerSlot::Inventory)->received, second);
    EXPECT_EQ(calls->back(), "loaded");
}

TEST_F(DataManagerTest, ChangingTheFieldIsStoredAndAnnouncedOnlyWithAFieldBranch) {
    DataManager& hub = AddHub();
    std::vector<std::int32_t> announced;
    engine::Subscription changes = DataManager::OnFieldChanged().Subscribe([&](std::int32_t id) { announced.push_back(id); });

    json withoutField = SampleUserNode();
    withoutField.erase("field");
    client.LoadRecord(withoutField);
    // With no branch to hold the id the call is dropped completely: no event, no write, and no
    // branch created along the way.
    hub.ChangeField(4);
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(Stored("field").is_null());
    EXPECT_EQ(hub.CurrentUserData()->field, nullptr);

    client.LoadRecord(SampleUserNode());
    hub.ChangeField(4);
    EXPECT_THAT(announced, ElementsAre(4));
    EXPECT_EQ(Stored("field/lastFieldId"), 4);  // immediate
    EXPECT_EQ(hub.LastFieldId(), 4);
}

TEST_F(DataManagerTest, ASignInStoresItsUserAndProviderAndAFailedOneChangesNothing) {
    DataManager& hub = AddHub();
    LoginResult failed;
    failed.Success = false;
    // The failed result carries a user id, so the hub must go by Success and not by whether an id
    // is present.
    failed.UserId = "someone-else";
    testing_support::FakeSignInService::Complete(failed);
    EXPECT_EQ(hub.UserId(), client.userId);

    // Success is not set here; the result counts as successful by default.
    LoginResult apple;
    apple.UserId = "u2";
    apple.Provider = LoginProvider::Apple;
    testing_support::FakeSignInService::Complete(apple);
    EXPECT_EQ(hub.UserId(), "u2");
    EXPECT_EQ(hub.CurrentLoginProvider(), LoginProvider::Apple);
}

// After a sign-out the same hub serves the next player of the run, auto-save included.
TEST_F(DataManagerTest, AfterASignOutTheNextPlayerIsSavedToo) {
    InstallFakeSubManagers();
    DataManager& hub = AddHub();
    RegisterNickname("ann");
    client.LoadRecord(SampleUserNode("ann"));
    ASSERT_TRUE(hub.ResourceManager()->AddGold(5));

    // Signing out as the sign-in service does: save, clear, sign out at the service.
    calls->clear();
    // The order matters. Saving needs the record that ClearData drops, and it also needs the
    // player to be still signed in at the service, since nothing is saved for a signed-out one.
    hub.SaveGameData();
    hub.ClearData();
    testing_support::Backend::Auth(*client.world).SignOut();
    EXPECT_THAT(*calls, ElementsAre("party forget", "hero forget", "inventory forget", "auto-sell forget"));
    EXPECT_FALSE(hub.IsInitialized());
    EXPECT_FALSE(hub.IsDataLoaded());
    EXPECT_EQ(hub.UserId(), "");
    EXPECT_EQ(hub.Gold(), 0);
    Step();
    // Kept because the client's id is replaced for the next player, while the first player's data
    // is looked up once more at the end.
    const std::string alice = client.userId;
    // One step is enough for 1000 + 5 to be stored: the explicit save does not wait for the
    // interval.
    EXPECT_EQ(Stored("resources/gold"), 1005);

    client.userId = backend.SignIn(*client.world, "bob", kHubStep);
    hub.SetUserId(client.userId);
    RegisterNickname("bob");
    client.LoadRecord(SampleUserNode("bob"));
    // No second hub was added. The one that reported itself uninitialized after ClearData has set
    // itself up again for the new user id.
    EXPECT_TRUE(hub.IsInitialized());
    EXPECT_EQ(hub.Nickname(), "bob");
    ASSERT_TRUE(hub.ResourceManager()->AddGold(7));
    // Nobody calls SaveGameData this time, so only the auto-save can store the gold, and 31 s
    // takes it past its 30 s wait.
    RunUntil(Now() + 31.0);
    // The second player's 7 is added to his own 1000. A leftover of the first player's state would
    // show here as a different sum, or in the next check as a change to the 1005.
    EXPECT_EQ(Stored("resources/gold"), 1007);
    EXPECT_EQ(backend.Peek("users/" + alice + "/resources/gold"), 1005);
}

}  // namespace
}  // namespace game
