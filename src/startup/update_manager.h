// The session watch: once a second it checks whether this client may go on (the internet is
// reachable, the account is not signed in on another device, neither the device nor the
// account is banned, the build is not older than the operators require) and reacts by signing
// the player out, stopping the field and the chat, and showing a notice. It learns the facts
// from database listeners and the network monitor, and holds the player's chat ban for the
// chat. Made in the intro scene, it survives every scene load.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "platform/database/listener.h"

namespace game {

// The ban records' texts: their roots (then the user id or the device id) and child keys.
struct SessionWatchPaths {
    static constexpr std::string_view RequiredVersion = "requiredVersion";
    static constexpr std::string_view ChatBans = "chatBans";
    static constexpr std::string_view AccountBans = "accountBans";
    static constexpr std::string_view DeviceBans = "deviceBans";
    static constexpr std::string_view Expiry = "expiry";            // "YYYY-MM-DD HH:MM:SS", Korea Standard Time
    static constexpr std::string_view Description = "description";  // text, may be empty
};

class UpdateManager final : public engine::Component {
public:
    // This build's version number.
    static constexpr int buildVersion = 0;

    // The registered watch, else (unless the game is quitting) the first one in the loaded scenes.
    static UpdateManager* Instance();

    [[nodiscard]] bool IsChatBanned() const { return chatBan.banned; }
    [[nodiscard]] const std::string& ChatBanExpiredDate() const { return chatBan.expiry; }
    [[nodiscard]] bool IsAccountBanned() const { return accountBan.banned; }
    [[nodiscard]] const std::string& AccountBanExpiredDate() const { return accountBan.expiry; }
    [[nodiscard]] bool IsDeviceBanned() const { return deviceBanned; }
    [[nodiscard]] const std::string& DeviceBanDescription() const { return deviceBanDescription; }
    // -1 until the required-version node was read.
    [[nodiscard]] int RequiredVersion() const { return requiredVersion; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // A chat or account ban as its record says, and what was decided from it.
    struct Ban {
        bool banned = false;
        std::string expiry;  // empty: without end (or not banned)
        // A record with an expiry that waits for a ready server clock to be decided.
        std::optional<std::int64_t> pendingExpiryMillis;
        std::string pendingExpiry;
        std::optional<std::int64_t> expiryMillis;  // of a timed ban in force
    };
    enum class BanKind : std::uint8_t { Chat, Account };

    engine::Routine StatusListenerStartRoutine();
    void AttachVersionListener();
    void AttachDeviceBanListener();
    void AttachUserListeners();
    void DetachUserListeners();

    void OnVersionChanged(const platform::database::ValueEvent& event);
    void OnDeviceBanChanged(const platform::database::ValueEvent& event);
    void OnBanChanged(BanKind kind, const platform::database::ValueEvent& event);
    void OnSessionDeviceChanged(const platform::database::ValueEvent& event);
    // Decides a timed ban against the clock; false while the clock cannot tell.
    bool DecideTimedBan(BanKind kind, std::int64_t expiryMillis, const std::string& expiry);
    // Ends timed bans whose expiry has passed and decides the waiting ones.
    void ReviewTimedBans();

    void StopFieldActivity();
    void HandleDuplicateSession();
    void HandleOffline();
    void RunCheck();

    void ShowOfflineNotice();
    void ShowDuplicateSessionNotice();
    void ShowUpdateRequiredNotice();
    void ShowAccountBanNotice();
    void ShowDeviceBanNotice();
    // Shows `message` on the intro's panel or the field's notice manager, in that order or the
    // other; false when neither exists.
    bool ShowOn(bool introFirst, const std::string& message);

    // Milliseconds since the epoch (UTC) by the server clock, or by the device clock when there
    // is no server clock; nothing while a server clock exists but is not ready.
    [[nodiscard]] std::optional<std::int64_t> NowMillis() const;

    Ban& BanOf(BanKind kind) { return kind == BanKind::Chat ? chatBan : accountBan; }

    int requiredVersion = -1;
    Ban chatBan;
    Ban accountBan;
    bool deviceBanned = false;
    std::string deviceBanDescription;
    std::string banDeviceId;      // taken when the watch wakes
    std::string sessionDeviceId;  // taken each time the user listeners are attached
    bool duplicateSessionDetected = false;
    bool duplicateSessionHandled = false;
    bool duplicateNoticeOn = false;
    bool offlineDetected = false;
    bool offlineNoticeOn = false;
    float lastCheckTime = 0.0f;
    bool duplicate = false;

    platform::database::ListenerRegistration versionListener;
    platform::database::ListenerRegistration deviceBanListener;
    platform::database::ListenerRegistration chatBanListener;
    platform::database::ListenerRegistration accountBanListener;
    platform::database::ListenerRegistration sessionDeviceListener;
    engine::Subscription userDataLoaded;
    engine::Subscription logoutComplete;
};

}  // namespace game
