// `herofield run` end to end on a data directory: the first run of an account, the next one, and
// the runs that cannot go on.
#include "app/cli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "platform/database/database_server.h"
#include "support/temp_dir.h"

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

class GameRunTest : public ::testing::Test {
protected:
    Outcome Run(std::vector<std::string> args, std::istream* terminal = nullptr) {
        args.insert(args.begin(), {"--data-dir", dataDir.path().string()});
        std::ostringstream out;
        std::ostringstream err;
        const int code = app::RunCommandLine(args, terminal, out, err);
        return {code, out.str(), err.str()};
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    testing_support::TempDir dataDir;
};

TEST_F(GameRunTest, TheSecondRunOnOneDataDirectoryIsAReturningPlayer) {
    const Outcome first = Run({"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "0.5"});
    ASSERT_EQ(first.code, 0) << first.out << first.err;
    EXPECT_TRUE(Has(first.out, "signed in as alice@local\n")) << first.out;
    EXPECT_TRUE(Has(first.out, "new account: record created\n")) << first.out;
    EXPECT_TRUE(Has(first.out, "nickname Alice1 registered\n")) << first.out;
    EXPECT_TRUE(Has(first.out, "entered the field\n")) << first.out;
    EXPECT_TRUE(Has(first.out, "herofield: played 0.50 s of game time on the field")) << first.out;

    const Outcome second = Run({"run", "--account", "alice", "--seconds", "0.5"});
    ASSERT_EQ(second.code, 0) << second.out << second.err;
    EXPECT_TRUE(Has(second.out, "signed in as alice@local (kept from the last run)\n")) << second.out;
    EXPECT_TRUE(Has(second.out, "record loaded\n")) << second.out;
    EXPECT_TRUE(Has(second.out, "nickname: Alice1\n")) << second.out;
    EXPECT_TRUE(Has(second.out, "entered the field\n")) << second.out;
    EXPECT_FALSE(Has(second.out, "created")) << second.out;
}

// The data directory may come before or after the command, for the game and the database alike.
TEST_F(GameRunTest, TheDataDirectoryMayFollowTheCommand) {
    const std::string dir = dataDir.path().string();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(app::RunCommandLine({"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "0.2", "--data-dir",
                                   dir},
                                  nullptr, out, err),
              0)
        << out.str() << err.str();
    std::ostringstream read;
    ASSERT_EQ(app::RunCommandLine({"db", "get", "nicknames/Alice1/userId", "--data-dir", dir}, nullptr, read, err), 0)
        << err.str();
    EXPECT_NE(read.str(), "null\n");

    const Outcome second = Run({"run", "--account", "alice", "--seconds", "0.2"});
    EXPECT_TRUE(Has(second.out, "record loaded\n")) << second.out;
}

// The client world carries the game's content: the published record is rated from the
// catalogue (a missing catalogue rates every hero 0).
TEST_F(GameRunTest, ThePublishedRecordIsRatedFromTheGameContent) {
    ASSERT_EQ(Run({"run", "--account", "erin", "--nickname", "Erin1", "--seconds", "0.5"}).code, 0);
    const Outcome power = Run({"db", "get", "fieldHeroes/Erin1/combatPower"});
    ASSERT_EQ(power.code, 0) << power.err;
    EXPECT_GT(std::stoi(power.out), 0) << power.out;
}

// What the field saved of the hero at the end of a run is what the next run resumes: the hero's
// HP and MP ratios and its running cool-downs (here set between the runs as an operator would),
// printed once the hero stands on the field; the record the field published is in the database.
TEST_F(GameRunTest, TheNextRunResumesTheHerosStateAndTheFieldPublishesItsRecord) {
    const Outcome first = Run({"run", "--account", "erin", "--nickname", "Erin1", "--seconds", "0.5"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_TRUE(Has(first.out, "hero Squire: HP 100 %, MP 100 %, 0 skills cooling down\n")) << first.out;

    const Outcome id = Run({"db", "get", "nicknames/Erin1/userId"});
    const std::string hero = "users/" + nlohmann::json::parse(id.out).get<std::string>() + "/heroes/0";
    ASSERT_EQ(Run({"db", "set", hero + "/skills", R"({"1": 2, "5": 3})"}).code, 0);
    ASSERT_EQ(Run({"db", "set", hero + "/skillCooldowns", R"({"1": 40, "5": 55.5})"}).code, 0);
    ASSERT_EQ(Run({"db", "set", hero + "/lastHP", "0.87"}).code, 0);
    ASSERT_EQ(Run({"db", "set", hero + "/lastMP", "0.4"}).code, 0);

    const Outcome second = Run({"run", "--account", "erin", "--seconds", "0.5"});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_TRUE(Has(second.out, "hero Squire: HP 87 %, MP 41 %, 2 skills cooling down\n")) << second.out;
    const nlohmann::json saved = nlohmann::json::parse(Run({"db", "get", hero + "/skillCooldowns"}).out);
    EXPECT_LT(saved["5"].get<double>(), 55.5) << "what ran on during the run is saved again: " << saved;
    EXPECT_GT(saved["5"].get<double>(), 54.0) << saved;

    const nlohmann::json published = nlohmann::json::parse(Run({"db", "get", "fieldHeroes/Erin1"}).out);
    EXPECT_EQ(published["nickname"], "Erin1");
    EXPECT_EQ(published["heroUniqueId"], 1);
    EXPECT_EQ(published["skills"], (nlohmann::json{{"1", 2}, {"5", 3}}));
    EXPECT_EQ(published["isBot"], false);
}

TEST_F(GameRunTest, ABadContentFolderIsNamed) {
    const Outcome bad = Run({"run", "--account", "erin", "--nickname", "Erin1", "--content-dir",
                             (dataDir.path() / "no-such-content").string()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(Has(bad.err, "the game content in")) << bad.err;
    EXPECT_TRUE(Has(bad.err, "no-such-content")) << bad.err;
}

TEST_F(GameRunTest, ANewAccountGetsItsNicknameFromTheTerminalOrAClearError) {
    const Outcome refused = Run({"run", "--account", "bob", "--seconds", "0.5"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_TRUE(Has(refused.out, "bob is a new account and needs a nickname: pass --nickname NICK")) << refused.out;

    // On a terminal: an invalid answer is explained and asked again.
    std::istringstream terminal("x\nBob22\n");
    const Outcome asked = Run({"run", "--account", "bob", "--seconds", "0.5"}, &terminal);
    ASSERT_EQ(asked.code, 0) << asked.out << asked.err;
    EXPECT_TRUE(Has(asked.out, "nickname refused: ")) << asked.out;
    EXPECT_TRUE(Has(asked.out, "nickname Bob22 registered\n")) << asked.out;
}

// A name no account can have is refused before the game starts, and the sign-in kept from the
// last run stays.
TEST_F(GameRunTest, ARefusedAccountNameIsAClearErrorAndKeepsTheLastSignIn) {
    ASSERT_EQ(Run({"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "0.2"}).code, 0);
    for (const char* name : {"a/b", "../../etc", "two@at@signs", "dot..dot"}) {
        SCOPED_TRACE(name);
        const Outcome refused = Run({"run", "--account", name, "--seconds", "0.2"});
        EXPECT_EQ(refused.code, 2);
        EXPECT_TRUE(Has(refused.err, std::string("the account name \"") + name + "\" is refused: ")) << refused.err;
        EXPECT_FALSE(Has(refused.out, "signing out")) << refused.out;
    }
    const Outcome again = Run({"run", "--account", "alice", "--seconds", "0.2"});
    ASSERT_EQ(again.code, 0) << again.out << again.err;
    EXPECT_TRUE(Has(again.out, "signed in as alice@local (kept from the last run)\n")) << again.out;
}

// A new account takes the name's part before the @ as its display name: one too long for that is
// refused before anything is written. An existing account of such a name has its own.
TEST_F(GameRunTest, ANewAccountWhoseDisplayNameWouldBeTooLongIsRefusedBeforeAnythingIsWritten) {
    const std::string longName = std::string(41, 'a') + "@local";
    const Outcome refused = Run({"run", "--account", longName, "--nickname", "Long1", "--seconds", "0.1"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_TRUE(Has(refused.err, "is refused: the display name is longer than 40 characters")) << refused.err;
    EXPECT_TRUE(std::filesystem::is_empty(dataDir.path())) << "something was written";

    std::istringstream terminal("a\n" + longName + "\nAl\n");
    const Outcome added = Run({"run", "--nickname", "Long1", "--seconds", "0.1"}, &terminal);
    ASSERT_EQ(added.code, 0) << added.out << added.err;
    const Outcome again = Run({"run", "--account", longName, "--seconds", "0.1"});
    ASSERT_EQ(again.code, 0) << again.out << again.err;
    EXPECT_TRUE(Has(again.out, "record loaded\n")) << again.out;
    EXPECT_EQ(Run({"run", "--account", std::string(40, 'b'), "--nickname", "Forty1", "--seconds", "0.1"}).code, 0);
}

TEST_F(GameRunTest, ANicknameTakenByAnotherAccountIsRefusedWithTheReason) {
    ASSERT_EQ(Run({"run", "--account", "alice", "--nickname", "Same1", "--seconds", "0.2"}).code, 0);
    const Outcome taken = Run({"run", "--account", "carol", "--nickname", "Same1", "--seconds", "0.2"});
    EXPECT_EQ(taken.code, 2);
    EXPECT_TRUE(Has(taken.out, "nickname refused: ")) << taken.out;
    EXPECT_TRUE(Has(taken.out, "the nickname Same1 cannot be used")) << taken.out;
}

TEST_F(GameRunTest, OfflineTheRunEndsWithTheNotice) {
    const Outcome offline = Run({"run", "--account", "dave", "--nickname", "Dave1", "--offline", "--seconds", "0.5"});
    EXPECT_EQ(offline.code, 1);
    EXPECT_TRUE(Has(offline.out, "notice: ")) << offline.out;
    EXPECT_FALSE(Has(offline.out, "entered the field")) << offline.out;
}

TEST_F(GameRunTest, ADataDirectoryInUseIsNamed) {
    engine::SystemUtcClock clock;
    auto holder = platform::database::DatabaseServer::Open(
        clock, platform::database::DatabaseServer::FileIn(dataDir.path()));
    const Outcome busy = Run({"run", "--account", "erin", "--nickname", "Erin1", "--seconds", "0.1"});
    EXPECT_EQ(busy.code, 1);
    EXPECT_TRUE(Has(busy.err, "is in use by another herofield process")) << busy.err;
}

// More accounts play in worlds of the same run; with --party the player makes a party they join.
TEST_F(GameRunTest, CompanionAccountsJoinThePlayersParty) {
    const Outcome first = Run({"run", "--account", "kim", "--nickname", "Kim", "--with", "lee=Lee", "--with", "park=Park",
                               "--party", "--seconds", "1"});
    ASSERT_EQ(first.code, 0) << first.out << first.err;
    for (const char* line : {"lee: signed in as lee@local\n", "park: nickname Park registered\n", "party: none\n",
                             "lee: party: none\n", "party event: Created Kim\n", "party event: InviteSent Lee\n",
                             "lee: party event: InviteReceived Kim\n", "lee: party event: Joined Kim\n",
                             "park: party event: Joined Kim\n", "party event: MemberJoined Lee\n",
                             "party event: MemberJoined Park\n", "lee: party event: MemberJoined Park\n"}) {
        EXPECT_TRUE(Has(first.out, line)) << line << " in\n" << first.out;
    }

    const Outcome second = Run({"run", "--account", "kim", "--with", "lee", "--with", "park", "--with", "choi=Choi",
                                "--party", "--seconds", "0.5"});
    ASSERT_EQ(second.code, 0) << second.out << second.err;
    EXPECT_TRUE(Has(second.out, "party: led by Kim, members Lee, Park\n")) << second.out;
    EXPECT_TRUE(Has(second.out, "park: party: led by Kim, members Lee, Park\n")) << second.out;
    EXPECT_TRUE(Has(second.out, "choi: party: none\n")) << second.out;
    EXPECT_TRUE(Has(second.out, "party: The party is full.\n")) << second.out;
    EXPECT_FALSE(Has(second.out, "party event: Created")) << second.out;

    const Outcome twice = Run({"run", "--account", "kim", "--with", "Kim@local"});
    EXPECT_EQ(twice.code, 2);
    EXPECT_TRUE(Has(twice.err, "the account kim@local is played twice")) << twice.err;
    const Outcome refused = Run({"run", "--account", "kim", "--with", "a/b=Ab"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_TRUE(Has(refused.err, "the account name \"a/b\" is refused")) << refused.err;
}

// Each companion plays through the intro to its last field; the players see each other's heroes
// there and bots take the free places. A companion's nickname is checked like the player's: one
// taken or missing ends the run with an error naming it and the option that gives it.
TEST_F(GameRunTest, CompanionsMeetOnTheFieldAmongBotsAndTheirNicknamesAreCheckedLikeThePlayers) {
    const Outcome played = Run({"run", "--account", "kim", "--nickname", "Kim", "--with", "lee=Lee", "--seconds", "6"});
    ASSERT_EQ(played.code, 0) << played.out << played.err;
    EXPECT_TRUE(Has(played.out, "\nfield: other heroes: Lee (OtherPlayer), 3 bots (+")) << played.out;
    EXPECT_TRUE(Has(played.out, "\nlee: field: other heroes: Kim (OtherPlayer), 3 bots (+")) << played.out;

    // In one party, each shows the other as its party member, in no place: the cap's 4 are bots.
    const Outcome partied = Run({"run", "--account", "kim", "--with", "lee", "--party", "--seconds", "6"});
    ASSERT_EQ(partied.code, 0) << partied.out << partied.err;
    EXPECT_TRUE(Has(partied.out, "\nfield: other heroes: Lee (LocalPartyMember), 4 bots (+")) << partied.out;
    EXPECT_TRUE(Has(partied.out, "\nlee: field: other heroes: Kim (LocalPartyMember), 4 bots (+")) << partied.out;
    EXPECT_TRUE(Has(partied.out, "\nfield: departures: none\n")) << partied.out;
    EXPECT_TRUE(Has(partied.out, "\nlee: field: bots replaced: ")) << partied.out;

    const Outcome taken = Run({"run", "--account", "kim", "--with", "park=Lee", "--seconds", "1"});
    EXPECT_EQ(taken.code, 2);
    EXPECT_TRUE(Has(taken.out, "park: herofield run: the nickname Lee cannot be used; choose another with --with park=NICK"))
        << taken.out;
    const Outcome missing = Run({"run", "--account", "kim", "--with", "choi", "--seconds", "1"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(Has(missing.out, "choi: herofield run: choi is a new account and needs a nickname: pass --with choi=NICK"))
        << missing.out;
}

}  // namespace

// The field a run enters, and a last field it cannot enter said as such rather than idled on.
TEST_F(GameRunTest, TheRunNamesTheFieldItEnteredOrWhyItEnteredNone) {
    const Outcome first = Run({"run", "--account", "alice", "--nickname", "Alice1", "--seconds", "0.5"});
    ASSERT_EQ(first.code, 0) << first.out << first.err;
    EXPECT_TRUE(Has(first.out, "entered field 1 (")) << first.out;
    EXPECT_TRUE(Has(first.out, "\nfield: 0 kills rewarded, 0 gold from kills, last gold per minute 0\n")) << first.out;
    EXPECT_TRUE(Has(first.out, "\nfield: level 1 with 0 experience before, level 1 with 0 experience after (0 level-ups)\n")) << first.out;
    EXPECT_TRUE(Has(first.out, " game seconds per wall second\n")) << first.out;

    std::ostringstream read;
    std::ostringstream err;
    ASSERT_EQ(app::RunCommandLine({"--data-dir", dataDir.path().string(), "db", "get", "nicknames/Alice1/userId"}, nullptr,
                                  read, err),
              0)
        << err.str();
    const std::string userId = nlohmann::json::parse(read.str()).get<std::string>();
    const struct {
        const char* lastField;
        const char* said;
    } cases[] = {
        {"99", "no field entered: the last field 99 is not in the catalogue\n"},
        {"2", "no field entered: the last field 2 (Frost Hollow) needs account level 5; the account is level 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastField);
        ASSERT_EQ(app::RunCommandLine({"--data-dir", dataDir.path().string(), "db", "set",
                                       "users/" + userId + "/field/lastFieldId", c.lastField},
                                      nullptr, read, err),
                  0)
            << err.str();
        const Outcome run = Run({"run", "--account", "alice", "--seconds", "0.5"});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(Has(run.out, c.said)) << run.out;
        EXPECT_FALSE(Has(run.out, "entered field ")) << run.out;
    }
}
