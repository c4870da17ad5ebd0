/*
 * Checks two account choosers, one driven by console streams and one by a fixed answer, against
 * the same callback contract. Choose runs a chooser, keeps the choice its callback receives and
 * fails the test if the callback runs twice or not at all. The callback has to run before
 * chooser.Choose returns, since the helper reads the result straight afterwards. Both tests use
 * kAccounts, whose order fixes the numbers the console offers.
 */
#include "platform/auth/account_chooser.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace {

using platform::AccountChoice;
using platform::LocalAccount;

const std::vector<LocalAccount> kAccounts = {{"id-alice", "alice@local", "Alice", 1}, {"id-bob", "bob@local", "Bob", 2}};

AccountChoice Choose(platform::AccountChooser& chooser, const std::vector<LocalAccount>& accounts) {
    std::optional<AccountChoice> got;
    chooser.Choose(accounts, [&](AccountChoice c) {
        EXPECT_FALSE(got.has_value()) << "reported twice";
        got = std::move(c);
    });
    EXPECT_TRUE(got.has_value()) << "never reported";
    // The fallback turns a missing report into a failed expectation, not a read of an empty
    // optional.
    return got.value_or(AccountChoice::Cancelled());
}

TEST(ConsoleAccountChooser, AnswersFromTheTerminal) {
    struct Case {
        const char* name;
        const char* input;
        AccountChoice::Kind kind;
        const char* accountId;
        const char* email;
        const char* displayName;
        const char* printed;  // something the prompt must have said
    } cases[] = {
        {"pick by number", "2\n", AccountChoice::Kind::Existing, "id-bob", "", "", "2) Bob <bob@local>"},
        {"wrong number, then a right one", "7\nx\n1\n", AccountChoice::Kind::Existing, "id-alice", "", "",
         "Type a number from 1 to 2"},
        {"add, refusing a bad name first", "a\nno way\nCarol\n  Carol C \n", AccountChoice::Kind::AddNew, "",
         "carol@local", "Carol C", "may hold only"},
        {"cancel", "c\n", AccountChoice::Kind::Cancelled, "", "", "", "c) Cancel"},
        {"empty answer cancels", "\n", AccountChoice::Kind::Cancelled, "", "", "", ""},
        {"end of input cancels", "", AccountChoice::Kind::Cancelled, "", "", "", ""},
        {"end of input while adding cancels", "a\ncarol\n", AccountChoice::Kind::Cancelled, "", "", "", "Display name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh streams keep leftover input out of the next case. In the second case 7 and x are
        // refused before 1 picks Alice.
        std::istringstream in(c.input);
        std::ostringstream out;
        platform::ConsoleAccountChooser chooser(in, out);
        const AccountChoice got = Choose(chooser, kAccounts);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.accountId, c.accountId);
        EXPECT_EQ(got.email, c.email);
        EXPECT_EQ(got.displayName, c.displayName);
        // find gives 0 for an empty string, so cases that leave printed empty pass here whatever
        // was written.
        EXPECT_NE(out.str().find(c.printed), std::string::npos) << out.str();
    }
}

TEST(ScriptedAccountChooser, PicksTheNamedAccountOrAddsIt) {
    // BOB matches Bob or bob@local only because case is ignored.
    platform::ScriptedAccountChooser bob("BOB");
    const AccountChoice existing = Choose(bob, kAccounts);
    EXPECT_EQ(existing.kind, AccountChoice::Kind::Existing);
    EXPECT_EQ(existing.accountId, "id-bob");
    EXPECT_TRUE(bob.AcceptsKeptAccount(kAccounts[1]));
    EXPECT_FALSE(bob.AcceptsKeptAccount(kAccounts[0]));

    platform::ScriptedAccountChooser dave("dave@example.com");
    // Nothing in kAccounts matches, so the address is added, with the part before the @ as display
    // name.
    const AccountChoice added = Choose(dave, kAccounts);
    EXPECT_EQ(added.kind, AccountChoice::Kind::AddNew);
    EXPECT_EQ(added.email, "dave@example.com");
    EXPECT_EQ(added.displayName, "dave");
    EXPECT_EQ(dave.TimesShown(), 1);

    auto cancelling = platform::ScriptedAccountChooser::Cancelling();
    EXPECT_EQ(Choose(cancelling, kAccounts).kind, AccountChoice::Kind::Cancelled);
    EXPECT_FALSE(cancelling.AcceptsKeptAccount(kAccounts[0]));
}

}  // namespace
