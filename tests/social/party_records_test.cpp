// The party records' rules and how they are read from the database's values.
#include "social/party_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <string>
#include <vector>

#include "social/party_reader.h"
#include "support/snapshot_of.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::SnapshotOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks the rules of party, leader and invitation records in memory, then how database values are
// turned into those records. PartyOf builds parties for the head-count checks, while the reader
// tests wrap a JSON value and a nickname with SnapshotOf and hand it to PartyReader. Party and
// field-hero reads give an outcome, an optional record and an error, so the outcome decides which
// of the other two is worth looking at. An inbox read gives a plain list instead, and a bad expiry
// shows on the single invitation.
Party::PartyData PartyOf(std::int32_t maxMembers, int members) {
    Party::PartyData party("Kim");
    party.maxMembers = maxMembers;
    // The index keeps nicknames distinct; a repeated key would be ignored by emplace and leave the
    // party short. PartyOf(3, 2) holds m0 and m1, with Kim only as leader.
    for (int i = 0; i < members; ++i) {
        const std::string nickname = fmt::format("m{}", i);
        party.members.emplace(nickname, Party::PartyMember(nickname));
    }
    return party;
}

TEST(PartyData, IsFullOnceTheHeadCountReachesTheLimitLeaderIncluded) {
    struct Row {
        std::int32_t maxMembers;
        int members;
        bool full;
    };
    // The leader takes one place: limit 2 with one member is 1 + 1 = 2, so full, while limit 3
    // with one member still has room. The row {3, 3} has four heads against a limit of three and
    // must still be full, so a test for equality would not do.
    const Row rows[] = {
        {1, 0, true},  {2, 0, false}, {2, 1, true},  {3, 0, false}, {3, 1, false},
        {3, 2, true},  {3, 3, true},  {5, 3, false}, {5, 4, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "limit " << row.maxMembers << ", members " << row.members);
        const Party::PartyData party = PartyOf(row.maxMembers, row.members);
        EXPECT_EQ(party.CurrentMemberCount(), row.members + 1);
        EXPECT_EQ(party.IsFull(), row.full);
    }
    const Party::PartyData made("Kim");
    EXPECT_EQ(made.maxMembers, 3);
    EXPECT_TRUE(made.members.empty());
    EXPECT_FALSE(PartyOf(3, 2).IsMember("Kim"));  // the leader is no member
    EXPECT_TRUE(PartyOf(3, 2).IsMember("m1"));
}

TEST(UserPartyInfo, AnEmptyLeaderIsNoParty) {
    const Party::UserPartyInfo none;
    EXPECT_FALSE(none.IsInParty());
    // A plain comparison would find the empty nickname equal to the empty leader and make a player
    // without a party a leader.
    EXPECT_FALSE(none.IsPartyLeader(""));
    EXPECT_FALSE(none.IsPartyLeader("Kim"));
    const Party::UserPartyInfo led{"Kim"};
    EXPECT_TRUE(led.IsInParty());
    EXPECT_TRUE(led.IsPartyLeader("Kim"));
    EXPECT_FALSE(led.IsPartyLeader("Lee"));
}

TEST(PartyInvite, ExpiresOnlyPastTheLimit) {
    using std::chrono::hours;
    using std::chrono::microseconds;
    const DateTime sent = DateTimeFromUnixMillis(1'767'225'600'000);
    EXPECT_FALSE(Party::PartyInvite::IsExpired(sent + hours(23), sent, 24));
    // An age equal to the limit is still valid; one millisecond more, as in the next check, is
    // not.
    EXPECT_FALSE(Party::PartyInvite::IsExpired(sent + hours(24), sent, 24));
    EXPECT_TRUE(Party::PartyInvite::IsExpired(sent + hours(24) + microseconds(1000), sent, 24));
    // The limit may be a fraction of an hour: rounded up to 2, it would not count this
    // two-hour-old invitation as expired.
    EXPECT_TRUE(Party::PartyInvite::IsExpired(sent + hours(2), sent, 1.5));
    // A sending time ahead of the clock gives an age of -30 hours, which must not be taken by its
    // size and counted as past 24.
    EXPECT_FALSE(Party::PartyInvite::IsExpired(sent - hours(30), sent, 24));
}

TEST(PartyReader, PartyNodes) {
    struct Row {
        const char* name;
        json node;
        ReadOutcome outcome;
        std::int32_t maxMembers = 3;
        std::vector<std::string> members{};
        std::string createdAt{};
        // Matched as a part of the message, and only for Unreadable rows; the expected record
        // values above are compared only for Found rows.
        std::string error{};
    };
    const json joined = {{"joinedAt", 5}, {"lastVerified", 6}};
    // A missing limit reads as 3, but one that is present and not a whole number makes the whole
    // node unreadable instead of falling back to 3. Text with blanks around it is accepted, so " 4
    // " gives 4. Expected members are listed in nickname order. The checks after the loop use rows
    // 1 and 2 by index, so new rows belong after them.
    const Row rows[] = {
        {"absent", nullptr, ReadOutcome::Absent},
        {"a whole node", {{"maxMembers", 3}, {"createdAt", 1767225600000}, {"members", {{"Lee", joined}, {"Choi", joined}}}},
         ReadOutcome::Found, 3, {"Choi", "Lee"}, "1767225600000"},
        {"a stored limit", {{"maxMembers", 2}, {"members", {{"Lee", joined}}}}, ReadOutcome::Found, 2, {"Lee"}},
        {"no members, no creation time", {{"maxMembers", 3}}, ReadOutcome::Found, 3},
        {"no limit", {{"createdAt", 1}}, ReadOutcome::Found, 3, {}, "1"},
        {"a limit as text", {{"maxMembers", " 4 "}}, ReadOutcome::Found, 4},
        {"a member without times", {{"members", {{"Lee", true}}}}, ReadOutcome::Found, 3, {"Lee"}},
        {"a fractional limit", {{"maxMembers", 2.5}}, ReadOutcome::Unreadable, 3, {}, {}, "maxMembers \"2.5\" is not a whole number"},
        {"a limit in words", {{"maxMembers", "three"}}, ReadOutcome::Unreadable, 3, {}, {}, "maxMembers \"three\""},
        {"a limit that is a flag", {{"maxMembers", true}}, ReadOutcome::Unreadable, 3, {}, {}, "maxMembers \"True\""},
        {"a limit that is a map", {{"maxMembers", {{"a", 1}}}}, ReadOutcome::Unreadable, 3, {}, {}, "where a value belongs"},
        {"a join time that is a map", {{"members", {{"Lee", {{"joinedAt", {{"a", 1}}}}}}}}, ReadOutcome::Unreadable, 3, {}, {},
         "member Lee: joinedAt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The nodes hold no leader name; the snapshot's "Kim" supplies both the record's leader
        // and the name in the error.
        const RecordRead<Party::PartyData> read = PartyReader::ReadParty(SnapshotOf(row.node, "Kim"));
        EXPECT_EQ(read.outcome, row.outcome) << read.error;
        if (row.outcome == ReadOutcome::Unreadable) {
            EXPECT_FALSE(read.record.has_value());
            EXPECT_THAT(read.error, HasSubstr(row.error));
            EXPECT_THAT(read.error, HasSubstr("the party of Kim"));
        }
        // Absent and Unreadable rows stop here, before the record is dereferenced.
        if (row.outcome != ReadOutcome::Found) continue;
        ASSERT_TRUE(read.record.has_value());
        EXPECT_EQ(read.record->leaderNickname, "Kim");
        EXPECT_EQ(read.record->maxMembers, row.maxMembers);
        EXPECT_EQ(read.record->createdAt, row.createdAt);
        std::vector<std::string> members;
        for (const auto& [nickname, member] : read.record->members) members.push_back(nickname);
        EXPECT_EQ(members, row.members);
    }
    const RecordRead<Party::PartyData> whole = PartyReader::ReadParty(SnapshotOf(rows[1].node, "Kim"));
    // Times are kept as text, so the stored number 5 comes back as "5".
    EXPECT_EQ(whole.record->members.at("Lee").joinedAt, "5");
    EXPECT_EQ(whole.record->members.at("Lee").lastVerified, "6");
    // The stored limit of 2 is met by Kim and Lee.
    EXPECT_TRUE(PartyReader::ReadParty(SnapshotOf(rows[2].node, "Kim")).record->IsFull());
}

TEST(PartyReader, InvitationsCountOnlyWithAWholeExpiry) {
    const json inbox = {
        {"Kim", {{"invitedAt", 10}, {"expiresAt", 1767225600000}}},
        {"Lee", {{"expiresAt", " 99 "}}},
        {"Park", {{"expiresAt", 12.5}}},
        {"Choi", {{"expiresAt", "soon"}}},
        {"Han", {{"invitedAt", 10}}},
        {"Jung", {{"expiresAt", {{"a", 1}}}}},
    };
    // Invitations come back in nickname order, not the order written above, which puts Kim at
    // index 3.
    const std::vector<Party::PartyInvite> invites = PartyReader::ReadInbox(SnapshotOf(inbox, "Ann"));
    std::vector<std::string> from;
    std::vector<std::optional<std::int64_t>> expiries;
    for (const Party::PartyInvite& invite : invites) {
        from.push_back(invite.fromNickname);
        expiries.push_back(invite.ExpiresAtMillis());
    }
    EXPECT_THAT(from, ElementsAre("Choi", "Han", "Jung", "Kim", "Lee", "Park"));
    // An expiry that is fractional, in words, a map or missing gives no value, yet the invitation
    // stays in the list, so callers must check for nullopt. The text " 99 " reads as 99.
    EXPECT_THAT(expiries, ElementsAre(std::nullopt, std::nullopt, std::nullopt, 1767225600000, 99, std::nullopt));
    EXPECT_EQ(invites[3].invitedAt, "10");
    EXPECT_EQ(invites[3].expiresAt, "1767225600000");
}

TEST(PartyReader, FieldHeroRecordsForTheScreen) {
    const RecordRead<FieldHeroData> read = PartyReader::ReadFieldHeroForUI(
        SnapshotOf({{"heroUniqueId", 7}, {"isSealed", "TRUE"}, {"nickname", "Lee"}, {"partyLeader", "Kim"},
                    {"currentFieldId", 4}}, "Lee"));
    ASSERT_EQ(read.outcome, ReadOutcome::Found) << read.error;
    EXPECT_EQ(read.record->heroUniqueId, 7);
    EXPECT_EQ(read.record->enhanceLevel, 0);  // absent: the default
    // The flag was stored as the text "TRUE"; "yes" below is refused and makes the whole record
    // unreadable.
    EXPECT_TRUE(read.record->isSealed);
    EXPECT_EQ(read.record->currentFieldId, 0);  // not part of the screen's subset
    EXPECT_EQ(PartyReader::ReadFieldHeroForUI(SnapshotOf(nullptr, "Lee")).outcome, ReadOutcome::Absent);
    const RecordRead<FieldHeroData> sealed = PartyReader::ReadFieldHeroForUI(SnapshotOf({{"isSealed", "yes"}}, "Lee"));
    EXPECT_EQ(sealed.outcome, ReadOutcome::Unreadable);
    EXPECT_THAT(sealed.error, HasSubstr("isSealed \"yes\" is not true or false"));
    const RecordRead<FieldHeroData> leader =
        PartyReader::ReadFieldHeroPartyLeader(SnapshotOf({{"heroUniqueId", 7}, {"partyLeader", "Kim"}}, "Lee"));
    ASSERT_EQ(leader.outcome, ReadOutcome::Found);
    EXPECT_EQ(leader.record->partyLeader, "Kim");
    // This read fills in the party leader but leaves the hero id at its default, although the node
    // holds 7.
    EXPECT_EQ(leader.record->heroUniqueId, 0);
}

}  // namespace
}  // namespace game
