// The reading of published records: the parser as a table, the batch read (every read issued
// before the one wait; failures, cancels, absent records and bad keys left out), the single form,
// the party member query with its limit, and the clamped hero record of another player's hero.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/task.h"
#include "field/spawn_world.h"
#include "platform/database/database_client.h"
#include "support/arena_world.h"
#include "support/snapshot_of.h"

namespace {

using game::EquipmentData;
using game::FieldHeroData;
using game::FieldSpawnSystem;
using nlohmann::json;
using testing_support::SnapshotOf;
using testing_support::SpawnWorld;

// A record in the forms a database may hold: integers as numbers and as text, flags in any case,
// skill maps with keys that are no integers, and the fields the reader leaves alone.
json StoredRecord() {
    // In nlohmann/json a braced list of pairs that each start with a string becomes an object, so
    // the nested lists here are maps and not arrays. The entries "six" and "bad" carry values that
    // would drop the record under an integer key; they are expected to vanish quietly, so the key
    // has to be judged before its value.
    return {{"heroUniqueId", "12"},
            {"enhanceLevel", 4},
            {"isSealed", "TRUE"},
            {"nickname", "Bo"},
            {"combatPower", 900},
            {"isPvPModeActive", "False"},
            {"partyLeader", "Cy"},
            {"equipment", {{"MainWeapon", {{"itemUniqueId", 101}, {"enhanceLevel", "3"}}},
                           {"Ring", {{"itemUniqueId", "113"}, {"enhanceLevel", 0}}}}},
            {"skills", {{"5", 2}, {"1", "4"}, {"six", "not a level"}}},
            {"skillAutoUse", {{"5", "true"}, {"1", false}, {"bad", "no flag"}}},
            {"lastUpdateTime", 5},
            {"currentFieldId", 3},
            {"accountLevel", 9},
            {"isBot", true}};
}

// The record expected from StoredRecord, compared as a whole. Text and number forms meet in the
// same types: "12" becomes 12, "TRUE" becomes true, and the ring's "113" becomes 113.
FieldHeroData ReadRecord() {
    FieldHeroData record;
    record.heroUniqueId = 12;
    record.enhanceLevel = 4;
    record.isSealed = true;
    record.nickname = "Bo";
    record.combatPower = 900;
    record.isPvPModeActive = false;
    record.partyLeader = "Cy";
    record.equipment = {{"MainWeapon", EquipmentData{101, 3}}, {"Ring", EquipmentData{113, 0}}};
    record.skills = {{1, 4}, {5, 2}};
    record.skillAutoUse = {{1, false}, {5, true}};
    return record;  // lastUpdateTime, currentFieldId, accountLevel and isBot are not read
}

// A damaged record throws, while an absent one gives nullopt, so a caller can tell the two apart.
// One bad value is enough to lose the whole record, even among good ones.
TEST(FieldHeroRecordParser, ReadsEachFieldFromItsTextFormOrDropsTheWholeRecord) {
    const struct {
        const char* name;
        json change;  // merged over the stored record; null removes a key
        bool dropped;
    } rows[] = {
        {"as stored", json::object(), false},
        {"a text that is no number, in a field the game never uses", {{"combatPower", "lots"}}, true},
        {"a fraction is no integer", {{"enhanceLevel", 2.5}}, true},
        {"a flag is no integer", {{"heroUniqueId", true}}, true},
        {"a number is no flag", {{"isSealed", 1}}, true},
        {"a text that is neither true nor false", {{"isPvPModeActive", "yes"}}, true},
        {"an equipment entry without its level", {{"equipment", {{"Boots", {{"itemUniqueId", 109}}}}}}, true},
        {"an equipment entry that is one value", {{"equipment", {{"Boots", 109}}}}, true},
        {"a skill level that is no number", {{"skills", {{"6", "two"}}}}, true},
        {"an auto-use entry that is a number", {{"skillAutoUse", {{"6", 1}}}}, true},
        {"a party leader that is a map", {{"partyLeader", {{"x", 1}}}}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh copy for each row, because the patch changes it in place.
        json stored = StoredRecord();
        // The patch merges into nested maps instead of replacing them. The "Boots" rows therefore
        // add a third entry beside MainWeapon and Ring, and show that two good entries do not save
        // the record.
        stored.merge_patch(row.change);
        if (row.dropped) {
            EXPECT_THROW((void)FieldSpawnSystem::ParseFieldHeroData(SnapshotOf(stored, "Bo")), game::FieldHeroRecordError);
        } else {
            EXPECT_EQ(FieldSpawnSystem::ParseFieldHeroData(SnapshotOf(stored, "Bo")), ReadRecord());
        }
    }
    // Absent keys keep a new record's defaults; no record at all is none.
    FieldHeroData named;
    // Only the nickname is set, because that is the one key in the snapshot below.
    named.nickname = "Bo";
    EXPECT_EQ(FieldSpawnSystem::ParseFieldHeroData(SnapshotOf({{"nickname", "Bo"}}, "Bo")), named);
    EXPECT_EQ(FieldSpawnSystem::ParseFieldHeroData(platform::database::Snapshot()), std::nullopt);
    try {
        (void)FieldSpawnSystem::ParseFieldHeroData(SnapshotOf({{"equipment", {{"Boots", {{"itemUniqueId", 109}}}}}}, "Bo"));
    } catch (const game::FieldHeroRecordError& error) {
        EXPECT_STREQ(error.what(), "equipment/Boots has no enhanceLevel");
    }
}

class FieldHeroLoadingTest : public ::testing::Test {
protected:
    SpawnWorld world;
    // Bound to the client's own database, so failures injected here strike the reads the spawn
    // system makes. Members are initialised in declaration order, so world must stay above this
    // one.
    platform::database::DatabaseClient& database = testing_support::Backend::Database(*world.field.client.world);
};

TEST_F(FieldHeroLoadingTest, ABatchIssuesEveryReadBeforeItsOneWaitAndKeepsWhatWasReadAndParsed) {
    world.Publish("Bo", testing_support::PublishedRecord("Bo", 4));
    world.Publish("Cy", testing_support::PublishedRecord("Cy", 6));
    world.Publish("Bad", testing_support::PublishedRecord("Bad", 1, {{"combatPower", "lots"}}));
    world.Publish("Failing", testing_support::PublishedRecord("Failing"));
    world.Publish("Gone", testing_support::PublishedRecord("Gone"));
    // Failing and Gone are both published, so if they are missing from the result it is because of
    // these errors and not for want of a record. The second error has the code of a lost
    // connection, to cover a cancelled read as well as a failed one.
    database.FailNextOperations("fieldHeroes/Failing", 1, "injected");
    database.FailNextOperations("fieldHeroes/Gone", 1, "cancelled", platform::database::DatabaseErrorCode::Disconnected);
    world.field.log.Clear();

    // Eight entries and eight requests: the repeated Bo is not merged before reading, and "x/y"
    // counts too. Nobody, Bad, Failing, Gone and "x/y" then fall out, and the two Bo entries share
    // one key, which leaves two results.
    const std::vector<std::string> nicknames{"Bo", "Nobody", "Bad", "Cy", "Failing", "Gone", "x/y", "Bo"};
    std::optional<std::map<std::string, FieldHeroData>> result;
    // A baseline, so that requests already outstanding before the batch are not counted as its
    // own.
    const std::size_t before = database.OutstandingRequests();
    world.Run(world.spawn->LoadFieldHeroDataBatch(nicknames, [&](std::map<std::string, FieldHeroData> read) { result = std::move(read); }));
    EXPECT_EQ(database.OutstandingRequests() - before, nicknames.size()) << "every read is out before the wait";
    // No step has been made since the start, so the batch must still be waiting. A result here
    // would mean that it had not waited for its reads.
    EXPECT_FALSE(result.has_value());
    world.Step(2);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 2u) << "Bo (listed twice) and Cy";
    EXPECT_EQ(result->at("Bo").enhanceLevel, 4);
    EXPECT_EQ(result->at("Cy").enhanceLevel, 6);
    // The value comes from PublishedRecord and not from this test; it shows that combatPower is
    // read even though the game never uses it.
    EXPECT_EQ(result->at("Cy").combatPower, 1234);
    EXPECT_EQ(world.field.log.Count(engine::LogLevel::Warning) + world.field.log.Count(engine::LogLevel::Error), 0)
        << "the reads say nothing";
    EXPECT_TRUE(world.field.backend.Peek("x").is_null()) << "a nickname that is no single key reaches nothing";

    // An empty list answers at once, reading nothing.
    const std::size_t idle = database.OutstandingRequests();
    // The optional tells a callback that ran with an empty map from one that never ran. No step
    // follows the call, so the answer has to come within Run itself.
    std::optional<std::map<std::string, FieldHeroData>> none;
    world.Run(world.spawn->LoadFieldHeroDataBatch({}, [&](std::map<std::string, FieldHeroData> read) { none = std::move(read); }));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(database.OutstandingRequests(), idle);
}

TEST_F(FieldHeroLoadingTest, TheSingleFormReportsTheRecordOrNone) {
    world.Publish("Bo", testing_support::PublishedRecord("Bo", 2));
    // A missing key means that the callback never ran, and a key holding nullopt that it ran and
    // found no record. The size check below relies on this difference.
    std::map<std::string, std::optional<FieldHeroData>> read;
    for (const std::string nickname : {"Bo", "Nobody"}) {
        // Both loads are started before the world steps, and their callbacks run after the loop
        // variable is gone. The nickname is therefore captured by copy, while the map outlives the
        // loop and can be captured by reference.
        world.Run(world.spawn->LoadFieldHeroData(nickname, [&read, nickname](std::optional<FieldHeroData> record) {
            read.emplace(nickname, std::move(record));
        }));
    }
    world.Step(2);
    ASSERT_EQ(read.size(), 2u);
    ASSERT_TRUE(read.at("Bo").has_value());
    EXPECT_EQ(read.at("Bo")->enhanceLevel, 2);
    EXPECT_EQ(read.at("Nobody"), std::nullopt);
}

TEST_F(FieldHeroLoadingTest, PartyMembersComeFromThePartyServiceOrAreEmptyWithoutAnAnswerIn10Seconds) {
    std::optional<std::vector<std::string>> members;
    // Shared by the four phases: no service, an answer, silence and a failure. Each later phase
    // resets members first, so has_value shows that this phase delivered something.
    const auto take = [&members](std::vector<std::string> list) { members = std::move(list); };

    world.Run(world.spawn->LoadPartyMembers("Lead", take));
    ASSERT_TRUE(members.has_value()) << "no party service: at once";
    EXPECT_TRUE(members->empty());

    // Registered only now, because the first phase needs the service to be absent.
    auto& party = engine::GameObject::Create("Party").AddComponent<testing_support::FakePartyManager>();
    ASSERT_TRUE(engine::Service<game::IPartyManager>::Register(party));
    engine::TaskCompletionSource<std::vector<std::string>> answer(*world.field.client.world);
    party.membersAnswer = [&answer](const std::string&) { return answer.GetTask(); };

    members.reset();
    world.Run(world.spawn->LoadPartyMembers("Lead", take));
    // Answered after the query has started, so the routine is resumed from a real wait and does
    // not find a finished task.
    answer.SetResult({"Lead", "Mo"});
    world.Step(2);
    EXPECT_EQ(members, (std::vector<std::string>{"Lead", "Mo"}));

    engine::TaskCompletionSource<std::vector<std::string>> silent(*world.field.client.world);
    // This task is never completed, so nothing but the time limit can end the query.
    party.membersAnswer = [&silent](const std::string&) { return silent.GetTask(); };
    members.reset();
    world.Run(world.spawn->LoadPartyMembers("Lead", take));
    // 9.75 and 0.25 are exact in binary floating point, so the two steps meet the 10 s limit
    // without rounding: no answer at 9.75, an empty one at 10.
    world.StepFor(9.75f);
    EXPECT_FALSE(members.has_value()) << "still waiting before 10 s";
    world.StepFor(0.25f);
    ASSERT_TRUE(members.has_value()) << "given up at 10 s of game time";
    EXPECT_TRUE(members->empty());
    EXPECT_EQ(world.field.log.Count(engine::LogLevel::Warning, "the members of Lead's party did not come within 10 s"), 1);

    party.membersAnswer = [](const std::string&) {
        return engine::Task<std::vector<std::string>>::FromException(std::make_exception_ptr(engine::TaskError("down")));
    };
    members.reset();
    world.Run(world.spawn->LoadPartyMembers("Lead", take));
    // One step is enough: a failed query ends at once and does not wait out the 10 s.
    world.Step();
    ASSERT_TRUE(members.has_value());
    EXPECT_TRUE(members->empty()) << "a failed query";
}

// The copy of another player's hero: what a forged record holds is held to what a player could
// have; unknown items and skills go.
TEST(OtherPlayersHeroRecord, TakesTheRecordsHeroWithClampedValuesFullHealthAndTheAutoUseRule) {
    // Not mentioned again, but it must live through the calls below. They are static and receive
    // nothing but the record, so they have to look up maxima and known items elsewhere.
    testing_support::ArenaWorld arena(false);
    FieldHeroData record;
    record.heroUniqueId = 1;  // Squire: Strike (5), ToughBody (6), HPRecovery (1), PowerShot (3), each up to 10
    record.isSealed = true;
    // One case for each outcome: 15 comes down to 10, 0 goes up to 1, 3 stays, 17 is not among
    // this hero's skills and goes, and 99 goes too. PowerShot is absent from the record and is not
    // added.
    record.skills = {{1, 15}, {5, 0}, {6, 3}, {17, 2}, {99, 1}};
    record.equipment = {{"MainWeapon", EquipmentData{101, 12}},  // a maximum of 10
                        {"Helmet", EquipmentData{403, 25}},      // 20
                        {"Boots", EquipmentData{109, -1}},
                        {"Ring", EquipmentData{999, 1}}};         // no such item
    const struct {
        int enhanceLevel;
        int expected;
    } levels[] = {{99, 10}, {10, 10}, {4, 4}, {-3, 0}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.enhanceLevel);
        record.enhanceLevel = level.enhanceLevel;
        EXPECT_EQ(FieldSpawnSystem::CreateHeroDataFromFieldData(record).enhanceLevel, level.expected);
    }

    const game::HeroData hero = FieldSpawnSystem::CreateHeroDataFromFieldData(record);
    EXPECT_EQ(hero.heroUniqueId, 1);
    EXPECT_TRUE(hero.isSealed);
    EXPECT_FALSE(hero.isLocked);
    EXPECT_EQ(hero.skills, (std::map<std::int32_t, std::int32_t>{{1, 10}, {5, 1}, {6, 3}})) << "MeteorFall and 99 dropped";
    // Equipment levels have a floor of 0 where skills have 1, so the boots at -1 stay, at level 0.
    // The ring goes because its item is unknown, not because of its level.
    EXPECT_EQ(hero.equipments, (std::map<std::string, EquipmentData>{
                                   {"MainWeapon", {101, 10}}, {"Helmet", {403, 20}}, {"Boots", {109, 0}}}));
    EXPECT_EQ(hero.lastHP, 1.0f);
    EXPECT_EQ(hero.lastMP, 1.0f);
    EXPECT_TRUE(hero.skillCooldowns.empty());
    EXPECT_EQ(hero.skillAutoUse, (std::map<std::int32_t, bool>{{1, true}, {5, true}, {6, true}}))
        << "no entries in the record: every kept skill on";

    // The default of "on" holds only for a record with no entries at all. Once there is one,
    // skills 1 and 6 are left without an entry instead of being switched on, and 17 goes together
    // with its skill.
    record.skillAutoUse = {{5, false}, {17, true}};
    EXPECT_EQ(FieldSpawnSystem::CreateHeroDataFromFieldData(record).skillAutoUse, (std::map<std::int32_t, bool>{{5, false}}))
        << "the record's entries for the kept skills, and no others";
    EXPECT_EQ(FieldSpawnSystem::ConvertSkillLevels(nullptr), (std::map<std::int32_t, std::int32_t>{}));
}

}  // namespace
