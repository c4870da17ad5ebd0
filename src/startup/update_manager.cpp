// The session watch.
#include "startup/update_manager.h"

#include <fmt/format.h>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/time.h"
#include "engine/world.h"
#include "persistence/database_value.h"
#include "persistence/date_time.h"
#include "platform/database/database_client.h"
#include "platform/device.h"
#include "platform/network_monitor.h"
#include "startup/field_services.h"
#include "startup/intro_manager.h"
#include "startup/login_manager.h"
#include "startup/notice_manager.h"
#include "startup/player_data.h"
#include "startup/startup_texts.h"

namespace game {

namespace {

namespace db = platform::database;

// Seconds of game time between two checks, and so about the longest a ban waits to be decided once
// the server clock is ready.
constexpr float kCheckInterval = 1.0f;
constexpr float kListenerStartPoll = 0.1f;

// Set when the watch is destroyed or the game quits; stops the look-up of a missing watch.
struct SessionWatchQuitting {
    // Kept in the world's registry and not in the watch, because it has to be readable after the
    // watch is gone.
    bool quitting = false;
};

bool& Quitting() { return engine::World::Current().registry().GetOrCreate<SessionWatchQuitting>().quitting; }

}  // namespace

UpdateManager* UpdateManager::Instance() {
    if (UpdateManager* registered = engine::Service<UpdateManager>::Find()) return registered;
    // Without this stop, a call during shutdown would search the scenes for a watch that is being
    // torn down. Callers must therefore expect null.
    if (Quitting() || engine::World::Current().isQuitting()) return nullptr;
    return engine::Service<UpdateManager>::FindInScenes();
}

// The first watch to register wins. A later one, for example when the intro scene is loaded again,
// marks itself and destroys its own object; the mark keeps Start and OnDestroy from touching the
// winner's state.
void UpdateManager::Awake() {
    if (!engine::Service<UpdateManager>::Register(*this)) {
        duplicate = true;
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    // An earlier watch sets this flag when destroyed; clearing it lets Instance search the scenes
    // again.
    Quitting() = false;
    banDeviceId = platform::Device::Current().UniqueIdentifier();
}

void UpdateManager::Start() {
    if (duplicate) return;
    // Both callbacks hold a bare `this`, which is why OnDestroy must unsubscribe them. Each load
    // of user data attaches the listeners anew, and each completed logout takes them away.
    userDataLoaded = PlayerData::SubscribeUserDataLoaded([this](const std::shared_ptr<UserData>&) { AttachUserListeners(); });
    logoutComplete = LoginManager::OnLogoutComplete().Subscribe([this] { DetachUserListeners(); });
    StartRoutine(StatusListenerStartRoutine());
}

void UpdateManager::OnDestroy() {
    // A duplicate never subscribed or registered. Going on would set the quitting flag while the
    // real watch is still at work.
    if (duplicate) return;
    Quitting() = true;
    engine::Service<UpdateManager>::Release(*this);
    userDataLoaded.Unsubscribe();
    logoutComplete.Unsubscribe();
    versionListener.Remove();
    deviceBanListener.Remove();
    chatBanListener.Remove();
    accountBanListener.Remove();
    sessionDeviceListener.Remove();
}

void UpdateManager::OnApplicationQuit() { Quitting() = true; }

// Looks for a ready login manager every 0.1 seconds, then attaches the two listeners that need no
// user. These stay through a logout; only OnDestroy removes them.
engine::Routine UpdateManager::StatusListenerStartRoutine() {
    for (;;) {
        LoginManager* login = LoginManager::Instance();
        if (login != nullptr && login->IsReady()) break;
        co_await engine::WaitSeconds(kListenerStartPoll);
    }
    AttachVersionListener();
    AttachDeviceBanListener();
}

void UpdateManager::AttachVersionListener() {
    db::DatabaseClient* database = engine::Service<db::DatabaseClient>::Find(engine::World::Current());
    if (database == nullptr) {
        engine::Log::Error("the required version cannot be watched: no database client");
        return;
    }
    // The registration is kept because the callback uses `this` and must be removed before the
    // watch goes.
    versionListener = database->GetReference(SessionWatchPaths::RequiredVersion)
                          .AddValueListener([this](const db::ValueEvent& e) { OnVersionChanged(e); });
}

void UpdateManager::AttachDeviceBanListener() {
    db::DatabaseClient* database = engine::Service<db::DatabaseClient>::Find(engine::World::Current());
    if (database == nullptr) {
        engine::Log::Error("the device ban cannot be watched: no database client");
        return;
    }
    deviceBanListener = database->GetReference(SessionWatchPaths::DeviceBans)
                            .ChildKey(banDeviceId)
                            .AddValueListener([this](const db::ValueEvent& e) { OnDeviceBanChanged(e); });
}

// An error, a missing node or an unreadable value leaves requiredVersion as it was, so a bad
// record neither blocks players nor lifts a requirement already read.
void UpdateManager::OnVersionChanged(const db::ValueEvent& event) {
    if (event.error) {
        engine::Log::Error("the required-version listener failed: {}", event.error->message);
        return;
    }
    if (!event.snapshot.Exists()) {
        engine::Log::Warning("there is no required version at {}", SessionWatchPaths::RequiredVersion);
        return;
    }
    // The game's one conversion of a stored value to an integer: a fraction rounds half to even
    // (2.5 gives 2), a whole number in text is read, anything else or out of range is refused.
    const std::optional<std::int32_t> version = DatabaseValue::ToInt(event.snapshot.Value());
    if (!version) {
        engine::Log::Error("the required version cannot be read as a whole number: {}", event.snapshot.GetRawJsonValue());
        return;
    }
    // Stored before the comparison so that RunCheck can repeat the notice. With build 0, a
    // required 1 shows it, while a required 0 does not.
    requiredVersion = *version;
    if (buildVersion < requiredVersion) ShowUpdateRequiredNotice();
}

void UpdateManager::OnDeviceBanChanged(const db::ValueEvent& event) {
    if (event.error) {
        engine::Log::Error("the device-ban listener failed: {}", event.error->message);
        return;
    }
    if (!event.snapshot.Exists()) {
        // The record was removed, so the ban ends here; field and chat are not started again by
        // the watch.
        deviceBanned = false;
        deviceBanDescription.clear();
        return;
    }
    deviceBanned = true;
    // A description that is missing or has no text becomes empty, which selects the notice without
    // a reason.
    deviceBanDescription = DatabaseValue::TextOf(event.snapshot.Child(SessionWatchPaths::Description)).value_or("");
    StopFieldActivity();
    ShowDeviceBanNotice();
}

void UpdateManager::AttachUserListeners() {
    // Removed before anything else, so a second load does not leave listeners on the former user's
    // nodes, and an empty user id ends with none attached.
    chatBanListener.Remove();
    accountBanListener.Remove();
    sessionDeviceListener.Remove();
    const std::string userId = PlayerData::UserId();
    if (userId.empty()) return;
    db::DatabaseClient* database = engine::Service<db::DatabaseClient>::Find(engine::World::Current());
    if (database == nullptr) {
        engine::Log::Error("the bans and the session cannot be watched: no database client");
        return;
    }
    // Must be set before the session listener is attached: OnSessionDeviceChanged compares against
    // it and ignores events while it is empty.
    sessionDeviceId = platform::Device::Current().UniqueIdentifier();
    chatBanListener = database->GetReference(SessionWatchPaths::ChatBans)
                          .ChildKey(userId)
                          .AddValueListener([this](const db::ValueEvent& e) { OnBanChanged(BanKind::Chat, e); });
    accountBanListener = database->GetReference(SessionWatchPaths::AccountBans)
                             .ChildKey(userId)
                             .AddValueListener([this](const db::ValueEvent& e) { OnBanChanged(BanKind::Account, e); });
    sessionDeviceListener = PlayerData::SessionDeviceNode(*database, userId)
                                .AddValueListener([this](const db::ValueEvent& e) { OnSessionDeviceChanged(e); });
}

void UpdateManager::DetachUserListeners() {
    chatBanListener.Remove();
    accountBanListener.Remove();
    sessionDeviceListener.Remove();
    // These bans belong to the user who left. The device ban is kept, as it holds for whoever
    // signs in next.
    chatBan = Ban{};
    accountBan = Ban{};
}

// Three outcomes for a record: no expiry text means a ban without end, a readable expiry is
// decided against the clock, and an unreadable one changes nothing. A missing record lifts the
// ban.
void UpdateManager::OnBanChanged(BanKind kind, const db::ValueEvent& event) {
    const char* what = kind == BanKind::Chat ? "chat" : "account";
    if (event.error) {
        engine::Log::Error("the {}-ban listener failed: {}", what, event.error->message);
        return;
    }
    Ban& ban = BanOf(kind);
    if (!event.snapshot.Exists()) {
        ban = Ban{};
        return;
    }
    const db::Snapshot expiryNode = event.snapshot.Child(SessionWatchPaths::Expiry);
    const std::string expiry = DatabaseValue::TextOf(expiryNode).value_or("");
    if (expiry.empty()) {
        // Resetting first also drops a waiting expiry, which would otherwise be decided later and
        // replace this endless ban.
        ban = Ban{};
        ban.banned = true;
        if (kind == BanKind::Account) {
            // Only a record that names an empty expiry stops the field at once; the check does
            // it within the second either way.
            if (expiryNode.Exists()) StopFieldActivity();
            ShowAccountBanNotice();
        }
        return;
    }
    // Korea Standard Time is nine hours ahead of UTC, so "2030-01-01 09:00:00" stands for midnight
    // UTC that day. The result is compared with the UTC milliseconds of NowMillis.
    const std::optional<std::int64_t> expiryMillis = ParseKstDateTime(expiry);
    if (!expiryMillis) {
        engine::Log::Warning("the {} ban's expiry \"{}\" is not a date and time; the ban stays as it was", what, expiry);
        return;
    }
    // The new record replaces any waiting one; only if the clock still cannot tell is an expiry
    // stored again below.
    ban.pendingExpiryMillis.reset();
    ban.pendingExpiry.clear();
    if (!DecideTimedBan(kind, *expiryMillis, expiry)) {
        // Decided once the server clock is ready; until then the ban stays as it was.
        ban.pendingExpiryMillis = expiryMillis;
        ban.pendingExpiry = expiry;
    }
}

bool UpdateManager::DecideTimedBan(BanKind kind, std::int64_t expiryMillis, const std::string& expiry) {
    const std::optional<std::int64_t> now = NowMillis();
    if (!now) return false;
    Ban& ban = BanOf(kind);
    // Clears the waiting expiry too, so a decided record is not decided again. The expiry itself
    // is already outside the ban: with expiry 10000, a clock of 9999 bans and 10000 does not.
    ban = Ban{};
    if (*now < expiryMillis) {
        ban.banned = true;
        ban.expiry = expiry;
        ban.expiryMillis = expiryMillis;
        if (kind == BanKind::Account) {
            StopFieldActivity();
            ShowAccountBanNotice();
        }
    }
    return true;
}

void UpdateManager::ReviewTimedBans() {
    for (BanKind kind : {BanKind::Chat, BanKind::Account}) {
        Ban& ban = BanOf(kind);
        if (ban.pendingExpiryMillis) {
            const std::int64_t expiryMillis = *ban.pendingExpiryMillis;
            // A copy is needed: DecideTimedBan takes the text by reference and resets the ban
            // before storing it, so passing pendingExpiry itself would store an empty expiry.
            const std::string expiry = ban.pendingExpiry;
            if (DecideTimedBan(kind, expiryMillis, expiry)) continue;
        }
        // A ban without end has no expiryMillis and is passed over here; only a changed record or
        // a logout lifts it.
        if (ban.banned && ban.expiryMillis) {
            const std::optional<std::int64_t> now = NowMillis();
            if (now && *now >= *ban.expiryMillis) ban = Ban{};
        }
    }
}

void UpdateManager::OnSessionDeviceChanged(const db::ValueEvent& event) {
    if (event.error) {
        engine::Log::Error("the session listener failed: {}", event.error->message);
        return;
    }
    if (duplicateSessionHandled) return;
    const std::string deviceId = DatabaseValue::TextOf(event.snapshot).value_or("");
    // An empty id on either side proves nothing, so only two known and different ids count as a
    // takeover.
    if (deviceId.empty() || sessionDeviceId.empty() || deviceId == sessionDeviceId) return;
    duplicateSessionDetected = true;
    HandleDuplicateSession();
}

// Runs again at every check while a ban lasts, so both calls must bear repetition. That also stops
// a field or chat started after the ban.
void UpdateManager::StopFieldActivity() {
    FieldServices::DisconnectChat();
    FieldServices::ClearField();
}

void UpdateManager::HandleDuplicateSession() {
    if (duplicateSessionHandled) return;
    // Set before Logout, so a session event arriving during the sign-out does not start a second
    // one.
    duplicateSessionHandled = true;
    duplicateNoticeOn = true;
    // Logging out runs other code that may destroy this component, so the reference is tested
    // before going on.
    engine::Ref<UpdateManager> self(this);
    if (LoginManager* login = LoginManager::Instance()) login->Logout();
    if (self) StopFieldActivity();
}

void UpdateManager::HandleOffline() {
    engine::Ref<UpdateManager> self(this);
    if (LoginManager* login = LoginManager::Instance()) login->Logout();
    if (self) StopFieldActivity();
}

void UpdateManager::Update() {
    const float now = engine::Time::time();
    // Measured from the last check, not from whole seconds: after a check at 1.25 the next comes
    // at 2.25 or later. The first waits until game time reaches 1.
    if (now - lastCheckTime < kCheckInterval) return;
    lastCheckTime = now;
    RunCheck();
}

// Loss of the network is handled first, then the standing notices, then the bans and the version.
// The notices are sent again at each check, so one that found no panel appears once a panel
// exists.
void UpdateManager::RunCheck() {
    engine::Ref<UpdateManager> self(this);
    // Without a network monitor the client counts as online. offlineDetected limits the sign-out
    // to the first time the loss is seen.
    if (platform::NetworkMonitor* network = engine::Service<platform::NetworkMonitor>::Find();
        network != nullptr && !network->IsInternetAvailable() && !offlineDetected) {
        offlineDetected = true;
        offlineNoticeOn = true;
        HandleOffline();
        if (!self) return;
    }
    if (offlineNoticeOn) ShowOfflineNotice();
    if (duplicateNoticeOn) ShowDuplicateSessionNotice();
    if (duplicateSessionDetected && !duplicateSessionHandled) {
        HandleDuplicateSession();
        return;
    }
    if (!self) return;
    ReviewTimedBans();
    // One case at most applies: a device ban hides an account ban, which hides an old build.
    // ReviewTimedBans must run first, or a ban that has just expired would be enforced once more.
    if (deviceBanned) {
        StopFieldActivity();
        ShowDeviceBanNotice();
    } else if (accountBan.banned) {
        StopFieldActivity();
        ShowAccountBanNotice();
    } else if (requiredVersion > 0 && buildVersion < requiredVersion) {
        ShowUpdateRequiredNotice();
    }
}

std::optional<std::int64_t> UpdateManager::NowMillis() const {
    const PlayerData::ServerClockReading clock = PlayerData::ReadServerClock();
    // A server clock that is not ready gives nothing rather than the device's time, which the
    // player can set; the ban then waits.
    if (clock.exists) return clock.ready ? std::optional<std::int64_t>(clock.nowMillis) : std::nullopt;
    return platform::Device::Current().UtcNowMillis();
}

bool UpdateManager::ShowOn(bool introFirst, const std::string& message) {
    IntroManager* intro = IntroManager::Instance();
    NoticeManager* notice = NoticeManager::Instance();
    if (introFirst) {
        // The comma runs ShowNotice and then returns true, meaning that a panel was found. The
        // second panel is tried only if the first does not exist.
        if (intro != nullptr) return intro->ShowNotice(message), true;
        if (notice != nullptr) return notice->ShowNotice(message), true;
    } else {
        if (notice != nullptr) return notice->ShowNotice(message), true;
        if (intro != nullptr) return intro->ShowNotice(message), true;
    }
    return false;
}

// A missing panel is not logged; RunCheck tries again a second later.
void UpdateManager::ShowOfflineNotice() { (void)ShowOn(false, texts::Show(texts::NoticeOffline)); }

void UpdateManager::ShowDuplicateSessionNotice() { (void)ShowOn(false, texts::Show(texts::NoticeDuplicateSession)); }

void UpdateManager::ShowUpdateRequiredNotice() {
    if (!ShowOn(true, texts::Show(texts::NoticeUpdateRequired))) {
        engine::Log::Error("no panel to show that this version {} is older than the required {}", buildVersion,
                           requiredVersion);
    }
}

void UpdateManager::ShowAccountBanNotice() {
    // The expiry is shown as the record writes it, not converted to the device's time zone.
    const std::string message = accountBan.expiry.empty()
                                    ? texts::Show(texts::NoticeAccountBanned)
                                    : texts::Show(texts::NoticeAccountBannedUntil) + accountBan.expiry;
    if (!ShowOn(true, message)) engine::Log::Error("no panel to show that the account is banned");
}

void UpdateManager::ShowDeviceBanNotice() {
    const std::string message = deviceBanDescription.empty()
                                    ? texts::Show(texts::NoticeDeviceBanned)
                                    : texts::Show(texts::NoticeDeviceBannedBecause) + deviceBanDescription;
    if (!ShowOn(true, message)) engine::Log::Error("no panel to show that the device is banned");
}

}  // namespace game
