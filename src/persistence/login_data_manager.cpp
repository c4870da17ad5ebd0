// The login and session record.
#include "persistence/login_data_manager.h"

#include <exception>
#include <limits>
#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/service.h"
#include "persistence/account_codec.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/hero_roster.h"
#include "persistence/server_time_helper.h"
#include "persistence/server_time_manager.h"
#include "platform/database/server_value.h"
#include "platform/device.h"

namespace game {

namespace {

using UpdateMap = DatabaseService::UpdateMap;

// The world's server clock exists and is ready (never creates one).
bool ClockReady() {
    const ServerTimeManager* clock = engine::Service<ServerTimeManager>::Find();
    return clock != nullptr && clock->IsServerTimeReady();
}

// The login and activity times and their KST texts, as of now. REQUIRES: a ready clock.
UpdateMap SessionTimesNow() {
    UpdateMap updates = AccountCodec::LoginTime(ServerTimeHelper::GetServerTimestamp(), ServerTimeHelper::GetCurrentServerTimeKSTString());
    return Merge(updates, AccountCodec::ActivityTime(ServerTimeHelper::GetServerTimestamp(),
                                                     ServerTimeHelper::GetCurrentServerTimeKSTString()));
}

// This device, as the account branch records it.
struct DeviceFacts {
    std::string deviceId;
    std::string platform;
    std::string version;
    std::string provider;
};

DeviceFacts CurrentDevice(const DataManager* hub) {
    const platform::Device& device = platform::Device::Current();
    return {device.UniqueIdentifier(), device.IsIPhone() ? PlatformTexts::IPhone : PlatformTexts::Other,
            device.ApplicationVersion(),
            hub ? LoginProviderKey(hub->CurrentLoginProvider()) : std::string(LoginDataManager::kUnknownText)};
}

}  // namespace

void LoginDataManager::ReceiveUserData(const std::shared_ptr<UserData>& record) {
    if (record->account) SetAccountData(record->account);
}

void LoginDataManager::ClearData() {
    account.reset();
    loaded = false;
    // A login time still waiting for the clock belongs to the user being forgotten.
    StopRoutine(deferredLoginUpdate);
}

engine::Task<void> LoginDataManager::LoadLoginData() { return LoadLoginDataAsync(engine::Ref<LoginDataManager>(this)); }

engine::Task<void> LoginDataManager::LoadLoginDataAsync(engine::Ref<LoginDataManager> self) {
    LoginDataManager* manager = self.Get();
    if (manager == nullptr) co_return;
    const std::string userId = manager->HubUserId();
    game::DatabaseService* service = userId.empty() ? nullptr : manager->Database();
    if (service != nullptr) {
        bool failed = false;
        try {
            engine::Task<std::optional<platform::database::Snapshot>> read = service->LoadLoginData(userId);
            const std::optional<platform::database::Snapshot> branch = co_await read;
            manager = self.Get();
            const std::optional<AccountCodec::StoredDevice> stored =
                branch ? AccountCodec::ReadStoredDevice(*branch, kUnknownText) : std::nullopt;
            if (manager != nullptr && stored) {
                if (!manager->account) manager->account = std::make_shared<AccountData>();
                manager->account->deviceId = stored->deviceId;
                if (stored->loginProvider) manager->account->loginProvider = *stored->loginProvider;
            }
        } catch (const std::exception& e) {
            engine::Log::Error("reading the account's last sign-in failed: {}", e.what());
            failed = true;
        }
        if (failed) LoginDataErrorEvent::Get().Raise(kLoadErrorMessage);
    }
    if ((manager = self.Get()) != nullptr) manager->loaded = true;
}

bool LoginDataManager::CheckNestedLogin() {
    if (!account) return false;
    const std::string& stored = account->deviceId;
    if (stored.empty() || stored == platform::Device::Current().UniqueIdentifier()) return false;
    NestedLoginEvent::Get().Raise(true);
    return true;
}

void LoginDataManager::UpdateLoginInfo() {
    const DataManager* hub = Hub();
    const DeviceFacts facts = CurrentDevice(hub);
    if (account) {
        account->deviceId = facts.deviceId;
        account->platform = facts.platform;
        account->version = facts.version;
        account->loginProvider = facts.provider;
    }
    game::DatabaseService* service = Database();
    const std::string userId = HubUserId();
    if (service != nullptr && !userId.empty()) service->UpdateMultipleData(userId, AccountCodec::DeviceId(facts.deviceId), true);
    if (service == nullptr) return;

    UpdateMap updates = AccountCodec::Device(facts.deviceId, facts.platform, facts.version, facts.provider);
    const std::shared_ptr<UserData> record = hub ? hub->CurrentUserData() : nullptr;
    if (!record || !record->resources || record->heroes.empty()) {
        engine::Log::Warning("the sign-in of user {} is recorded without its session times: no complete record is loaded",
                             userId);
    } else if (!ClockReady()) {
        // The session times need the server's clock (and its KST text).
        engine::Log::Warning("the sign-in of user {} is recorded without its session times: the server time is not known yet",
                             userId);
    } else {
        Merge(updates, SessionTimesNow());
        // The loaded record is in place only after the clock is ready, so the clock's own
        // readiness finds no record to count this sign-in on: it is counted here.
        Merge(updates, AccountCodec::TotalLoginCount(NextLoginCount()));
    }
    service->UpdateMultipleData(userId, updates, true);
    LoginInfoUpdatedEvent::Get().Raise();
}

std::int32_t LoginDataManager::NextLoginCount() const {
    // A record read from a node without sessions has no KST texts: its login is the first.
    const bool hasSessions = account && account->sessions.lastLoginAtKST.has_value();
    const std::int32_t stored = hasSessions ? account->sessions.totalLoginCount : 0;
    return stored < std::numeric_limits<std::int32_t>::max() ? stored + 1 : stored;
}

void LoginDataManager::UpdateLastLoginTime() {
    game::DatabaseService* service = Database();
    if (service == nullptr) return;
    if (!ClockReady()) {
        if (!deferredLoginUpdate.IsRunning()) deferredLoginUpdate = StartRoutine(DeferredLastLoginUpdate());
        return;
    }
    UpdateMap updates = SessionTimesNow();
    Merge(updates, AccountCodec::TotalLoginCount(NextLoginCount()));
    Merge(updates, AccountCodec::DeviceId(platform::Device::Current().UniqueIdentifier()));
    service->UpdateMultipleData(HubUserId(), updates, true);
    if (DataManager* hub = Hub()) {
        if (IOfflineReward* offline = hub->OfflineRewards()) offline->UpdateLastOnlineTime();
    }
}

engine::Routine LoginDataManager::DeferredLastLoginUpdate() {
    const auto ready = [] { return ClockReady(); };
    co_await engine::WaitUntil(ready);
    UpdateLastLoginTime();
}

void LoginDataManager::UpdateLastLogoutTime() {
    game::DatabaseService* service = Database();
    if (service == nullptr) return;
    // Signed-in players have a ready clock; without one the database's own time stands alone
    // (there is no KST text to go with it).
    const UpdateMap updates = ClockReady() ? AccountCodec::ActivityTime(ServerTimeHelper::GetServerTimestamp(),
                                                                        ServerTimeHelper::GetCurrentServerTimeKSTString())
                                           : AccountCodec::ActivityTime(platform::database::ServerValue::Timestamp(), std::nullopt);
    service->UpdateMultipleData(HubUserId(), updates, true);
}

}  // namespace game
