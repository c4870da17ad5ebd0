/*
 * Follows a player's progress from the hub into a simulated database. Resource changes wait in a
 * queue that is flushed on an interval, while pause, focus loss, quit and an explicit save write
 * without that wait. A save also publishes a record of the field hero under the player's nickname,
 * where it can be checked apart from the player's own data. The tests load a sample record,
 * trigger a save or let simulated time pass, and then read the backend; counters in the fake
 * managers show which other parts the save reached.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "persistence/data_manager.h"
#include "persistence/resource_manager.h"
#include "platform/database/path.h"
#include "rules/hero_manager.h"
#include "rules/skill_data.h"
#include "support/hub_fixture.h"

namespace game {
namespace {

using json = nlohmann::json;
using platform::database::Path;
using platform::database::Snapshot;
using testing_support::FakeFieldManager;
using testing_support::FakeHeroRoster;
using testing_support::FakeOfflineReward;
using testing_support::FakePartyManager;
using testing_support::SampleUserNode;
using ::testing::ElementsAre;

class HubSavesTest : public testing_support::HubTest {
protected:
    // The fakes have to be installed before the hub is added, because the hub builds its
    // sub-managers from the makers it finds. The nickname is the one the sample record carries.
    void SetUp() override {
        InstallFakeSubManagers();
        AddHub();
        RegisterNickname("ann");
    }
    // Reads the backend directly, past the hub, and gives null as long as nothing has been
    // published under that nickname.
    [[nodiscard]] json Published(const std::string& nickname = "ann") const { return backend.Peek("fieldHeroes/" + nickname); }
};

// An application event that must save without waiting for the interval. It takes the world as an
// argument because each row is fired on a client of its own.
struct SaveTrigger {
    const char* name;
    std::function<void(engine::World&)> fire;
};

TEST_F(HubSavesTest, GoldAndCashReachTheDatabaseOnceTheIntervalHasPassed) {
    client.LoadRecord(SampleUserNode());
    ASSERT_TRUE(Hub().ResourceManager()->AddGold(250));
    ASSERT_TRUE(Hub().ResourceManager()->AddCash(-20));
    Step();
    // The hub has accepted both changes, but the stored branch still shows the sample's values:
    // they are only queued so far.
    EXPECT_EQ(Stored("resources"), (json{{"gold", 1000}, {"cash", 50}, {"totalCashConsumed", 0}}));

    // The queue waits for more than 30 s of game time.
    RunUntil(30.0);
    EXPECT_EQ(Stored("resources/gold"), 1000);
    Step();
    // Spending is a negative amount: 50 - 20 leaves 30 cash, and the 20 spent is also added to the
    // running total.
    EXPECT_EQ(Stored("resources"), (json{{"gold", 1250}, {"cash", 30}, {"totalCashConsumed", 20}}));
}

TEST_F(HubSavesTest, PauseFocusLossAndQuitSaveAtOnce) {
    const SaveTrigger triggers[] = {
        {"pause", [](engine::World& world) { world.SimulatePause(true); }},
        {"focus loss", [](engine::World& world) { world.SimulateFocus(false); }},
        {"quit", [](engine::World& world) { world.SimulateQuit(); }},
    };
    for (const SaveTrigger& trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        // A separate user and world for each trigger on the shared backend, so that a world
        // already paused or quit cannot influence the next row.
        testing_support::HubClient other(backend, std::string("player-") + trigger.name, "device-b");
        engine::WorldScope otherScope(*other.world);
        other.AddHub();
        other.LoadRecord(SampleUserNode());
        ASSERT_TRUE(other.hub->ResourceManager()->AddGold(250));
        ASSERT_TRUE(other.hub->ResourceManager()->AddCash(-20));
        // No step follows before the checks. The writes must have reached the backend when the
        // event returns, since an application being paused or closed may get no further frame.
        trigger.fire(*other.world);
        EXPECT_EQ(other.Stored("resources"), (json{{"gold", 1250}, {"cash", 30}, {"totalCashConsumed", 20}}));
        EXPECT_EQ(other.Stored("profile/level"), 1);
    }
}

TEST_F(HubSavesTest, NothingIsSavedWhileSignedOutAtTheSignInService) {
    client.LoadRecord(SampleUserNode());
    ASSERT_TRUE(Hub().ResourceManager()->AddGold(250));
    auto& field = engine::GameObject::Create("Field").AddComponent<FakeFieldManager>();
    // Only the service reports the player as signed out. The hub still holds the loaded record and
    // the queued gold, so the save must ask the service before it writes.
    client.signIn->loggedIn = false;
    client.world->SimulatePause(true);
    Step(2);
    EXPECT_EQ(Stored("resources/gold"), 1000);
    EXPECT_EQ(field.heroStateSaves, 0);
    EXPECT_TRUE(Published().is_null());
    EXPECT_EQ(Fake<FakeOfflineReward>(SubManagerSlot::Offline)->onlineTimeUpdates, 0);
    // The change is held back, not lost: it stays queued under the user's id.
    EXPECT_FALSE(Hub().DatabaseService()->pendingUpdates().Empty(client.userId));
}

TEST_F(HubSavesTest, AFullSaveStoresHeroStateAndFieldAndPublishesTheFieldHero) {
    json node = SampleUserNode();
    node.erase("field");
    client.LoadRecord(node);
    Fake<FakePartyManager>(SubManagerSlot::Party)->leader = "cy";
    std::vector<std::int32_t> fieldChanges;
    engine::Subscription changes = DataManager::OnFieldChanged().Subscribe([&](std::int32_t id) { fieldChanges.push_back(id); });
    Hub().ChangeField(5);  // no field branch: nothing
    // The field session appears only after ChangeField was ignored, so the field id found in the
    // record below can only come from the save.
    auto& field = engine::GameObject::Create("Field").AddComponent<FakeFieldManager>();

    Hub().SaveGameData();
    Step(2);
    EXPECT_EQ(field.heroStateSaves, 1);
    EXPECT_EQ(Fake<FakeOfflineReward>(SubManagerSlot::Offline)->onlineTimeUpdates, 1);
    // The field session's field is stored, into a branch made for it, without an announcement.
    ASSERT_NE(Hub().CurrentUserData()->field, nullptr);
    EXPECT_EQ(Hub().LastFieldId(), 3);
    EXPECT_EQ(Stored("field/lastFieldId"), 3);
    EXPECT_TRUE(fieldChanges.empty());

    json published = Published();
    // The time is checked for its type alone and then removed, so that the rest can be compared
    // exactly; a field added to the published record fails this comparison as well.
    ASSERT_TRUE(published.contains("lastUpdateTime"));
    EXPECT_TRUE(published["lastUpdateTime"].is_number_integer());
    published.erase("lastUpdateTime");
    EXPECT_EQ(published, (json{{"heroUniqueId", 1},
                               {"enhanceLevel", 3},
                               {"isSealed", false},
                               {"nickname", "ann"},
                               {"currentFieldId", 3},
                               {"accountLevel", 1},
                               {"isBot", false},
                               {"isPvPModeActive", false},
                               {"partyLeader", "cy"},
                               {"combatPower", 1234},
                               {"equipment", {{"MainWeapon", {{"itemUniqueId", 101}, {"enhanceLevel", 2}}}}},
                               {"skills", {{"10", 2}, {"11", 1}, {"12", 4}}},
                               {"skillAutoUse", {{"10", true}}}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(HubSavesTest, APlayerWithoutANicknamePublishesNothingButIsSaved) {
    // An empty nickname leaves no key to publish under. It counts as a normal state: the player's
    // own data is stored and no error is logged.
    client.LoadRecord(SampleUserNode(""));
    ASSERT_TRUE(Hub().ResourceManager()->AddGold(1));
    Hub().SaveGameData();
    Step(2);
    EXPECT_EQ(Stored("resources/gold"), 1001);
    EXPECT_TRUE(Published().is_null());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The field-hero record is keyed by nickname; a stored nickname that is not one key is not
// published anywhere, and the rest of the save goes on.
TEST_F(HubSavesTest, ANicknameThatIsNotOneKeyPublishesNothing) {
    // The slash is the worst of these: as part of a path, "a/b" would land inside the record of a
    // player called "a".
    for (const char* nickname : {"a/b", "a.b", "a[0]"}) {
        SCOPED_TRACE(nickname);
        log.Clear();
        // Loading again puts the gold back to 1000, so each nickname expects 1001 and not a
        // growing sum.
        client.LoadRecord(SampleUserNode(nickname));
        ASSERT_TRUE(Hub().ResourceManager()->AddGold(1));
        Hub().SaveGameData();
        Step(2);
        EXPECT_EQ(Stored("resources/gold"), 1001);
        // The whole branch is examined rather than one nickname, because a misread name could have
        // been written under some other key.
        EXPECT_TRUE(backend.Peek("fieldHeroes").is_null());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not published"), 1);
    }
}

// The sample hero has skills 10, 11 and 12. A row says whether a hero catalogue exists, what it
// lets the hero learn, which skills should then be published, and how many warnings skill 12
// should cause.
struct LearnableCase {
    const char* name;
    bool catalogue;
    std::vector<int> learnable;  // skill ids of the hero kind's learnable list
    json published;
    int warnings;
};

TEST_F(HubSavesTest, OnlySkillsTheHeroKindCanLearnArePublished) {
    // Without a catalogue, or with an empty list, there is nothing to filter by and all three
    // skills go out. Only a filled list removes what it lacks: 12 is dropped with one warning,
    // while 10 and 11 keep their levels.
    const LearnableCase cases[] = {
        {"no hero catalogue", false, {}, {{"10", 2}, {"11", 1}, {"12", 4}}, 0},
        {"an empty learnable list", true, {}, {{"10", 2}, {"11", 1}, {"12", 4}}, 0},
        {"skills 10 and 11 learnable", true, {10, 11}, {{"10", 2}, {"11", 1}}, 1},
    };
    client.LoadRecord(SampleUserNode());
    for (const LearnableCase& row : cases) {
        SCOPED_TRACE(row.name);
        engine::GameObject* catalogueObject = nullptr;
        if (row.catalogue) {
            auto skills = std::make_shared<HeroSkillData>();
            for (const int id : row.learnable) {
                auto skill = std::make_shared<SkillData>();
                skill->skillId = static_cast<SkillId>(id);
                auto entry = std::make_shared<LearnableSkill>();
                entry->skillData = skill;
                skills->learnableSkills.push_back(entry);
            }
            HeroInfo hero;
            hero.heroUniqueId = 1;
            hero.skillData = skills;
            catalogueObject = &engine::GameObject::Create("Heroes");
            catalogueObject->AddComponent<HeroManager>(std::vector<HeroInfo>{hero}, std::vector<ClassIconInfo>{}, "");
        }
        log.Clear();
        engine::Task<void> publish = Hub().SaveFieldHeroData();
        ASSERT_TRUE(testing_support::StepUntilCompleted(*client.world, publish, 10, testing_support::kHubStep));
        EXPECT_EQ(Published()["skills"], row.published);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "skill 12"), row.warnings);
        // Destroyed immediately, so that the next row cannot find this row's catalogue beside its
        // own.
        if (catalogueObject) engine::DestroyImmediate(*catalogueObject);
    }
}

// The auto-save check keeps passing while the queue is empty; the record still goes out only
// once per 30 s, and queued writes keep their own 30 s rule.
TEST_F(HubSavesTest, TheAutoSavePublishesAtMostOncePerInterval) {
    client.LoadRecord(SampleUserNode());
    std::vector<double> publications;
    std::vector<double> goldWrites;
    engine::Subscription watchHero = backend.database.Watch(Path::Parse("fieldHeroes/ann/lastUpdateTime"),
                                                            [&](const Snapshot&) { publications.push_back(Now()); });
    engine::Subscription watchGold = backend.database.Watch(Path::Parse(client.UserPath("resources/gold")),
                                                            [&](const Snapshot&) { goldWrites.push_back(Now()); });
    // Discards whatever the watches reported while being set up or by the load before them; only
    // writes from here on are timed.
    publications.clear();
    goldWrites.clear();
    ASSERT_TRUE(Hub().ResourceManager()->AddGold(1));
    RunUntil(45.0);
    // Added at 45 s, in the middle of the second wait. It goes out when that wait ends, not 30 s
    // after it was queued.
    ASSERT_TRUE(Hub().ResourceManager()->AddGold(1));
    RunUntil(100.0);
    // The first flush at 30.25 s is acknowledged at 30.5 s, the second (60.75 s) at 61 s; from
    // then on the check passes every frame with nothing queued.
    EXPECT_THAT(goldWrites, ElementsAre(30.25, 60.75));
    EXPECT_THAT(publications, ElementsAre(30.25, 60.75, 91.25));
    EXPECT_EQ(Stored("resources/gold"), 1002);
}

}  // namespace
}  // namespace game
