// Shared vocabulary of the authentication service: identity providers, error codes, the
// result of a server call and the public view of an account.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// How an account signs in. The values are stored (kept sign-ins, the server's accounts): never
// reorder them.
enum class IdentityProvider : std::uint8_t { Email = 0, Google = 1, Apple = 2 };

// "Email", "Google", "Apple".
[[nodiscard]] std::string_view ToString(IdentityProvider provider);
// The inverse of ToString; nothing for any other text.
[[nodiscard]] std::optional<IdentityProvider> IdentityProviderFromString(std::string_view text);

// Why an authentication request failed. Stored nowhere; new codes go at the end.
enum class AuthError : std::uint8_t {
    None = 0,
    Failure,               // anything not covered below
    InvalidCredential,     // the provider's ID token is unknown, expired or for another provider
    InvalidEmail,
    WrongPassword,
    UserNotFound,          // the account behind a token or session no longer exists
    NetworkRequestFailed,
    UserTokenExpired,      // the user's ID token or session is no longer valid
    InvalidUserToken,      // the user's ID token was never issued here
    OperationNotAllowed,   // the sign-in method is not enabled
    NoSignedInUser,
};

[[nodiscard]] std::string_view ToString(AuthError error);

struct AuthFailure {
    AuthError code = AuthError::Failure;
    std::string message;
};

// The outcome of a synchronous server call: a value, or a failure with a code and a message.
template <typename T>
class [[nodiscard]] AuthResult {
public:
    AuthResult(T value) : value_(std::move(value)) {}                 // NOLINT: implicit by design
    AuthResult(AuthFailure failure) : failure_(std::move(failure)) {} // NOLINT
    static AuthResult Fail(AuthError code, std::string message) {
        return AuthResult(AuthFailure{code, std::move(message)});
    }

    [[nodiscard]] bool ok() const { return value_.has_value(); }
    // REQUIRES: ok().
    [[nodiscard]] const T& value() const& { return *value_; }
    [[nodiscard]] T&& value() && { return std::move(*value_); }
    // REQUIRES: !ok().
    [[nodiscard]] const AuthFailure& failure() const { return failure_; }

private:
    std::optional<T> value_;
    AuthFailure failure_;
};

struct AuthDone {};
using AuthStatus = AuthResult<AuthDone>;

// What the service tells a client about an account. Holds no secret.
struct AuthAccountInfo {
    std::string userId;
    std::string email;        // empty when the provider reported none
    std::string displayName;  // empty when the provider reported none
    IdentityProvider provider = IdentityProvider::Google;
};

// What a provider's sign-in vouches for: who the person is at that provider.
struct ProviderClaims {
    IdentityProvider provider = IdentityProvider::Google;
    std::string subject;  // the provider's stable id of the person
    std::string email;
    std::string displayName;
};

// An ID token as a provider hands it to the device, with the time it stops being accepted.
struct ProviderToken {
    std::string idToken;
    std::int64_t expiresAtMillis = 0;
};

// The credential a client signs in with.
struct AuthCredential {
    IdentityProvider provider = IdentityProvider::Google;
    std::string idToken;
    std::string accessToken;  // optional; the Google sign-in does not use it

    static AuthCredential Google(std::string idToken, std::string accessToken = {}) {
        AuthCredential c;
        c.provider = IdentityProvider::Google;
        c.idToken = std::move(idToken);
        c.accessToken = std::move(accessToken);
        return c;
    }
    static AuthCredential Apple(std::string idToken) {
        AuthCredential c;
        c.provider = IdentityProvider::Apple;
        c.idToken = std::move(idToken);
        return c;
    }
};

// The tokens of one signed-in session. Both are secrets: never log or show them.
struct AuthTokens {
    std::string idToken;
    std::int64_t idTokenExpiresAtMillis = 0;
    std::string refreshToken;
};

struct AuthSession {
    AuthAccountInfo account;
    AuthTokens tokens;
};

}  // namespace platform
