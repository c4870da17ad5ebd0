/*
 * Tests the player's profile through the hub: adding experience, levelling up and choosing a
 * nickname. Experience changes the record in memory and only queues its writes, while a nickname
 * runs as a task that goes through a shared registry and the database and must be stepped to its
 * end. The fixture logs the profile events in order as short texts, so a test compares one list to
 * see what was announced and when. The race test builds two clients on one backend instead, each
 * with a world of its own.
 */
#include "persistence/profile_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "support/hub_fixture.h"

namespace game {
namespace {

using json = nlohmann::json;
using testing_support::Backend;
using testing_support::HubClient;
using testing_support::kHubStep;
using testing_support::SampleUserNode;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// `events` is declared before the subscriptions whose handlers push into it, so it is constructed
// first and destroyed last. The subscriptions are member initialisers and therefore already listen
// when `SetUp` adds the hub.
class ProfileManagerTest : public testing_support::HubTest {
protected:
    void SetUp() override {
        AddHub();
        client.LoadRecord(SampleUserNode());
    }
    ProfileManager& Profile() const { return *Hub().ProfileManager(); }
    // Looks only at the queue, not at the database, and gives null when nothing is queued at
    // exactly this path. `Stored` is the counterpart for what has reached the database.
    [[nodiscard]] const json* Queued(std::string_view path) const {
        return Hub().DatabaseService()->pendingUpdates().Find(client.userId, path);
    }

    std::vector<std::string> events;
    engine::Subscription added = ProfileManager::OnExperienceAdded().Subscribe(
        [this](std::int64_t amount) { events.push_back(fmt::format("added {}", amount)); });
    engine::Subscription levelUp = ProfileManager::OnLevelUp().Subscribe(
        [this](std::int32_t level, std::int64_t exp) { events.push_back(fmt::format("level {} {}", level, exp)); });
    engine::Subscription changed = ProfileManager::OnNicknameChanged().Subscribe(
        [this](const std::string& nickname) { events.push_back("nickname " + nickname); });
    engine::Subscription error = ProfileManager::OnProfileError().Subscribe(
        [this](const std::string& message) { events.push_back(std::string("error ") + message); });
};

TEST(ProfileManagerRules, TheRequirementOfALevelIsItsSquareTimes150) {
    // Level 10 needs 10 * 10 * 150 = 15,000. The last row would be 1.35e19, above the 64-bit
    // maximum of about 9.22e18, so the conversion has to clamp and not overflow.
    const std::pair<std::int32_t, std::int64_t> cases[] = {
        {1, 150}, {2, 600}, {3, 1'350}, {10, 15'000}, {100, 1'500'000}, {0, 0},
        // Far beyond any reachable level the single-precision product saturates.
        {300'000'000, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& [level, required] : cases) {
        SCOPED_TRACE(level);
        EXPECT_EQ(ProfileManager::GetRequiredExp(level), required);
    }
}

struct ExperienceCase {
    const char* name;
    std::int32_t level;
    std::int64_t exp;
    std::int64_t amount;
    std::int32_t levelAfter;
    std::int64_t expAfter;
    std::vector<std::string> events;
};

TEST_F(ProfileManagerTest, ExperienceLevelsUpAndCarriesTheRestOver) {
    // The 800 are used up level by level: 150 lead from level 1 to 2, 600 from 2 to 3, and the
    // remaining 50 are short of the 1,350 for level 4. Both steps give a single level event that
    // carries the final state. A negative amount may push the experience below zero, 100 - 300 =
    // -200, but does not take back a level.
    const ExperienceCase cases[] = {
        {"exactly one level", 1, 0, 150, 2, 0, {"added 150", "level 2 0"}},
        {"two levels in one call", 1, 0, 800, 3, 50, {"added 800", "level 3 50"}},
        {"one short", 1, 0, 149, 1, 149, {"added 149"}},
        {"nothing added", 1, 10, 0, 1, 10, {"added 0"}},
        {"a negative amount never lowers the level", 2, 100, -300, 2, -200, {"added -300"}},
        {"from level 10", 10, 14'999, 1, 11, 0, {"added 1", "level 11 0"}},
    };
    for (const ExperienceCase& row : cases) {
        SCOPED_TRACE(row.name);
        ProfileData& profile = *Hub().CurrentUserData()->profile;
        profile.level = row.level;
        profile.exp = row.exp;
        // Entries queued by the row before would otherwise still be there, and the check that no
        // level is queued would fail after a row that levelled up.
        Hub().DatabaseService()->DiscardPendingUpdates(client.userId, "profile");
        events.clear();

        Hub().AddExperience(row.amount);
        EXPECT_EQ(Profile().Level(), row.levelAfter);
        EXPECT_EQ(Profile().Experience(), row.expAfter);
        EXPECT_EQ(Hub().AccountLevel(), row.levelAfter);
        EXPECT_THAT(events, ElementsAreArray(row.events));
        // Queued, not sent: the level only when it changed.
        ASSERT_NE(Queued("profile/exp"), nullptr);
        EXPECT_EQ(*Queued("profile/exp"), row.expAfter);
        if (row.levelAfter != row.level) {
            ASSERT_NE(Queued("profile/level"), nullptr);
            EXPECT_EQ(*Queued("profile/level"), row.levelAfter);
        } else {
            EXPECT_EQ(Queued("profile/level"), nullptr);
        }
    }
    // The rows above ran without stepping the world, so the database still holds the sample's
    // experience.
    EXPECT_EQ(Stored("profile/exp"), 0);

    Hub().CurrentUserData()->profile->level = 2;
    Hub().CurrentUserData()->profile->exp = 300;
    // Level 2 requires 2 * 2 * 150 = 600, and 300 of it is half.
    EXPECT_FLOAT_EQ(Profile().GetLevelProgress(), 0.5f);
}

// With the data cleared the getters fall back to level 1, no experience and no progress. Not even
// the added event fires, although 500 was passed in.
TEST_F(ProfileManagerTest, WithoutAProfileExperienceIsIgnored) {
    Profile().ClearData();
    Hub().AddExperience(500);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Hub().AccountLevel(), 1);
    EXPECT_EQ(Hub().AccountExp(), 0);
    EXPECT_EQ(Profile().GetLevelProgress(), 0.0f);
}

// A row says who holds the nickname beforehand and whether reading the registry fails; `message`
// is null for rows that succeed, as no error is expected then.
struct NicknameCase {
    const char* name;
    std::string nickname;
    std::optional<std::string> registeredTo;  // "me" for the player's own id
    bool readFails;
    bool succeeds;
    const char* message;  // of OnProfileError on failure
};

TEST_F(ProfileManagerTest, SettingANicknameChecksItsLengthAndTheRegistry) {
    // The limits are 2 to 8 units, tested on both sides. Units are UTF-16 code units: each of the
    // five emoji lies outside the basic plane and takes two, which makes ten, so a count of
    // characters would wrongly let that row pass.
    const NicknameCase cases[] = {
        {"one unit", "a", std::nullopt, false, false, ProfileManager::kInvalidLengthMessage},
        {"nine units", "abcdefghi", std::nullopt, false, false, ProfileManager::kInvalidLengthMessage},
        {"ten units in five characters", "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", std::nullopt, false, false,
         ProfileManager::kInvalidLengthMessage},
        {"two units", "ab", std::nullopt, false, true, nullptr},
        {"eight units", "abcdefgh", std::nullopt, false, true, nullptr},
        {"another player's", "cy", "someone-else", false, false, ProfileManager::kNicknameTakenMessage},
        {"the player's own entry", "dee", "me", false, true, nullptr},
        {"the registry cannot be read", "eve", std::nullopt, true, false, ProfileManager::kGenericFailureMessage},
    };
    for (const NicknameCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Read per row because the profile is not reset: after "ab" has been set, the next row
        // starts with that nickname, and a failing row must leave the latest one in place.
        const std::string before = Profile().Nickname();
        const std::string entry = "nicknames/" + row.nickname;
        if (row.registeredTo) {
            backend.Load(entry, {{"userId", *row.registeredTo == "me" ? client.userId : *row.registeredTo}, {"createdAt", 1}});
        }
        const json entryBefore = row.nickname.empty() ? json() : backend.Peek(entry);
        // The failure is armed for one operation on this entry only, so it hits this attempt and
        // leaves later rows alone.
        if (row.readFails) Backend::Database(*client.world).FailNextOperations(entry, 1, "the network is down");
        events.clear();

        engine::Task<bool> set = Hub().SetNickname(row.nickname);
        ASSERT_TRUE(testing_support::StepUntilCompleted(*client.world, set, 20, kHubStep));
        ASSERT_TRUE(set.IsCompletedSuccessfully());  // failures are results, never errors
        EXPECT_EQ(set.Result(), row.succeeds);
        if (row.succeeds) {
            EXPECT_THAT(events, ElementsAre("nickname " + row.nickname));
            EXPECT_EQ(Profile().Nickname(), row.nickname);
            EXPECT_EQ(Stored("profile/nickname"), row.nickname);
            EXPECT_EQ(backend.Peek(entry)["userId"], client.userId);
        } else {
            EXPECT_THAT(events, ElementsAre(std::string("error ") + row.message));
            EXPECT_EQ(Profile().Nickname(), before);
            EXPECT_EQ(Stored("profile/nickname"), before);
            // A failed attempt must not touch the registry either: the entry of another player
            // stays theirs, and a nickname that was free stays free.
            EXPECT_EQ(backend.Peek(entry), entryBefore);
        }
    }
}

TEST_F(ProfileManagerTest, TheNicknameIsAnnouncedHalfASecondAfterItIsStored) {
    engine::Task<bool> set = Hub().SetNickname("fay");
    // The wait has two stages, first for the database and then for the task, so the time between
    // them measures the delay alone and not the registry and storage round trips.
    ASSERT_TRUE(testing_support::StepUntil(*client.world, [&] { return Stored("profile/nickname") == "fay"; }, 20, kHubStep));
    const double storedAt = Now();
    ASSERT_TRUE(testing_support::StepUntilCompleted(*client.world, set, 20, kHubStep));
    EXPECT_GE(Now() - storedAt, ProfileManager::kNicknameSettleSeconds);
    EXPECT_THAT(events, ElementsAre("nickname fay"));
}

TEST_F(ProfileManagerTest, WithoutADatabaseServiceNoNicknameIsSet) {
    Hub().SetDatabaseService(nullptr);
    engine::Task<bool> set = Hub().SetNickname("gus");
    // Completed without a single step: the missing service is noticed before anything is awaited,
    // and it is reported as a false result with a message.
    ASSERT_TRUE(set.IsCompleted());
    EXPECT_FALSE(set.Result());
    EXPECT_THAT(events, ElementsAre(std::string("error ") + ProfileManager::kNoServiceMessage));
    EXPECT_TRUE(backend.Peek("nicknames/gus").is_null());
}

// Both players pass the existence check before either registers; the registry gives the
// nickname to exactly one of them, and the other hears that it is taken.
TEST(ProfileManagerRace, TwoPlayersRacingForOneNicknameOneWins) {
    Backend backend;
    HubClient alice(backend, "alice", "device-a", false);
    HubClient bob(backend, "bob", "device-b", false);
    for (HubClient* player : {&alice, &bob}) {
        player->AddHub();
        player->LoadRecord(SampleUserNode(""));
    }
    std::vector<std::string> errors;
    engine::Subscription aliceErrors;
    engine::Subscription bobErrors;
    {
        // The events and the hub calls work on the current world, so each player's subscription
        // and request is made inside a scope of that player's world. Without it both handlers
        // would listen in the same place.
        engine::WorldScope scope(*alice.world);
        aliceErrors = ProfileManager::OnProfileError().Subscribe([&](const std::string& m) { errors.push_back("alice " + m); });
    }
    {
        engine::WorldScope scope(*bob.world);
        bobErrors = ProfileManager::OnProfileError().Subscribe([&](const std::string& m) { errors.push_back("bob " + m); });
    }

    engine::Task<bool> aliceSet;
    engine::Task<bool> bobSet;
    {
        engine::WorldScope scope(*alice.world);
        aliceSet = alice.hub->SetNickname("hero");
    }
    {
        engine::WorldScope scope(*bob.world);
        bobSet = bob.hub->SetNickname("hero");
    }
    // Both worlds advance within each round, so neither player can finish before the other has
    // started. The limit of 20 rounds turns a task that hangs into a failed assertion below and
    // not into an endless loop.
    for (int round = 0; round < 20 && !(aliceSet.IsCompleted() && bobSet.IsCompleted()); ++round) {
        backend.StepRound({alice.world.get(), bob.world.get()}, kHubStep);
    }
    ASSERT_TRUE(aliceSet.IsCompletedSuccessfully());
    ASSERT_TRUE(bobSet.IsCompletedSuccessfully());
    // Two booleans that differ mean one true and one false, which rules out two winners as well as
    // none.
    EXPECT_NE(aliceSet.Result(), bobSet.Result());

    // Who wins is left open; the checks follow the result, so they hold for either order.
    HubClient& winner = aliceSet.Result() ? alice : bob;
    HubClient& loser = aliceSet.Result() ? bob : alice;
    EXPECT_EQ(backend.Peek("nicknames/hero")["userId"], winner.userId);
    EXPECT_EQ(winner.Stored("profile/nickname"), "hero");
    EXPECT_EQ(loser.Stored("profile/nickname"), "");
    // The loser's own copy must still be empty too, which shows that the nickname is not set
    // locally before the registry has decided.
    EXPECT_EQ(loser.hub->Nickname(), "");
    const std::string loserName = &loser == &alice ? "alice" : "bob";
    EXPECT_THAT(errors, ElementsAre(loserName + " " + ProfileManager::kNicknameTakenMessage));
}

}  // namespace
}  // namespace game
