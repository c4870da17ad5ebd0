// The per-world authentication client: requests queued to the frame pump, the kept sign-in.
#include "platform/auth/auth_client.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/world.h"
#include "platform/network_monitor.h"

namespace platform {

namespace {

// Keeps one world's signed-in user and tokens, and answers requests through a queue that the frame
// pump drains. The server is usually asked during the call itself, while the outcome reaches the
// task, and mostly the client's state, when Deliver runs. Requests pass through Intercept first,
// where injected failures and holds take effect. AdoptSession sets user and tokens together and
// DropUser clears them together, both updating the kept file before raising StateChanged. Outcomes
// of token, deletion and restore requests change the state only if the user they were started for
// is still the present one.
constexpr int kKeptSignInVersion = 1;

template <typename T>
using Source = std::shared_ptr<engine::TaskCompletionSource<T>>;

template <typename T>
void Fail(const Source<T>& source, const AuthFailure& failure) {
    source->SetException(std::make_exception_ptr(AuthException(failure.code, failure.message)));
}

// With these codes the session cannot be used again, so callers drop the user. Other failures,
// such as a lost network, leave the sign-in in place for another try.
bool SessionEnded(AuthError code) { return code == AuthError::UserTokenExpired || code == AuthError::UserNotFound; }

const AuthFailure kOffline{AuthError::NetworkRequestFailed, "the network is not available"};
const AuthFailure kNoUser{AuthError::NoSignedInUser, "nobody is signed in"};

}  // namespace

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

AuthClient::AuthClient(engine::World& w, AuthServer& s, AuthClientOptions o)
    : world(w), server(s), options(std::move(o)), pump(w.AddServicePump([this] { Deliver(); })) {
    // A user from the file is present as soon as construction ends, but without an ID token. The
    // server is asked during construction, and its tokens are taken over by a later Deliver.
    LoadKeptSignIn();
    if (user) RestoreKeptSignIn();
}

AuthClient::~AuthClient() = default;

AuthClient& AuthClient::Install(engine::World& world, AuthServer& server, AuthClientOptions options) {
    return world.registry().Emplace<AuthClient>(world, server, std::move(options));
}

AuthClient& AuthClient::Current() {
    // Unlike the analytics service, the client is not created on first use: it needs a server and
    // options, so Install must have run before.
    AuthClient* client = engine::Service<AuthClient>::Find();
    if (!client) throw std::logic_error("no authentication client is installed in this world");
    return *client;
}

engine::Task<DependencyStatus> AuthClient::CheckAndFixDependenciesAsync() {
    auto source = std::make_shared<engine::TaskCompletionSource<DependencyStatus>>(world);
    engine::Task<DependencyStatus> task = source->GetTask();
    if (Intercepted(AuthOperation::CheckDependencies, source)) return task;
    // The status is copied now, so a change before delivery does not alter this answer.
    Enqueue([source, status = dependencyStatus] { source->SetResult(status); });
    return task;
}

engine::Task<std::shared_ptr<const AuthUser>> AuthClient::SignInWithCredentialAsync(AuthCredential credential) {
    auto source = std::make_shared<engine::TaskCompletionSource<std::shared_ptr<const AuthUser>>>(world);
    engine::Task<std::shared_ptr<const AuthUser>> task = source->GetTask();
    // Interception comes before the network test, so an injected outcome wins and the request is
    // counted even when offline.
    if (Intercepted(AuthOperation::SignIn, source)) return task;
    if (Offline()) {
        FailLater(source, kOffline);
        return task;
    }
    FinishSignIn(source, server.SignInWithCredential(credential));
    return task;
}

engine::Task<std::shared_ptr<const AuthUser>> AuthClient::SignInWithEmailAndPasswordAsync(std::string_view email,
                                                                                          std::string_view password) {
    auto source = std::make_shared<engine::TaskCompletionSource<std::shared_ptr<const AuthUser>>>(world);
    engine::Task<std::shared_ptr<const AuthUser>> task = source->GetTask();
    if (Intercepted(AuthOperation::SignIn, source)) return task;
    FinishSignIn(source, server.SignInWithEmailAndPassword(email, password));
    return task;
}

// The server has already answered here. A success is still only queued, so until delivery the
// previous user, or none, stays signed in.
void AuthClient::FinishSignIn(const std::shared_ptr<engine::TaskCompletionSource<std::shared_ptr<const AuthUser>>>& source,
                              AuthResult<AuthSession> result) {
    if (!result.ok()) {
        FailLater(source, result.failure());
        return;
    }
    // AdoptSession runs before SetResult, so StateChanged handlers see the new user before the
    // task completes. One of them may destroy the client, which is why only the returned pointer
    // and the captured source are used afterwards.
    Enqueue([this, source, session = std::move(result).value()] { source->SetResult(AdoptSession(session)); });
}

engine::Task<std::string> AuthClient::TokenAsync(bool forceRefresh) {
    auto source = std::make_shared<engine::TaskCompletionSource<std::string>>(world);
    engine::Task<std::string> task = source->GetTask();
    if (Intercepted(AuthOperation::Token, source)) return task;
    if (!user) {
        FailLater(source, kNoUser);
        return task;
    }
    const std::int64_t now = server.clock().NowMillis();
    // The margin renews a token shortly before it expires. With a margin of 60000 and an expiry at
    // 1000000, for example, it would be reused up to 939999 and renewed from 940000. After a
    // restart the ID token is empty, so the first request goes to the server.
    if (!forceRefresh && !tokens.idToken.empty() && now < tokens.idTokenExpiresAtMillis - kTokenRefreshMarginMillis) {
        Enqueue([source, token = tokens.idToken] { source->SetResult(token); });
        return task;
    }
    if (Offline()) {
        FailLater(source, kOffline);
        return task;
    }
    ++serverRefreshes;
    AuthResult<AuthSession> result = server.RefreshSession(tokens.refreshToken);
    // `asked` is compared by pointer. Holding a copy also keeps the old user object alive, so a
    // later user cannot get the same address and pass for it.
    Enqueue([this, source, result, asked = user] {
        if (result.ok()) {
            // If the user has changed meanwhile, the caller still gets the token it asked for, but
            // the newer user's tokens are not overwritten.
            if (user == asked) tokens = result.value().tokens;
            source->SetResult(result.value().tokens.idToken);
            return;
        }
        // DropUser may lead a handler to destroy this client, so the line after it uses captures
        // only.
        if (SessionEnded(result.failure().code) && user == asked) DropUser();
        Fail(source, result.failure());
    });
    return task;
}

// Works at once, without a task. The local sign-in ends whatever the server answers; offline, the
// server is not asked at all. The server call must come before DropUser, which clears the refresh
// token it needs.
void AuthClient::SignOut() {
    if (!user) return;
    if (!tokens.refreshToken.empty() && !Offline()) {
        if (AuthStatus ended = server.SignOut(tokens.refreshToken); !ended.ok()) {
            world.log().Write(engine::LogLevel::Warning,
                              fmt::format("sign-out: the server could not end the session: {}", ended.failure().message));
        }
    }
    DropUser();
}

engine::Task<void> AuthClient::DeleteUserAsync() {
    auto source = std::make_shared<engine::TaskCompletionSource<void>>(world);
    engine::Task<void> task = source->GetTask();
    if (Intercepted(AuthOperation::Delete, source)) return task;
    if (!user) {
        FailLater(source, kNoUser);
        return task;
    }
    if (Offline()) {
        FailLater(source, kOffline);
        return task;
    }
    // The server deletes only for a current ID token.
    std::string idToken = tokens.idToken;
    // Expiry is tested without the margin of TokenAsync, as the token is spent within this same
    // call.
    if (idToken.empty() || server.clock().NowMillis() >= tokens.idTokenExpiresAtMillis) {
        ++serverRefreshes;
        AuthResult<AuthSession> refreshed = server.RefreshSession(tokens.refreshToken);
        if (!refreshed.ok()) {
            Enqueue([this, source, failure = refreshed.failure(), asked = user] {
                if (SessionEnded(failure.code) && user == asked) DropUser();
                Fail(source, failure);
            });
            return task;
        }
        // Stored at once rather than on delivery: the user cannot have changed since the call
        // began, and if the deletion is refused the client goes on with the renewed tokens.
        tokens = refreshed.value().tokens;
        idToken = tokens.idToken;
    }
    AuthStatus deleted = server.DeleteAccount(idToken);
    // The server has already decided about the deletion, but the user stays signed in here until
    // delivery. A refusal leaves user and tokens as they are.
    Enqueue([this, source, deleted, asked = user] {
        if (!deleted.ok()) {
            Fail(source, deleted.failure());
            return;
        }
        if (user == asked) DropUser();
        source->SetResult();
    });
    return task;
}

// Even a failure known at once goes through the queue, so the caller holds its task before it
// fails.
template <typename T>
void AuthClient::FailLater(const std::shared_ptr<engine::TaskCompletionSource<T>>& source, AuthFailure failure) {
    Enqueue([source, failure = std::move(failure)] { Fail(source, failure); });
}

// True means the request is taken care of and the caller must return its task without asking the
// server. A held source is stored and gets no result here, so its task stays pending.
template <typename T>
bool AuthClient::Intercepted(AuthOperation operation, const std::shared_ptr<engine::TaskCompletionSource<T>>& source) {
    AuthFailure failure;
    bool held = false;
    if (!Intercept(operation, failure, held)) return false;
    if (held) {
        heldRequests.push_back(source);
    } else {
        FailLater(source, std::move(failure));
    }
    return true;
}

// AuthError::None marks a hold in the injection queue, so a failure given with that code is
// changed to Failure; otherwise it would hold the request.
void AuthClient::FailNext(AuthOperation operation, AuthError code, std::string message, int count) {
    injected[operation].push_back(Injected{code == AuthError::None ? AuthError::Failure : code, std::move(message), count});
}

void AuthClient::HoldNext(AuthOperation operation, int count) {
    injected[operation].push_back(Injected{AuthError::None, {}, count});
}

int AuthClient::RequestCount(AuthOperation operation) const {
    auto it = requests.find(operation);
    return it == requests.end() ? 0 : it->second;
}

// Counts the request, then uses up one turn of the oldest injection for this operation. After
// FailNext with count 2 and HoldNext with count 1, requests one and two fail, the third is held
// and the fourth goes through.
bool AuthClient::Intercept(AuthOperation operation, AuthFailure& failure, bool& held) {
    ++requests[operation];
    auto found = injected.find(operation);
    if (found == injected.end() || found->second.empty()) return false;
    Injected& next = found->second.front();
    held = next.code == AuthError::None;
    // Copied before pop_front, which would leave `next` dangling.
    failure = AuthFailure{next.code, next.message};
    // A count of zero or less still takes effect once, because it is tested after use.
    if (--next.count <= 0) found->second.pop_front();
    return true;
}

// A world without a network monitor counts as online.
bool AuthClient::Offline() const {
    const NetworkMonitor* monitor = engine::Service<platform::NetworkMonitor>::Find(world);
    return monitor && !monitor->IsInternetAvailable();
}

// With latencyFrames at 0 the next Deliver runs the callback. With 2, two passes only count down
// and the third runs it.
void AuthClient::Enqueue(std::function<void()> deliver) { queue.push_back(Pending{latencyFrames, std::move(deliver)}); }

void AuthClient::Deliver() {
    if (queue.empty()) return;  // most frames: nothing to deliver, nor a queue to make
    // What is queued while delivering waits for the next frame; delayed requests keep their order.
    std::deque<Pending> due;
    due.swap(queue);
    // Callbacks are moved into a local list and run only after the sorting is done. They can
    // therefore queue new requests, or destroy the client, without disturbing the loop above or
    // the callback being run.
    std::vector<std::function<void()>> ready;
    for (Pending& p : due) {
        if (p.framesLeft > 0) {
            --p.framesLeft;
            // The member queue was emptied by the swap, so delayed requests go back ahead of
            // whatever the callbacks add in this pass.
            queue.push_back(std::move(p));
        } else {
            ready.push_back(std::move(p.deliver));
        }
    }
    // A handler of StateChanged may destroy this client; stop delivering then.
    std::weak_ptr<int> alive = lifeToken;
    for (std::function<void()>& deliver : ready) {
        deliver();
        if (alive.expired()) return;
    }
}

std::shared_ptr<const AuthUser> AuthClient::AdoptSession(const AuthSession& session) {
    // Equal refresh tokens mean the same session, which must not be ended while it is being
    // adopted.
    if (user && !tokens.refreshToken.empty() && tokens.refreshToken != session.tokens.refreshToken) {
        (void)server.SignOut(tokens.refreshToken);  // the replaced user's session ends
    }
    // A new object is made even when the same person signs in again, so outcomes still queued for
    // the earlier sign-in no longer match `user`.
    user = std::make_shared<const AuthUser>(
        AuthUser{session.account.userId, session.account.email, session.account.displayName, session.account.provider});
    tokens = session.tokens;
    // Must follow both assignments, since the file is written from user and tokens, and precede
    // Raise, after which the client may be gone.
    SaveKeptSignIn();
    std::shared_ptr<const AuthUser> adopted = user;  // a handler may destroy this client
    stateChanged.Raise();
    return adopted;
}

// Touches only this side; ending the server session is left to the caller. Raise stays last
// because a handler may destroy the client.
void AuthClient::DropUser() {
    user.reset();
    tokens = AuthTokens{};
    ForgetKeptSignIn();
    stateChanged.Raise();
}

void AuthClient::LoadKeptSignIn() {
    if (options.keptSignInFile.empty()) return;
    std::error_code ec;
    // The error_code overload returns false on an error instead of throwing, so a path that cannot
    // be examined is treated like an absent file, without a warning.
    if (!std::filesystem::exists(options.keptSignInFile, ec)) return;
    auto ignore = [&](const std::string& why) {
        world.log().Write(engine::LogLevel::Warning,
                          fmt::format("the kept sign-in {} is not used ({}); sign in again",
                                      options.keptSignInFile.string(), why));
    };
    std::string error;
    const std::optional<std::string> text = engine::ReadWholeFile(options.keptSignInFile, &error);
    if (!text) return ignore(error);
    // With exceptions turned off, malformed text gives a discarded value, which is refused below.
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    auto textOf = [&](const char* key) -> std::optional<std::string> {
        if (!root.is_object() || !root.contains(key) || !root[key].is_string()) return std::nullopt;
        return root[key].get<std::string>();
    };
    // The object test must come before value(), which throws on anything but an object.
    if (root.is_discarded() || !root.is_object() || root.value("version", 0) != kKeptSignInVersion) {
        return ignore("not a kept sign-in of this version");
    }
    const auto userId = textOf("userId");
    const auto email = textOf("email");
    const auto displayName = textOf("displayName");
    const auto providerText = textOf("provider");
    const auto refreshToken = textOf("refreshToken");
    const std::optional<IdentityProvider> provider =
        providerText ? IdentityProviderFromString(*providerText) : std::nullopt;
    // An empty e-mail or display name is accepted, but an empty user id or refresh token is not:
    // the one is compared with the session's account, the other is what the session is renewed
    // with.
    if (!userId || userId->empty() || !email || !displayName || !provider || !refreshToken || refreshToken->empty()) {
        return ignore("a field is missing or of the wrong type");
    }
    user = std::make_shared<const AuthUser>(AuthUser{*userId, *email, *displayName, *provider});
    // The file holds no ID token; the empty one with expiry 0 makes TokenAsync and DeleteUserAsync
    // renew the session first.
    tokens = AuthTokens{{}, 0, *refreshToken};
}

void AuthClient::SaveKeptSignIn() {
    if (options.keptSignInFile.empty() || !user) return;
    // The refresh token is the one secret kept: in an owner-only file, never logged. The
    // server holds only its digest.
    const nlohmann::json root{{"version", kKeptSignInVersion},        {"userId", user->userId},
                              {"email", user->email},                 {"displayName", user->displayName},
                              {"provider", ToString(user->provider)}, {"refreshToken", tokens.refreshToken}};
    std::string error;
    // A failed write costs only the next run's sign-in; the present session goes on in memory.
    if (!engine::WriteFileAtomically(options.keptSignInFile, root.dump(2) + "\n", &error)) {
        world.log().Write(engine::LogLevel::Warning,
                          fmt::format("the sign-in could not be kept for the next run: {}", error));
    }
}

void AuthClient::ForgetKeptSignIn() {
    if (options.keptSignInFile.empty()) return;
    std::error_code ec;
    // Removing a file that does not exist sets no error, so the warning appears only when a
    // removal really failed.
    std::filesystem::remove(options.keptSignInFile, ec);
    if (ec) {
        world.log().Write(engine::LogLevel::Warning, fmt::format("the kept sign-in {} could not be removed: {}",
                                                                 options.keptSignInFile.string(), ec.message()));
    }
}

// Checks the user loaded from the file against the server. Identity is settled during this call,
// while tokens and failures wait in the queue, by which time handlers of StateChanged can be
// attached.
void AuthClient::RestoreKeptSignIn() {
    AuthFailure failure;
    bool held = false;
    std::shared_ptr<const AuthUser> asked = user;
    // Optional because the result comes from one of two branches; the paths that leave it empty
    // return before it is read.
    std::optional<AuthResult<AuthSession>> result;
    if (Intercept(AuthOperation::RestoreKeptSignIn, failure, held)) {
        // A held restore leaves the user as loaded, with no ID token and nothing queued.
        if (held) return;
        result.emplace(failure);
    } else if (Offline()) {
        return;  // the next token request tries again
    } else {
        ++serverRefreshes;
        result.emplace(server.RefreshSession(tokens.refreshToken));
        // The kept file names the user, the session says who it is: a file whose user is not
        // the session's is not taken, so no request ever carries an identity nobody checked.
        if (result->ok() && result->value().account.userId != user->userId) {
            world.log().Write(engine::LogLevel::Warning,
                              fmt::format("the kept sign-in {} is not used (it names another user than its "
                                          "session); sign in again",
                                          options.keptSignInFile.string()));
            // Cleared by hand rather than through DropUser, so StateChanged is not raised during
            // construction.
            user.reset();
            tokens = AuthTokens{};
            ForgetKeptSignIn();
            return;
        }
        // Who the user is comes from the session too, never from the file: an edited e-mail
        // would otherwise let `--account` of one person play another's record.
        if (result->ok()) {
            const AuthAccountInfo& account = result->value().account;
            if (account.email != user->email || account.displayName != user->displayName ||
                account.provider != user->provider) {
                user = std::make_shared<const AuthUser>(
                    AuthUser{account.userId, account.email, account.displayName, account.provider});
                // Must follow the replacement: the queued callback compares pointers and would
                // otherwise discard the tokens of this very session.
                asked = user;
                SaveKeptSignIn();
            }
        }
    }
    Enqueue([this, result = std::move(*result), asked] {
        if (user != asked) return;  // signed out or replaced meanwhile
        if (result.ok()) {
            tokens = result.value().tokens;
            return;
        }
        // Only an ended session signs the user out. After any other failure the refresh token
        // stays, and the next token request asks the server again.
        if (SessionEnded(result.failure().code)) {
            world.log().Write(engine::LogLevel::Info,
                              fmt::format("the kept sign-in has ended: {}", result.failure().message));
            DropUser();
        } else {
            world.log().Write(engine::LogLevel::Warning,
                              fmt::format("the kept sign-in could not be checked: {}", result.failure().message));
        }
    });
}

}  // namespace platform
