// The client's one sign-in service: it wraps the authentication service and the device's
// Google account sign-in, holds the signed-in user, and tells the rest of the client about
// sign-in, sign-in failure and sign-out through three class-wide events. Made in the intro
// scene, it survives every scene load.
//
// Only Google sign-in works; Apple and e-mail answer with an error message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "engine/class_event.h"
#include "platform/auth/auth_types.h"
#include "persistence/login_result.h"
#include "persistence/sign_in_service.h"

namespace platform {
enum class DependencyStatus : std::uint8_t;
class AuthClient;
struct AuthUser;
class DeviceAccountSignInClient;
}  // namespace platform

namespace game {

// Stored nowhere as a number; new values go at the end.
enum class LoginState : std::uint8_t {
    NotInitialized = 0,
    Initializing = 1,
    Ready = 2,
    LoggingIn = 3,
    LoggedIn = 4,
    Error = 5,  // the authentication service is unavailable on this device; final for the run
};

// The keys of the sign-in error messages.
struct LoginErrorKeys {
    static constexpr std::string_view InitializationFailed = "auth/initialization-failed";
    static constexpr std::string_view ProviderNotSupported = "auth/provider-not-supported";
    static constexpr std::string_view InvalidEmail = "auth/invalid-email";
    static constexpr std::string_view WrongPassword = "auth/wrong-password";
    static constexpr std::string_view UserNotFound = "auth/user-not-found";
    static constexpr std::string_view NetworkRequestFailed = "auth/network-request-failed";
    // No table entry: the default message.
    static constexpr std::string_view Unknown = "auth/unknown";
};

// Also the sign-in service as the user-data hub sees it (ISignInService): it registers itself
// as that too.
class LoginManager final : public engine::Component, public ISignInService {
    struct LoginErrorTag;
    struct LogoutCompleteTag;
    using LoginErrorEvent = engine::ClassEvent<LoginErrorTag, const std::string&>;
    using LogoutCompleteEvent = engine::ClassEvent<LogoutCompleteTag>;

public:
    LoginManager();
    ~LoginManager() override;

    // The registered service, else the first one in the loaded scenes (then registered).
    static LoginManager* Instance();

    // Class-wide, so subscribers may attach before the service exists.
    // After every successful interactive sign-in (not for a kept one).
    static engine::Listenable<const LoginResult&>& OnLoginComplete() { return ISignInService::OnLoginComplete(); }
    // A message for the player; the empty text when the player cancelled.
    static engine::Listenable<const std::string&>& OnLoginError() { return LoginErrorEvent::Get(); }
    // When the authentication service reports that the held user is gone.
    static engine::Listenable<>& OnLogoutComplete() { return LogoutCompleteEvent::Get(); }

    [[nodiscard]] LoginState CurrentState() const { return state; }
    [[nodiscard]] bool IsReady() const override { return state == LoginState::Ready || state == LoginState::LoggedIn; }
    [[nodiscard]] bool IsLoggedIn() const override { return state == LoginState::LoggedIn && currentUser != nullptr; }
    [[nodiscard]] std::string UserId() const;
    [[nodiscard]] std::string UserEmail() const;
    // How the held user signed in (a kept sign-in keeps the provider it was made with);
    // Google when no user is held.
    [[nodiscard]] LoginProvider UserProvider() const;

    // Starts a Google sign-in; the outcome arrives through the events. Ignored while one runs.
    void LoginWithGoogle();
    // Not available: OnLoginError with their fixed messages; nothing else changes.
    void LoginWithApple();
    void LoginWithEmail(std::string_view email, std::string_view password);

    // Saves the player's data, clears it and signs out. Nothing at all while not signed in.
    void Logout() override;
    // Deletes the signed-in account at the authentication service (the user node stays) and
    // clears this device's state of that user. False without a signed-in user or on failure.
    engine::Task<bool> DeleteAccount() override;

    // The message of an error key; the default message for a key outside the table.
    [[nodiscard]] static std::string GetLoginErrorMessage(std::string_view key);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Task<void> CheckDependenciesAsync(engine::Ref<LoginManager> self);
    static engine::Task<void> GoogleSignInAsync(engine::Ref<LoginManager> self);
    static engine::Task<bool> DeleteAccountAsync(engine::Ref<LoginManager> self);

    void OnDependenciesChecked(platform::DependencyStatus status);
    void OnAuthStateChanged();
    void HandleSuccessfulLogin(std::shared_ptr<const platform::AuthUser> user, LoginProvider provider);
    void HandleLoginError(std::string_view context, const std::exception_ptr& failure);
    // The device state of a deleted user: the loaded record, its queued writes, the device's
    // authorisation and the server-clock binding.
    void ClearLocalUserState(const std::string& userId);

    [[nodiscard]] platform::AuthClient* Auth() const;

    LoginState state = LoginState::NotInitialized;
    bool authReady = false;  // the platform check passed: the authentication service may be used
    std::shared_ptr<const platform::AuthUser> currentUser;
    std::unique_ptr<platform::DeviceAccountSignInClient> accountSignInClient;
    engine::Subscription authStateChanged;
    bool duplicate = false;
};

}  // namespace game
