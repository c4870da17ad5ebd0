/*
 * Checks the per-user queue of database writes through its whole life: values go in by path, leave
 * as one batch, and a batch in flight then settles as sent or goes back into the queue. The fold
 * table compares the queue with a database that gets the same writes one at a time. The later
 * tests follow what happens between taking a batch and settling it, when newer values, drops and
 * other batches can touch the same paths. A batch taken for sending carries a ticket that `Sent`
 * needs, and its storage may be recycled only after it has settled.
 */
#include "persistence/pending_updates.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/clock.h"
#include "platform/database/database_server.h"

namespace game {
namespace {

using json = nlohmann::json;
using platform::database::DatabaseServer;
using platform::database::Identity;
using platform::database::Path;

// Both fields are literals that the test parses, so a text value carries its own JSON quotes, as
// `R"("al")"` does; a bare `al` would not parse.
struct Write {
    const char* path;
    const char* value;  // JSON text
};

struct FoldCase {
    const char* name;
    // The text `null` leaves the node unloaded in both servers, so such a row starts from a user
    // without data.
    const char* start;          // the user node before, JSON text
    std::vector<Write> writes;  // queued in this order
    const char* batch;          // what one flush sends, as a JSON object of path -> value
};

// The queue folds overlapping writes so that one multi-path update of the batch leaves the
// node exactly as the writes applied one by one would.
TEST(PendingUpdates, ABatchActsAsItsWritesInOrder) {
    // The sibling row is about key order. `heroes/0-` and `heroes/00` share the text prefix
    // `heroes/0` but are other keys, and `-` sorts before `/` while `0` sorts after it. In byte
    // order `heroes/0-` thus stands between `heroes/0` and `heroes/0/b`, so looking only at the
    // direct neighbour of a path would miss its queued branch.
    const FoldCase cases[] = {
        {"a later value of a path wins", "null",
         {{"resources/gold", "100"}, {"resources/gold", "150"}},
         R"({"resources/gold": 150})"},
        {"a branch replaces what was queued below it", R"({"heroes": {"0": {"skills": {"3": 1}}}})",
         {{"heroes/0/isLocked", "true"}, {"heroes/0/skills/3", "2"}, {"heroes/0", R"({"heroUniqueId": 1})"}},
         R"({"heroes/0": {"heroUniqueId": 1}})"},
        {"a write below a queued branch goes into it", "null",
         {{"heroes/0", R"({"heroUniqueId": 1})"}, {"heroes/0/isLocked", "true"}, {"heroes/0/skills/4", "1"}},
         R"({"heroes/0": {"heroUniqueId": 1, "isLocked": true, "skills": {"4": 1}}})"},
        {"null below a queued branch removes that key", "null",
         {{"heroes/0", R"({"a": 1, "b": 2})"}, {"heroes/0/a", "null"}},
         R"({"heroes/0": {"b": 2}})"},
        {"a write below a queued list", "null",
         {{"autoSellItemIds", "[3, 4]"}, {"autoSellItemIds/2", "5"}},
         R"({"autoSellItemIds": {"0": 3, "1": 4, "2": 5}})"},
        {"a write below a queued leaf", R"({"resources": {"gold": 5}})",
         {{"resources/gold", "7"}, {"resources/gold/x", "1"}},
         R"({"resources/gold": {"x": 1}})"},
        {"a write below a queued removal", R"({"party": {"currentPartyLeader": "bo", "since": 1}})",
         {{"party", "null"}, {"party/currentPartyLeader", R"("al")"}},
         R"({"party": {"currentPartyLeader": "al"}})"},
        {"a queued branch is found past its siblings", "null",
         {{"heroes/0", R"({"a": 1})"}, {"heroes/00", "2"}, {"heroes/0-", "3"}, {"heroes/1", "4"}, {"heroes/0/b", "5"},
          {"heroes/0-/c", "6"}, {"heroes/0/b/c", "7"}},
         R"({"heroes/0": {"a": 1, "b": {"c": 7}}, "heroes/00": 2, "heroes/0-": {"c": 6}, "heroes/1": 4})"},
        {"paths are kept in their plain form", "null",
         {{"/profile/level/", "2"}, {"profile/level", "3"}},
         R"({"profile/level": 3})"},
    };
    for (const FoldCase& row : cases) {
        SCOPED_TRACE(row.name);
        // One manual clock serves both servers, so time cannot make their nodes differ.
        engine::ManualUtcClock clock;
        DatabaseServer oneByOne(clock);
        DatabaseServer batched(clock);
        const Path node = Path::Parse("users/u1");
        const json start = json::parse(row.start);
        if (!start.is_null()) {
            ASSERT_TRUE(oneByOne.Load(node, start).ok());
            ASSERT_TRUE(batched.Load(node, start).ok());
        }
        PendingUpdates queue;
        for (const Write& write : row.writes) {
            const json value = json::parse(write.value);
            // `Put` returns an empty optional when it accepts a write and an error otherwise, so
            // `nullopt` means success throughout these tests.
            ASSERT_EQ(queue.Put("u1", write.path, value), std::nullopt);
            // The reference side: each write is an update of its own, applied at once and in the
            // row's order.
            ASSERT_TRUE(oneByOne.Update(Identity::Operator(), node, json{{write.path, value}}).ok());
        }
        const PendingUpdates::Batch batch = queue.Take("u1");
        EXPECT_EQ(json(batch), json::parse(row.batch));
        // Taking hands the entries over and leaves nothing behind, so a second flush would not
        // send them again.
        EXPECT_TRUE(queue.Empty("u1"));
        // The paths stay whole as keys, slashes included, which makes this a single multi-path
        // update and not a nested object that would replace entire branches.
        json children = json::object();
        for (const auto& [path, value] : batch) children[path] = value;
        const auto sent = batched.Update(Identity::Operator(), node, children);
        ASSERT_TRUE(sent.ok()) << sent.error().message;
        // Comparing the whole node also catches data that only the start value held. In the
        // removal row `since` has to vanish on both sides: one by one through the null, batched
        // because `party` is replaced as a branch.
        EXPECT_EQ(batched.Dump(node), oneByOne.Dump(node));
    }
}

// The gold entry queued first is a witness: after six refusals it must be the only thing in the
// batch, so a refused write may not leave even a part of itself behind.
TEST(PendingUpdates, RefusesWhatTheDatabaseWouldRefuse) {
    struct Row {
        const char* name;
        std::string path;
        json value;
    };
    // NaN has no JSON form and the byte 0xff cannot occur in UTF-8, so neither value could be
    // sent. The `a#b` row puts the bad key two levels down in the value, where a check of the path
    // alone would not see it.
    const Row rows[] = {
        {"a dot in a key", "profile/nick.name", 1},
        {"an empty key", "profile//level", 1},
        {"the user node itself", "", json{{"profile", 1}}},
        {"a bad key inside the value", "heroes/0", json{{"skills", {{"a#b", 1}}}}},
        {"a number that is not finite", "heroes/0/lastHP", std::nan("")},
        {"a text that is not UTF-8", "profile/nickname", "bad\xff"},
    };
    PendingUpdates queue;
    ASSERT_EQ(queue.Put("u1", "resources/gold", 5), std::nullopt);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(queue.Put("u1", row.path, row.value), std::nullopt);
    }
    EXPECT_EQ(queue.Take("u1"), (PendingUpdates::Batch{{"resources/gold", 5}}));
}

// Paths written again and again are parsed once and kept: more paths than are kept, in turn,
// each queue where it names, and a bad value at a kept path is refused as at a new one.
TEST(PendingUpdates, PathsWrittenAgainQueueAsTheFirstTime) {
    // `heroes/0/lastHP` comes before `heroes/0` on purpose. In round 0 it is an entry of its own
    // until the branch replaces it; in rounds 1 and 2 it is written below the queued branch, which
    // turns the plain number there into an object, until `heroes/0` is written again.
    const char* const paths[] = {"resources/gold", "profile/exp", "profile/level", "heroes/0/lastHP",
                                 "resources/cash", "heroes/0", "profile/nickname"};
    PendingUpdates queue;
    PendingUpdates::Batch expected;
    for (int round = 0; round < 3; ++round) {
        for (const char* path : paths) {
            SCOPED_TRACE(path);
            // Two values in a row, such as -1 then 0 in the first round, so the second has to
            // replace the first at a path that was used just before.
            ASSERT_EQ(queue.Put("u1", path, round - 1), std::nullopt);
            ASSERT_EQ(queue.Put("u1", path, round), std::nullopt);
            // `expected` is a plain map that folds nothing, so the test does it by hand: a value
            // at the branch wipes the entries below it.
            if (std::string_view(path) == "heroes/0") {
                std::erase_if(expected, [](const auto& e) { return e.first.starts_with("heroes/0/"); });
            }
            if (std::string_view(path).starts_with("heroes/0/") && expected.contains("heroes/0")) {
                expected["heroes/0"] = json{{"lastHP", round}};
            } else {
                expected[path] = round;
            }
            // Both refusals come after the good value at the same path. If either disturbed it,
            // the final comparison would show it.
            EXPECT_NE(queue.Put("u1", path, std::nan("")), std::nullopt);
            EXPECT_NE(queue.Put("u1", path, json{{"a.b", 1}}), std::nullopt);
        }
    }
    EXPECT_EQ(queue.Take("u1"), expected);
}

TEST(PendingUpdates, EachUserHasAQueueOfTheirOwn) {
    PendingUpdates queue;
    ASSERT_EQ(queue.Put("u1", "resources/gold", 1), std::nullopt);
    ASSERT_EQ(queue.Put("u2", "resources/gold", 2), std::nullopt);
    ASSERT_EQ(queue.Put("u2", "profile/exp", 3), std::nullopt);
    EXPECT_EQ(queue.Take("u1"), (PendingUpdates::Batch{{"resources/gold", 1}}));
    EXPECT_EQ(queue.Count("u2"), 2u);
    // The return value counts dropped entries, not users: u2 held two, and u1's queue had already
    // been taken.
    EXPECT_EQ(queue.DropAllBut("u1"), 2u);
    EXPECT_EQ(queue.TotalCount(), 0u);

    ASSERT_EQ(queue.Put("u1", "heroes/0/isLocked", true), std::nullopt);
    ASSERT_EQ(queue.Put("u1", "heroes/1/isLocked", true), std::nullopt);
    // The drop covers one subtree: the entry below `heroes/0` goes, its sibling below `heroes/1`
    // stays. That leaves a single entry for the last call to drop.
    EXPECT_EQ(queue.DropUnder("u1", "heroes/0"), 1u);
    ASSERT_NE(queue.Find("u1", "heroes/1/isLocked"), nullptr);
    EXPECT_EQ(queue.Find("u1", "heroes/0/isLocked"), nullptr);
    EXPECT_EQ(queue.DropAllBut(""), 1u);
}

// A user's queue stays in place once flushed: what it counts and finds reads as a queue never
// written, round after round, whichever way its batches settle.
TEST(PendingUpdates, AFlushedQueueCountsAsEmptyRoundAfterRound) {
    enum class Settle { Sent, Requeued, Taken };
    PendingUpdates queue;
    // This entry stays queued through all the rounds, so the totals below are u1's count plus one:
    // 3 with both values queued, 1 after the batch has settled.
    ASSERT_EQ(queue.Put("u2", "profile/exp", 1), std::nullopt);
    // Sent and Requeued come up again after Taken, so they also run on a queue that has been
    // through every way of settling.
    for (const Settle settle : {Settle::Sent, Settle::Requeued, Settle::Taken, Settle::Sent, Settle::Requeued}) {
        SCOPED_TRACE(static_cast<int>(settle));
        ASSERT_EQ(queue.Put("u1", "resources/gold", 5), std::nullopt);
        ASSERT_EQ(queue.Put("u1", "profile/exp", 7), std::nullopt);
        EXPECT_EQ(queue.Count("u1"), 2u);
        EXPECT_EQ(queue.TotalCount(), 3u);
        if (settle == Settle::Taken) {
            EXPECT_EQ(queue.Take("u1").size(), 2u);
        } else {
            const PendingUpdates::Sending sending = queue.TakeToSend("u1");
            EXPECT_TRUE(queue.Empty("u1"));
            EXPECT_EQ(queue.Find("u1", "resources/gold"), nullptr);
            // The result is 0 because nothing is queued any more, yet the drop is remembered
            // against the batch in flight. It shows only if that batch comes back, where gold is
            // then missing.
            EXPECT_EQ(queue.DropUnder("u1", "resources"), 0u);  // a drop while it is in flight
            if (settle == Settle::Sent) {
                queue.Sent("u1", sending.ticket);
            } else {
                queue.Requeue("u1", sending);  // the dropped path stays dropped
                EXPECT_EQ(queue.Take("u1"), (PendingUpdates::Batch{{"profile/exp", 7}}));
            }
        }
        EXPECT_TRUE(queue.Empty("u1"));
        EXPECT_EQ(queue.Count("u1"), 0u);
        EXPECT_EQ(queue.TotalCount(), 1u);
        EXPECT_TRUE(queue.Take("u1").empty());
    }
    EXPECT_EQ(queue.DropAllBut("u1"), 1u);
    EXPECT_EQ(queue.TotalCount(), 0u);
}

TEST(PendingUpdates, ARequeuedBatchGivesWayToNewerValues) {
    PendingUpdates queue;
    const PendingUpdates::Batch failed = {
        {"resources/gold", 100}, {"resources/cash", 2}, {"heroes/0", {{"heroUniqueId", 1}, {"isLocked", false}}}};
    ASSERT_EQ(queue.Put("u1", "resources/gold", 150), std::nullopt);
    ASSERT_EQ(queue.Put("u1", "heroes/0/isLocked", true), std::nullopt);
    // A bare batch without a ticket can go back too. Its values rank as older than what is queued:
    // gold stays 150 and not 100, cash returns since nothing newer is there, and the queued
    // `isLocked` is folded into the returning `heroes/0` branch, turning false into true.
    queue.Requeue("u1", failed);
    const PendingUpdates::Batch expected = {
        {"resources/cash", 2}, {"resources/gold", 150}, {"heroes/0", {{"heroUniqueId", 1}, {"isLocked", true}}}};
    EXPECT_EQ(queue.Take("u1"), expected);
}

TEST(PendingUpdates, WhatIsDroppedWhileABatchIsOnItsWayStaysDropped) {
    PendingUpdates queue;
    ASSERT_EQ(queue.Put("u1", "resources/gold", 5), std::nullopt);
    ASSERT_EQ(queue.Put("u1", "heroes/1/isLocked", true), std::nullopt);
    // The inventory is one entry with two items inside, so the later drop of `inventory/8` has to
    // cut into the value and keep item 7.
    ASSERT_EQ(queue.Put("u1", "inventory", json{{"7", {{"itemId", 3}}}, {"8", {{"itemId", 4}}}}), std::nullopt);
    const PendingUpdates::Sending early = queue.TakeToSend("u1");

    EXPECT_EQ(queue.DropUnder("u1", "heroes"), 0u);
    EXPECT_EQ(queue.DropUnder("u1", "inventory/8"), 0u);
    // A batch taken after the drops is not cut by them.
    ASSERT_EQ(queue.Put("u1", "heroes/0/level", 2), std::nullopt);
    // `late` was taken after both drops, so `heroes/0/level` survives although it lies under the
    // dropped `heroes`; only `early` loses its hero entry. The late batch goes back first to show
    // that the cut follows when a batch was taken, not the order of return.
    const PendingUpdates::Sending late = queue.TakeToSend("u1");
    queue.Requeue("u1", late);
    queue.Requeue("u1", early);
    const PendingUpdates::Batch expected = {
        {"heroes/0/level", 2}, {"inventory", {{"7", {{"itemId", 3}}}}}, {"resources/gold", 5}};
    EXPECT_EQ(queue.Take("u1"), expected);
}

// An immediate write takes what is queued at, above or below its paths, so no older value of
// them can land after it; a failed batch goes back as the batches sent after it left it.
TEST(PendingUpdates, AnImmediateWriteTakesTheOlderValuesOfItsPathsAlong) {
    PendingUpdates queue;
    ASSERT_EQ(queue.Put("u1", "resources/gold", 5), std::nullopt);
    ASSERT_EQ(queue.Put("u1", "heroes/0/isLocked", true), std::nullopt);
    ASSERT_EQ(queue.Put("u1", "heroes/2", json{{"heroUniqueId", 3}}), std::nullopt);
    ASSERT_EQ(queue.Put("u1", "profile/exp", 9), std::nullopt);
    PendingUpdates::Sending sending;
    // The queued `heroes/0/isLocked` is consumed but not sent, as the new `heroes/0` branch
    // replaces it. For `heroes/2` it is the other way round: the queued branch lies above the
    // written path, so it goes along whole with `enhanceLevel` 4 folded in.
    ASSERT_EQ(queue.TakeWith("u1", {{"heroes/0", json{{"heroUniqueId", 1}}}, {"heroes/2/enhanceLevel", 4}}, sending),
              std::nullopt);
    const PendingUpdates::Batch taken = {{"heroes/0", {{"heroUniqueId", 1}}},
                                         {"heroes/2", {{"heroUniqueId", 3}, {"enhanceLevel", 4}}}};
    EXPECT_EQ(sending.batch, json(taken));
    EXPECT_EQ(queue.Take("u1"), (PendingUpdates::Batch{{"profile/exp", 9}, {"resources/gold", 5}}));

    PendingUpdates::Sending refused;
    EXPECT_NE(queue.TakeWith("u1", {{"heroes/0/a.b", 1}}, refused), std::nullopt);
    EXPECT_NE(queue.TakeWith("u1", {{"heroes/0", json{{"a#b", 1}}}}, refused), std::nullopt);
    queue.Sent("u1", sending.ticket);
}

// Batches launched in the room of settled ones, round after round: each is the update of what
// was queued (texts longer and shorter than the room they take, more entries than the room kept,
// values of another kind, nothing at all), reads back when requeued, and stays as it was while
// batches launched after it take the room of others.
TEST(PendingUpdates, ABatchBuiltInTheRoomOfSettledOnesIsWhatWasQueued) {
    enum class Settle { Sent, Requeued, Held };
    struct Round {
        std::vector<std::pair<std::string, json>> puts;
        Settle settle;
    };
    std::vector<std::pair<std::string, json>> many;
    for (int i = 0; i < 12; ++i) many.emplace_back(fmt::format("inventory/items/{}/enhanceLevel", i), i);
    const std::vector<Round> rounds = {
        {{{"resources/gold", 5}, {"profile/exp", 7}}, Settle::Sent},
        {{{"heroes/12/equipments/Weapon/itemUniqueId", 101}, {"a", json{{"b", 1}}}}, Settle::Sent},
        {{{"x", 1}}, Settle::Requeued},
        {many, Settle::Sent},
        {{{"resources/gold", "a text"}, {"profile/level", 3}}, Settle::Held},
        {{{"profile/exp", json{{"k", json{{"deep", true}}}}}}, Settle::Sent},
        {{}, Settle::Sent},
        {{{"resources/gem", 2.5}}, Settle::Held},
        {many, Settle::Requeued},
        {{{"resources/gold", 6}}, Settle::Sent},
    };
    PendingUpdates queue;
    std::vector<std::pair<PendingUpdates::Sending, json>> held;
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE(round);
        // A plain map can stand for the queue here because no two paths of a round overlap and
        // each round starts with an empty queue. New rounds have to keep to that, or `queued`
        // would need folding.
        PendingUpdates::Batch queued;
        for (const auto& [path, value] : rounds[round].puts) {
            ASSERT_EQ(queue.Put("u1", path, value), std::nullopt);
            queued[path] = value;
        }
        const json expected(queued);
        PendingUpdates::Sending sending = queue.TakeToSend("u1");
        // Comparing the texts is stricter than comparing the values: 5 and 5.0 are equal as JSON
        // values but print differently, so a number left in its former kind would be noticed.
        EXPECT_EQ(sending.batch.dump(), expected.dump());
        switch (rounds[round].settle) {
            case Settle::Sent: queue.Sent("u1", sending.ticket); break;
            case Settle::Requeued:
                queue.Requeue("u1", sending);
                // The take also empties the queue again, without which the returned values would
                // leak into the next round.
                EXPECT_EQ(json(queue.Take("u1")).dump(), expected.dump());
                break;
            // The `continue` belongs to the loop, so a held batch skips the recycling below. It
            // has been moved into `held` by then and must keep its storage.
            case Settle::Held: held.emplace_back(std::move(sending), expected); continue;
        }
        queue.Recycle(std::move(sending));
    }
    for (auto& [sending, expected] : held) {
        // By now the later rounds have reused the storage of recycled batches; a held batch
        // sharing any of it would have changed.
        EXPECT_EQ(sending.batch.dump(), expected.dump());
        queue.Sent("u1", sending.ticket);
        queue.Recycle(std::move(sending));
    }
    EXPECT_TRUE(queue.Empty("u1"));
}

TEST(PendingUpdates, AFailedBatchGoesBackAsTheBatchesSentAfterItLeftIt) {
    PendingUpdates queue;
    PendingUpdates::Sending roster;
    ASSERT_EQ(queue.TakeWith("u1",
                             {{"heroes", json{{"0", {{"heroUniqueId", 1}}}, {"1", {{"heroUniqueId", 3}}}}},
                              {"resources/gold", 10},
                              {"inventory/items/0", json{{"itemUniqueId", 101}}}},
                             roster),
              std::nullopt);
    // Sent while the roster is on its way: a write inside it and one above part of it.
    PendingUpdates::Sending lock;
    // Both later batches settle before the roster does. Their marks on it must outlive their own
    // success, since the roster comes back only afterwards.
    ASSERT_EQ(queue.TakeWith("u1", {{"heroes/1/isLocked", true}}, lock), std::nullopt);
    PendingUpdates::Sending inventory;
    ASSERT_EQ(queue.TakeWith("u1", {{"inventory", json{{"inventorySize", 6}}}}, inventory), std::nullopt);
    ASSERT_EQ(queue.Put("u1", "resources/gold", 12), std::nullopt);
    queue.Sent("u1", lock.ticket);
    queue.Sent("u1", inventory.ticket);
    // Going back, the roster is corrected by everything sent or queued after it: hero 1 gains
    // `isLocked`, `inventory/items/0` disappears because the later write replaced the whole
    // `inventory` branch, and gold stays at the queued 12 instead of 10.
    queue.Requeue("u1", roster);
    const PendingUpdates::Batch expected = {
        {"heroes", {{"0", {{"heroUniqueId", 1}}}, {"1", {{"heroUniqueId", 3}, {"isLocked", true}}}}},
        {"resources/gold", 12}};
    EXPECT_EQ(queue.Take("u1"), expected);

    // With nothing left in flight, a batch sent later is not cut by what came before.
    PendingUpdates::Sending late;
    ASSERT_EQ(queue.TakeWith("u1", {{"heroes/0/isLocked", false}}, late), std::nullopt);
    queue.Requeue("u1", late);
    EXPECT_EQ(queue.Take("u1"), (PendingUpdates::Batch{{"heroes/0/isLocked", false}}));
}

}  // namespace
}  // namespace game
