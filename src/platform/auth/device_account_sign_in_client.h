// The device's Google account sign-in, on this desktop a local account chooser with no
// password. A sign-in with caching answers at once with the authorisation kept from the last
// one (no chooser); otherwise the chooser is shown, and picking or adding an account authorises
// it. The client then hands out a token set whose ID token only the authentication server can
// resolve. Signing out forgets the authorisation, so the next sign-in shows the chooser again.
//
// Completions come from the world's service pump, like those of the hosted services.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/task.h"
#include "platform/auth/account_chooser.h"
#include "platform/auth/auth_server.h"
#include "platform/auth/local_account_store.h"

namespace engine {
class World;
}

namespace platform {

// The failure of a device sign-in. A cancelled one says so with kCancelWord in its message.
class DeviceSignInException : public engine::TaskError {
public:
    using engine::TaskError::TaskError;
};

// What the program sets up once per world: where accounts and choices come from, and who
// issues the ID tokens. The sign-in service creates its client from these "default settings".
struct DeviceAccountSettings {
    AuthServer* issuer = nullptr;                // outlives the world
    std::shared_ptr<LocalAccountStore> accounts;  // shared by the world's clients
    std::shared_ptr<AccountChooser> chooser;
};

// The authorised account, as the sign-in reports it.
struct DeviceAccount {
    std::string id;  // the provider subject
    std::string email;
    std::string displayName;
};

// The tokens of an authorisation. Secrets: never log or show them.
struct DeviceTokenSet {
    std::string idToken;
    std::int64_t expiresAtMillis = 0;
};

class DeviceAccountSignInClient {
public:
    // The fixed word a cancelled sign-in's message holds (in lower case).
    static constexpr std::string_view kCancelWord = "cancelled";
    // Tokens closer than this to their expiry are replaced by fresh ones.
    static constexpr std::int64_t kTokenRefreshMarginMillis = 5 * 60 * 1000;

    // Installs `settings` as the current world's defaults.
    static void InstallSettings(engine::World& world, DeviceAccountSettings settings);

    // A client on the current world's default settings. REQUIRES: InstallSettings was called
    // for the current world (throws std::logic_error naming what is missing otherwise).
    DeviceAccountSignInClient();
    DeviceAccountSignInClient(engine::World& world, DeviceAccountSettings settings);
    DeviceAccountSignInClient(const DeviceAccountSignInClient&) = delete;
    DeviceAccountSignInClient& operator=(const DeviceAccountSignInClient&) = delete;
    ~DeviceAccountSignInClient();

    // Signs in. With `useCache` a kept authorisation that the chooser accepts answers without
    // the chooser. Faults with DeviceSignInException: cancelled (kCancelWord), an added account
    // refused (the reason), a sign-in already running.
    engine::Task<DeviceAccount> SignInAsync(bool useCache = true);

    // The authorisation's tokens: the held ones while they have more than the margin left,
    // otherwise fresh ones. Faults when nothing is authorised.
    engine::Task<DeviceTokenSet> GetTokensAsync();

    // Forgets the authorisation (here and in the kept file) and its tokens.
    void SignOut();

    [[nodiscard]] const std::optional<DeviceAccount>& AuthorizedAccount() const { return authorized; }

private:
    void Enqueue(std::function<void()> deliver);
    void Deliver();
    void Authorize(const LocalAccount& account);
    // Turns the chooser's answer into the sign-in's outcome.
    void OnChosen(AccountChoice choice);

    engine::World& world;
    DeviceAccountSettings settings;
    engine::Subscription pump;
    std::optional<DeviceAccount> authorized;
    DeviceTokenSet tokens;
    std::shared_ptr<engine::TaskCompletionSource<DeviceAccount>> running;  // the sign-in in progress
    std::deque<std::function<void()>> queue;
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

}  // namespace platform
