// The authentication service as one world sees it: the platform dependency check, the current
// user, the user-changed notification, sign-in with a provider credential, the user's ID token
// with forced refresh, sign-out and deletion. The sign-in is kept in the data directory so the
// next run of the program starts signed in.
//
// Every request completes from the world's service pump, never inside the call that issued it.
// The server sees a request when it is issued, so requests reach it in issue order.
//
// The user-changed notification (StateChanged) is raised whenever the current user changes:
//  - inside SignOut, before it returns;
//  - for a sign-in and a deletion, when the server's answer is delivered, after CurrentUser()
//    has changed and before the awaiting caller resumes;
//  - when a kept sign-in or a token refresh learns that the session has ended (the account was
//    deleted or signed out elsewhere), before that request's caller resumes.
// A handler may read CurrentUser(), sign out, or destroy the world's other objects.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/task.h"
#include "platform/auth/auth_server.h"
#include "platform/auth/auth_types.h"

namespace engine {
class World;
}

namespace platform {

// What the platform check reports. Only Available lets the service be used.
enum class DependencyStatus : std::uint8_t {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};
[[nodiscard]] std::string_view ToString(DependencyStatus status);

// The failure of an authentication request, with the service's error code.
class AuthException : public engine::TaskError {
public:
    AuthException(AuthError code, const std::string& message) : engine::TaskError(message), code_(code) {}
    [[nodiscard]] AuthError code() const { return code_; }

private:
    AuthError code_;
};

// The signed-in user. One object per sign-in: the same object stays current until the user
// signs out, is deleted or another user signs in, so callers may compare pointers.
struct AuthUser {
    std::string userId;
    std::string email;        // may be empty
    std::string displayName;  // may be empty
    IdentityProvider provider = IdentityProvider::Google;
};

// The requests tests can delay, fail or hold.
enum class AuthOperation : std::uint8_t { CheckDependencies, SignIn, Token, Delete, RestoreKeptSignIn };

struct AuthClientOptions {
    // Where the sign-in is kept between runs (owner-only). Empty: it is not kept.
    std::filesystem::path keptSignInFile{};
};

class AuthClient {
public:
    static constexpr std::string_view kKeptSignInFileName = "sign-in.json";
    // A token closer than this to its expiry is refreshed before it is handed out.
    static constexpr std::int64_t kTokenRefreshMarginMillis = 5 * 60 * 1000;

    // `world` and `server` must outlive the client. A kept sign-in in the file becomes the
    // current user at once; the server is asked at the first delivery whether its session
    // still stands. A kept sign-in file that cannot be read is logged and ignored (the player
    // signs in again), never fatal.
    AuthClient(engine::World& world, AuthServer& server, AuthClientOptions options = {});
    AuthClient(const AuthClient&) = delete;
    AuthClient& operator=(const AuthClient&) = delete;
    ~AuthClient();

    // Creates the client of `world` in its registry (replacing an earlier one).
    static AuthClient& Install(engine::World& world, AuthServer& server, AuthClientOptions options = {});
    // The client of the current world; throws std::logic_error when none is installed.
    // Elsewhere: engine::Service<AuthClient>::Find(), null when none is installed.
    static AuthClient& Current();

    // Checks what the service needs on this device. Completes with Available unless a test
    // set another status.
    engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();

    [[nodiscard]] const std::shared_ptr<const AuthUser>& CurrentUser() const { return user; }
    // The current user's id, or empty: the identity the world's database client signs with.
    [[nodiscard]] std::string CurrentUserId() const { return user ? user->userId : std::string(); }

    engine::Listenable<>& StateChanged() { return stateChanged; }

    // Signs in with a provider's ID token, replacing (and signing out) any current user.
    // Faults with AuthException: InvalidCredential, OperationNotAllowed (Apple), ...
    engine::Task<std::shared_ptr<const AuthUser>> SignInWithCredentialAsync(AuthCredential credential);
    // E-mail sign-in is not enabled: faults with OperationNotAllowed. The arguments are unused.
    engine::Task<std::shared_ptr<const AuthUser>> SignInWithEmailAndPasswordAsync(std::string_view email,
                                                                                  std::string_view password);

    // The current user's ID token: the held one while it has more than the margin left, a
    // fresh one otherwise or when `forceRefresh`. Faults with NoSignedInUser without a user,
    // and signs the user out (UserTokenExpired or UserNotFound) when the session has ended.
    engine::Task<std::string> TokenAsync(bool forceRefresh = false);

    // Signs the current user out here and at the server and forgets the kept sign-in; raises
    // StateChanged before returning. Nothing happens without a current user.
    void SignOut();

    // Deletes the current user's account. On success the user is signed out and forgotten
    // here (StateChanged) before the caller resumes; on failure the user stays.
    engine::Task<void> DeleteUserAsync();

    // Test controls.
    void SetDependencyStatus(DependencyStatus status) { dependencyStatus = status; }
    // Completions wait this many further frames.
    void SetLatencyFrames(int frames) { latencyFrames = frames < 0 ? 0 : frames; }
    // The next `count` requests of `operation` fail with `code` without reaching the server.
    void FailNext(AuthOperation operation, AuthError code, std::string message, int count = 1);
    // The next `count` requests of `operation` never complete and never reach the server.
    void HoldNext(AuthOperation operation, int count = 1);
    // How many requests of `operation` were issued (a token request counts whether or not it
    // needed the server).
    [[nodiscard]] int RequestCount(AuthOperation operation) const;
    // How many times the server was asked for a fresh ID token.
    [[nodiscard]] int ServerRefreshCount() const { return serverRefreshes; }

private:
    struct Injected {
        AuthError code = AuthError::None;  // None: hold forever
        std::string message;
        int count = 0;
    };
    struct Pending {
        int framesLeft = 0;
        std::function<void()> deliver;
    };

    // Counts the request and tells whether an injected failure or hold takes it: on a failure
    // `failure` is filled; a held request returns true with `held` set.
    bool Intercept(AuthOperation operation, AuthFailure& failure, bool& held);
    // Intercept for a request whose task `source` completes: a failure is delivered, a held
    // request is kept pending for ever. True when the request was taken.
    template <typename T>
    bool Intercepted(AuthOperation operation, const std::shared_ptr<engine::TaskCompletionSource<T>>& source);
    template <typename T>
    void FailLater(const std::shared_ptr<engine::TaskCompletionSource<T>>& source, AuthFailure failure);
    [[nodiscard]] bool Offline() const;
    void Enqueue(std::function<void()> deliver);
    void Deliver();
    void FinishSignIn(const std::shared_ptr<engine::TaskCompletionSource<std::shared_ptr<const AuthUser>>>& source,
                      AuthResult<AuthSession> result);
    // Makes `session` the current sign-in (keeps it), raises StateChanged and returns the user.
    std::shared_ptr<const AuthUser> AdoptSession(const AuthSession& session);
    // Forgets the current sign-in here (not at the server) and raises StateChanged.
    void DropUser();
    void LoadKeptSignIn();
    void SaveKeptSignIn();
    void ForgetKeptSignIn();
    void RestoreKeptSignIn();

    engine::World& world;
    AuthServer& server;
    AuthClientOptions options;
    engine::Subscription pump;
    std::shared_ptr<const AuthUser> user;
    AuthTokens tokens;  // of the current user; secrets, never logged
    engine::Event<> stateChanged;
    std::deque<Pending> queue;
    std::vector<std::shared_ptr<void>> heldRequests;  // completion sources of held requests

    DependencyStatus dependencyStatus = DependencyStatus::Available;
    int latencyFrames = 0;
    std::map<AuthOperation, std::deque<Injected>> injected;
    std::map<AuthOperation, int> requests;
    int serverRefreshes = 0;
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);  // expires with the client
};

}  // namespace platform
