// The sign-in service.
#include "startup/login_manager.h"

#include <array>
#include <exception>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/text.h"
#include "platform/analytics.h"
#include "platform/auth/auth_client.h"
#include "platform/auth/device_account_sign_in_client.h"
#include "startup/player_data.h"
#include "startup/startup_texts.h"

namespace game {

namespace {

// Signs the player in and out and keeps the current user and a state that the paths share. Awake
// registers the service and starts a dependency check; until that passes, Auth() gives null and a
// sign-in is refused. A Google sign-in picks a device account, fetches its tokens and trades the
// ID token for a user, then reports through the login events. The asynchronous methods are static
// and hold a Ref, which they read again after each wait because the service may be destroyed
// meanwhile. Failures are mapped to keys, and this table turns keys into texts for the player.
const std::array<texts::KeyedText, 6> kErrorMessages = {{
    {LoginErrorKeys::InitializationFailed, texts::LoginInitializationFailed},
    {LoginErrorKeys::ProviderNotSupported, texts::LoginProviderNotSupported},
    {LoginErrorKeys::InvalidEmail, texts::LoginInvalidEmail},
    {LoginErrorKeys::WrongPassword, texts::LoginWrongPassword},
    {LoginErrorKeys::UserNotFound, texts::LoginUserNotFound},
    {LoginErrorKeys::NetworkRequestFailed, texts::LoginNetworkFailed},
}};

// Only used as the start of a log line, as in "Google sign-in failed: ..."; the player never sees
// it.
constexpr std::string_view kGoogleSignIn = "Google sign-in";

LoginProvider ProviderOf(platform::IdentityProvider provider) {
    switch (provider) {
        case platform::IdentityProvider::Email: return LoginProvider::Email;
        case platform::IdentityProvider::Apple: return LoginProvider::Apple;
        case platform::IdentityProvider::Google: break;
    }
    // Google is also the answer for a value outside the enum.
    return LoginProvider::Google;
}

// The provider's value name, as the sign-in event reports the method.
std::string_view MethodName(LoginProvider provider) {
    // These spellings are the values analytics receives, so a changed one would be counted as a
    // different method.
    switch (provider) {
        case LoginProvider::Email: return "Email";
        case LoginProvider::Google: return "Google";
        case LoginProvider::Apple: return "Apple";
    }
    return "Google";
}

}  // namespace

LoginManager::LoginManager() = default;
LoginManager::~LoginManager() = default;

LoginManager* LoginManager::Instance() { return engine::Service<LoginManager>::FindInScenes(); }

std::string LoginManager::UserId() const { return currentUser ? currentUser->userId : std::string(); }

std::string LoginManager::UserEmail() const { return currentUser ? currentUser->email : std::string(); }

// Gives Google when nobody is signed in too, so the result does not tell whether there is a user.
LoginProvider LoginManager::UserProvider() const {
    return currentUser ? ProviderOf(currentUser->provider) : LoginProvider::Google;
}

// Null until the dependency check has passed, and also later if the client is no longer
// registered; callers test for it.
platform::AuthClient* LoginManager::Auth() const { return authReady ? engine::Service<platform::AuthClient>::Find() : nullptr; }

std::string LoginManager::GetLoginErrorMessage(std::string_view key) {
    // A key without an entry, such as Unknown, gets the general LoginFailed text.
    const LocalizedText* text = texts::FindKeyed(kErrorMessages, key);
    return texts::Show(text != nullptr ? *text : texts::LoginFailed);
}

void LoginManager::Awake() {
    if (!engine::Service<LoginManager>::Register(*this)) {
        // Set before the object is destroyed, so that OnDestroy leaves the registrations of the
        // first instance alone.
        duplicate = true;
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    engine::Service<ISignInService>::Register(*this);
    state = LoginState::Initializing;
    (void)CheckDependenciesAsync(engine::Ref<LoginManager>(this));
}

void LoginManager::OnDestroy() {
    // The handler captures `this`, so the subscription must not outlive the object.
    authStateChanged.Unsubscribe();
    if (duplicate) return;
    engine::Service<LoginManager>::Release(*this);
    engine::Service<ISignInService>::Release(*this);
}

engine::Task<void> LoginManager::CheckDependenciesAsync(engine::Ref<LoginManager> self) {
    // This value is what gets reported when no authentication client is registered at all.
    platform::DependencyStatus status = platform::DependencyStatus::UnavailableMissing;
    if (platform::AuthClient* auth = engine::Service<platform::AuthClient>::Find()) {
        try {
            engine::Task<platform::DependencyStatus> check = auth->CheckAndFixDependenciesAsync();
            status = co_await check;
        } catch (const std::exception& e) {
            engine::Log::Error("the check of the authentication service failed: {}", e.what());
            status = platform::DependencyStatus::UnavailableOther;
        }
    } else {
        // Reported from a frame like any other answer, never inside the wake.
        co_await engine::NextFrame();
    }
    if (LoginManager* manager = self.Get()) manager->OnDependenciesChecked(status);
}

void LoginManager::OnDependenciesChecked(platform::DependencyStatus status) {
    if (status != platform::DependencyStatus::Available) {
        // authReady stays false here, so a later Google sign-in is refused with the same message.
        state = LoginState::Error;
        engine::Log::Error("the authentication service is not available on this device: {}", platform::ToString(status));
        LoginErrorEvent::Get().Raise(GetLoginErrorMessage(LoginErrorKeys::InitializationFailed));
        return;
    }
    // Must be set before the call to Auth(), which would otherwise return null and leave nothing
    // to subscribe to.
    authReady = true;
    platform::AuthClient* auth = Auth();
    authStateChanged = auth->StateChanged().Subscribe([this] { OnAuthStateChanged(); });
    platform::Analytics::Current().SetAnalyticsCollectionEnabled(true);
    state = LoginState::Ready;
    if (auth->CurrentUser()) {
        // A sign-in the service kept from an earlier run: no completion event for it.
        currentUser = auth->CurrentUser();
        state = LoginState::LoggedIn;
    }
}

void LoginManager::OnAuthStateChanged() {
    platform::AuthClient* auth = Auth();
    if (auth == nullptr) return;
    std::shared_ptr<const platform::AuthUser> now = auth->CurrentUser();
    // This compares pointers, not user ids: a new user object for the same account counts as a
    // change.
    if (now == currentUser) return;
    const bool signedIn = now != nullptr;
    if (!signedIn && currentUser) {
        engine::Ref<LoginManager> self(this);
        // Raised while currentUser still holds the old user, so handlers can read whose session
        // ended. Logout also clears currentUser only after SignOut, so a change reported during
        // that call raises the event from here.
        LogoutCompleteEvent::Get().Raise();
        if (!self) return;  // a handler destroyed the service
    }
    currentUser = std::move(now);
    if (signedIn) state = LoginState::LoggedIn;
}

void LoginManager::LoginWithGoogle() {
    // A second tap during a running sign-in is dropped without an event; the first one will
    // report.
    if (state == LoginState::LoggingIn) return;
    if (!authReady) {
        // Nothing to sign in with; the state (Initializing or Error) stays as the check left it.
        LoginErrorEvent::Get().Raise(GetLoginErrorMessage(LoginErrorKeys::InitializationFailed));
        return;
    }
    state = LoginState::LoggingIn;
    (void)GoogleSignInAsync(engine::Ref<LoginManager>(this));
}

engine::Task<void> LoginManager::GoogleSignInAsync(engine::Ref<LoginManager> self) {
    LoginManager* manager = self.Get();
    if (!manager->accountSignInClient) {
        try {
            // Created at the first sign-in and then reused. If creation fails, the state returns
            // to Ready and the next attempt tries again.
            manager->accountSignInClient = std::make_unique<platform::DeviceAccountSignInClient>();
        } catch (const std::exception&) {
            manager->HandleLoginError(kGoogleSignIn, std::current_exception());
            co_return;
        }
    }
    // The manager owns the client, so after a wait this pointer may be used only once `self` has
    // been found alive.
    platform::DeviceAccountSignInClient* client = manager->accountSignInClient.get();

    // The outcome is only noted inside the try blocks and acted on at the end, after `self` has
    // been checked again.
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        // The chosen account itself is not needed; the client remembers it, and GetTokensAsync
        // below fetches its tokens.
        engine::Task<platform::DeviceAccount> chosen = client->SignInAsync(/*useCache=*/true);
        (void)co_await chosen;
    } catch (const std::exception& e) {
        // A cancel arrives as an exception and is recognised by a word in its text. The text is
        // lowered first, so kCancelWord has to be in lower case.
        const std::string lowered = engine::text::ToLowerAscii(e.what());
        if (lowered.find(platform::DeviceAccountSignInClient::kCancelWord) != std::string::npos) {
            cancelled = true;
        } else {
            failure = std::current_exception();
        }
    }
    manager = self.Get();
    if (manager == nullptr) co_return;

    std::shared_ptr<const platform::AuthUser> user;
    if (!cancelled && !failure) {
        try {
            engine::Task<platform::DeviceTokenSet> tokenTask = client->GetTokensAsync();
            const platform::DeviceTokenSet tokens = co_await tokenTask;
            if (!self) co_return;
            platform::AuthClient* auth = self->Auth();
            // Thrown to reach the handler just below, so that a lost client ends like other
            // sign-in failures, with the general text.
            if (auth == nullptr) throw engine::TaskError("the authentication service is gone");
            // The Google credential carries the ID token only.
            engine::Task<std::shared_ptr<const platform::AuthUser>> signIn =
                auth->SignInWithCredentialAsync(platform::AuthCredential::Google(tokens.idToken));
            user = co_await signIn;
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
    }
    manager = self.Get();
    if (manager == nullptr) co_return;

    if (cancelled) {
        manager->state = LoginState::Ready;
        // A cancel still raises the error event, so a waiting listener gets its answer, but the
        // message is empty and nothing is logged.
        LoginErrorEvent::Get().Raise(std::string());
    } else if (failure) {
        manager->HandleLoginError(kGoogleSignIn, failure);
    } else {
        manager->HandleSuccessfulLogin(std::move(user), LoginProvider::Google);
    }
}

void LoginManager::HandleSuccessfulLogin(std::shared_ptr<const platform::AuthUser> user, LoginProvider provider) {
    // `user` must not be null, as its fields are read right below. User and state are set before
    // the event, so handlers already see a signed-in service.
    currentUser = std::move(user);
    state = LoginState::LoggedIn;
    LoginResult result;
    result.Success = true;
    result.UserId = currentUser->userId;
    result.Email = currentUser->email;
    result.DisplayName = currentUser->displayName;
    result.Provider = provider;
    // Not decided here: a new account shows later, when the player's record is loaded.
    result.IsNewUser = false;
    platform::Analytics::Current().LogEvent(platform::AnalyticsNames::EventLogin,
                                            platform::AnalyticsNames::ParameterMethod, MethodName(provider));
    RaiseLoginComplete(result);
}

void LoginManager::HandleLoginError(std::string_view context, const std::exception_ptr& failure) {
    // Back to Ready before the event is raised, so a handler may start the next sign-in at once.
    state = LoginState::Ready;
    std::string_view key = LoginErrorKeys::Unknown;
    std::string message = "unknown failure";
    try {
        // Rethrown to find its type; `failure` must hold an exception. AuthException has to be
        // caught before std::exception, or its code would be lost. For example, the code
        // NetworkRequestFailed selects the key of the same name and so the text
        // LoginNetworkFailed, while a plain exception keeps Unknown.
        std::rethrow_exception(failure);
    } catch (const platform::AuthException& e) {
        message = e.what();
        switch (e.code()) {
            case platform::AuthError::InvalidEmail: key = LoginErrorKeys::InvalidEmail; break;
            case platform::AuthError::WrongPassword: key = LoginErrorKeys::WrongPassword; break;
            case platform::AuthError::UserNotFound: key = LoginErrorKeys::UserNotFound; break;
            case platform::AuthError::NetworkRequestFailed: key = LoginErrorKeys::NetworkRequestFailed; break;
            default: break;
        }
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    // The technical message goes to the log only; the player gets the localized text for the key.
    engine::Log::Error("{} failed: {}", context, message);
    LoginErrorEvent::Get().Raise(GetLoginErrorMessage(key));
}

void LoginManager::LoginWithApple() {
    // The answer is this event alone; the state is not touched, so a Google sign-in can follow.
    LoginErrorEvent::Get().Raise(GetLoginErrorMessage(LoginErrorKeys::ProviderNotSupported));
}

void LoginManager::LoginWithEmail(std::string_view /*email*/, std::string_view /*password*/) {
    LoginErrorEvent::Get().Raise(texts::Show(texts::LoginEmailUnavailable));
}

void LoginManager::Logout() {
    if (!IsLoggedIn()) return;
    engine::Ref<LoginManager> self(this);

    // Comes first, while the user is still signed in and the server clock still exists. The
    // service may be gone after this call or after SignOut, hence the checks of `self`.
    PlayerData::SaveAndClearForSignOut();
    if (!self) return;

    if (platform::AuthClient* auth = Auth()) auth->SignOut();
    if (!self) return;
    currentUser.reset();
    state = LoginState::Ready;
    // The next Google sign-in shows the account chooser again.
    if (accountSignInClient) accountSignInClient->SignOut();
    PlayerData::DestroyServerClock();
}

engine::Task<bool> LoginManager::DeleteAccount() { return DeleteAccountAsync(engine::Ref<LoginManager>(this)); }

engine::Task<bool> LoginManager::DeleteAccountAsync(engine::Ref<LoginManager> self) {
    LoginManager* manager = self.Get();
    if (manager->state != LoginState::LoggedIn || !manager->currentUser) co_return false;
    platform::AuthClient* auth = manager->Auth();
    if (auth == nullptr) co_return false;
    // Copied before the wait, because OnAuthStateChanged may replace currentUser while the
    // deletion runs and the cleanup below still needs the id.
    const std::string deletedUserId = manager->currentUser->userId;
    std::string failure;
    try {
        engine::Task<void> deletion = auth->DeleteUserAsync();
        co_await deletion;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    manager = self.Get();
    // With the service gone, the result still tells whether the deletion itself went through.
    if (manager == nullptr) co_return failure.empty();
    if (!failure.empty()) {
        engine::Log::Error("the account could not be deleted: {}", failure);
        // After a failed deletion the local user and state are left as they are, so the player can
        // try again.
        co_return false;
    }
    manager->currentUser.reset();
    manager->state = LoginState::Ready;
    // The later Logout does nothing for a deleted account, so its state here goes now.
    manager->ClearLocalUserState(deletedUserId);
    co_return true;
}

void LoginManager::ClearLocalUserState(const std::string& userId) {
    // Takes the id as an argument since currentUser is already cleared. Unlike Logout, this path
    // saves nothing, as the account no longer exists.
    PlayerData::ForgetDeletedUser(userId);
    if (accountSignInClient) accountSignInClient->SignOut();
    PlayerData::DestroyServerClock();
}

}  // namespace game
