/*
 * Drives the queue of user data writes against a fake backend whose clock moves one step at a
 * time, and checks what arrives in the database, what stays queued and what is logged. Writes
 * enter either immediately or through the pending queue, which a timed check, a waiting flush or
 * an immediate flush empties; a failed batch comes back to the queue unless its content, its
 * branch or its user rules that out. Further tests cover loading, the nickname registry and the
 * keys and dates of acquisition log entries. Answers from the backend arrive on later steps, so
 * many tests act first, step the world, and then check.
 */
#include "persistence/database_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "persistence/acquisition_log.h"
#include "persistence/database_keys.h"
#include "persistence/date_time.h"
#include "persistence/server_time_manager.h"
#include "platform/database/access_rules.h"
#include "support/player_fixture.h"

namespace game {
namespace {

using json = nlohmann::json;
using platform::database::DatabaseErrorCode;
using platform::database::Path;
using platform::database::Snapshot;
using testing_support::Backend;
using testing_support::StepUntil;
using testing_support::StepUntilCompleted;

class DatabaseServiceTest : public testing_support::PlayerTest {
protected:
    // A running total kept by the backend's sign-in service. Tests that loop over several cases
    // take a reading beforehand and compare the difference.
    int TokenRefreshes() const { return Backend::Auth(*world).ServerRefreshCount(); }
    // Arms one failure at the user's node. It hits the next operation there or below it, reads
    // included, which is how the load tests make a read of the account branch fail.
    void FailNextWrite(const std::string& message, DatabaseErrorCode code = DatabaseErrorCode::OperationFailed) {
        Backend::Database(*world).FailNextOperations(UserPath(), 1, message, code);
    }
};

// The stored values are checked before any step runs, so the writes must have been applied within
// the calls themselves. The steps afterwards give the answers time to arrive, and a late failure
// would then show up in the log.
TEST_F(DatabaseServiceTest, AnImmediateWriteReachesTheServerAtOnce) {
    backend.Load(UserPath("profile/nickname"), "ann");
    service.UpdateData(userId, "resources/gold", 1500, true);
    service.UpdateMultipleData(userId, {{"profile/level", 2}, {"profile/exp", 50}}, true);
    service.UpdateData(userId, "profile/nickname", nullptr, true);
    EXPECT_EQ(Stored("resources/gold"), 1500);
    // Compares the whole profile branch, so it also proves that writing null removed the nickname
    // loaded at the start.
    EXPECT_EQ(Stored("profile"), (json{{"level", 2}, {"exp", 50}}));
    EXPECT_TRUE(service.pendingUpdates().Empty(userId));

    Step(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

TEST_F(DatabaseServiceTest, QueuedWritesCoalesceAndWaitForMoreThanThirtySeconds) {
    // Records every value the gold node takes. A queue that sent both updates would leave 100 and
    // 150 here, while a coalescing one leaves just 150.
    std::vector<json> goldWrites;
    engine::Subscription watch = backend.database.Watch(Path::Parse(UserPath("resources/gold")),
                                                        [&](const Snapshot& s) { goldWrites.push_back(s.Value()); });
    hub.autoSaveService = &service;
    service.UpdateData(userId, "resources/gold", 100, false);
    service.UpdateData(userId, "resources/gold", 150, false);
    service.UpdateMultipleData(userId, {{"profile/exp", 7}}, false);

    // At exactly 30.0 s nothing may be sent yet, because the check asks for more than the
    // interval. The step of 0.25 s that follows is the first to pass it.
    RunUntil(30.0);
    EXPECT_TRUE(goldWrites.empty());
    EXPECT_EQ(hub.fieldHeroSaves, 0);
    Step();  // 30.25 s: more than the interval since the start
    EXPECT_THAT(goldWrites, ::testing::ElementsAre(150));
    EXPECT_EQ(Stored("profile/exp"), 7);
    EXPECT_EQ(hub.fieldHeroSaves, 1);

    // The flush's success arrives at the next frame; from then on the interval runs from there.
    Step();
    EXPECT_EQ(service.lastSaveTime(), 30.5f);
    service.UpdateData(userId, "resources/gold", 175, false);
    // Counted from the flush confirmed at 30.5 s, 60.5 s is exactly one interval and still too
    // early; the next step, at 60.75 s, sends 175.
    RunUntil(60.5);
    EXPECT_THAT(goldWrites, ::testing::ElementsAre(150));
    Step();
    EXPECT_THAT(goldWrites, ::testing::ElementsAre(150, 175));

    // With nothing queued the check keeps passing, yet nothing is sent, the time of the last
    // flush stays, and the record is published once per interval.
    const float flushedAt = (Step(), service.lastSaveTime());
    const int published = hub.fieldHeroSaves;
    // The clock stands at 61.0 s here. Another 29 s ends at 90.0 s, short of the next interval,
    // and the 2 s after that cross it once, hence exactly one more publication.
    RunUntil(Now() + 29.0);
    EXPECT_EQ(service.lastSaveTime(), flushedAt);
    EXPECT_EQ(hub.fieldHeroSaves, published);
    RunUntil(Now() + 2.0);
    EXPECT_EQ(hub.fieldHeroSaves, published + 1);
    EXPECT_THAT(goldWrites, ::testing::ElementsAre(150, 175));
}

// One way for a flush to fail, with the number of token refreshes that failure must cause.
struct FailureCase {
    const char* name;
    const char* message;
    DatabaseErrorCode code;
    int refreshes;
};

TEST_F(DatabaseServiceTest, AFailedFlushIsRequeuedAndTheMarkerRefreshesTheToken) {
    const FailureCase cases[] = {
        {"refused sign-in", "permission denied: the token has expired", DatabaseErrorCode::PermissionDenied, 1},
        {"another failure", "the disk is full", DatabaseErrorCode::StorageFailure, 0},
    };
    for (const FailureCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Both rows run on the same fixture, so the user's node is cleared, and the refresh count
        // and save time are read anew as the baseline for this row.
        backend.Load(UserPath(), nullptr);
        const int refreshesBefore = TokenRefreshes();
        const float savedBefore = service.lastSaveTime();
        service.UpdateData(userId, "resources/gold", 100, false);
        service.UpdateData(userId, "resources/cash", 3, false);
        FailNextWrite(row.message, row.code);
        engine::Task<void> flush = service.SavePendingUpdates(userId);
        ASSERT_TRUE(StepUntilCompleted(*world, flush));
        EXPECT_TRUE(flush.IsCompletedSuccessfully());  // failures never reach the caller
        Step(3);  // the token request completes
        EXPECT_TRUE(Stored("resources").is_null());
        // A failed flush must not move the save time, since that time stands for the last batch
        // that really landed.
        EXPECT_EQ(service.lastSaveTime(), savedBefore);
        EXPECT_EQ(TokenRefreshes() - refreshesBefore, row.refreshes);

        // A newer value queued meanwhile wins over the failed batch's; the rest is sent again.
        service.UpdateData(userId, "resources/gold", 150, false);
        EXPECT_EQ(*service.pendingUpdates().Find(userId, "resources/gold"), 150);
        engine::Task<void> retry = service.SavePendingUpdates(userId);
        ASSERT_TRUE(StepUntilCompleted(*world, retry));
        // Cash was queued just once, in the batch that failed, so finding 3 here proves that the
        // batch was put back. Gold is 150 because the later value replaced the requeued 100 at the
        // same path.
        EXPECT_EQ(Stored("resources"), (json{{"gold", 150}, {"cash", 3}}));
        EXPECT_TRUE(service.pendingUpdates().Empty(userId));
        EXPECT_GT(service.lastSaveTime(), savedBefore);
    }
}

// The immediate flush hands back no task, so its failure can be seen only through the queue, the
// save time and the refresh count once the answer has arrived.
TEST_F(DatabaseServiceTest, TheImmediateFlushRequeuesOnFailure) {
    service.UpdateData(userId, "resources/gold", 100, false);
    FailNextWrite("permission denied: try again", DatabaseErrorCode::PermissionDenied);
    service.SavePendingUpdatesImmediate(userId);
    EXPECT_TRUE(service.pendingUpdates().Empty(userId));  // taken out while on its way
    Step(3);
    EXPECT_EQ(*service.pendingUpdates().Find(userId, "resources/gold"), 100);
    EXPECT_EQ(service.lastSaveTime(), 0.0f);
    // The fixture is built anew for this test, so the total can be compared with 1 directly.
    EXPECT_EQ(TokenRefreshes(), 1);

    service.SavePendingUpdatesImmediate(userId);
    Step(2);
    EXPECT_EQ(Stored("resources/gold"), 100);
    EXPECT_EQ(service.lastSaveTime(), 0.0f);  // only the waiting flush moves it
}

// An immediate write lands before anything written after it and after anything queued before
// it, whether it succeeds at once or fails and goes back to the front of the queue.
TEST_F(DatabaseServiceTest, AnImmediateWriteKeepsItsPlaceAmongTheQueuedOnes) {
    // Both passes must end in the same stored tree. A failure may delay the immediate write, but
    // it must not change the order in which the writes take effect.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the write fails" : "the write lands");
        backend.Load(UserPath(), nullptr);
        const int refreshesBefore = TokenRefreshes();
        service.UpdateData(userId, "resources/gold", 100, false);     // older than the write
        service.UpdateData(userId, "heroes/1/isLocked", true, false);  // inside the branch it writes
        service.UpdateData(userId, "profile/exp", 5, false);           // elsewhere
        if (fails) FailNextWrite("permission denied: the token has expired", DatabaseErrorCode::PermissionDenied);
        // The heroes value replaces the entire branch. That makes the queued lock of hero 1
        // obsolete although its path is longer, just as the queued gold of 100 is obsolete at the
        // same path.
        service.UpdateMultipleData(userId, {{"resources/gold", 120}, {"heroes", json{{"0", {{"heroUniqueId", 2}}}}}}, true);
        // Of the three queued updates only profile/exp is left. Keeping heroes/1/isLocked would
        // let a later flush bring back a hero that the branch write had removed.
        EXPECT_EQ(service.pendingUpdates().Count(userId), 1u) << "what it overwrites goes with it";
        service.UpdateData(userId, "heroes/0/enhanceLevel", 3, false);  // newer than the write
        Step(3);
        EXPECT_EQ(TokenRefreshes() - refreshesBefore, fails ? 1 : 0);
        if (fails) {
            EXPECT_TRUE(Stored("resources").is_null());
            // The failed write is back with its own value of 120, not the 100 that it had
            // displaced.
            EXPECT_EQ(*service.pendingUpdates().Find(userId, "resources/gold"), 120);
        } else {
            EXPECT_EQ(Stored("resources/gold"), 120);
        }

        engine::Task<void> flush = service.SavePendingUpdates(userId);
        ASSERT_TRUE(StepUntilCompleted(*world, flush));
        // Hero 0 needs both fields. If the failed branch write had been requeued behind the newer
        // enhanceLevel, it would have replaced the branch and lost the 3. The missing hero 1 shows
        // that the obsolete lock was never sent.
        EXPECT_EQ(Stored(), (json{{"resources", {{"gold", 120}}},
                                  {"profile", {{"exp", 5}}},
                                  {"heroes", {{"0", {{"heroUniqueId", 2}, {"enhanceLevel", 3}}}}}}));
        EXPECT_TRUE(service.pendingUpdates().Empty(userId));
    }
    // The log is not cleared between the passes, so one warning over both means that the
    // successful pass gave none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "stay queued"), 1);
}

// A write the database refuses for what it holds would be refused every time it is sent, and
// would take every write it is sent with down too: it is dropped, with an error.
TEST_F(DatabaseServiceTest, AWriteRefusedForWhatItHoldsIsNotSentAgain) {
    // The two passes cover the two ways a write can be sent, directly or out of the queue, because
    // both have to drop a refused value instead of requeuing it.
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate write" : "flush");
        backend.Load(UserPath(), nullptr);
        // Without clearing, the second pass would also count the error logged by the first and
        // find two.
        log.Clear();
        FailNextWrite("the value is nested too deeply", DatabaseErrorCode::InvalidValue);
        if (immediate) {
            service.UpdateData(userId, "profile/level", 9, true);
        } else {
            service.UpdateData(userId, "profile/level", 9, false);
            service.SavePendingUpdatesImmediate(userId);
        }
        Step(3);
        EXPECT_TRUE(service.pendingUpdates().Empty(userId));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "nested too deeply"), 1);
        // A good write sent afterwards must land by itself. The comparison takes in the whole user
        // node, so a level 9 sent along or sent again would show up as a profile branch.
        service.UpdateData(userId, "resources/gold", 7, true);
        Step(2);
        EXPECT_EQ(Stored(), (json{{"resources", {{"gold", 7}}}}));
    }
}

TEST_F(DatabaseServiceTest, AFlushThatFailsAfterItsBranchWasRewrittenComesBackWithoutIt) {
    // Both flush paths: the waiting one and the immediate one.
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate flush" : "waiting flush");
        service.UpdateData(userId, "resources/gold", 100, false);
        service.UpdateData(userId, "heroes/2/isLocked", true, false);
        FailNextWrite("the disk is full", DatabaseErrorCode::StorageFailure);
        // Declared outside the branches so that the task of the waiting flush outlives the if
        // block while the world is stepped. In the immediate pass it stays empty.
        engine::Task<void> flush;
        if (immediate) {
            service.SavePendingUpdatesImmediate(userId);
        } else {
            flush = service.SavePendingUpdates(userId);
        }
        // A hero is removed while the batch is on its way: the heroes branch is written whole.
        service.DiscardPendingUpdates(userId, "heroes");
        // The failure is delivered only now, after the discard. The batch was out of the queue
        // when its branch was discarded, so putting it back must still honour that discard: gold
        // returns, the lock of hero 2 does not.
        Step(3);
        EXPECT_EQ(*service.pendingUpdates().Find(userId, "resources/gold"), 100);
        EXPECT_EQ(service.pendingUpdates().Count(userId), 1u);
        service.SavePendingUpdatesImmediate(userId);
        Step(3);
        // A stale lock that was sent again would create heroes/2 with nothing but that flag in it.
        EXPECT_TRUE(Stored("heroes").is_null());
    }
}

TEST_F(DatabaseServiceTest, AWriteForABadUserIdNeverReachesTheUsersRoot) {
    // Each id is empty, holds a character that is refused in a key, or holds a path separator.
    // With the fourth one, the key gold would join to the player's real resources/gold.
    const std::string bad[] = {"", "a.b", "x#1", userId + "/resources", "../" + userId};
    // The comparison covers the whole users branch, because a bad id could land in any user's node
    // or directly beneath the root.
    const json before = backend.Peek("users");
    for (const std::string& id : bad) {
        SCOPED_TRACE(id);
        log.Clear();
        service.UpdateData(id, "gold", 5, true);
        service.UpdateData(id, "gold", 5, false);
        service.UpdateMultipleData(id, {{"gold", 5}}, true);
        service.UpdateMultipleData(id, {{"gold", 5}}, false);
        service.SavePendingUpdatesImmediate(id);
        engine::Task<void> flush = service.SavePendingUpdates(id);
        // Six calls, six errors: every entry point refuses the id by itself, including the two
        // flushes, which have nothing queued to send.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 6);
        EXPECT_EQ(service.pendingUpdates().TotalCount(), 0u);
        EXPECT_EQ(backend.Peek("users"), before);
    }
    engine::Task<std::optional<Snapshot>> load = service.LoadUserData(userId + "/resources");
    // No step has run, so the id was refused before any request was made. The caller gets an empty
    // optional, not a fault.
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(load.Result(), std::nullopt);
}

// The value is refused when it is queued, as the error logged before the flush shows. Inside the
// batch it would have made the database refuse the valid gold write too.
TEST_F(DatabaseServiceTest, AQueuedWriteThatTheDatabaseWouldRefuseIsRefusedAlone) {
    service.UpdateData(userId, "resources/gold", 10, false);
    // The path itself is fine; the dot in a key nested inside the value is what makes it
    // unacceptable, so the check has to look into the value.
    service.UpdateData(userId, "heroes/0/skills", json{{"a.b", 1}}, false);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "heroes/0/skills"), 1);
    engine::Task<void> flush = service.SavePendingUpdates(userId);
    ASSERT_TRUE(StepUntilCompleted(*world, flush));
    EXPECT_EQ(Stored("resources/gold"), 10);
}

TEST_F(DatabaseServiceTest, QueuedUpdatesStayWithTheUserTheyWereQueuedFor) {
    // Queued for alice, then alice signs out without a flush: bob's session never sends them.
    service.UpdateData(userId, "resources/gold", 100, false);
    Backend::Auth(*world).SignOut();
    // Signing out empties the queue and logs one warning for what was lost.
    EXPECT_EQ(service.pendingUpdates().TotalCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "could not send"), 1);

    // A write queued while nobody is signed in waits for its user to sign in; an immediate one
    // made then is lost.
    service.UpdateData(userId, "resources/cash", 4, false);
    service.UpdateData(userId, "profile/level", 5, true);
    // A flush without a signed-in user must leave the queue as it is. The count of 1 is the cash
    // update, as the immediate level write was never put in the queue.
    engine::Task<void> early = service.SavePendingUpdates(userId);
    EXPECT_EQ(service.pendingUpdates().Count(userId), 1u);
    EXPECT_EQ(backend.SignIn(*world, "alice", kStep), userId);
    engine::Task<void> flush = service.SavePendingUpdates(userId);
    ASSERT_TRUE(StepUntilCompleted(*world, flush));
    // Gold is absent, so the update dropped at the first sign-out did not come back when the same
    // user signed in again.
    EXPECT_EQ(Stored("resources"), (json{{"cash", 4}}));
    EXPECT_TRUE(Stored("profile").is_null());

    // A flush that fails after its user signed out is dropped, not put back for the next user.
    service.UpdateData(userId, "resources/gold", 300, false);
    // The latency keeps the failing flush under way while alice signs out and bob signs in, so its
    // answer arrives in bob's session.
    Backend::Database(*world).SetLatencyFrames(2);
    FailNextWrite("permission denied: too late");
    service.SavePendingUpdatesImmediate(userId);
    Backend::Auth(*world).SignOut();
    const std::string bob = backend.SignIn(*world, "bob", kStep);
    Backend::Database(*world).SetLatencyFrames(0);
    Step(4);
    EXPECT_EQ(service.pendingUpdates().TotalCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "after the user signed out"), 1);
    hub.userId = bob;
    service.UpdateData(bob, "resources/gold", 7, false);
    engine::Task<void> bobs = service.SavePendingUpdates(bob);
    ASSERT_TRUE(StepUntilCompleted(*world, bobs));
    // Bob's node holds just his own 7, and alice's keeps the cash of 4. A batch of hers that had
    // been put back would have left 300 in one of the two.
    EXPECT_EQ(backend.Peek("users/" + bob + "/resources"), (json{{"gold", 7}}));
    EXPECT_EQ(Stored("resources"), (json{{"cash", 4}}));
}

// A node with few children may be a partial one, so the load reads it a second time. The boundary
// lies between four children, read twice, and five, read once.
TEST_F(DatabaseServiceTest, ASparseUserNodeIsReadAgainHalfASecondLater) {
    struct Row {
        const char* name;
        json node;
        bool seesLateWrite;
    };
    const Row rows[] = {
        {"four children", {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}, true},
        {"five children", {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}}, false},
    };
    const std::string node = UserPath();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backend.Load(node, row.node);
        engine::Task<std::optional<Snapshot>> load = service.LoadUserData(userId);
        // These steps let the first read be answered before the extra child is written. Seeing
        // that child in the result therefore proves a second read.
        Step(2);
        backend.Load(node + "/late", 1);
        ASSERT_TRUE(StepUntilCompleted(*world, load));
        ASSERT_TRUE(load.Result());
        EXPECT_EQ(load.Result()->HasChild("late"), row.seesLateWrite);
    }

    // A missing node is read once: the result is a node that does not exist.
    backend.Load(node, nullptr);
    engine::Task<std::optional<Snapshot>> missing = service.LoadUserData(userId);
    Step(2);
    ASSERT_TRUE(missing.IsCompleted());
    // A missing node still yields a snapshot, one that does not exist, whereas a load that was
    // refused yields no snapshot. Callers can tell a new player from a bad id this way.
    ASSERT_TRUE(missing.Result());
    EXPECT_FALSE(missing.Result()->Exists());

    engine::Task<std::optional<Snapshot>> none = service.LoadUserData("");
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_EQ(none.Result(), std::nullopt);
}

// LoadLoginData turns a failure into an empty optional, while LoadUserData lets its task fault
// with the database's message. A caller of the latter has to handle the fault.
TEST_F(DatabaseServiceTest, LoadFailuresReachTheCallerExceptForTheAccountBranch) {
    backend.Load(UserPath("account/deviceId"), "d1");
    engine::Task<std::optional<Snapshot>> account = service.LoadLoginData(userId);
    ASSERT_TRUE(StepUntilCompleted(*world, account));
    ASSERT_TRUE(account.Result());
    EXPECT_EQ(account.Result()->Child("deviceId").Value(), "d1");

    FailNextWrite("the network is down");
    engine::Task<std::optional<Snapshot>> failedAccount = service.LoadLoginData(userId);
    ASSERT_TRUE(StepUntilCompleted(*world, failedAccount));
    EXPECT_EQ(failedAccount.Result(), std::nullopt);

    FailNextWrite("the network is down");
    engine::Task<std::optional<Snapshot>> failedNode = service.LoadUserData(userId);
    ASSERT_TRUE(StepUntilCompleted(*world, failedNode));
    EXPECT_TRUE(failedNode.IsFaulted());
    EXPECT_EQ(failedNode.ErrorMessage(), "the network is down");
}

TEST_F(DatabaseServiceTest, TheNicknameRegistryTakesOnlySingleKeys) {
    engine::Task<void> registered = service.RegisterNickname("ann", userId, 1234);
    ASSERT_TRUE(StepUntilCompleted(*world, registered));
    ASSERT_TRUE(registered.IsCompletedSuccessfully()) << registered.ErrorMessage();
    EXPECT_EQ(backend.Peek("nicknames/ann"), (json{{"userId", userId}, {"createdAt", 1234}}));

    // An entry of the player's own counts as free; another player's as taken.
    backend.Load("nicknames/cy", {{"userId", "someone-else"}, {"createdAt", 1}});
    engine::Task<bool> own = service.CheckNicknameExists("ann");
    engine::Task<bool> taken = service.CheckNicknameExists("cy");
    engine::Task<bool> free = service.CheckNicknameExists("bo");
    // Only the request made last is waited for; the two made before it are expected to be finished
    // by then, and their results are read without a wait of their own.
    ASSERT_TRUE(StepUntilCompleted(*world, free));
    EXPECT_FALSE(own.Result());
    EXPECT_TRUE(taken.Result());
    EXPECT_FALSE(free.Result());

    // A nickname holding a path separator would reach into another entry: refused outright.
    for (const char* bad : {"ann/userId", "a.b", ""}) {
        SCOPED_TRACE(bad);
        engine::Task<bool> check = service.CheckNicknameExists(bad);
        engine::Task<void> claim = service.RegisterNickname(bad, userId, 1);
        // Both tasks are already faulted with no step in between, so the nickname is turned down
        // before anything is sent.
        ASSERT_TRUE(check.IsFaulted());
        ASSERT_TRUE(claim.IsFaulted());
        EXPECT_THAT(check.ErrorMessage(), ::testing::HasSubstr("nickname"));
    }
    EXPECT_EQ(backend.Peek("nicknames/ann"), (json{{"userId", userId}, {"createdAt", 1234}}));
}

// Another player's registry entry, its field-hero record and its user node stay out of reach
// of a nickname or user id made to look like a path below them.
TEST_F(DatabaseServiceTest, ANicknameLikeAPathReachesNothingOfAnotherPlayer) {
    const json entry = {{"userId", "victim"}, {"createdAt", 5}};
    backend.Load("nicknames/victim", entry);
    backend.Load("users/victim/profile/nickname", "victim");
    engine::Task<void> claim = service.RegisterNickname("victim/userId", userId, 1);
    engine::Task<bool> check = service.CheckNicknameExists("victim/userId");
    // Joined naively, this id and key give users/victim/profile/nickname, exactly the node loaded
    // above.
    service.UpdateData("victim/profile", "nickname", "mine", true);
    hub.nickname = "victim/userId";
    engine::Task<void> logged = service.SaveItemAcquisitionLog("victim/userId", "drop");
    ASSERT_TRUE(StepUntilCompleted(*world, logged));
    // Gives the immediate write and the log entry time to take effect, so that unchanged data is
    // not merely data that has not changed yet.
    Step(2);
    EXPECT_TRUE(claim.IsFaulted());
    EXPECT_TRUE(check.IsFaulted());
    EXPECT_EQ(backend.Peek("nicknames/victim"), entry);
    EXPECT_EQ(backend.Peek("users/victim/profile/nickname"), "victim");
}

TEST_F(DatabaseServiceTest, AnAcquisitionLogEntryForANameWithADot) {
    hub.nickname = "ann";
    engine::Task<void> logged = service.SaveHeroAcquisitionLog("Lv.10 Dragon", "summon");
    ASSERT_TRUE(StepUntilCompleted(*world, logged));
    EXPECT_TRUE(logged.IsCompletedSuccessfully());  // never fails, whatever happened

    const json entries = backend.Peek(std::string(DatabaseKeys::HeroAcquisitionLogs));
    ASSERT_EQ(entries.size(), 1u);
    // The dot becomes an underscore because a key may not contain one, and the separator then ends
    // the name part.
    EXPECT_THAT(entries.begin().key(), ::testing::StartsWith("Lv_10 Dragon@"));
    // The entry holds neither the name nor the time; those exist in its key alone.
    EXPECT_EQ(entries.begin().value(), (json{{"source", "summon"}, {"nickname", "ann"}, {"userId", userId}}));
}

// Entries of one name in one millisecond, two drops of one player in one frame or two players'
// drops, each get a key of their own: none is refused as a rewrite of another.
TEST_F(DatabaseServiceTest, AcquisitionLogEntriesOfOneNameInOneMillisecondAreAllKept) {
    hub.nickname = "ann";
    std::unique_ptr<engine::World> other = backend.NewWorld("bob-client");
    const std::string bob = backend.SignIn(*other, "bob", kStep);
    testing_support::HubObject bobs;
    // Declared outside the scope block, as bob's hub and his task must still be there when his
    // world is stepped further down.
    engine::Task<void> bobsDrop;
    {
        engine::WorldScope otherScope(*other);
        bobs = testing_support::AddHub(bob);
        bobs.hub->nickname = "bo";
        bobsDrop = bobs.service->SaveItemAcquisitionLog("Ring", "drop");
    }
    // These calls and bob's are all started before either world is stepped, so the clock stands
    // still and the time parts of the three keys come out equal.
    engine::Task<void> first = service.SaveItemAcquisitionLog("Ring", "drop");
    engine::Task<void> second = service.SaveItemAcquisitionLog("Ring", "monster");
    ASSERT_TRUE(StepUntilCompleted(*world, second));
    ASSERT_TRUE(StepUntilCompleted(*other, bobsDrop));

    const json entries = backend.Peek(std::string(DatabaseKeys::ItemAcquisitionLogs));
    ASSERT_EQ(entries.size(), 3u) << entries.dump();
    // A multiset, because the same player writes two of the entries; a set would hide the loss of
    // one.
    std::multiset<std::string> writers;
    std::set<std::string> times;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        writers.insert(it.value().value("userId", ""));
        const std::string& key = it.key();
        // The writer's id can be recovered from the key and has to agree with the userId stored in
        // the entry.
        EXPECT_EQ(platform::database::DatabasePaths::LogEntryWriter(key), it.value().value("userId", ""));
        // The inner search finds the first separator and the outer one the second, so
        // "Ring@2026-01-01 09:00:00,123@..." is cut to "Ring@2026-01-01 09:00:00,123".
        times.insert(key.substr(0, key.find(AcquisitionLog::kSeparator, key.find(AcquisitionLog::kSeparator) + 1)));
    }
    EXPECT_EQ(writers, (std::multiset<std::string>{userId, userId, bob}));
    EXPECT_EQ(times.size(), 1u) << "all three in one millisecond";
}

// The KST reading in ms of an entry key's time part ("...@2026-01-01 09:00:00,123@...").
std::int64_t KstMillisOfEntryKey(const std::string& key) {
    const std::size_t at = key.find(AcquisitionLog::kSeparator);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    // All seven numbers must be read, or the key counts as having no time. The %d conversions read
    // "09" as nine, where %i would take the leading zero for octal.
    if (at == std::string::npos ||
        std::sscanf(key.c_str() + at + 1, "%d-%d-%d %d:%d:%d,%d", &y, &mo, &d, &h, &mi, &s, &ms) != 7) {
        ADD_FAILURE() << "no time in " << key;
        return 0;
    }
    using namespace std::chrono;
    const sys_days day{year{y} / mo / d};
    return UnixMillisOf(DateTime{day} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms});
}

// An entry is dated by the server clock once it is ready; before that by the device clock, never
// by the unset instant of a clock that is not ready (every entry of one name would share a key).
TEST_F(DatabaseServiceTest, AnAcquisitionLogEntryIsDatedByTheServerClockOnceItIsReady) {
    // One hour, far beyond the tolerance of 1000 ms used below, so an entry dated by the wrong
    // clock cannot pass.
    constexpr std::int64_t kServerAhead = 3'600'000;
    backend.database.SetClockSkewMillis(kServerAhead);
    const std::int64_t kst = std::chrono::duration_cast<std::chrono::milliseconds>(KstOffset).count();
    // Entries pile up in one log, so each call needs an item name of its own, by which its entry
    // is found again.
    const auto logOnce = [&](const char* name) {
        engine::Task<void> logged = service.SaveItemAcquisitionLog(name, "drop");
        EXPECT_TRUE(StepUntilCompleted(*world, logged));
        const json entries = backend.Peek(std::string(DatabaseKeys::ItemAcquisitionLogs));
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it.key().rfind(std::string(name) + "@", 0) == 0) return KstMillisOfEntryKey(it.key());
        }
        ADD_FAILURE() << "no entry for " << name;
        // The explicit type is required: the lambda's return type is deduced, and both return
        // statements have to agree on it.
        return std::int64_t{0};
    };

    const std::int64_t noClock = logOnce("Ring");
    EXPECT_NEAR(static_cast<double>(noClock - world->DeviceNowMillis()), static_cast<double>(kst), 1000.0);

    ServerTimeManager* clock = ServerTimeManager::Instance();
    // Guards the middle case: if the clock were ready already, the next entry would not exercise
    // the fallback to the device clock.
    ASSERT_FALSE(clock->IsServerTimeReady());
    const std::int64_t notReady = logOnce("Amulet");
    EXPECT_NEAR(static_cast<double>(notReady - world->DeviceNowMillis()), static_cast<double>(kst), 1000.0);

    ASSERT_TRUE(testing_support::StepUntil(*world, [&] { return clock->IsServerTimeReady(); }, 40, kStep));
    const std::int64_t ready = logOnce("Crown");
    EXPECT_NEAR(static_cast<double>(ready - backend.database.NowMillis()), static_cast<double>(kst), 1000.0);
    // The same entry seen from the device: its distance is the offset plus the full hour, which
    // rules out the device clock as its source.
    EXPECT_NEAR(static_cast<double>(ready - world->DeviceNowMillis()), static_cast<double>(kst + kServerAhead), 1000.0);
}

}  // namespace
}  // namespace game
