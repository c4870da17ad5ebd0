/*
 * Checks the account server directly, without a client: signing in, token expiry, refresh,
 * sign-out, deletion, the session limit and the file that keeps its accounts. A provider token is
 * exchanged for a session, which carries the account, an ID token that lasts an hour and a refresh
 * token that yields further ID tokens. Time comes from a manual clock, so a test reaches an expiry
 * by advancing it. Calls that can be refused return a result holding either a value or a failure
 * with a code and a message.
 */
#include "platform/auth/auth_server.h"

#include <gtest/gtest.h>

#include <cctype>

#include "engine/files.h"
#include "support/temp_dir.h"

namespace {

using platform::AuthCredential;
using platform::AuthError;
using platform::AuthServer;
using platform::IdentityProvider;
using platform::ProviderClaims;

// How long a provider token and an ID token last here, in the clock's milliseconds: 3,600,000.
constexpr std::int64_t kHour = 60 * 60 * 1000;

// Tests vary the subject to get another person, and the email or name to change one person's
// profile; the provider is always Google.
ProviderClaims Claims(std::string subject, std::string email = "alice@local", std::string name = "Alice") {
    return ProviderClaims{IdentityProvider::Google, std::move(subject), std::move(email), std::move(name)};
}

// Signs `subject` in through a fresh provider token; fails the test on refusal.
platform::AuthSession SignIn(AuthServer& server, const ProviderClaims& claims) {
    auto token = server.IssueProviderToken(claims);
    EXPECT_TRUE(token.ok());
    auto session = server.SignInWithCredential(AuthCredential::Google(token.value().idToken));
    EXPECT_TRUE(session.ok()) << session.failure().message;
    return session.ok() ? session.value() : platform::AuthSession{};
}

class AuthServerTest : public ::testing::Test {
protected:
    // Declared before server, which is built on it and so has to be destroyed first.
    engine::ManualUtcClock clock;
    AuthServer server{clock};
};

TEST_F(AuthServerTest, FirstSignInIssuesARandomUserIdThatStaysWithTheSubject) {
    const auto first = SignIn(server, Claims("subject-a"));
    EXPECT_EQ(first.account.userId.size(), AuthServer::kUserIdLength);
    // std::isalnum is undefined for most negative values, which a plain char can have, hence the
    // cast.
    for (char c : first.account.userId) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
    EXPECT_EQ(first.account.provider, IdentityProvider::Google);

    // Same subject, new email and name: the account is found by its provider and subject, so the
    // profile is updated in place while the sign-in opens a further session.
    const auto again = SignIn(server, Claims("subject-a", "alice@new", "Alice B"));
    EXPECT_EQ(again.account.userId, first.account.userId);
    EXPECT_EQ(again.account.email, "alice@new");  // the profile follows the provider
    EXPECT_EQ(again.account.displayName, "Alice B");
    EXPECT_NE(again.tokens.refreshToken, first.tokens.refreshToken);

    const auto other = SignIn(server, Claims("subject-b"));
    EXPECT_NE(other.account.userId, first.account.userId);
    EXPECT_EQ(server.AccountCount(), 2u);
}

TEST_F(AuthServerTest, RefusesCredentialsThatAreNotAValidGoogleToken) {
    // Issued before the clock moves, the next two after it. At exactly one hour this token counts
    // as expired, while age cannot be why the others are refused.
    const std::string expiring = server.IssueProviderToken(Claims("s")).value().idToken;
    clock.AdvanceMillis(kHour);
    const std::string apple = server.IssueProviderToken({IdentityProvider::Apple, "s", "", ""}).value().idToken;
    const std::string fresh = server.IssueProviderToken(Claims("s")).value().idToken;
    struct Case {
        const char* name;
        AuthCredential credential;
        AuthError code;
        const char* words;
    } cases[] = {
        {"unknown token", AuthCredential::Google("not-a-token"), AuthError::InvalidCredential, "not valid"},
        {"empty token", AuthCredential::Google(""), AuthError::InvalidCredential, "not valid"},
        {"expired token", AuthCredential::Google(expiring), AuthError::InvalidCredential, "expired"},
        {"issued for Apple", AuthCredential::Google(apple), AuthError::InvalidCredential, "not issued for Google"},
        {"Apple sign-in", AuthCredential::Apple(fresh), AuthError::OperationNotAllowed, "Apple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = server.SignInWithCredential(c.credential);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.failure().code, c.code);
        EXPECT_NE(result.failure().message.find(c.words), std::string::npos) << result.failure().message;
    }
    auto email = server.SignInWithEmailAndPassword("a@b.c", "secret");
    ASSERT_FALSE(email.ok());
    EXPECT_EQ(email.failure().code, AuthError::OperationNotAllowed);
    EXPECT_EQ(server.AccountCount(), 0u);
    // fresh was used in the refused Apple attempt and still works, so that refusal did not use the
    // token up.
    EXPECT_TRUE(server.SignInWithCredential(AuthCredential::Google(fresh)).ok());
}

TEST_F(AuthServerTest, IdTokensExpireAndEndWithTheirSession) {
    const auto session = SignIn(server, Claims("s"));
    const std::string userId = session.account.userId;
    ASSERT_TRUE(server.VerifyIdToken(session.tokens.idToken).ok());
    EXPECT_EQ(server.VerifyIdToken(session.tokens.idToken).value(), userId);
    EXPECT_EQ(session.tokens.idTokenExpiresAtMillis, clock.NowMillis() + kHour);

    // An ID token issued at 0 is good through 3,599,999 ms and expired at 3,600,000, the moment
    // its expiry time is reached.
    clock.AdvanceMillis(kHour - 1);
    EXPECT_TRUE(server.VerifyIdToken(session.tokens.idToken).ok());
    clock.AdvanceMillis(1);
    auto expired = server.VerifyIdToken(session.tokens.idToken);
    ASSERT_FALSE(expired.ok());
    EXPECT_EQ(expired.failure().code, AuthError::UserTokenExpired);

    // The refresh token outlives the ID token and stays the same; only a new ID token is issued.
    auto refreshed = server.RefreshSession(session.tokens.refreshToken);
    ASSERT_TRUE(refreshed.ok());
    EXPECT_EQ(refreshed.value().account.userId, userId);
    EXPECT_EQ(refreshed.value().tokens.refreshToken, session.tokens.refreshToken);
    EXPECT_TRUE(server.VerifyIdToken(refreshed.value().tokens.idToken).ok());

    auto unknown = server.VerifyIdToken("never-issued");
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.failure().code, AuthError::InvalidUserToken);

    ASSERT_TRUE(server.SignOut(session.tokens.refreshToken).ok());
    // The refreshed ID token has its full hour left, so the code here reports the ended session
    // and not the passing of time.
    EXPECT_EQ(server.VerifyIdToken(refreshed.value().tokens.idToken).failure().code, AuthError::UserTokenExpired);
    EXPECT_EQ(server.RefreshSession(session.tokens.refreshToken).failure().code, AuthError::UserTokenExpired);
    EXPECT_TRUE(server.SignOut(session.tokens.refreshToken).ok());  // a second sign-out is harmless
    EXPECT_TRUE(server.FindAccount(userId).has_value());            // signing out keeps the account
}

TEST_F(AuthServerTest, DeletionEndsEverySessionAndTheSubjectGetsANewUserId) {
    const auto first = SignIn(server, Claims("s"));
    const auto second = SignIn(server, Claims("s"));  // another device of the same person
    ASSERT_EQ(server.SessionCount(first.account.userId), 2u);

    // One device's ID token is enough to delete the account, and that ends the other device's
    // session too. Repeating the call fails because its own token ended with the account.
    ASSERT_TRUE(server.DeleteAccount(first.tokens.idToken).ok());
    EXPECT_FALSE(server.FindAccount(first.account.userId).has_value());
    EXPECT_FALSE(server.FindUserId(IdentityProvider::Google, "s").has_value());
    EXPECT_FALSE(server.VerifyIdToken(second.tokens.idToken).ok());
    EXPECT_FALSE(server.RefreshSession(second.tokens.refreshToken).ok());
    EXPECT_FALSE(server.DeleteAccount(first.tokens.idToken).ok());

    const auto reborn = SignIn(server, Claims("s"));
    EXPECT_NE(reborn.account.userId, first.account.userId);
    EXPECT_EQ(server.FindUserId(IdentityProvider::Google, "s"), reborn.account.userId);
}

TEST_F(AuthServerTest, OldSessionsBeyondTheLimitEnd) {
    AuthServer small(clock, platform::AuthServerOptions{.maxSessionsPerAccount = 2});
    const auto oldest = SignIn(small, Claims("s"));
    // Steps of 1 ms give the sessions distinct times, so which one is oldest does not depend on a
    // tie. The third sign-in exceeds the limit of 2 and ends the first.
    clock.AdvanceMillis(1);
    const auto middle = SignIn(small, Claims("s"));
    clock.AdvanceMillis(1);
    const auto newest = SignIn(small, Claims("s"));
    EXPECT_EQ(small.SessionCount(newest.account.userId), 2u);
    EXPECT_FALSE(small.RefreshSession(oldest.tokens.refreshToken).ok());
    EXPECT_TRUE(small.RefreshSession(middle.tokens.refreshToken).ok());
}

TEST(AuthServerFile, KeepsAccountsAndSessionsAcrossARestartWithoutStoringATokenInTheClear) {
    testing_support::TempDir dir;
    const auto file = dir / "auth" / "accounts.json";
    engine::ManualUtcClock clock;
    platform::AuthSession session;
    {
        // The block destroys the first server before the file is opened again, so what the second
        // one knows was read from disk.
        std::string error;
        auto server = AuthServer::Open(clock, file, {}, &error);
        ASSERT_TRUE(server) << error;
        session = SignIn(*server, Claims("s"));
    }
    EXPECT_EQ(testing_support::PermissionBits(file), 0600u);
    const std::string stored = engine::ReadWholeFile(file).value_or("");
    EXPECT_EQ(stored.find(session.tokens.refreshToken), std::string::npos);
    EXPECT_EQ(stored.find(session.tokens.idToken), std::string::npos);

    std::string error;
    auto reopened = AuthServer::Open(clock, file, {}, &error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(reopened->FindUserId(IdentityProvider::Google, "s"), session.account.userId);
    // The client's copy of the refresh token still works although its text is not in the file.
    auto refreshed = reopened->RefreshSession(session.tokens.refreshToken);
    ASSERT_TRUE(refreshed.ok());
    EXPECT_EQ(refreshed.value().account.email, "alice@local");
    // ID tokens live in memory only: the client refreshes after a restart.
    EXPECT_FALSE(reopened->VerifyIdToken(session.tokens.idToken).ok());
}

TEST(AuthServerFile, ADamagedFileIsAnErrorNamingIt) {
    testing_support::TempDir dir;
    const auto file = dir / "accounts.json";
    engine::ManualUtcClock clock;
    // From the outside in: broken syntax, a wrong top-level type, a version that is not accepted,
    // an account lacking fields and one whose provider is unknown.
    const char* damaged[] = {"{not json", "[]", R"({"version":99})",
                             R"({"version":1,"accounts":[{"userId":"u"}]})",
                             R"({"version":1,"accounts":[{"userId":"u","provider":"Myspace","subject":"s","email":"","displayName":"","createdAt":1,"lastSignInAt":1}]})"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(engine::WriteFileAtomically(file, text));
        std::string error;
        // Open gives null instead of starting with no accounts, so a damaged file is not mistaken
        // for a new one.
        EXPECT_EQ(AuthServer::Open(clock, file, {}, &error), nullptr);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
}

}  // namespace
