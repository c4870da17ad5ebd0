/*
 * Runs database clients inside stepped worlds against one server held in memory, and checks what
 * listeners see, when tasks complete and what the server ends up storing. A request goes out
 * through a Reference; without latency the server applies it when it is issued, but events and
 * completions are delivered only when the client's world is stepped. Listeners first show the
 * client's own value and then the server's answer if that differs or was a placeholder. Tests
 * therefore issue, call Frame, and compare whole sequences of events. Seed and OnServer reach the
 * server directly, past identity and latency. One fixture derived from the common one adds a
 * directory, to look at what was saved on disk.
 */
#include "platform/database/database_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/database/server_value.h"

namespace platform::database {
namespace {

using json = nlohmann::json;

// Several worlds, each with its own client, on one server and one manual backend clock. A
// frame advances the clock once and steps every world in turn.
class DatabaseClientTest : public ::testing::Test {
protected:
    // One signed-in device or guest. The world owns the client, so the client pointer and any
    // Reference made from it are of use only while this Player lives.
    struct Player {
        std::unique_ptr<engine::World> world;
        DatabaseClient* client = nullptr;
        // Empty means not signed in. Tests change it in the middle of a run; the identity provider
        // reads it anew at each call, so the next request already goes out under the new identity.
        std::optional<std::string> userId;
        Reference Ref(std::string_view path) const { return client->GetReference(path); }
    };

    // The returned reference stays good when more players are added, because the vector holds
    // pointers to them, and ends with players.clear(). Without a second argument the client uses
    // the fixture's server.
    Player& AddPlayer(std::optional<std::string> userId, DatabaseServer* on = nullptr) {
        auto player = std::make_unique<Player>();
        engine::WorldOptions options;
        options.backendClock = &clock;
        options.manualTime = true;
        // Frame moves the shared clock itself. If the worlds moved it as well, two players would
        // make time run faster than one.
        options.advanceBackendClock = false;
        options.name = userId.value_or("guest");
        player->world = std::make_unique<engine::World>(options);
        player->client = &player->world->registry().Emplace<DatabaseClient>(*player->world, on ? *on : server);
        player->userId = std::move(userId);
        Player* p = player.get();
        // Captures the plain pointer and not the local unique_ptr, which is emptied by the move on
        // the next line. The Player itself does not move, so the pointer keeps its target.
        p->client->SetIdentityProvider([p] { return p->userId; });
        players.push_back(std::move(player));
        return *p;
    }

    // Worlds are stepped in the order they were added. A test that needs only one of them to pump
    // calls Step on that world instead.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Moved before the first world steps, so that all worlds see the same backend time
            // within a frame. The 16 ms match the 0.016 s given to Step.
            clock.AdvanceMillis(16);
            for (auto& p : players) p->world->Step(0.016f);
        }
    }

    // Records what a value listener sees, as raw JSON texts ("error: ..." for an error).
    struct Recorder {
        std::vector<std::string> seen;
        // The callback holds a pointer to this Recorder, which therefore has to outlive the
        // listening. The tests declare the Recorder above the registration, so the registration is
        // destroyed first.
        ValueListener Listener() {
            return [this](const ValueEvent& e) {
                seen.push_back(e.error ? "error: " + e.error->message : e.snapshot.GetRawJsonValue());
            };
        }
    };

    // Writes without identity or client, yet listeners on the path are told at their next pump.
    // The assertion ends only this helper, so a failed load is reported but the calling test runs
    // on.
    void Seed(const char* path, json value) { ASSERT_TRUE(server.Load(Path::Parse(path), std::move(value)).ok()); }
    // Looks at the server's tree at once, with no frame needed. An absent node reads as null, and
    // a text keeps its JSON quotes.
    std::string OnServer(const char* path) { return NodeToJsonText(server.Peek(Path::Parse(path))); }

    engine::ManualUtcClock clock;
    DatabaseServer server{clock};
    // Declared last so that it is destroyed first: the clients in these worlds still refer to the
    // server and the clock, which must outlive them.
    std::vector<std::unique_ptr<Player>> players;
};

// Fixes the order within one pump: the listener sees the client's own value before the
// continuation of the write runs.
TEST_F(DatabaseClientTest, OwnWriteShowsAtTheNextPumpBeforeItsCompletion) {
    Player& a = AddPlayer("u1");
    std::vector<std::string> order;
    auto listener = a.Ref("users/u1/gold").AddValueListener([&](const ValueEvent& e) {
        order.push_back("event " + e.snapshot.GetRawJsonValue());
    });
    // A new listener gets its first event at a pump, also when nothing is stored; here that event
    // is null.
    Frame();
    ASSERT_EQ(order, std::vector<std::string>{"event null"});

    auto task = a.Ref("users/u1/gold").SetValue(150);
    // Writes into the same list as the listener, which is what makes the order of event and
    // completion visible.
    task.ContinueWith([&](const engine::Task<void>& t) { order.push_back(t.IsFaulted() ? "failed" : "done"); });
    EXPECT_EQ(order.size(), 1u) << "nothing is delivered inside the call";
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(OnServer("users/u1/gold"), "150");  // no latency: applied when issued
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"event null", "event 150", "done"}));
}

// A node someone still sees never changes under them: each way of holding a record, then each
// kind of write over it or near it, then the holder's view as it was. The user's node is written
// by the operator; the field-hero record by its owner, judged by rules that read the tree after
// the write where the write's nodes and the tree lie.
TEST_F(DatabaseClientTest, WritesNeverChangeANodeSomeoneStillHolds) {
    // The holder's view is later compared as text with the dump of this value, so both have to
    // list their keys in the same order.
    const json stored = {{"gold", 5}, {"heroes", {{"0", {{"hp", 1}, {"name", "A"}}}, {"1", {{"hp", 2}, {"name", "B"}}}}}};
    // Differs from the stored value in each leaf it has, so a view that mixes the two would show.
    const json pending = {{"gold", 50}, {"heroes", {{"0", {{"hp", 10}, {"name", "P"}}}}}};
    const Identity op = Identity::Operator();
    // A null value removes; `update` writes the value's paths below `path` (below the record).
    struct Write {
        // One write against the record. Paths are relative to it, so the same list serves for both
        // records.
        const char* what;
        const char* path;
        json value;
        bool update = false;
    };
    const std::vector<Write> writes = {
        {"a leaf over the held leaf", "gold", 6},
        {"a leaf over a leaf inside", "heroes/0/hp", 9},
        {"a text over a text inside", "heroes/1/name", "Bob"},
        {"a key added before the others", "heroes/-1/hp", 3},
        {"a key added after the others", "zeta", 1},
        {"a key removed", "heroes/0", nullptr},
        {"a map over a map", "heroes", {{"5", {{"hp", 7}}}}},
        {"a leaf over a map", "heroes/0", 4},
        {"a map over a leaf", "gold", {{"coins", 1}}},
        {"the node removed", "", nullptr},
        {"an update of several places", "", {{"gold", 7}, {"heroes/1/hp", 8}, {"heroes/2/hp", 1}}, true},
    };
    struct Record {
        const char* path;
        Identity writer;
    };
    const Record records[] = {{"users/u1", op}, {"fieldHeroes/alice", Identity::User("u1")}};
    // Who still sees the old node: a snapshot read from the server, a snapshot given to a
    // listener, the server's own record for taking back unsaved writes, or a client whose value is
    // not confirmed yet.
    enum class Holder { Snapshot, Listener, UndoRecord, PendingInClient };
    for (const Record& record : records) {
    for (const Holder holder : {Holder::Snapshot, Holder::Listener, Holder::UndoRecord, Holder::PendingInClient}) {
        for (const Write& write : writes) {
            SCOPED_TRACE(::testing::Message() << record.path << ", holder " << static_cast<int>(holder) << ", " << write.what);
            const std::string path = *write.path ? std::string(record.path) + "/" + write.path : std::string(record.path);
            // The client of the previous round goes first, along with any request it still has on
            // its way, before the tree it watched is emptied.
            players.clear();
            ASSERT_TRUE(server.Remove(op, Path()).ok());
            // Needed for the field-hero record: u1 may write it only as the registered owner of
            // the nickname alice.
            Seed("nicknames/alice", {{"userId", "u1"}});
            Seed(record.path, stored);
            // Settles the seeded data. A failed commit takes back what was written since the last
            // one, and without this call that would include the seeds the test expects to find
            // again.
            ASSERT_TRUE(server.Commit().ok());
            Player& a = AddPlayer("u1");
            std::vector<Snapshot> seen;
            // Stays attached for each kind of holder, so the server also has a listener to serve
            // during the writes.
            auto listener = a.Ref(record.path).AddValueListener([&](const ValueEvent& e) { seen.push_back(e.snapshot); });
            Frame();
            ASSERT_EQ(seen.size(), 1u);
            std::string expected = stored.dump();
            Snapshot held;
            switch (holder) {
                case Holder::Snapshot:
                    held = server.Read(op, Path::Parse(record.path)).value();
                    break;
                case Holder::Listener:
                    held = seen.front();
                    break;
                // Nothing is held on the test's side. The holder is inside the server and can be
                // seen only by making a commit fail, which is done after the writes.
                case Holder::UndoRecord:
                    break;
                case Holder::PendingInClient:
                    // With three frames of latency the value below is shown locally but not yet
                    // applied by the server, so the writes that follow meet a pending value.
                    a.client->SetLatencyFrames(3);
                    (void)a.Ref(record.path).SetValue(pending);
                    Frame();
                    // The first event showed the stored record and the second shows the pending
                    // one, which is the view to be held.
                    ASSERT_EQ(seen.size(), 2u);
                    held = seen.back();
                    expected = pending.dump();
                    break;
            }
            // Drops the snapshots the listener collected, so that held is the only one the test
            // keeps while the writes run.
            seen.clear();
            // Twice: the second over what the first made, which only the tree holds. A value
            // pending in the client is written over in the client's own view.
            for (int round = 0; round < 2; ++round) {
                const Path at = Path::Parse(path);
                if (holder == Holder::PendingInClient) {
                    const Reference ref = a.Ref(path);
                    (void)(write.update ? ref.UpdateChildren(write.value)
                                        : write.value.is_null() ? ref.RemoveValue() : ref.SetValue(write.value));
                } else if (write.update) {
                    // The record's own writer is used, because a refused write would change
                    // nothing and the check would then pass without having tested anything.
                    ASSERT_TRUE(server.Update(record.writer, at, write.value).ok());
                } else {
                    ASSERT_TRUE((write.value.is_null() ? server.Remove(record.writer, at)
                                                       : server.Set(record.writer, at, write.value)).ok());
                }
            }
            if (holder == Holder::UndoRecord) {
                // What the undo record holds comes back when the commit fails.
                server.FailNextCommit("disk full");
                // The commit covers both rounds of writes, so going back has to reach the seeded
                // record and not the result of the first round.
                EXPECT_FALSE(server.Commit().ok());
                EXPECT_EQ(OnServer(record.path), expected);
                // For this holder the variable held was never filled, so the comparison at the end
                // does not apply.
                continue;
            }
            Frame(5);  // the listener's later events, the pending write's completion
            EXPECT_EQ(held.GetRawJsonValue(), expected);
        }
    }
    }
}

// The server has both writes as soon as they are issued, but each world learns of them in its own
// pump.
TEST_F(DatabaseClientTest, TwoWorldsSeeEachOthersWritesAtTheirNextPump) {
    Player& a = AddPlayer("u1");
    Player& b = AddPlayer("u2");
    Seed("nicknames/alice", {{"userId", "u1"}});
    Recorder seenByB;
    // Listens on a leaf while the writes go to its parent, so a change has to be carried down to
    // the listener's path.
    auto listener = b.Ref("fieldHeroes/alice/enhanceLevel").AddValueListener(seenByB.Listener());
    Frame();
    auto first = a.Ref("fieldHeroes/alice").UpdateChildren({{"enhanceLevel", 1}});
    auto second = a.Ref("fieldHeroes/alice").UpdateChildren({{"enhanceLevel", 2}});
    EXPECT_EQ(seenByB.seen, std::vector<std::string>{"null"});
    // Steps the one world directly instead of calling Frame, which would pump A as well and hide
    // that its completions wait.
    b.world->Step(0.016f);  // only B's pump: B sees the writes, A's completions wait for A's
    // Two writes before one pump give two events; they are not merged into the latest value.
    EXPECT_EQ(seenByB.seen, (std::vector<std::string>{"null", "1", "2"})) << "one event per change";
    EXPECT_FALSE(first.IsCompleted());
    a.world->Step(0.016f);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

// A timestamp placeholder is shown at once with the client's own estimate of the server time and
// again with the time the server stored. Both events come even when the two numbers are equal.
TEST_F(DatabaseClientTest, ServerTimestampGivesAProvisionalThenAConfirmedEvent) {
    struct Case {
        const char* name;
        int latencyFrames;
        // When true, the listener has had no first event yet at the time of the write, so the
        // provisional value has to be the first thing it shows.
        bool attachInSameFrame;  // listener attached and placeholder written in one call
        bool nodeExists;
        // Without latency the server applies the write at the clock reading of its issue, so
        // estimate and result agree. With latency the clock has moved by whole frames of 16 ms
        // before that, and they differ.
        bool valuesEqual;        // no time passes between issue and apply without latency
    };
    const Case cases[] = {
        {"no latency", 0, false, false, true},
        {"two frames of latency", 2, false, true, false},
        {"attached with the write, new node", 0, true, false, true},
        {"attached with the write, existing node", 1, true, true, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is kept from case to case, so each case gets a path of its own, sync0 to
        // sync3, and finds nothing left by the one before.
        const std::string path = fmt::format("users/u1/sync{}", index++);
        if (c.nodeExists) Seed(path.c_str(), 12345);
        Player& a = AddPlayer("u1");
        server.SetClockSkewMillis(-4'000);  // the server runs behind the device
        // The client needs a pump to learn of the skew; without it the provisional time would be
        // off by the 4'000 ms.
        Frame();                             // the offset estimate follows
        a.client->SetLatencyFrames(c.latencyFrames);
        std::vector<json> seen;
        const auto record = [&](const ValueEvent& e) {
            // Leaves out events for an absent node, so that the count below is of timestamps only,
            // whether or not the node existed.
            if (e.snapshot.Exists()) seen.push_back(e.snapshot.Value());
        };
        ListenerRegistration listener;
        if (!c.attachInSameFrame) {
            listener = a.Ref(path).AddValueListener(record);
            Frame();
            // Removes the first event with the stored 12345, which belongs to attaching and not to
            // the write.
            seen.clear();
        }
        if (c.attachInSameFrame) listener = a.Ref(path).AddValueListener(record);
        auto write = a.Ref(path).SetValue(ServerValue::Timestamp());
        // Read before Frame, since that moves the clock. The estimate is the device's time plus
        // the offset, here minus 4'000.
        const std::int64_t provisional = a.world->DeviceNowMillis() - 4'000;
        // A request with a latency of n frames completes in pump n + 1, so this runs exactly as
        // far as the completion.
        Frame(c.latencyFrames + 1);
        ASSERT_TRUE(write.IsCompletedSuccessfully());
        // In the last case the node already held 12345 when the listener was attached, and that
        // value must not appear: the pending write covers it from the first event on.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], json(provisional));
        EXPECT_EQ(seen[1], json(server.Peek(Path::Parse(path))->leaf));
        EXPECT_EQ(seen[0] == seen[1], c.valuesEqual);
        // Detached by hand, because the client it belongs to is destroyed on the next line while
        // the registration is still in scope.
        listener.Remove();
        players.clear();
    }
}

// The offset is server time minus device time. A server 5'000 ahead gives 5000; a device then set
// 3'000 back gives 5000 + 3000 = 8000. A client that is not signed in may listen to it.
TEST_F(DatabaseClientTest, ServerTimeOffsetNodeFollowsTheClocks) {
    Player& a = AddPlayer(std::nullopt);
    Recorder seen;
    auto listener = a.client->GetReference(".info/serverTimeOffset").AddValueListener(seen.Listener());
    Frame();
    server.SetClockSkewMillis(5'000);
    Frame();
    a.world->SetDeviceSkewMillis(-3'000);
    Frame();
    Frame();  // no change: no event
    EXPECT_EQ(seen.seen, (std::vector<std::string>{"0", "5000", "8000"}));
    // Separators at the front and the end do not matter: this names the same node as the
    // listener's path.
    auto read = a.client->GetReference("/.info/serverTimeOffset/").GetValue();
    Frame();
    EXPECT_EQ(read.Result().Value(), json(8000));
    // The node is worked out by the client, so writing it fails, and so does reading a name below
    // .info that it does not know.
    auto write = a.client->GetReference(".info/serverTimeOffset").SetValue(1);
    auto other = a.client->GetReference(".info/other").GetValue();
    Frame();
    EXPECT_TRUE(write.IsFaulted());
    EXPECT_TRUE(other.IsFaulted());
}

TEST_F(DatabaseClientTest, IdentityIsTakenWhenARequestIsIssued) {
    Player& a = AddPlayer("u1");
    // A save issued in the same frame as the sign-out lands as the signed-in user.
    auto save = a.Ref("users/u1").UpdateChildren({{"profile/level", 7}});
    // Signs out after the call but before any pump. The first write must still count as u1's, the
    // one issued below it must not.
    a.userId.reset();
    auto late = a.Ref("users/u1").UpdateChildren({{"profile/exp", 1}});
    Frame();
    EXPECT_TRUE(save.IsCompletedSuccessfully());
    EXPECT_TRUE(late.IsFaulted());
    EXPECT_NE(late.ErrorMessage().find("permission denied: a client that is not signed in"), std::string::npos)
        << late.ErrorMessage();
    // The level is there and exp is not, which shows the refused request left nothing behind.
    EXPECT_EQ(OnServer("users/u1"), R"({"profile":{"level":7}})");

    // The same holds with latency: identity travels with the request.
    a.userId = "u1";
    a.client->SetLatencyFrames(3);
    auto delayed = a.Ref("users/u1/profile/level").SetValue(8);
    // The request is still on its way when the user signs out and is applied frames later. If the
    // identity were asked for at that time, it would be refused.
    a.userId.reset();
    Frame(4);
    EXPECT_TRUE(delayed.IsCompletedSuccessfully()) << delayed.ErrorMessage();
    EXPECT_EQ(OnServer("users/u1/profile/level"), "8");
}

// A guest gets the required version, while a listener, a write and a read on a user's node are
// each refused.
TEST_F(DatabaseClientTest, BeforeSignInOnlyTheOperatorRecordsAreReadable) {
    Player& guest = AddPlayer(std::nullopt);
    Seed("requiredVersion", 2);
    Seed("users/u1/profile/level", 3);
    Recorder version;
    Recorder userNode;
    auto l1 = guest.Ref("requiredVersion").AddValueListener(version.Listener());
    auto l2 = guest.Ref("users/u1").AddValueListener(userNode.Listener());
    auto write = guest.Ref("users/u1/profile/level").SetValue(99);
    auto read = guest.Ref("users/u1").GetValue();
    Frame();
    EXPECT_EQ(version.seen, std::vector<std::string>{"2"});
    // A refused listener gets the error as its only event and is then inactive; the stored level
    // is not shown first.
    ASSERT_EQ(userNode.seen.size(), 1u);
    EXPECT_NE(userNode.seen[0].find("error: permission denied"), std::string::npos);
    EXPECT_FALSE(l2.Active());
    EXPECT_TRUE(write.IsFaulted());
    EXPECT_TRUE(read.IsFaulted());
    EXPECT_EQ(OnServer("users/u1/profile/level"), "3");
}

// Listeners are judged again after the identity changes, and not just when they are attached.
TEST_F(DatabaseClientTest, SignOutCancelsListenersItNoLongerAllows) {
    Player& a = AddPlayer("u1");
    Recorder own;
    Recorder version;
    auto l1 = a.Ref("users/u1/profile").AddValueListener(own.Listener());
    auto l2 = a.Ref("requiredVersion").AddValueListener(version.Listener());
    Frame();
    a.userId.reset();
    // The pump in which the client notices the sign-out and ends the listener on the user's node.
    Frame();
    // Changes the node the cancelled listener was watching. The count of two below shows that
    // nothing came after the error.
    Seed("users/u1/profile/level", 5);
    Frame();
    ASSERT_EQ(own.seen.size(), 2u);
    EXPECT_EQ(own.seen[0], "null");
    EXPECT_NE(own.seen[1].find("error: permission denied"), std::string::npos);
    EXPECT_FALSE(l1.Active());
    // The required version may be read without signing in, so this listener outlives the sign-out.
    EXPECT_TRUE(l2.Active());
}

// A transaction works first on the value its client knows and is run again on the server's value
// if that has changed: 1 gives the guess 2, the other device stores 10, and the second run makes
// 11.
TEST_F(DatabaseClientTest, TransactionRacingAnotherWorldsWrite) {
    Player& a = AddPlayer("u1");
    // Only a second player signed in as u1, with no rights of an operator in spite of the
    // variable's name.
    Player& op = AddPlayer("u1");  // a second device of the same user
    Seed("users/u1/counter", 1);
    Recorder seenByA;
    auto listener = a.Ref("users/u1/counter").AddValueListener(seenByA.Listener());
    Frame();
    // Set on A alone. The other client has no latency, so its write is applied at once and wins
    // the race.
    a.client->SetLatencyFrames(2);
    // May be called more than once, each time with a newer value, so it must depend on its
    // argument alone. A node that is absent comes in as null.
    auto increment = a.Ref("users/u1/counter").RunTransaction([](const json& current) -> std::optional<json> {
        return current.is_null() ? 1 : current.get<int>() + 1;
    });
    auto race = op.Ref("users/u1/counter").SetValue(10);  // reaches the server first
    Frame(3);
    ASSERT_TRUE(increment.IsCompletedSuccessfully());
    EXPECT_TRUE(increment.Result().committed);
    EXPECT_EQ(increment.Result().snapshot.Value(), json(11));
    EXPECT_EQ(OnServer("users/u1/counter"), "11");
    // A's own view: the local guess (2) at once, then the server's answer.
    EXPECT_EQ(seenByA.seen, (std::vector<std::string>{"1", "2", "11"}));

    // Returning no value gives up the transaction. That is not a failure: the task succeeds,
    // committed is false and the snapshot holds the current value.
    auto abort = a.Ref("users/u1/counter").RunTransaction([](const json&) -> std::optional<json> { return std::nullopt; });
    Frame(3);
    ASSERT_TRUE(abort.IsCompletedSuccessfully());
    EXPECT_FALSE(abort.Result().committed);
    EXPECT_EQ(abort.Result().snapshot.Value(), json(11));
}

// The function passed to a transaction is handed the current value, which would be a way to read a
// node. For a client that may not read it, the function must not be called at all.
TEST_F(DatabaseClientTest, ATransactionNeverShowsAValueItsWorldMayNotRead) {
    Seed("users/u1/gold", 500);
    Seed("heroAcquisitionLogs/Ari_1", {{"userId", "u1"}, {"source", "gacha"}});
    for (const char* path : {"users/u1/gold", "heroAcquisitionLogs/Ari_1"}) {
        SCOPED_TRACE(path);
        // Once as a guest and once as a different user. Neither may read the two nodes.
        for (std::optional<std::string> who : {std::optional<std::string>(), std::optional<std::string>("u2")}) {
            Player& p = AddPlayer(who);
            std::vector<json> shown;
            auto steal = p.Ref(path).RunTransaction([&](const json& current) -> std::optional<json> {
                // Records each value the function is given. The list has to stay empty, so even a
                // first guess of null would be noticed.
                shown.push_back(current);
                return json(1);
            });
            Frame();
            ASSERT_TRUE(steal.IsFaulted());
            EXPECT_NE(steal.ErrorMessage().find("permission denied"), std::string::npos) << steal.ErrorMessage();
            // The message is put together only if the check fails, and then the list has an
            // element to print.
            EXPECT_TRUE(shown.empty()) << shown.front().dump();
            players.clear();
        }
    }
    EXPECT_EQ(OnServer("users/u1/gold"), "500");
}

TEST_F(DatabaseClientTest, ChildListenerReportsAddedChangedRemoved) {
    Player& a = AddPlayer("u1");
    Seed("users/u1/members", {{"bob", 1}, {"ann", 1}});
    std::vector<std::string> seen;
    auto listener = a.Ref("users/u1/members").AddChildListener([&](const ChildEvent& e) {
        // Indexed by the number of the event type, so the names have to stay in the order in which
        // the enum declares its values.
        static const char* const kNames[] = {"added", "changed", "removed", "error"};
        seen.push_back(fmt::format("{} {}", kNames[static_cast<int>(e.type)], e.snapshot.Key()));
    });
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"added ann", "added bob"}));
    seen.clear();
    // One update touching three children gives one event for each: ann is removed by its null, bob
    // has a new value, cid is new.
    auto update = a.Ref("users/u1/members").UpdateChildren({{"ann", nullptr}, {"cid", 1}, {"bob", 2}});
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"removed ann", "changed bob", "added cid"}));
    seen.clear();
    // Removing the parent is reported child by child, for the two that were left.
    auto remove = a.Ref("users/u1/members").RemoveValue();
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"removed bob", "removed cid"}));
}

TEST_F(DatabaseClientTest, DetachingDropsQueuedEvents) {
    Player& b = AddPlayer("u2");
    Seed("requiredVersion", 1);
    Recorder seen;
    auto listener = b.Ref("requiredVersion").AddValueListener(seen.Listener());
    Frame();
    // The change is waiting for b's next pump when the listener is removed, so the event already
    // exists and has to be dropped.
    ASSERT_TRUE(server.Load(Path::Parse("requiredVersion"), 2).ok());  // queued for b
    listener.Remove();
    Frame();
    EXPECT_EQ(seen.seen, std::vector<std::string>{"1"});
}

// A latency of n means completion in pump n + 1: after 1, 2 and 4 frames for the latencies 0, 1
// and 3.
TEST_F(DatabaseClientTest, LatencyDelaysCompletionByFramesAndKeepsOrder) {
    for (int latency : {0, 1, 3}) {
        SCOPED_TRACE(latency);
        Player& a = AddPlayer("u1");
        a.client->SetLatencyFrames(latency);
        auto write = a.Ref("users/u1/a").SetValue(latency);
        int frames = 0;
        // The limit turns a write that never completes into a failed comparison instead of an
        // endless loop.
        while (!write.IsCompleted() && frames < 10) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, latency + 1);
        players.clear();
    }
    // A later request with less latency does not overtake an earlier one.
    Player& a = AddPlayer("u1");
    a.client->SetLatencyFrames(3);
    auto first = a.Ref("users/u1/order").SetValue("first");
    // Latency is fixed for a request when it is issued, so the first write keeps its three frames
    // although the second has none.
    a.client->SetLatencyFrames(0);
    auto second = a.Ref("users/u1/order").SetValue("second");
    Frame(5);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // Both writes go to the same place, so the stored text tells which was applied last; an
    // overtaking second write would leave "first".
    EXPECT_EQ(OnServer("users/u1/order"), "\"second\"");
}

TEST_F(DatabaseClientTest, InjectedFailuresAndRequestsThatNeverComplete) {
    Player& a = AddPlayer("u1");
    Seed("users/u1/gold", 5);
    Recorder seen;
    auto listener = a.Ref("users/u1/gold").AddValueListener(seen.Listener());
    Frame();
    // Hits the next operation at this path or below it, and only one. The read of a nickname in
    // the same frame lies elsewhere and goes through.
    a.client->FailNextOperations("users/u1", 1, "token expired (auth/invalid-token)");
    auto failed = a.Ref("users/u1").UpdateChildren({{"gold", 6}});
    auto elsewhere = a.Ref("nicknames/x").GetValue();
    Frame();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(failed.ErrorMessage(), "token expired (auth/invalid-token)");
    EXPECT_TRUE(elsewhere.IsCompletedSuccessfully());
    auto next = a.Ref("users/u1/gold").SetValue(7);
    Frame();
    EXPECT_TRUE(next.IsCompletedSuccessfully()) << "only the next one fails";
    // The failed write showed, then went back.
    EXPECT_EQ(seen.seen, (std::vector<std::string>{"5", "6", "5", "7"}));
    EXPECT_EQ(OnServer("users/u1/gold"), "7");

    // Requests at or below this path stay open for good. The write issued after the hung one still
    // completes, so it does not hold up the queue.
    a.client->SetNeverComplete("users/u1/profile");
    auto hung = a.Ref("users/u1/profile/level").SetValue(2);
    auto fine = a.Ref("users/u1/gold").SetValue(8);
    Frame(5);
    EXPECT_FALSE(hung.IsCompleted());
    EXPECT_TRUE(fine.IsCompletedSuccessfully());
    // Only the hung write is still counted, and the check that follows shows the server never got
    // it.
    EXPECT_EQ(a.client->OutstandingRequests(), 1u);
    EXPECT_EQ(OnServer("users/u1/profile"), "null");
}

TEST_F(DatabaseClientTest, MalformedPathsFailAtTheNextPumpNamingTheKey) {
    Player& a = AddPlayer("u1");
    // Making a reference with a bad key does not throw. The error travels with the reference and
    // appears when something is asked of it.
    const Reference bad = a.Ref("users/u1").Child("nick.name");
    auto write = bad.SetValue(1);
    // Keys inside a value are checked too. One bad key refuses the whole value, so the good key
    // next to it is not stored either.
    auto badValue = a.Ref("users/u1").SetValue({{"ok", 1}, {"no#pe", 2}});
    Recorder seen;
    auto listener = bad.AddValueListener(seen.Listener());
    EXPECT_FALSE(write.IsCompleted());
    Frame();
    ASSERT_TRUE(write.IsFaulted());
    EXPECT_NE(write.ErrorMessage().find("\"nick.name\""), std::string::npos) << write.ErrorMessage();
    ASSERT_TRUE(badValue.IsFaulted());
    EXPECT_NE(badValue.ErrorMessage().find("\"no#pe\""), std::string::npos) << badValue.ErrorMessage();
    // The listener ends with a single error event, without a first value before it.
    ASSERT_EQ(seen.seen.size(), 1u);
    EXPECT_NE(seen.seen[0].find("nick.name"), std::string::npos);
    EXPECT_EQ(OnServer("users/u1"), "null");
}

// A key from outside the program (a user id, a nickname, a shop key) goes through ChildKey:
// whatever it holds, it names one child or nothing, never a node further down.
TEST_F(DatabaseClientTest, AOneKeyChildRefusesEveryTextThatIsNotOneKey) {
    Player& a = AddPlayer("u1");
    const Reference users = a.Ref("users");
    // Each text fails to be exactly one key: it holds a separator, a forbidden sign or a control
    // character, is not well-formed UTF-8, or is empty.
    const struct {
        const char* name;
        std::string key;
    } refused[] = {
        {"a separator", "a/b"},
        {"a dot", "a.b"},
        {"a hash", "#"},
        {"a dollar", "$"},
        {"an opening bracket", "["},
        {"a closing bracket", "]"},
        {"a control character", "a\x01b"},
        {"delete", "a\x7f"},
        {"a C1 control character", "a\xc2\x85"},
        {"a stray continuation byte", "a\x80"},
        {"a cut-off sequence", "\xc3"},
        {"an overlong encoding", "\xc0\xaf"},
        {"nothing", ""},
        {"a leading separator", "/u1"},
    };
    std::vector<engine::Task<void>> writes;
    // ChildKey itself does not throw on these; the refusal comes through the task, at the next
    // pump.
    for (const auto& row : refused) writes.push_back(users.ChildKey(row.key).SetValue(1));
    Frame();
    for (std::size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(refused[i].name);
        ASSERT_TRUE(writes[i].IsFaulted());
        EXPECT_NE(writes[i].ErrorMessage().find("key"), std::string::npos) << writes[i].ErrorMessage();
    }
    // Looks at the parent, so a write that had landed under a shortened or altered key would be
    // found as well.
    EXPECT_EQ(OnServer("users"), "null");

    // A nickname made to look like a path reaches nothing, where Child would walk it.
    Player& victim = AddPlayer("victim");
    auto own = victim.Ref("users/victim/userId").SetValue("victim");
    Frame();
    ASSERT_TRUE(own.IsCompletedSuccessfully());
    // As one key this text is refused because of its separator. Child splits the same text and
    // goes two levels down, as the path text compared below shows.
    const Reference viaKey = a.Ref("nicknames").ChildKey("victim/userId");
    auto overwrite = viaKey.SetValue("u1");
    auto read = viaKey.GetValue();
    EXPECT_EQ(viaKey.PathText(), "");
    EXPECT_EQ(a.Ref("nicknames").Child("victim/userId").PathText(), "nicknames/victim/userId");
    Frame();
    EXPECT_TRUE(overwrite.IsFaulted());
    EXPECT_TRUE(read.IsFaulted());
    EXPECT_EQ(OnServer("nicknames"), "null");
    EXPECT_EQ(OnServer("users/victim/userId"), "\"victim\"");

    // Keys that are one key are taken as they are.
    for (const char* good : {"u1", "Ann-\xed\x95\x9c\xea\xb8\x80", "007", "a b", "-1"}) {
        // These are taken unchanged, spaces, leading zeros and letters beyond ASCII included; the
        // resulting path is the parent, a separator and the key.
        SCOPED_TRACE(good);
        EXPECT_EQ(users.ChildKey(good).PathText(), std::string("users/") + good);
        EXPECT_EQ(AppendKey("users", good), std::string("users/") + good);
    }
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        // AppendKey has no task to report through, so it throws for the same texts that ChildKey
        // refuses later.
        EXPECT_THROW((void)AppendKey("users", row.key), InvalidPathError);
    }
    EXPECT_EQ(AppendKey("", "u1"), "u1");
}

// Gives each test a directory of its own for the database file and removes it with its contents
// afterwards.
class DurableClientTest : public DatabaseClientTest {
protected:
    void SetUp() override {
        // Has to be an array that can be written to: mkdtemp replaces the six X at the end with
        // the name it chose.
        char pattern[] = "/tmp/herofield-dbclient-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    void TearDown() override {
        players.clear();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

// Once a write is reported complete, it must be found by a second server that opens the same file
// and knows nothing but what was saved.
TEST_F(DurableClientTest, AnAcknowledgedWriteIsOnDisk) {
    {
        auto durable = DatabaseServer::Open(clock, DatabaseServer::FileIn(dir));
        Player& a = AddPlayer("u1", durable.get());
        auto write = a.Ref("users/u1").UpdateChildren({{"profile/level", 4}, {"resources/gold", 1767225600000.0}});
        Frame();
        ASSERT_TRUE(write.IsCompletedSuccessfully());
        // The client refers to the durable server, which ends with this block, so it has to be
        // destroyed before that.
        players.clear();  // no further pump, no further commit
    }
    auto reopened = DatabaseServer::Open(clock, DatabaseServer::FileIn(dir));
    // The gold was written as a floating-point number and is expected as an integer. JSON values
    // compare numbers by value, so either form passes.
    EXPECT_EQ(reopened->Dump(Path::Parse("users/u1")), (json{{"profile", {{"level", 4}}}, {"resources", {{"gold", 1767225600000}}}}));
}

TEST_F(DatabaseClientTest, AWriteThatCannotBeSavedFailsAndGoesBack) {
    Player& a = AddPlayer("u1");
    Recorder seen;
    auto listener = a.Ref("users/u1/gold").AddValueListener(seen.Listener());
    Frame();
    // The write is applied to the tree when issued and saved during the pump. It is that saving
    // which fails, after the new value is already in the tree.
    server.FailNextCommit("disk full");
    auto write = a.Ref("users/u1/gold").SetValue(9);
    Frame();
    ASSERT_TRUE(write.IsFaulted());
    EXPECT_NE(write.ErrorMessage().find("not saved: disk full"), std::string::npos) << write.ErrorMessage();
    // The value 9 is the client's own view of the write; the last null is the server taking it
    // back. A guess that proves wrong is corrected by a further event.
    EXPECT_EQ(seen.seen, (std::vector<std::string>{"null", "9", "null"}));
    EXPECT_EQ(OnServer("users/u1/gold"), "null");
}

// A client's write reaches the server as it expanded and built it; what the server stores is
// what the same request given to Write would store, at the time it is applied (one frame after
// it was issued, so the client's provisional time is not the server's).
TEST_F(DatabaseClientTest, WritesLandAsTheSameRequestToTheServerWould) {
    // The same placeholder value is used in several rows, alone, inside maps and next to plain
    // values.
    const json stamp = ServerValue::Timestamp();
    // The rows build on each other: the tree is not reset between them, so a row may remove or
    // repeat what an earlier one wrote. Moving a row changes what the later ones are tested on.
    const struct {
        const char* name;
        WriteKind kind;
        const char* path;
        json value;
    } cases[] = {
        {"a map set whole", WriteKind::Set, "users/u1/a", {{"x", 1}, {"y", {{"z", "text"}}}}},
        {"a list set whole", WriteKind::Set, "users/u1/list", json::array({5, nullptr, 7})},
        {"a placeholder set", WriteKind::Set, "users/u1/when", stamp},
        {"an update of several paths", WriteKind::Update, "users/u1", {{"a/x", 2}, {"b", true}, {"c/d/e", 1.5}}},
        {"an update with one placeholder among others", WriteKind::Update, "users/u1",
         {{"a/y/when", stamp}, {"b", false}, {"m", {{"at", stamp}, {"n", 3}}}}},
        {"an update removing a path", WriteKind::Update, "users/u1", {{"a/y", nullptr}, {"list/0", 9}}},
        {"an empty update", WriteKind::Update, "users/u1", json::object()},
        {"a remove", WriteKind::Remove, "users/u1/b", nullptr},
        // A write of the same shape and value again takes the node built for the first one.
        {"a map in an update", WriteKind::Update, "users/u1", {{"k", {{"x", 1}, {"y", 2}}}, {"n", "text"}}},
        {"a write inside that map", WriteKind::Set, "users/u1/k/x", 5},
        {"the same update again", WriteKind::Update, "users/u1", {{"k", {{"x", 1}, {"y", 2}}}, {"n", "text"}}},
        {"a value inside changed", WriteKind::Update, "users/u1", {{"k", {{"x", 1}, {"y", 3}}}, {"n", "text"}}},
        {"a float for an integer", WriteKind::Update, "users/u1", {{"k", {{"x", 1.5}, {"y", 3}}}, {"n", "text"}}},
        {"a text changed", WriteKind::Update, "users/u1", {{"k", {{"x", 1.5}, {"y", 3}}}, {"n", "texts"}}},
        {"a placeholder", WriteKind::Update, "users/u1", {{"k", stamp}, {"n", "texts"}}},
        {"the placeholder again", WriteKind::Update, "users/u1", {{"k", stamp}, {"n", "texts"}}},
        {"a list and its map", WriteKind::Update, "users/u1", {{"k", json::array({1, 2})}, {"n", {{"0", 1}, {"1", 2}}}}},
        {"the map and its list", WriteKind::Update, "users/u1", {{"k", {{"0", 1}, {"1", 2}}}, {"n", json::array({1, 2})}}},
        {"a removal by null", WriteKind::Update, "users/u1", {{"k", nullptr}, {"n", json::array({1, 2})}}},
        {"the map back", WriteKind::Update, "users/u1", {{"k", {{"0", 1}, {"1", 2}}}, {"n", json::array({1, 2})}}},
    };
    // Receives each request directly through Write, with no client in between, and so holds what
    // the tree ought to look like.
    DatabaseServer reference{clock};
    Player& a = AddPlayer("u1");
    server.SetClockSkewMillis(-4'000);
    // Both servers need the same skew, otherwise their stored timestamps would be 4'000 ms apart.
    reference.SetClockSkewMillis(-4'000);
    Frame();
    a.client->SetLatencyFrames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reference at = a.Ref(c.path);
        engine::Task<void> write = c.kind == WriteKind::Set      ? at.SetValue(c.value)
                                   : c.kind == WriteKind::Update ? at.UpdateChildren(c.value)
                                                                 : at.RemoveValue();
        Frame();  // sent in this frame's pump, at this frame's time
        // Placed between the two frames on purpose: the client's request is applied at the time of
        // the frame just run. Written before that frame, the reference would carry timestamps 16
        // ms older.
        ASSERT_TRUE(reference.Write(Identity::User("u1"), WriteRequest{c.kind, Path::Parse(c.path), c.value}).ok());
        Frame();
        ASSERT_TRUE(write.IsCompletedSuccessfully()) << write.ErrorMessage();
        // Compares texts and not JSON values, so an integer stored as a floating-point number
        // would be noticed.
        EXPECT_EQ(OnServer("users/u1"), NodeToJsonText(reference.Peek(Path::Parse("users/u1"))));
    }
}

// The server keeps the nodes a client built for its write, still shown in the client's view
// until the write completes: a later write inside them changes the server's tree, never the
// client's pending value, which gives way to the server's at the completion.
TEST_F(DatabaseClientTest, AWriteInsideAPendingClientValueLeavesThatValueAsWritten) {
    Player& a = AddPlayer("u1");
    Recorder seen;
    auto listener = a.Ref("users/u1/p").AddValueListener(seen.Listener());
    Frame();
    // Without latency the server has this value at once, while the listener is to see it only at
    // the next pump.
    auto write = a.Ref("users/u1").UpdateChildren({{"p/a", {{"x", 1}, {"y", 1}}}});  // applied at once
    // Changes one key inside the value and, on the next line, removes the other, both before the
    // client has shown it.
    ASSERT_TRUE(server.Set(Identity::Operator(), Path::Parse("users/u1/p/a/x"), 2).ok());
    ASSERT_TRUE(server.Set(Identity::Operator(), Path::Parse("users/u1/p/a/y"), nullptr).ok());
    EXPECT_EQ(OnServer("users/u1/p"), R"({"a":{"x":2}})");
    Frame();
    ASSERT_TRUE(write.IsCompletedSuccessfully());
    // The middle event has x and y as the client wrote them, although the server had changed both
    // by then. The server's version follows as an event of its own.
    EXPECT_EQ(seen.seen, (std::vector<std::string>{"null", R"({"a":{"x":1,"y":1}})", R"({"a":{"x":2}})"}));
}

// A value or path past the tree's depth is refused before the world shows it, and a listener on
// such a path ends with an error: at any depth, never a crash.
TEST_F(DatabaseClientTest, TooDeepWritesAndListenersFailWithoutShowing) {
    Player& a = AddPlayer("u1");
    Recorder seen;
    auto watch = a.Ref("users/u1").AddValueListener(seen.Listener());
    json deep = 1;
    // Wraps the value 100'000 times, far past the 32 levels the database holds. Code that went
    // down such a value by recursion without a limit could exhaust the stack.
    for (int i = 0; i < 100'000; ++i) deep = json{{"k", std::move(deep)}};
    auto write = a.Ref("users/u1/deep").SetValue(std::move(deep));
    std::string keys = "users/u1";
    for (int i = 0; i < 100'000; ++i) keys += "/k";
    Recorder deepSeen;
    auto deepWatch = a.Ref(keys).AddValueListener(deepSeen.Listener());
    auto read = a.Ref(keys).GetValue();
    Frame();
    ASSERT_TRUE(write.IsFaulted());
    EXPECT_NE(write.ErrorMessage().find("the database holds at most 32 levels"), std::string::npos) << write.ErrorMessage();
    ASSERT_TRUE(read.IsFaulted());
    // The count includes the two keys the path starts with: 2 + 100'000.
    EXPECT_NE(read.ErrorMessage().find("100002 levels deep"), std::string::npos) << read.ErrorMessage();
    ASSERT_EQ(deepSeen.seen.size(), 1u);
    EXPECT_NE(deepSeen.seen[0].find("error: "), std::string::npos) << deepSeen.seen[0];
    // Only the first event of the attached listener is there. The value was refused before the
    // client showed it, so there was nothing to take back.
    EXPECT_EQ(seen.seen, (std::vector<std::string>{"null"}));
}

// A finished request is used again for the next one. Whatever ended the last use (a success, a
// refusal by the rules, a failure decided at issue, an injected failure, a lost commit that takes
// the write back, a sign-out, a read, a transaction, a placeholder) leaves nothing behind: the
// next write after each lands, shows and completes as a first one would, also while another
// write is still on its way.
TEST_F(DatabaseClientTest, ARequestUsedAgainCarriesNothingOfItsLastUse) {
    Player& a = AddPlayer("u1");
    Player* p = &a;
    // Sets the provider in its other form, which returns a pointer to the user id and null when
    // signed out. The type is spelled out to choose that form.
    a.client->SetIdentityProvider(std::function<const std::string*()>([p] { return p->userId ? &*p->userId : nullptr; }));
    // One way for a request to end. The first function issues it and returns the task to check; a
    // write to another place follows it.
    struct Case {
        const char* name;
        std::function<engine::Task<void>()> first;
        const char* failure;  // a text of the first one's error, or none
        // Three frames are enough for the first request to finish. The last case uses one, so its
        // slow write is still travelling when the next is issued.
        int framesBefore = 3;  // before the next write is issued: the first is done and its request free
    };
    const Case cases[] = {
        {"a success", [&] { return a.Ref("users/u1/a").SetValue(1); }, nullptr},
        {"a refusal", [&] { return a.Ref("users/u2/a").SetValue(1); }, "permission denied"},
        {"a failure at issue", [&] { return a.Ref("users/u1").UpdateChildren({{"a/b.c", 1}}); }, "holds '.'"},
        {"an injected failure",
         [&] {
             // Aimed at the path of the first write only, so that the one issued next, at
             // users/u1/next, is not caught by it.
             a.client->FailNextOperations("users/u1/a", 1, "token expired");
             return a.Ref("users/u1/a").SetValue(2);
         },
         "token expired"},
        {"a lost commit",
         [&] {
             // Uses up the failure in the frames before the next write is issued, whose own commit
             // then goes through.
             server.FailNextCommit("disk full");
             return a.Ref("users/u1/a").SetValue(3);
         },
         "not saved: disk full"},
        {"a sign-out",
         [&] {
             // Signed out just for the moment of issue. The identity is restored at once, so a
             // next write that was refused would have kept something of this one.
             a.userId.reset();
             auto write = a.Ref("users/u1/a").SetValue(4);
             a.userId = "u1";
             return write;
         },
         "not signed in"},
        {"a placeholder", [&] { return a.Ref("users/u1/at").SetValue(ServerValue::Timestamp()); }, nullptr},
        {"a read",
         [&]() -> engine::Task<void> {
             (void)a.Ref("users/u1/a").GetValue();
             return a.Ref("users/u1/a").SetValue(5);
         },
         nullptr},
        {"a transaction",
         [&]() -> engine::Task<void> {
             (void)a.Ref("users/u1/count").RunTransaction([](const json& v) { return json(v.is_number() ? v.get<int>() + 1 : 1); });
             return a.Ref("users/u1/a").SetValue(6);
         },
         nullptr},
        {"one still on its way",
         [&]() -> engine::Task<void> {
             // The slow write keeps its latency of two although the setting is put back to none
             // right after it.
             a.client->SetLatencyFrames(2);
             auto slow = a.Ref("users/u1/slow").SetValue("slow");
             a.client->SetLatencyFrames(0);
             return slow;
         },
         nullptr, 1},
    };
    Recorder seen;
    auto listener = a.Ref("users/u1/next").AddValueListener(seen.Listener());
    Frame();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        seen.seen.clear();
        engine::Task<void> first = c.first();
        Frame(c.framesBefore);
        // The value differs in each round, so the listener has a change to report each time.
        engine::Task<void> next = a.Ref("users/u1/next").SetValue(round);
        Frame(3);
        ASSERT_TRUE(first.IsCompleted());
        if (c.failure) {
            ASSERT_TRUE(first.IsFaulted());
            EXPECT_NE(first.ErrorMessage().find(c.failure), std::string::npos) << first.ErrorMessage();
        } else {
            EXPECT_TRUE(first.IsCompletedSuccessfully()) << first.ErrorMessage();
        }
        ASSERT_TRUE(next.IsCompletedSuccessfully()) << next.ErrorMessage();
        // One event and not two: the confirmed value equals the one already shown. An event left
        // over from the first request would add to the list.
        EXPECT_EQ(seen.seen, std::vector<std::string>{std::to_string(round)});
        EXPECT_EQ(OnServer("users/u1/next"), std::to_string(round));
        // Reached after both writes are done, so a request that was not released would be counted
        // here.
        EXPECT_EQ(a.client->OutstandingRequests(), 0u);
    }
    // The writes of 2, 3 and 4 failed. Those of 1, 5 and 6 landed, in that order.
    EXPECT_EQ(OnServer("users/u1/a"), "6");
    EXPECT_EQ(OnServer("users/u1/count"), "1");
    EXPECT_EQ(OnServer("users/u1/slow"), "\"slow\"");
}

// A write keeps nothing of the value it was given: the caller may change its value (or drop it)
// at once, before the write is sent, and the server, the local view and the listeners get what
// was passed. A placeholder in it is still made the server's time when applied.
TEST_F(DatabaseClientTest, AValueChangedAfterItsWriteWasIssuedLandsAsPassed) {
    const json stamp = ServerValue::Timestamp();
    // Holds a number, a text, a nested map with a list and a placeholder, so that each change
    // below finds something to alter.
    const json given = {{"gold", 10}, {"name", "first"}, {"m", {{"x", 1}, {"y", {1, 2}}}}, {"at", stamp}};
    const struct {
        const char* name;
        // Applied to the whole value and to the separate copy of its nested map. In the latter
        // some of the named keys do not exist and are created.
        std::function<void(json&)> change;
    } cases[] = {
        {"a leaf changed", [](json& v) { v["gold"] = 11; }},
        {"a text grown", [](json& v) { v["name"] = std::string(100, 'n'); }},
        {"a key added", [](json& v) { v["extra"] = 1; }},
        {"a nested value replaced", [](json& v) { v["m"]["y"] = "no list"; }},
        {"the placeholder replaced", [](json& v) { v["at"] = 5; }},
        {"everything erased", [](json& v) { v.clear(); }},
        {"no longer a map", [](json& v) { v = 3; }},
        {"dropped", [](json& v) { v = json(); }},
    };
    DatabaseServer reference{clock};
    Player& a = AddPlayer("u1");
    Recorder seen;
    auto listener = a.Ref("users/u1/gold").AddValueListener(seen.Listener());
    Frame();
    // Keeps the writes from being sent inside the call, so the changes below are made while the
    // client still has them waiting.
    a.client->SetLatencyFrames(1);
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json kept = given;
        // A new number in each round, so the listener on gold can be matched to the round it
        // belongs to.
        kept["gold"] = ++round;
        // A copy made before any change, given to the reference server as what should have been
        // stored.
        const json passed = kept;
        engine::Task<void> update = a.Ref("users/u1").UpdateChildren(kept);
        // On the heap so that it can be freed before the write is sent; a write that had kept a
        // pointer to it would then read memory that is gone.
        auto set = std::make_unique<json>(passed["m"]);
        engine::Task<void> whole = a.Ref("users/u1/whole").SetValue(*set);
        c.change(kept);
        c.change(*set);
        set.reset();
        Frame();  // sent in this frame's pump
        // Made after the frame that sends the client's request and before the clock moves again,
        // so both servers put the same time in place of the placeholder.
        ASSERT_TRUE(reference.Update(Identity::User("u1"), Path::Parse("users/u1"), passed).ok());
        ASSERT_TRUE(reference.Set(Identity::User("u1"), Path::Parse("users/u1/whole"), passed["m"]).ok());
        Frame();
        ASSERT_TRUE(update.IsCompletedSuccessfully()) << update.ErrorMessage();
        ASSERT_TRUE(whole.IsCompletedSuccessfully()) << whole.ErrorMessage();
        EXPECT_EQ(OnServer("users/u1"), NodeToJsonText(reference.Peek(Path::Parse("users/u1"))));
        EXPECT_EQ(seen.seen.back(), std::to_string(round));
    }
    // Each round shows its write at once and again when confirmed (it holds a placeholder).
    EXPECT_EQ(seen.seen.size(), 2 * std::size(cases) + 1);
}

}  // namespace
}  // namespace platform::database
