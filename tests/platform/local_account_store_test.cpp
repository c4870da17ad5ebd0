/*
 * Exercises the account name rules as plain functions, then the JSON store through real files in a
 * temporary directory. The name checks return an optional error, so an empty optional means the
 * input is accepted. The store test fills one store, lets it go out of scope and opens the same
 * path again, so what it then reads can only have come from the file. The last test gives Open
 * damaged text and expects null plus a message that contains the path.
 */
#include "platform/auth/local_account_store.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "support/temp_dir.h"

namespace {

using platform::LocalAccountStore;

TEST(LocalAccountNames, EmailLikeNamesAreCheckedPartByPart) {
    struct Case {
        const char* email;
        bool ok;
    } cases[] = {
        {"alice@local", true},           {"a.b+c_d%e-f@example.com", true}, {"x@a-b.c", true},
        {"", false},                     {"alice", false},                  {"a@@b", false},
        {"a@b@c", false},                {"@local", false},                 {"alice@", false},
        {".alice@local", false},         {"al..ice@local", false},          {"al ice@local", false},
        {"alice@lo_cal", false},         {"alice@-local", false},           {"alice@local.", false},
        {"a/b@local", false},            {"alice@lo/cal", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(!platform::AccountEmailError(c.email).has_value(), c.ok);
    }
    // A part of 65 characters before the @ is refused on length alone, since its letters are
    // otherwise valid.
    EXPECT_TRUE(platform::AccountEmailError(std::string(65, 'a') + "@local").has_value());
    // Normalising trims, lowers the case and appends @local only where no domain is given. Empty
    // input stays empty instead of becoming a bare @local.
    EXPECT_EQ(platform::NormalizeAccountName("  Alice "), "alice@local");
    EXPECT_EQ(platform::NormalizeAccountName("Bob@Example.COM"), "bob@example.com");
    EXPECT_EQ(platform::NormalizeAccountName(""), "");
}

TEST(LocalAccountNames, DisplayNamesNeedVisibleText) {
    EXPECT_FALSE(platform::DisplayNameError("Alice").has_value());
    EXPECT_FALSE(platform::DisplayNameError("  김철수 ").has_value());
    std::string forty;  // characters, not bytes, are counted
    // This character takes three bytes in UTF-8, so 40 of them make 120 bytes and a limit counted
    // in bytes would already refuse the name.
    for (int i = 0; i < 40; ++i) forty += "가";
    EXPECT_FALSE(platform::DisplayNameError(forty).has_value());
    EXPECT_TRUE(platform::DisplayNameError(forty + "가").has_value());
    EXPECT_TRUE(platform::DisplayNameError("").has_value());
    EXPECT_TRUE(platform::DisplayNameError("   ").has_value());
    EXPECT_TRUE(platform::DisplayNameError(std::string(41, 'a')).has_value());
    EXPECT_TRUE(platform::DisplayNameError("tab\there").has_value());
    // 0xC3 opens a two-byte UTF-8 sequence whose second byte is missing, so the text is not valid
    // UTF-8.
    EXPECT_TRUE(platform::DisplayNameError("bad \xC3").has_value());
}

TEST(LocalAccountStore, AddsAccountsAndKeepsThemWithTheLastAuthorisationAcrossReopens) {
    testing_support::TempDir dir;
    const auto file = dir / "local-accounts.json";
    std::string aliceId;
    {
        std::string error;
        auto store = LocalAccountStore::Open(file, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_TRUE(store->Accounts().empty());
        auto alice = store->Add("Alice", "Alice", 100);
        ASSERT_TRUE(alice.account) << alice.error;
        // The id is copied out because the account pointer belongs to a store that ends with this
        // scope.
        aliceId = alice.account->id;
        EXPECT_EQ(alice.account->email, "alice@local");
        // Normalised, this is the address Alice already holds, so the duplicate is found despite
        // the different spelling.
        auto again = store->Add("ALICE@local", "Other", 101);
        EXPECT_EQ(again.account, nullptr);
        EXPECT_NE(again.error.find("exists"), std::string::npos);
        // Refused adds must leave nothing behind: the reopened store has to count exactly two
        // accounts.
        EXPECT_EQ(store->Add("bad name", "X", 102).account, nullptr);
        EXPECT_EQ(store->Add("bob@local", "", 102).account, nullptr);
        ASSERT_TRUE(store->Add("bob@local", "Bob", 103).account);
        ASSERT_TRUE(store->SetLastAuthorized(aliceId));
    }
    EXPECT_EQ(testing_support::PermissionBits(file), 0600u);
    std::string error;
    auto store = LocalAccountStore::Open(file, &error);
    ASSERT_TRUE(store) << error;
    ASSERT_EQ(store->Accounts().size(), 2u);
    EXPECT_EQ(store->Accounts()[1].displayName, "Bob");
    ASSERT_NE(store->LastAuthorized(), nullptr);
    EXPECT_EQ(store->LastAuthorized()->id, aliceId);
    EXPECT_EQ(store->FindByEmail("Alice")->id, aliceId);
    ASSERT_TRUE(store->SetLastAuthorized(std::nullopt));
    // The first store is still open here, so the cleared authorisation must already be in the file
    // when SetLastAuthorized returns.
    EXPECT_EQ(LocalAccountStore::Open(file)->LastAuthorized(), nullptr);
}

TEST(LocalAccountStore, ADamagedFileIsAnErrorNamingIt) {
    testing_support::TempDir dir;
    const auto file = dir / "local-accounts.json";
    // In order: no text, cut-off JSON, another version, accounts that are not an array, an invalid
    // email, and two accounts sharing one id under different emails.
    const char* damaged[] = {"", "{", R"({"version":2})", R"({"version":1,"accounts":{}})",
                             R"({"version":1,"accounts":[{"id":"x","email":"not an email","displayName":"X","createdAt":1}]})",
                             R"({"version":1,"accounts":[{"id":"x","email":"a@b","displayName":"X","createdAt":1},{"id":"x","email":"c@d","displayName":"Y","createdAt":1}]})"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(engine::WriteFileAtomically(file, text));
        std::string error;
        EXPECT_EQ(LocalAccountStore::Open(file, &error), nullptr);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
}

}  // namespace
