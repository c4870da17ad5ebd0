// The device account sign-in on the local account chooser.
#include "platform/auth/device_account_sign_in_client.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/log.h"
#include "engine/service.h"
#include "engine/world.h"

namespace platform {

namespace {

template <typename T>
void Fail(const std::shared_ptr<engine::TaskCompletionSource<T>>& source, const std::string& message) {
    source->SetException(std::make_exception_ptr(DeviceSignInException(message)));
}

DeviceAccountSettings Checked(DeviceAccountSettings settings) {
    if (!settings.issuer || !settings.accounts || !settings.chooser) {
        throw std::logic_error("the device account sign-in needs an issuer, the local accounts and a chooser");
    }
    return settings;
}

DeviceAccountSettings DefaultSettings() {
    return engine::Service<DeviceAccountSettings>::Current();
}

}  // namespace

void DeviceAccountSignInClient::InstallSettings(engine::World& world, DeviceAccountSettings settings) {
    world.registry().Emplace<DeviceAccountSettings>(Checked(std::move(settings)));
}

DeviceAccountSignInClient::DeviceAccountSignInClient()
    : DeviceAccountSignInClient(engine::World::Current(), DefaultSettings()) {}

DeviceAccountSignInClient::DeviceAccountSignInClient(engine::World& w, DeviceAccountSettings s)
    : world(w), settings(Checked(std::move(s))), pump(w.AddServicePump([this] { Deliver(); })) {}

DeviceAccountSignInClient::~DeviceAccountSignInClient() = default;

engine::Task<DeviceAccount> DeviceAccountSignInClient::SignInAsync(bool useCache) {
    auto source = std::make_shared<engine::TaskCompletionSource<DeviceAccount>>(world);
    engine::Task<DeviceAccount> task = source->GetTask();
    if (running) {
        Enqueue([source] { Fail(source, "a device sign-in is already running"); });
        return task;
    }
    if (useCache) {
        const LocalAccount* kept = settings.accounts->LastAuthorized();
        if (kept && settings.chooser->AcceptsKeptAccount(*kept)) {
            Authorize(*kept);
            Enqueue([source, account = *authorized] { source->SetResult(account); });
            return task;
        }
    }
    running = source;
    // The chooser may answer during this call or frames later; the answer is taken at the
    // next delivery either way.
    std::weak_ptr<int> alive = lifeToken;
    settings.chooser->Choose(settings.accounts->Accounts(), [this, alive](AccountChoice choice) {
        if (alive.expired()) return;
        Enqueue([this, choice = std::move(choice)] { OnChosen(choice); });
    });
    return task;
}

void DeviceAccountSignInClient::OnChosen(AccountChoice choice) {
    std::shared_ptr<engine::TaskCompletionSource<DeviceAccount>> source = std::move(running);
    running.reset();
    if (!source) return;
    const LocalAccount* account = nullptr;
    switch (choice.kind) {
        case AccountChoice::Kind::Cancelled:
            Fail(source, fmt::format("the sign-in was {} by the user", kCancelWord));
            return;
        case AccountChoice::Kind::Existing:
            account = settings.accounts->FindById(choice.accountId);
            if (!account) {
                Fail(source, "the chosen account does not exist");
                return;
            }
            break;
        case AccountChoice::Kind::AddNew: {
            LocalAccountStore::AddResult added =
                settings.accounts->Add(choice.email, choice.displayName, settings.issuer->clock().NowMillis());
            if (!added.account) {
                Fail(source, fmt::format("the account could not be added: {}", added.error));
                return;
            }
            account = added.account;
            break;
        }
    }
    Authorize(*account);
    source->SetResult(*authorized);
}

engine::Task<DeviceTokenSet> DeviceAccountSignInClient::GetTokensAsync() {
    auto source = std::make_shared<engine::TaskCompletionSource<DeviceTokenSet>>(world);
    engine::Task<DeviceTokenSet> task = source->GetTask();
    if (!authorized) {
        Enqueue([source] { Fail(source, "no account is signed in on this device"); });
        return task;
    }
    const std::int64_t now = settings.issuer->clock().NowMillis();
    if (tokens.idToken.empty() || now >= tokens.expiresAtMillis - kTokenRefreshMarginMillis) {
        AuthResult<ProviderToken> issued = settings.issuer->IssueProviderToken(
            ProviderClaims{IdentityProvider::Google, authorized->id, authorized->email, authorized->displayName});
        if (!issued.ok()) {
            Enqueue([source, message = issued.failure().message] { Fail(source, message); });
            return task;
        }
        tokens = DeviceTokenSet{issued.value().idToken, issued.value().expiresAtMillis};
    }
    Enqueue([source, held = tokens] { source->SetResult(held); });
    return task;
}

void DeviceAccountSignInClient::SignOut() {
    authorized.reset();
    tokens = DeviceTokenSet{};
    std::string error;
    if (!settings.accounts->SetLastAuthorized(std::nullopt, &error)) {
        world.log().Write(engine::LogLevel::Warning,
                          fmt::format("the device sign-out could not forget the kept authorisation: {}", error));
    }
}

void DeviceAccountSignInClient::Authorize(const LocalAccount& account) {
    if (!authorized || authorized->id != account.id) tokens = DeviceTokenSet{};
    authorized = DeviceAccount{account.id, account.email, account.displayName};
    std::string error;
    if (!settings.accounts->SetLastAuthorized(account.id, &error)) {
        world.log().Write(engine::LogLevel::Warning,
                          fmt::format("the authorisation could not be kept for the next run: {}", error));
    }
}

void DeviceAccountSignInClient::Enqueue(std::function<void()> deliver) { queue.push_back(std::move(deliver)); }

void DeviceAccountSignInClient::Deliver() {
    if (queue.empty()) return;  // most frames: nothing to deliver, nor a queue to make
    std::deque<std::function<void()>> due;
    due.swap(queue);
    std::weak_ptr<int> alive = lifeToken;
    for (std::function<void()>& deliver : due) {
        deliver();
        if (alive.expired()) return;
    }
}

}  // namespace platform
