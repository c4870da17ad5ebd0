/*
 * Judges a table of reads and writes against a server loaded with one constant tree, and compares
 * each outcome with the one its row lists. Each row gets its own server, so a write in one row is
 * never seen by another. For writes the decision is worked out a second time: the request is
 * expanded into entries, the entries are put into a second tree, and the rules are asked about
 * each entry with the tree before and after. The server and this slower way must agree on the
 * outcome and on the message. A refused write must also leave the whole tree as it was loaded. A
 * second test pins the exact text of two refusals.
 */
#include "platform/database/access_rules.h"

#include <gtest/gtest.h>

#include "platform/database/database_server.h"
#include "platform/database/server_value.h"

namespace platform::database {
namespace {

using json = nlohmann::json;

// Read goes to server.Read. The other three become the WriteKind of the same name and share one
// branch of the switch, so they get the second judgement as well.
enum class Op { Read, Set, Update, Remove };

// One request and its expected outcome. The path is taken from the root; for an Update the keys of
// the value are paths below it, so one row can write in several places. Read and Remove rows carry
// a null value.
struct AccessCase {
    const char* name;
    Identity who;
    Op op;
    const char* path;
    json value;
    // False means refused by the rules: the test also demands the PermissionDenied code, so a
    // request that fails for another reason, such as a malformed path, does not pass as a refusal.
    bool allowed;
};

const Identity anon = Identity::Anonymous();
const Identity u1 = Identity::User("u1");
const Identity u2 = Identity::User("u2");
// Shares its name with the field AccessCase::op. In the table a plain op is this identity, while
// c.op in the loop is the kind of request.
const Identity op = Identity::Operator();
// The owners of carol, dora, erin and finn (alice is u1's, bea u2's).
const Identity u3 = Identity::User("u3");
const Identity u4 = Identity::User("u4");
const Identity u5 = Identity::User("u5");
const Identity u6 = Identity::User("u6");

// The manual clock is set to this before the rows run, and the invitations are placed around it:
// one second later still counts, one millisecond earlier has expired, and exactly this time counts
// as expired too (the erin row).
constexpr std::int64_t kServerNow = 1'767'225'600'000;

// A registry entry with an owner. The rules look at userId to tell whose nickname it is; the entry
// "nobody" in kState is written by hand because it must lack that key.
json Registered(const char* userId) { return {{"userId", userId}, {"createdAt", 1}}; }
// Only expiresAt varies, since the time limit is what the joining rows try out. The same shape
// serves as stored data and as the value a leader writes when inviting.
json Invite(std::int64_t expiresAt) { return {{"invitedAt", 1}, {"expiresAt", expiresAt}, {"partyName", "x"}}; }
// A member entry with exactly the two keys that joining may write. The row that adds a third key,
// role, to the same two is refused, and so is the one that writes a plain number instead of a map.
json Joined() { return {{"joinedAt", 1}, {"lastVerified", 1}}; }

// alice (u1) leads a party with carol (u3); kim (u7) leads a full party of two with lee (u8);
// zed (u9) leads one without a stored limit. bea (u2) is invited by alice, kim, zed and a party
// that is gone; dora (u4) holds an invitation of alice that expired, erin (u5) one that expires
// at the server's now; finn (u6) has none.
const json kParties = {
    {"alice", {{"maxMembers", 3}, {"createdAt", 1}, {"members", {{"carol", Joined()}}}}},
    {"kim", {{"maxMembers", 2}, {"createdAt", 1}, {"members", {{"lee", Joined()}}}}},
    {"zed", {{"createdAt", 1}, {"members", {{"lee", Joined()}}}}},
};
// Keyed by the invited nickname first and by the inviting leader second: partyInvites/bea/alice is
// the invitation alice sent to bea. The rows on reading, rejecting and withdrawing depend on this
// order.
const json kInvites = {
    {"bea", {{"alice", Invite(kServerNow + 1000)}, {"kim", Invite(kServerNow + 1000)}, {"zed", Invite(kServerNow + 1000)},
             {"gone", Invite(kServerNow + 1000)}}},
    {"dora", {{"alice", Invite(kServerNow - 1)}}},
    {"erin", {{"alice", Invite(kServerNow)}}},
};

// Must stay below kParties and kInvites: objects at namespace scope are initialized from top to
// bottom, and this one takes in their contents. Refused writes are checked by comparing a dump of
// the server with this object, so put in only values that a load and a dump give back unchanged; a
// null, which stands for removal, would not come back. The node "elsewhere" is there for the path
// that no rule covers.
const json kState = {
    {"requiredVersion", 3},
    {"deviceBans", {{"dev1", {{"description", "cheating"}}}}},
    {"accountBans", {{"u2", {{"expiry", ""}}}}},
    {"chatBans", {{"u2", {{"expiry", ""}}}}},
    {"users", {{"u1", {{"profile", {{"level", 1}}}}}, {"u2", {{"profile", {{"level", 4}}}}}}},
    {"nicknames", {{"alice", Registered("u1")}, {"nobody", {{"createdAt", 1}}}, {"bea", Registered("u2")},
                   {"carol", Registered("u3")}, {"dora", Registered("u4")}, {"erin", Registered("u5")},
                   {"finn", Registered("u6")}, {"kim", Registered("u7")}, {"lee", Registered("u8")},
                   {"zed", Registered("u9")}, {"gone", Registered("u10")}}},
    {"fieldHeroes", {{"alice", {{"nickname", "alice"}, {"heroUniqueId", 1}, {"partyLeader", "alice"}}},
                     {"carol", {{"nickname", "carol"}, {"partyLeader", "alice"}}},
                     {"lee", {{"nickname", "lee"}, {"partyLeader", "kim"}}},
                     {"erin", {{"nickname", "erin"}, {"partyLeader", ""}}}}},
    {"parties", kParties},
    {"partyInvites", kInvites},
    {"heroAcquisitionLogs", {{"old@T@u1@1", {{"userId", "u1"}, {"source", "summon"}}}}},
    {"elsewhere", {{"x", 1}}},
    {"serverTime", kServerNow - 1000},
};

// The request's paths judged against the tree before and the tree after it built whole.
Status CheckOnTreeBuiltWhole(const Identity& who, const WriteRequest& request, const NodePtr& before, std::int64_t now) {
    // One entry for each written place. The update that registers dave and publishes dave's record
    // gives two, one at nicknames/dave and one at fieldHeroes/dave/nickname.
    auto entries = ExpandWrite(request);
    if (!entries.ok()) return entries.error();
    // Both handles start on the same tree. AssignAt is given only this one to change, and the
    // judgement below has a meaning only while the other still shows the tree as it was.
    NodePtr after = before;
    // The entries are put in before the first one is judged, because a rule may need what another
    // entry of the same request writes. The record of dave is allowed only since its nickname is
    // already registered to u2 in the tree after; judged one at a time against the loaded tree, it
    // would have no owner.
    for (const WriteEntry& entry : entries.value()) {
        // The time is needed for the timestamp placeholder, which becomes a plain number here.
        // With another time than the server's, the rows that stamp serverTime would be judged on a
        // different value.
        auto node = NodeFromJson(*entry.value, entry.path, now);
        if (!node.ok()) return node.error();
        AssignAt(after, entry.path, std::move(node).value());
    }
    // The first refusal ends the loop and gives the message. As messages are compared too, the
    // entries have to be judged in the order the expansion gives them.
    for (const WriteEntry& entry : entries.value()) {
        if (Status allowed = AccessRules::CheckWrite(who, entry.path, before, after, now); !allowed) return allowed;
    }
    return {};
}

// Each row is run on the real server, and each write once more through CheckOnTreeBuiltWhole. The
// row's name is in the trace, so a failure can be told from its neighbours.
TEST(AccessRules, TableAllowsAndRefuses) {
    // Some rows stand on numbers in kParties and kServerNow. The party of alice holds at most 3:
    // alice, carol and then bea fit. The party of kim holds at most 2: kim and lee fill it, so bea
    // is refused there. At serverTime the value kServerNow is accepted, while kServerNow +
    // 86'400'000, a day ahead, is refused. A new row may rely on the loaded tree only, never on a
    // row above it.
    const AccessCase cases[] = {
        // Not signed in: the required version and the device bans, nothing else.
        {"anon reads the required version", anon, Op::Read, "requiredVersion", nullptr, true},
        {"anon reads a device ban", anon, Op::Read, "deviceBans/dev1", nullptr, true},
        {"anon reads an absent device ban", anon, Op::Read, "deviceBans/dev9/description", nullptr, true},
        {"anon lists the device bans", anon, Op::Read, "deviceBans", nullptr, false},
        {"anon reads a user node", anon, Op::Read, "users/u1", nullptr, false},
        {"anon reads the registry", anon, Op::Read, "nicknames/alice", nullptr, false},
        {"anon reads an account ban", anon, Op::Read, "accountBans/u1", nullptr, false},
        {"anon writes a user node", anon, Op::Set, "users/u1/profile/level", 2, false},
        // A user's own node, and only their own.
        {"user reads own node", u1, Op::Read, "users/u1/profile", nullptr, true},
        {"user reads another node", u1, Op::Read, "users/u2", nullptr, false},
        {"user reads all users", u1, Op::Read, "users", nullptr, false},
        {"user reads the root", u1, Op::Read, "", nullptr, false},
        {"user reads an uncovered path", u1, Op::Read, "elsewhere/x", nullptr, false},
        {"user writes own node", u1, Op::Set, "users/u1/profile/level", 2, true},
        {"user updates own node", u1, Op::Update, "users/u1", json{{"profile/level", 2}, {"gold", 5}}, true},
        {"user writes another node", u1, Op::Set, "users/u2/profile/level", 99, false},
        {"user replaces all users", u1, Op::Set, "users", json{{"u1", 1}}, false},
        {"update reaching another node is refused whole", u1, Op::Update, "",
         json{{"users/u1/gold", 1}, {"users/u2/gold", 1}}, false},
        // Operator records: read by users, written by the operator only.
        {"user reads the required version", u1, Op::Read, "requiredVersion", nullptr, true},
        {"user reads bans", u1, Op::Read, "accountBans/u1", nullptr, true},
        {"user reads chat bans", u1, Op::Read, "chatBans/u2", nullptr, true},
        {"user sets the required version", u1, Op::Set, "requiredVersion", 0, false},
        {"user lifts own ban", u2, Op::Remove, "accountBans/u2", nullptr, false},
        {"user bans a device", u1, Op::Set, "deviceBans/dev2", json{{"description", ""}}, false},
        {"operator sets the required version", op, Op::Set, "requiredVersion", 4, true},
        {"operator reads everything", op, Op::Read, "", nullptr, true},
        // The nickname registry.
        {"user reads the registry", u1, Op::Read, "nicknames/bob", nullptr, true},
        {"user registers a free nickname", u1, Op::Set, "nicknames/bob", json{{"userId", "u1"}, {"createdAt", 5}}, true},
        {"user registers for someone else", u1, Op::Set, "nicknames/bob", json{{"userId", "u2"}}, false},
        {"user takes a registered nickname", u2, Op::Set, "nicknames/alice", json{{"userId", "u2"}}, false},
        {"user re-registers own nickname", u1, Op::Set, "nicknames/alice", json{{"userId", "u1"}, {"createdAt", 9}}, true},
        {"user takes an ownerless entry", u1, Op::Set, "nicknames/nobody", json{{"userId", "u1"}}, false},
        {"entry without an owner", u1, Op::Set, "nicknames/bob/createdAt", 5, false},
        {"owner releases own nickname", u1, Op::Remove, "nicknames/alice", nullptr, true},
        {"user removes another's nickname", u2, Op::Remove, "nicknames/alice", nullptr, false},
        {"user rewrites another's owner", u2, Op::Set, "nicknames/alice/userId", "u2", false},
        // Published field-hero records.
        {"user reads a record", u2, Op::Read, "fieldHeroes/alice", nullptr, true},
        {"anon reads a record", anon, Op::Read, "fieldHeroes/alice", nullptr, false},
        {"owner publishes", u1, Op::Update, "fieldHeroes/alice", json{{"enhanceLevel", 3}, {"skills/1", 2}}, true},
        {"other user publishes", u2, Op::Update, "fieldHeroes/alice", json{{"enhanceLevel", 3}}, false},
        {"unregistered nickname", u1, Op::Set, "fieldHeroes/carol", json{{"nickname", "carol"}}, false},
        {"register and publish in one update", u2, Op::Update, "",
         json{{"nicknames/dave", {{"userId", "u2"}}}, {"fieldHeroes/dave/nickname", "dave"}}, true},
        // The shared clock node: a number stamped by signed-in users.
        {"user stamps the shared clock", u1, Op::Set, "serverTime", ServerValue::Timestamp(), true},
        {"user stamps the shared clock in an update", u1, Op::Update, "", json{{"serverTime", ServerValue::Timestamp()}},
         true},
        {"user writes the server's time itself", u1, Op::Set, "serverTime", kServerNow, true},
        {"user writes a time of their own at the shared clock", u1, Op::Set, "serverTime", kServerNow + 86'400'000, false},
        {"user writes text at the shared clock", u1, Op::Set, "serverTime", "123", false},
        {"anon stamps the shared clock", anon, Op::Set, "serverTime", ServerValue::Timestamp(), false},
        {"user writes a tree at the shared clock", u1, Op::Set, "serverTime", json{{"x", 1}}, false},
        {"user reads the shared clock", u2, Op::Read, "serverTime", nullptr, true},
        {"user removes the shared clock", u1, Op::Remove, "serverTime", nullptr, false},
        {"user removes the shared clock in an update", u1, Op::Update, "", json{{"serverTime", nullptr}}, false},
        {"user writes an empty map at the shared clock", u1, Op::Set, "serverTime", json::object(), false},
        // Acquisition logs only grow, each entry under a key and a user id of its writer's own.
        {"user adds own log entry", u1, Op::Set, "itemAcquisitionLogs/Sword@T@u1@1", json{{"userId", "u1"}, {"source", "drop"}}, true},
        {"user adds an entry for another", u1, Op::Set, "heroAcquisitionLogs/x@T@u2@1", json{{"userId", "u2"}}, false},
        {"user takes a key of another's entries", u1, Op::Set, "heroAcquisitionLogs/x@T@u2@1", json{{"userId", "u1"}}, false},
        {"user takes a key that names nobody", u1, Op::Set, "heroAcquisitionLogs/x@1", json{{"userId", "u1"}}, false},
        {"user rewrites an entry", u1, Op::Set, "heroAcquisitionLogs/old@T@u1@1", json{{"userId", "u1"}, {"source", "x"}}, false},
        {"user removes an entry", u1, Op::Remove, "heroAcquisitionLogs/old@T@u1@1", nullptr, false},
        {"user reads the logs", u1, Op::Read, "heroAcquisitionLogs/old@T@u1@1", nullptr, false},
        // Party nodes: read by signed-in users, written by their leader.
        {"user reads a party", u2, Op::Read, "parties/alice", nullptr, true},
        {"anon reads a party", anon, Op::Read, "parties/alice", nullptr, false},
        {"user lists the parties", u2, Op::Read, "parties", nullptr, false},
        {"leader creates a party", u2, Op::Update, "",
         json{{"parties/bea/maxMembers", 3}, {"parties/bea/createdAt", ServerValue::Timestamp()},
              {"fieldHeroes/bea/partyLeader", "bea"}}, true},
        {"member writes the leader's node", u3, Op::Set, "parties/alice/maxMembers", 5, false},
        {"user creates a party under another's nickname", u2, Op::Set, "parties/finn/maxMembers", 3, false},
        {"leader removes a member", u1, Op::Remove, "parties/alice/members/carol", nullptr, true},
        {"leader disbands", u1, Op::Remove, "parties/alice", nullptr, true},
        {"member disbands", u3, Op::Remove, "parties/alice", nullptr, false},
        // Joining by an invitation and leaving.
        {"invited player joins", u2, Op::Update, "",
         json{{"parties/alice/members/bea/joinedAt", ServerValue::Timestamp()},
              {"parties/alice/members/bea/lastVerified", ServerValue::Timestamp()},
              {"fieldHeroes/bea/partyLeader", "alice"}, {"partyInvites/bea/alice", nullptr}}, true},
        {"invited player joins a party without a stored limit", u2, Op::Set, "parties/zed/members/bea", Joined(), true},
        {"joining with another entry", u2, Op::Set, "parties/alice/members/bea",
         json{{"joinedAt", 1}, {"lastVerified", 1}, {"role", "leader"}}, false},
        {"joining with a leaf", u2, Op::Set, "parties/alice/members/bea", 1, false},
        {"joining uninvited", u6, Op::Set, "parties/alice/members/finn", Joined(), false},
        {"joining on an expired invitation", u4, Op::Set, "parties/alice/members/dora", Joined(), false},
        {"joining on an invitation expiring now", u5, Op::Set, "parties/alice/members/erin", Joined(), false},
        {"joining a full party", u2, Op::Set, "parties/kim/members/bea", Joined(), false},
        {"joining a party that is gone", u2, Op::Set, "parties/gone/members/bea", Joined(), false},
        {"joining as someone else", u3, Op::Set, "parties/alice/members/bea", Joined(), false},
        {"member leaves", u3, Op::Remove, "parties/alice/members/carol", nullptr, true},
        {"user removes another member", u2, Op::Remove, "parties/alice/members/carol", nullptr, false},
        // Invitation inboxes.
        {"invitee reads the inbox", u2, Op::Read, "partyInvites/bea", nullptr, true},
        {"another user reads the inbox", u3, Op::Read, "partyInvites/bea", nullptr, false},
        {"leader reads an invitation it sent", u1, Op::Read, "partyInvites/bea/alice", nullptr, false},
        {"leader invites", u1, Op::Set, "partyInvites/finn/alice", Invite(kServerNow + 86'400'000), true},
        {"inviting as another leader", u2, Op::Set, "partyInvites/finn/alice", Invite(kServerNow), false},
        {"inviting without a party", u2, Op::Set, "partyInvites/finn/bea", Invite(kServerNow), false},
        {"invitee rewrites an invitation", u2, Op::Set, "partyInvites/bea/alice/expiresAt", kServerNow * 2, false},
        {"invitee rejects", u2, Op::Remove, "partyInvites/bea/alice", nullptr, true},
        {"leader withdraws", u1, Op::Remove, "partyInvites/bea/alice", nullptr, true},
        {"a third user removes an invitation", u3, Op::Remove, "partyInvites/bea/alice", nullptr, false},
        {"user empties an inbox", u2, Op::Remove, "partyInvites/bea", nullptr, false},
        // The party-leader entry of a field-hero record.
        {"owner clears own entry", u3, Op::Remove, "fieldHeroes/carol/partyLeader", nullptr, true},
        {"leader clears an entry naming it", u1, Op::Remove, "fieldHeroes/carol/partyLeader", nullptr, true},
        {"leader clears an absent entry", u1, Op::Remove, "fieldHeroes/dora/partyLeader", nullptr, true},
        {"leader clears an entry naming no party", u1, Op::Remove, "fieldHeroes/erin/partyLeader", nullptr, true},
        {"leader clears its own with its members'", u1, Op::Update, "",
         json{{"fieldHeroes/alice/partyLeader", nullptr}, {"fieldHeroes/carol/partyLeader", nullptr}}, true},
        {"user clears another member's entry", u2, Op::Remove, "fieldHeroes/carol/partyLeader", nullptr, false},
        {"leader clears an entry naming another leader", u1, Op::Remove, "fieldHeroes/lee/partyLeader", nullptr, false},
        {"leader sets a member's entry", u1, Op::Set, "fieldHeroes/carol/partyLeader", "alice", false},
        {"leader removes a member's whole record", u1, Op::Remove, "fieldHeroes/carol", nullptr, false},
        {"leader publishes and clears a member's entry in one update", u1, Op::Update, "fieldHeroes",
         json{{"alice/enhanceLevel", 3}, {"carol/partyLeader", nullptr}}, true},
        // Rules that read the data at their level while the request writes below it.
        {"user registers by the owner key alone", u1, Op::Set, "nicknames/bob/userId", "u1", true},
        {"user registers key by key", u1, Op::Update, "nicknames/bob", json{{"userId", "u1"}, {"createdAt", 5}}, true},
        {"owner releases own nickname key by key", u1, Op::Update, "nicknames/alice",
         json{{"userId", nullptr}, {"createdAt", nullptr}}, true},
        {"owner gives own nickname away key by key", u1, Op::Update, "nicknames/alice", json{{"userId", "u2"}}, false},
        {"user writes below the shared clock", u1, Op::Set, "serverTime/x", ServerValue::Timestamp(), false},
    };
    // One clock for the servers of all rows, set once and not moved again. That makes the server's
    // time during a write equal to the kServerNow handed to the second judgement.
    engine::ManualUtcClock clock;
    clock.SetMillis(kServerNow);
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, because allowed writes do change the tree: after "leader
        // disbands" the party of alice would be missing for the rows that join it.
        DatabaseServer server(clock);
        // Load takes no identity, so the tree goes in without being judged by the rules under
        // test.
        ASSERT_TRUE(server.Load(Path(), kState).ok());
        const Path path = Path::Parse(c.path);
        // Starts as success and is overwritten only by an error, which lets reads and writes share
        // the checks below the switch.
        Status status;
        switch (c.op) {
            case Op::Read: {
                // Only the decision counts here, not the data. A path with nothing stored may
                // still be readable: the row for deviceBans/dev9 expects success.
                auto r = server.Read(c.who, path);
                if (!r.ok()) status = r.error();
                break;
            }
            case Op::Set:
            case Op::Update:
            case Op::Remove: {
                const WriteKind kind = c.op == Op::Set ? WriteKind::Set : c.op == Op::Update ? WriteKind::Update : WriteKind::Remove;
                // Has to be taken before the write. Taken afterwards, it would already hold the
                // new data, and adding a log entry, for example, would look like rewriting one
                // that exists.
                const NodePtr before = server.Peek(Path());
                auto r = server.Write(c.who, WriteRequest{kind, path, c.value});
                if (!r.ok()) status = r.error();
                // The same decision and message as the rules give the tree after the request
                // built whole.
                const Status whole = CheckOnTreeBuiltWhole(c.who, WriteRequest{kind, path, c.value}, before, kServerNow);
                // Compares the two judgements with each other, apart from what the row expects. A
                // change to the rules that misleads both in the same way is caught by the check
                // against c.allowed further down.
                EXPECT_EQ(whole.ok(), status.ok());
                // The texts can be compared only when both sides refused; if just one did, the
                // line above has already reported it.
                if (!whole.ok() && !status.ok()) {
                    EXPECT_EQ(whole.error().message, status.error().message);
                }
                break;
            }
        }
        // Prints the refusal when a row fails, so that a write refused against expectation shows
        // which rule stopped it.
        EXPECT_EQ(status.ok(), c.allowed) << (status.ok() ? "" : status.error().message);
        if (!status.ok()) {
            EXPECT_EQ(status.error().code, DatabaseErrorCode::PermissionDenied);
            // The refusal has to name the identity that asked, in the words of Describe, and not
            // just say that something was denied.
            EXPECT_NE(status.error().message.find("permission denied: " + c.who.Describe()), std::string::npos)
                << status.error().message;
            // Reads are left out, as there is no write whose effect could have remained.
            if (c.op != Op::Read) {
                // The whole tree is compared, not only the written path. An update of
                // users/u1/gold and users/u2/gold is refused for its second part, and this shows
                // that the permitted first part was not applied either.
                EXPECT_EQ(server.Dump(Path()), kState) << "a refused write changed the tree";
            }
        }
    }
}

// Pins complete messages, where the table looks only for their beginning. Rewording a rule's
// description has to be followed here.
TEST(AccessRules, RefusalSaysWhoMay) {
    engine::ManualUtcClock clock;
    // Left empty on purpose of the check: both refusals depend on who asks and on the path, so no
    // data needs to be loaded.
    DatabaseServer server(clock);
    // The tail in brackets comes from the rule that covers users and says who would have been
    // allowed.
    const auto r = server.Set(u1, Path::Parse("users/u2/gold"), 1);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message,
              "permission denied: user u1 may not write users/u2/gold (writable by the user whose id is the key)");
    // No rule covers this path, so the message ends after the path, with no bracketed hint about
    // who may read it.
    const auto anonRead = server.Read(anon, Path::Parse("elsewhere"));
    ASSERT_FALSE(anonRead.ok());
    EXPECT_EQ(anonRead.error().message, "permission denied: a client that is not signed in may not read elsewhere");
}

}  // namespace
}  // namespace platform::database
