// The authentication service itself, one per backend and shared by every world of the process.
// It keeps accounts by provider subject, gives each account a random user id at its first
// sign-in that stays with it until the account is deleted, and issues the tokens of signed-in
// sessions. It also stands in for the identity provider behind the device's account sign-in:
// the provider ID tokens it hands out are opaque and only this server can resolve them.
//
// Secrets are kept only as digests: a copy of the state file cannot be used to sign in. Token
// times are read from the backend clock given at construction. Main thread only; worlds that
// share the server are stepped in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/clock.h"
#include "platform/auth/auth_types.h"

namespace platform {

struct AuthServerOptions {
    std::int64_t idTokenLifetimeMillis = 60 * 60 * 1000;
    std::int64_t providerTokenLifetimeMillis = 60 * 60 * 1000;
    // Older sessions of one account beyond this many are ended at the next sign-in.
    std::size_t maxSessionsPerAccount = 16;
};

class AuthServer {
public:
    static constexpr std::size_t kUserIdLength = 28;
    // The state file's name in the data directory.
    static constexpr std::string_view kStateFileName = "auth-accounts.json";

    // A server that keeps everything in memory. `clock` must outlive the server.
    explicit AuthServer(const engine::UtcClock& clock, AuthServerOptions options = {});
    AuthServer(const AuthServer&) = delete;
    AuthServer& operator=(const AuthServer&) = delete;

    // A server that keeps its accounts and sessions in `stateFile` (created owner-only on the
    // first change). A file that cannot be read or parsed is an error that names it, never an
    // empty start. Returns null and fills `error` on failure.
    static std::unique_ptr<AuthServer> Open(const engine::UtcClock& clock,
                                            const std::filesystem::path& stateFile,
                                            AuthServerOptions options = {}, std::string* error = nullptr);

    // Provider side: an ID token vouching for `claims`, accepted until it expires.
    AuthResult<ProviderToken> IssueProviderToken(const ProviderClaims& claims);

    // Signs in with a provider's ID token. The first sign-in of a subject creates its account;
    // later ones refresh its e-mail and display name from the claims. Only Google sign-in is
    // enabled: Apple and e-mail answer OperationNotAllowed.
    AuthResult<AuthSession> SignInWithCredential(const AuthCredential& credential);
    // E-mail sign-in is not enabled; always OperationNotAllowed. The arguments are not read.
    AuthResult<AuthSession> SignInWithEmailAndPassword(std::string_view email, std::string_view password);

    // A fresh ID token for a session; the refresh token stays the same. UserTokenExpired once
    // the session has ended (sign-out, deletion).
    AuthResult<AuthSession> RefreshSession(std::string_view refreshToken);

    // The user id an ID token was issued to: UserTokenExpired after its expiry or the end of its
    // session, InvalidUserToken for a token never issued here.
    [[nodiscard]] AuthResult<std::string> VerifyIdToken(std::string_view idToken) const;

    // Ends the session of `refreshToken` and its ID tokens. Ending an unknown session succeeds.
    AuthStatus SignOut(std::string_view refreshToken);

    // Deletes the account an ID token belongs to, with all its sessions. The subject's next
    // sign-in creates a new account with a new user id.
    AuthStatus DeleteAccount(std::string_view idToken);

    // Inspection for tests and the operator side.
    [[nodiscard]] std::optional<AuthAccountInfo> FindAccount(std::string_view userId) const;
    [[nodiscard]] std::optional<std::string> FindUserId(IdentityProvider provider, std::string_view subject) const;
    [[nodiscard]] std::size_t AccountCount() const { return state.accounts.size(); }
    [[nodiscard]] std::size_t SessionCount(std::string_view userId) const;
    [[nodiscard]] const engine::UtcClock& clock() const { return clock_; }

private:
    struct Account {
        AuthAccountInfo info;
        std::string subject;
        std::int64_t createdAtMillis = 0;
        std::int64_t lastSignInAtMillis = 0;
    };
    struct Session {
        std::string userId;
        std::int64_t createdAtMillis = 0;
    };
    struct IssuedIdToken {
        std::string userId;
        std::string sessionDigest;
        std::int64_t expiresAtMillis = 0;
    };
    struct IssuedProviderToken {
        ProviderClaims claims;
        std::int64_t expiresAtMillis = 0;
    };
    // What the state file holds.
    struct State {
        std::map<std::string, Account, std::less<>> accounts;  // by user id
        std::map<std::pair<IdentityProvider, std::string>, std::string> bySubject;
        std::map<std::string, Session, std::less<>> sessions;  // by refresh-token digest
    };

    [[nodiscard]] std::int64_t Now() const { return clock_.NowMillis(); }
    // Writes the state file; on failure puts `before` back and reports why.
    AuthStatus Commit(State before);
    [[nodiscard]] std::string SerializeState() const;
    bool LoadState(const std::string& text, std::string* error);
    AuthSession IssueIdToken(const Account& account, const std::string& sessionDigest);
    void PruneExpired();
    void TrimSessions(const std::string& userId);

    const engine::UtcClock& clock_;
    AuthServerOptions options;
    std::filesystem::path stateFile;  // empty: memory only
    State state;
    std::map<std::string, IssuedIdToken, std::less<>> idTokens;              // by digest, memory only
    std::map<std::string, IssuedProviderToken, std::less<>> providerTokens;  // by digest, memory only
};

}  // namespace platform
