// Accounts, sessions and tokens of the authentication service.
#include "platform/auth/auth_server.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/files.h"
#include "platform/secrets.h"

namespace platform {

namespace {

constexpr int kStateVersion = 1;
constexpr std::size_t kMaxClaimLength = 256;

using Json = nlohmann::json;

AuthFailure Failure(AuthError code, std::string message) { return AuthFailure{code, std::move(message)}; }

}  // namespace

AuthServer::AuthServer(const engine::UtcClock& clock, AuthServerOptions options)
    : clock_(clock), options(options) {}

std::unique_ptr<AuthServer> AuthServer::Open(const engine::UtcClock& clock, const std::filesystem::path& stateFile,
                                             AuthServerOptions options, std::string* error) {
    auto server = std::make_unique<AuthServer>(clock, options);
    server->stateFile = stateFile;
    std::error_code ec;
    if (!std::filesystem::exists(stateFile, ec)) return server;
    std::string readError;
    const std::optional<std::string> text = engine::ReadWholeFile(stateFile, &readError);
    if (!text) {
        if (error) *error = fmt::format("cannot open the sign-in accounts: {}", readError);
        return nullptr;
    }
    std::string parseError;
    if (!server->LoadState(*text, &parseError)) {
        if (error) *error = fmt::format("the sign-in accounts file {} is damaged: {}", stateFile.string(), parseError);
        return nullptr;
    }
    return server;
}

AuthResult<ProviderToken> AuthServer::IssueProviderToken(const ProviderClaims& claims) {
    if (claims.subject.empty() || claims.subject.size() > kMaxClaimLength) {
        return Failure(AuthError::InvalidCredential, "the provider subject must be 1 to 256 characters");
    }
    if (claims.email.size() > kMaxClaimLength || claims.displayName.size() > kMaxClaimLength) {
        return Failure(AuthError::InvalidCredential, "the e-mail and display name must be at most 256 characters");
    }
    PruneExpired();
    ProviderToken token{NewSecretToken(), Now() + options.providerTokenLifetimeMillis};
    providerTokens[SecretDigest(token.idToken)] = IssuedProviderToken{claims, token.expiresAtMillis};
    return token;
}

AuthResult<AuthSession> AuthServer::SignInWithCredential(const AuthCredential& credential) {
    if (credential.provider != IdentityProvider::Google) {
        return Failure(AuthError::OperationNotAllowed,
                       fmt::format("sign-in with {} is not enabled", ToString(credential.provider)));
    }
    auto found = providerTokens.find(SecretDigest(credential.idToken));
    if (credential.idToken.empty() || found == providerTokens.end()) {
        return Failure(AuthError::InvalidCredential, "the Google ID token is not valid");
    }
    if (Now() >= found->second.expiresAtMillis) {
        return Failure(AuthError::InvalidCredential, "the Google ID token has expired");
    }
    const ProviderClaims claims = found->second.claims;
    if (claims.provider != credential.provider) {
        return Failure(AuthError::InvalidCredential, "the ID token was not issued for Google sign-in");
    }

    State before = state;
    const auto key = std::make_pair(claims.provider, claims.subject);
    auto subject = state.bySubject.find(key);
    std::string userId;
    if (subject != state.bySubject.end()) {
        userId = subject->second;
    } else {
        do {
            userId = NewRandomId(kUserIdLength);
        } while (state.accounts.contains(userId));
        Account account;
        account.info.userId = userId;
        account.info.provider = claims.provider;
        account.subject = claims.subject;
        account.createdAtMillis = Now();
        state.accounts.emplace(userId, std::move(account));
        state.bySubject.emplace(key, userId);
    }
    Account& account = state.accounts.at(userId);
    account.info.email = claims.email;
    account.info.displayName = claims.displayName;
    account.lastSignInAtMillis = Now();

    const std::string refreshToken = NewSecretToken();
    const std::string sessionDigest = SecretDigest(refreshToken);
    state.sessions[sessionDigest] = Session{userId, Now()};
    TrimSessions(userId);
    if (AuthStatus saved = Commit(std::move(before)); !saved.ok()) return saved.failure();

    AuthSession session = IssueIdToken(state.accounts.at(userId), sessionDigest);
    session.tokens.refreshToken = refreshToken;
    return session;
}

AuthResult<AuthSession> AuthServer::SignInWithEmailAndPassword(std::string_view, std::string_view) {
    return Failure(AuthError::OperationNotAllowed, "sign-in with e-mail and password is not enabled");
}

AuthResult<AuthSession> AuthServer::RefreshSession(std::string_view refreshToken) {
    const std::string digest = SecretDigest(refreshToken);
    auto session = state.sessions.find(digest);
    if (refreshToken.empty() || session == state.sessions.end()) {
        return Failure(AuthError::UserTokenExpired, "the session has ended; sign in again");
    }
    auto account = state.accounts.find(session->second.userId);
    if (account == state.accounts.end()) {
        return Failure(AuthError::UserNotFound, "the account of this session no longer exists");
    }
    AuthSession result = IssueIdToken(account->second, digest);
    result.tokens.refreshToken = std::string(refreshToken);
    return result;
}

AuthResult<std::string> AuthServer::VerifyIdToken(std::string_view idToken) const {
    auto found = idTokens.find(SecretDigest(idToken));
    if (idToken.empty() || found == idTokens.end()) {
        return Failure(AuthError::InvalidUserToken, "the ID token was not issued by this service");
    }
    if (Now() >= found->second.expiresAtMillis || !state.sessions.contains(found->second.sessionDigest)) {
        return Failure(AuthError::UserTokenExpired, "the ID token has expired");
    }
    if (!state.accounts.contains(found->second.userId)) {
        return Failure(AuthError::UserNotFound, "the account of this token no longer exists");
    }
    return found->second.userId;
}

AuthStatus AuthServer::SignOut(std::string_view refreshToken) {
    const std::string digest = SecretDigest(refreshToken);
    if (!state.sessions.contains(digest)) return AuthDone{};
    State before = state;
    state.sessions.erase(digest);
    // Its ID tokens now verify as expired: they name a session that is gone.
    return Commit(std::move(before));
}

AuthStatus AuthServer::DeleteAccount(std::string_view idToken) {
    AuthResult<std::string> owner = VerifyIdToken(idToken);
    if (!owner.ok()) return owner.failure();
    const std::string userId = owner.value();
    State before = state;
    const Account& account = state.accounts.at(userId);
    state.bySubject.erase(std::make_pair(account.info.provider, account.subject));
    state.accounts.erase(userId);
    std::erase_if(state.sessions, [&](const auto& entry) { return entry.second.userId == userId; });
    return Commit(std::move(before));
}

std::optional<AuthAccountInfo> AuthServer::FindAccount(std::string_view userId) const {
    auto found = state.accounts.find(userId);
    if (found == state.accounts.end()) return std::nullopt;
    return found->second.info;
}

std::optional<std::string> AuthServer::FindUserId(IdentityProvider provider, std::string_view subject) const {
    auto found = state.bySubject.find(std::make_pair(provider, std::string(subject)));
    if (found == state.bySubject.end()) return std::nullopt;
    return found->second;
}

std::size_t AuthServer::SessionCount(std::string_view userId) const {
    std::size_t n = 0;
    for (const auto& [digest, session] : state.sessions) n += session.userId == userId ? 1 : 0;
    return n;
}

AuthSession AuthServer::IssueIdToken(const Account& account, const std::string& sessionDigest) {
    PruneExpired();
    AuthSession result;
    result.account = account.info;
    result.tokens.idToken = NewSecretToken();
    result.tokens.idTokenExpiresAtMillis = Now() + options.idTokenLifetimeMillis;
    idTokens[SecretDigest(result.tokens.idToken)] =
        IssuedIdToken{account.info.userId, sessionDigest, result.tokens.idTokenExpiresAtMillis};
    return result;
}

void AuthServer::PruneExpired() {
    // Expired tokens are kept for one more lifetime so a late use is told "expired", not "unknown".
    const std::int64_t now = Now();
    std::erase_if(idTokens, [&](const auto& entry) {
        return now >= entry.second.expiresAtMillis + options.idTokenLifetimeMillis;
    });
    std::erase_if(providerTokens, [&](const auto& entry) {
        return now >= entry.second.expiresAtMillis + options.providerTokenLifetimeMillis;
    });
}

void AuthServer::TrimSessions(const std::string& userId) {
    std::vector<std::pair<std::int64_t, std::string>> own;
    for (const auto& [digest, session] : state.sessions) {
        if (session.userId == userId) own.emplace_back(session.createdAtMillis, digest);
    }
    if (own.size() <= options.maxSessionsPerAccount) return;
    std::sort(own.begin(), own.end());
    for (std::size_t i = 0; i + options.maxSessionsPerAccount < own.size(); ++i) state.sessions.erase(own[i].second);
}

AuthStatus AuthServer::Commit(State before) {
    if (stateFile.empty()) return AuthDone{};
    std::string error;
    if (engine::WriteFileAtomically(stateFile, SerializeState(), &error)) return AuthDone{};
    state = std::move(before);
    return Failure(AuthError::Failure, fmt::format("cannot save the sign-in accounts: {}", error));
}

std::string AuthServer::SerializeState() const {
    Json accounts = Json::array();
    for (const auto& [userId, account] : state.accounts) {
        accounts.push_back({{"userId", userId},
                            {"provider", ToString(account.info.provider)},
                            {"subject", account.subject},
                            {"email", account.info.email},
                            {"displayName", account.info.displayName},
                            {"createdAt", account.createdAtMillis},
                            {"lastSignInAt", account.lastSignInAtMillis}});
    }
    Json sessions = Json::array();
    for (const auto& [digest, session] : state.sessions) {
        sessions.push_back({{"refreshTokenDigest", digest},
                            {"userId", session.userId},
                            {"createdAt", session.createdAtMillis}});
    }
    return Json{{"version", kStateVersion}, {"accounts", accounts}, {"sessions", sessions}}.dump(2) + "\n";
}

bool AuthServer::LoadState(const std::string& text, std::string* error) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        *error = "not a JSON object";
        return false;
    }
    if (!root.contains("version") || !root["version"].is_number_integer() || root["version"] != kStateVersion) {
        *error = fmt::format("unsupported version (this build reads version {})", kStateVersion);
        return false;
    }
    auto text_of = [](const Json& item, const char* key, std::string& out) {
        if (!item.contains(key) || !item[key].is_string()) return false;
        out = item[key].get<std::string>();
        return true;
    };
    auto int_of = [](const Json& item, const char* key, std::int64_t& out) {
        if (!item.contains(key) || !item[key].is_number_integer()) return false;
        out = item[key].get<std::int64_t>();
        return true;
    };
    State loaded;
    const Json& accounts = root.value("accounts", Json::array());
    if (!accounts.is_array()) {
        *error = "accounts is not a list";
        return false;
    }
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const Json& item = accounts[i];
        Account account;
        std::string provider;
        if (!item.is_object() || !text_of(item, "userId", account.info.userId) ||
            !text_of(item, "provider", provider) || !text_of(item, "subject", account.subject) ||
            !text_of(item, "email", account.info.email) || !text_of(item, "displayName", account.info.displayName) ||
            !int_of(item, "createdAt", account.createdAtMillis) ||
            !int_of(item, "lastSignInAt", account.lastSignInAtMillis)) {
            *error = fmt::format("account {} lacks a field or has one of the wrong type", i);
            return false;
        }
        const std::optional<IdentityProvider> parsed = IdentityProviderFromString(provider);
        if (!parsed) {
            *error = fmt::format("account {} has the unknown provider \"{}\"", i, provider);
            return false;
        }
        account.info.provider = *parsed;
        const auto key = std::make_pair(*parsed, account.subject);
        if (account.info.userId.empty() ||
            loaded.accounts.contains(account.info.userId) || loaded.bySubject.contains(key)) {
            *error = fmt::format("account {} repeats a user id or a subject", i);
            return false;
        }
        loaded.bySubject.emplace(key, account.info.userId);
        std::string userId = account.info.userId;
        loaded.accounts.emplace(std::move(userId), std::move(account));
    }
    const Json& sessions = root.value("sessions", Json::array());
    if (!sessions.is_array()) {
        *error = "sessions is not a list";
        return false;
    }
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const Json& item = sessions[i];
        std::string digest;
        Session session;
        if (!item.is_object() || !text_of(item, "refreshTokenDigest", digest) ||
            !text_of(item, "userId", session.userId) || !int_of(item, "createdAt", session.createdAtMillis)) {
            *error = fmt::format("session {} lacks a field or has one of the wrong type", i);
            return false;
        }
        // A session of a deleted account cannot be refreshed; drop it rather than refuse the file.
        if (loaded.accounts.contains(session.userId)) loaded.sessions.emplace(std::move(digest), std::move(session));
    }
    state = std::move(loaded);
    return true;
}

}  // namespace platform
