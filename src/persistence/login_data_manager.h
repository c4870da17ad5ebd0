// The account branch of the player's record: the device, platform, application version and
// sign-in provider the account last used, its login and activity times and its login count.
// Before a sign-in overwrites them it reads the stored device id, so that the intro can tell
// the player the account was last used on another device (a nested login). Every write goes
// to the database at once, never through the queue.
//
// A sub-manager on the user-data hub's object. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/class_event.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "engine/task.h"
#include "persistence/hub_sub_manager.h"
#include "persistence/user_data.h"

namespace game {

class LoginDataManager final : public HubSubManager {
    struct NestedLoginTag;
    struct LoginInfoUpdatedTag;
    struct LoginDataErrorTag;
    using NestedLoginEvent = engine::ClassEvent<NestedLoginTag, bool>;
    using LoginInfoUpdatedEvent = engine::ClassEvent<LoginInfoUpdatedTag>;
    using LoginDataErrorEvent = engine::ClassEvent<LoginDataErrorTag, const std::string&>;

public:
    // Stored for a provider or device id that cannot be told.
    static constexpr const char* kUnknownText = "unknown";
    static constexpr const char* kLoadErrorMessage = "The account's last sign-in could not be read.";

    // CheckNestedLogin found the account last used on another device (always true).
    static engine::Listenable<bool>& OnNestedLoginDetected() { return NestedLoginEvent::Get(); }
    // UpdateLoginInfo sent its writes.
    static engine::Listenable<>& OnLoginInfoUpdated() { return LoginInfoUpdatedEvent::Get(); }
    // LoadLoginData failed.
    static engine::Listenable<const std::string&>& OnLoginDataError() { return LoginDataErrorEvent::Get(); }

    void SetAccountData(std::shared_ptr<AccountData> account) { this->account = std::move(account); }
    void ClearData();

    [[nodiscard]] bool IsLoginDataLoaded() const { return loaded; }
    // An account record is attached.
    [[nodiscard]] bool IsInitialized() const { return account != nullptr; }
    [[nodiscard]] std::string LastDeviceId() const { return account ? account->deviceId : std::string(); }
    [[nodiscard]] std::string LoginProvider() const { return account ? account->loginProvider : std::string(); }

    // Reads the stored device id and provider of the hub's user into the attached record (one
    // of its own when none is attached). Never fails; the loaded flag is set in every case.
    engine::Task<void> LoadLoginData();
    // The stored device id is set and is not this device's: raises OnNestedLoginDetected(true).
    [[nodiscard]] bool CheckNestedLogin();
    // Records this device, platform, version and provider: the device id alone, then (with a
    // loaded record that has resources and heroes and a ready server clock) the account keys
    // with both session times and the login count plus one, else only the four account keys.
    void UpdateLoginInfo();
    // With a ready server clock: both session times, the login count plus one and the device
    // id, then the offline reward's activity time. Before that, once the clock is ready.
    void UpdateLastLoginTime();
    // The activity time of a sign-out.
    void UpdateLastLogoutTime();

protected:
    void ReceiveUserData(const std::shared_ptr<UserData>& record) override;
    void ForgetUserData() override { ClearData(); }

private:
    static engine::Task<void> LoadLoginDataAsync(engine::Ref<LoginDataManager> self);
    engine::Routine DeferredLastLoginUpdate();
    // The attached record's login count plus one; 1 for a record without sessions.
    [[nodiscard]] std::int32_t NextLoginCount() const;

    std::shared_ptr<AccountData> account;
    bool loaded = false;
    engine::RoutineHandle deferredLoginUpdate;
};

}  // namespace game
