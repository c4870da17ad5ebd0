/*
 * Runs the creation of a new user against a fake backend and checks both the stored document and
 * what the parser reads back from it. The fixture first waits for the server clock, then each test
 * prepares the user's node, starts the creation and steps the world until its task ends. The cases
 * follow the creation's path: the id is checked, an existing account is refused, the document is
 * written while keeping an account branch already there, and a read afterwards verifies it.
 * Failures show up as a false result together with an error in the log, so most tests look at
 * both.
 */
#include "persistence/new_user_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "persistence/database_keys.h"
#include "persistence/server_time_manager.h"
#include "persistence/user_data_parser.h"
#include "platform/device.h"
#include "rules/game_constants.h"
#include "support/player_fixture.h"

namespace game {
namespace {

using json = nlohmann::json;
using testing_support::Backend;
using testing_support::StepUntilCompleted;

class NewUserFactoryTest : public testing_support::PlayerTest {
protected:
    // The creation stamps its record with server times, so each test starts only once the clock is
    // ready. Getting there leaves some nodes of the clock's own under the user, so a user's node
    // need not be empty when a test begins.
    void SetUp() override {
        ServerTimeManager* clock = ServerTimeManager::Instance();
        ASSERT_TRUE(testing_support::StepUntil(*world, [&] { return clock->IsServerTimeReady(); }));
    }
    std::string Node() const { return UserPath(); }
    // Steps the world until the creation is done and gives its result. A task that does not finish
    // fails the expectation and also returns false, so Result() is read only from a completed
    // task.
    bool Create(const std::string& id) {
        engine::Task<bool> created = NewUserFactory::CreateNewUser(id, LoginProvider::Google, &service);
        EXPECT_TRUE(StepUntilCompleted(*world, created));
        return created.IsCompleted() && created.Result();
    }
    // Loads the node through the database service and the real parser, the way a stored record
    // becomes a UserData. What the document leaves out therefore appears here with the parser's
    // defaults.
    std::shared_ptr<UserData> ReadBack() {
        engine::Task<std::optional<platform::database::Snapshot>> load = service.LoadUserData(userId);
        EXPECT_TRUE(StepUntilCompleted(*world, load));
        return UserDataParser::ParseUserData(load.Result());
    }
};

// The document written to the database and the default record built in memory must describe the
// same user. A default changed in one place but not in the other fails here, field by field.
TEST_F(NewUserFactoryTest, TheWrittenRecordReadsBackAsTheDefaultRecord) {
    ASSERT_TRUE(Create(userId));
    const std::shared_ptr<UserData> stored = ReadBack();
    const std::shared_ptr<UserData> made = NewUserFactory::CreateDefaultUserData(LoginProvider::Google);
    ASSERT_TRUE(stored);

    // Every value both hold agrees, the times aside (each is taken at its own moment).
    ASSERT_TRUE(stored->account);
    EXPECT_EQ(stored->account->loginProvider, "google");
    EXPECT_EQ(stored->account->loginProvider, made->account->loginProvider);
    EXPECT_EQ(stored->account->deviceId, made->account->deviceId);
    EXPECT_EQ(stored->account->deviceId, platform::Device::Current().UniqueIdentifier());
    EXPECT_EQ(stored->account->platform, made->account->platform);
    EXPECT_EQ(stored->account->version, made->account->version);
    EXPECT_EQ(stored->account->sessions.totalLoginCount, made->account->sessions.totalLoginCount);
    // The parsed times are texts holding numbers, so they are compared as numbers. The stored
    // record and the one built here are made at different moments, hence a tolerance of 1000
    // instead of equality.
    for (const std::string* time : {&stored->account->createdAt, &stored->account->sessions.lastLoginAt,
                                    &stored->account->sessions.lastActivityAt}) {
        EXPECT_NEAR(std::stod(*time), std::stod(made->account->createdAt), 1000.0);
    }
    // The written-out times may differ by a moment too, so only their length is compared, which
    // still catches a different format.
    EXPECT_EQ(stored->account->createdAtKST.size(), made->account->createdAtKST.size());
    EXPECT_TRUE(stored->account->sessions.lastLoginAtKST.has_value());

    ASSERT_TRUE(stored->profile);
    EXPECT_EQ(stored->profile->nickname, made->profile->nickname);
    EXPECT_EQ(stored->profile->level, made->profile->level);
    EXPECT_EQ(stored->profile->exp, made->profile->exp);
    ASSERT_TRUE(stored->resources);
    EXPECT_EQ(stored->resources->gold, made->resources->gold);
    EXPECT_EQ(stored->resources->cash, made->resources->cash);
    EXPECT_EQ(stored->resources->totalCashCharged, made->resources->totalCashCharged);
    EXPECT_EQ(stored->resources->totalCashConsumed, made->resources->totalCashConsumed);
    ASSERT_TRUE(stored->field);
    EXPECT_EQ(stored->field->lastFieldId, made->field->lastFieldId);
    // The document has no pvpModeActive, as checked further down, so this agreement rests on the
    // parser's default matching the factory's.
    EXPECT_EQ(stored->field->pvpModeActive, made->field->pvpModeActive);
    EXPECT_EQ(stored->lastUsedHeroIndex, made->lastUsedHeroIndex);
    EXPECT_EQ(stored->heroSlotCount, made->heroSlotCount);
    ASSERT_TRUE(stored->inventory);
    EXPECT_EQ(stored->inventory->inventorySize, made->inventory->inventorySize);
    EXPECT_TRUE(stored->inventory->items.empty());
    EXPECT_TRUE(made->inventory->items.empty());
    EXPECT_FALSE(stored->party);
    EXPECT_FALSE(stored->shop);
    EXPECT_FALSE(made->party);
    EXPECT_FALSE(made->shop);

    ASSERT_EQ(stored->heroes.size(), 1u);
    ASSERT_EQ(made->heroes.size(), 1u);
    const HeroData& read = *stored->heroes[0];
    const HeroData& starter = *made->heroes[0];
    EXPECT_EQ(read.heroUniqueId, starter.heroUniqueId);
    EXPECT_EQ(read.originalHeroId, starter.originalHeroId);
    EXPECT_EQ(read.isLocked, starter.isLocked);
    EXPECT_EQ(read.enhanceLevel, starter.enhanceLevel);
    EXPECT_EQ(read.isSealed, starter.isSealed);
    EXPECT_TRUE(read.equipments.empty() && starter.equipments.empty());
    EXPECT_TRUE(read.skills.empty() && starter.skills.empty());
    EXPECT_TRUE(read.skillAutoUse.empty() && starter.skillAutoUse.empty());
    EXPECT_TRUE(read.skillCooldowns.empty() && starter.skillCooldowns.empty());
    // The starter hero's unset collections read back empty.
    EXPECT_FALSE(starter.originalSkills || starter.skillEnhanceCosts || starter.skillEnhanceAttempts);
    // The expected values are empty collections, not unset ones: code that works on a loaded hero
    // finds a collection here, while on a freshly made starter hero it has to expect none.
    EXPECT_EQ(read.originalSkills, std::vector<std::int32_t>{});
    EXPECT_EQ(read.skillEnhanceCosts, (std::map<std::int32_t, std::int64_t>{}));
    EXPECT_EQ(read.skillEnhanceAttempts, (std::map<std::int32_t, std::int32_t>{}));

    // The creation document leaves out what later writers create.
    const json node = backend.Peek(Node());
    EXPECT_FALSE(node["field"].contains("pvpModeActive"));
    EXPECT_FALSE(node["heroes"]["0"].contains("skillAutoUse"));
    EXPECT_FALSE(node["heroes"]["0"].contains("skillCooldowns"));
    EXPECT_FALSE(node.contains("party"));
    EXPECT_FALSE(node.contains("shop"));
    EXPECT_FALSE(node.contains("autoSellItemIds"));
    // The time is stored as a whole number although UserData holds it as text, so the conversion
    // happens on the way in and out of the database.
    EXPECT_EQ(node["account"]["createdAt"].type(), json::value_t::number_integer);
}

// A node with a game branch is an account that exists (the intro calls it damaged when it has
// no nickname); any other node is one the intro takes for a new account, and is created over.
TEST_F(NewUserFactoryTest, AnExistingAccountIsNeverWrittenOver) {
    // `existing` is the whole user node before the creation, and `created` tells whether the
    // creation may go ahead. One game branch is enough to refuse, whichever it is; a profile or an
    // account alone is not.
    struct Row {
        const char* name;
        json existing;
        bool created;
    };
    const Row rows[] = {
        {"heroes", {{"heroes", {{"0", {{"heroUniqueId", 7}}}}}}, false},
        {"resources", {{"resources", {{"gold", 5}}}}, false},
        {"an inventory", {{"account", {{"deviceId", "old"}}}, {"inventory", {{"inventorySize", 9}}}}, false},
        {"a field", {{"field", {{"lastFieldId", 3}}}}, false},
        {"only a nickname: created over", {{"profile", {{"nickname", "ann"}}}}, true},
        {"only an account: created over", {{"account", {{"deviceId", "old"}}}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Loading replaces the node, so a row does not see what an earlier row left or created.
        backend.Load(Node(), row.existing);
        EXPECT_EQ(Create(userId), row.created);
        if (row.created) {
            // The stored "ann" gives way to the empty nickname of a new record: unlike an account
            // branch, a leftover profile is not kept.
            EXPECT_EQ(backend.Peek(Node() + "/profile/nickname"), "");
        } else {
            // Comparing the whole node shows that a refusal leaves no partial write behind, not
            // even an added branch.
            EXPECT_EQ(backend.Peek(Node()), row.existing);
            EXPECT_EQ(log.Count(engine::LogLevel::Error, "already exists"), 1);
            // Each refusal is expected to log exactly one error, so the count has to start from
            // zero in the next row.
            log.Clear();
        }
    }
}

// An account branch alone (the sign-in's own writes, before any record was made) is kept: the
// creation adds only what it lacks, and the node reads back as a whole account.
TEST_F(NewUserFactoryTest, ANodeWithOnlyAnAccountIsCreatedOverKeepingTheAccount) {
    // The branch is uneven on purpose. `platform` has the wrong type and must still be kept,
    // `createdAt` and `lastLoginAt` have no text beside them, and `lastActivityAt`,
    // `loginProvider` and `version` are absent and must be filled in.
    const json account = {{"deviceId", "device-old"},
                          {"createdAt", 1234},
                          {"platform", json{{"odd", 1}}},
                          {"sessions", {{"totalLoginCount", 3}, {"lastLoginAt", 5000}}}};
    backend.Load(Node(), {{"account", account}});
    ASSERT_TRUE(Create(userId));
    const json stored = backend.Peek(Node() + "/account");
    for (const char* key : {"deviceId", "createdAt", "platform"}) EXPECT_EQ(stored[key], account[key]) << key;
    EXPECT_EQ(stored["sessions"]["totalLoginCount"], 3);
    EXPECT_EQ(stored["sessions"]["lastLoginAt"], 5000);
    // Keeping works key by key inside `sessions` too: the activity time was absent, so it gets
    // both its number and its text from this creation.
    EXPECT_TRUE(stored["sessions"]["lastActivityAt"].is_number());
    EXPECT_TRUE(stored["sessions"]["lastActivityAtKST"].is_string());
    // A kept time keeps its text, here none: a text of the creation's moment would not be its.
    EXPECT_FALSE(stored.contains("createdAtKST"));
    EXPECT_FALSE(stored["sessions"].contains("lastLoginAtKST"));
    EXPECT_EQ(stored["loginProvider"], "google");
    EXPECT_EQ(stored["version"], platform::Device::Current().ApplicationVersion());

    const std::shared_ptr<UserData> read = ReadBack();
    ASSERT_TRUE(read && read->profile && read->resources && read->inventory);
    EXPECT_EQ(read->profile->nickname, "");
    EXPECT_EQ(read->resources->gold, GameConstants::Resources::STARTING_GOLD);
    ASSERT_EQ(read->heroes.size(), 1u);
    // The kept number 1234 comes back as the text "1234", which shows that the old time reaches
    // the game and not only the database.
    EXPECT_EQ(read->account->createdAt, "1234");
    EXPECT_EQ(read->account->sessions.totalLoginCount, 3);
    // The first creation added heroes, resources and an inventory, so the same id is now refused
    // like any other existing account.
    EXPECT_FALSE(Create(userId)) << "now it exists";
}

// The id becomes one key in a database path. An empty id names no user, and one with a slash would
// reach a branch inside another user's node; each is refused with one error, three in all.
TEST_F(NewUserFactoryTest, RefusesUserIdsThatAreNotOneKey) {
    for (const std::string& id : {std::string(), userId + "/profile", std::string("a.b")}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Create(id));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    // The second id pointed at this user's profile branch, so its absence shows that nothing was
    // written through that path.
    EXPECT_FALSE(backend.Peek(Node()).contains("profile"));  // the clock's nodes are all there is
}

// The verification read after the write must find what was written; a node that vanished, or a
// branch missing from it, is a failure.
TEST_F(NewUserFactoryTest, AVerificationReadThatFindsTooLittleIsAFailure) {
    // `removed` is appended to the user's path: empty takes the whole node away, "/inventory" just
    // that branch. `logged` is the part of the error that tells the two cases apart.
    struct Row {
        const char* name;
        std::string removed;
        const char* logged;
    };
    const Row rows[] = {
        {"the whole node", "", "the user node is missing"},
        {"one branch", "/inventory", "has no inventory"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The node must start empty. A leftover account would end the wait below before this row's
        // document has been written.
        backend.Load(Node(), nullptr);
        // The task is started directly because the Create helper would run it to its end, leaving
        // no moment between the write and the read to remove something.
        engine::Task<bool> created = NewUserFactory::CreateNewUser(userId, LoginProvider::Google);
        // As soon as the document has landed, take part of it away before it is read back.
        ASSERT_TRUE(testing_support::StepUntil(*world, [&] { return backend.Peek(Node()).contains("account"); }));
        backend.Load(Node() + row.removed, nullptr);
        ASSERT_TRUE(StepUntilCompleted(*world, created));
        EXPECT_FALSE(created.Result());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, row.logged), 1);
    }
}

TEST_F(NewUserFactoryTest, AFailedWriteIsAFailure) {
    // Two operations in a row on the user's node fail, yet the message is expected in the log only
    // once.
    Backend::Database(*world).FailNextOperations(Node(), 2, "the network is down");
    EXPECT_FALSE(Create(userId));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the network is down"), 1);
}

}  // namespace
}  // namespace game
