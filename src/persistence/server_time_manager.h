// A clock anchored to the database's own clock. It writes the server-timestamp placeholder to a
// node, takes the value the database filled in as "now", and extrapolates with the device
// clock from there. Before the user is known it syncs on a shared node; once the hub has a user
// id it binds to two nodes under the user's own node and resyncs every 300 s, every 30 s during
// the 60 s after binding and after each resume.
//
// Readiness takes two value events per sync: a listener's first event after each sync request
// is ignored (the value already there, or the provisional local value of the write), the second
// (the value the server filled in) is applied.
//
// One per world, on an object of its own that survives scene loads (Instance() creates it).
// Main thread only: listeners, routines and the per-frame check all run in the world's frame.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/class_event.h"
#include "engine/component.h"
#include "engine/event.h"
#include "persistence/date_time.h"
#include "platform/database/listener.h"
#include "platform/database/reference.h"
#include "platform/database/server_value.h"

namespace game {

class ServerTimeManager final : public engine::Component {
    struct ReadyTag;
    struct UpdatedTag;
    struct ErrorTag;
    using ReadyEvent = engine::ClassEvent<ReadyTag>;
    using UpdatedEvent = engine::ClassEvent<UpdatedTag, DateTime>;
    using ErrorEvent = engine::ClassEvent<ErrorTag, const std::string&>;

public:
    static constexpr float kNormalResyncInterval = 300.0f;
    static constexpr float kFastResyncInterval = 30.0f;
    static constexpr float kFastWindow = 60.0f;
    static constexpr float kStartDelay = 0.5f;
    static constexpr std::int64_t kOfflineCapMillis = 86'400'000;   // 24 h
    static constexpr std::int64_t kOfflineFloorMillis = 60'000;     // 1 minute
    static constexpr const char* kObjectName = "ServerTimeManager";

    // The world's clock. When none is registered, the world is not quitting and a world is
    // running: an existing clock of the loaded scenes, else a new object with one (kept across
    // scene loads). Null during shutdown.
    [[nodiscard]] static ServerTimeManager* Instance();

    // Once, when the first server value is applied (again after ResetForNewUser).
    static engine::Listenable<>& OnServerTimeReady() { return ReadyEvent::Get(); }
    // After every applied server value, with CurrentTimeKST.
    static engine::Listenable<DateTime>& OnServerTimeUpdated() { return UpdatedEvent::Get(); }
    // When a server value cannot be applied, with the reason.
    static engine::Listenable<const std::string&>& OnServerTimeError() { return ErrorEvent::Get(); }

    [[nodiscard]] bool IsServerTimeReady() const { return ready; }
    // The unset instant while not ready; else the server instant of the last sync plus the
    // device time passed since.
    [[nodiscard]] DateTime CurrentTimeUtc() const;
    [[nodiscard]] DateTime CurrentTimeKST() const { return CurrentTimeUtc() + KstOffset; }
    [[nodiscard]] DateTime CurrentServerTime() const { return CurrentTimeKST(); }
    [[nodiscard]] DateTime CurrentServerTimeUtc() const { return CurrentTimeUtc(); }
    // CurrentTimeUtc in ms since the epoch. Before the clock is ready it is the unset
    // instant's (a large negative number): check IsServerTimeReady first.
    [[nodiscard]] std::int64_t ServerTimestamp() const { return UnixMillisOf(CurrentTimeUtc()); }
    // The value to write for "now": the server time in ms when ready, else the database's
    // server-timestamp placeholder.
    [[nodiscard]] nlohmann::json DatabaseTimestamp() const;
    // Server clock minus this client's clock, seconds, as the database last reported it.
    [[nodiscard]] double ServerTimeOffset() const { return serverTimeOffset; }
    // Time since `lastOnlineTimestamp` (ms), capped at 24 h; zero when under a minute, in the
    // future, not positive, or while not ready.
    [[nodiscard]] Duration CalculateOfflineTime(std::int64_t lastOnlineTimestamp) const;
    // Forgets everything learned and starts over in the shared phase (fast mode is kept).
    void ResetForNewUser();

    // For tests and diagnostics.
    [[nodiscard]] bool UserNodesBound() const { return userNodesBound; }
    [[nodiscard]] bool IsFastMode() const { return fastMode; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;  // the periodic resync check
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::Routine ServerTimeStartupRoutine();
    engine::Routine FastResyncWindow();
    void OnSharedTimeWritten(std::uint64_t epoch);
    void BindUserNodes();
    void UnbindTimeNodes();
    void RequestSync();
    // Counts a value event; true when it is the second or later since the counter's reset.
    static bool CountEvent(const platform::database::ValueEvent& event, int& counter);
    void OnSharedTimeChanged(const platform::database::ValueEvent& event);
    void OnUserSyncNodeChanged(const platform::database::ValueEvent& event);
    void OnUserCheckNodeChanged(const platform::database::ValueEvent& event);
    void OnServerOffsetChanged(const platform::database::ValueEvent& event);
    void ApplyServerTime(const platform::database::Snapshot& snapshot);
    void StartStartupRoutine();
    [[nodiscard]] DateTime DeviceNowUtc() const;
    [[nodiscard]] float GameTime() const;

    bool ready = false;
    DateTime serverInstantAtSync = UnsetDateTime;
    DateTime deviceInstantAtSync = UnsetDateTime;
    double serverTimeOffset = 0.0;
    int sharedEventCount = 0;
    int userSyncEventCount = 0;
    int userCheckEventCount = 0;
    float lastPeriodicRequestTime = 0.0f;
    bool fastMode = true;
    bool userNodesBound = false;
    bool sharedMode = true;
    // Bumped by ResetForNewUser, so a write begun before it does not attach a listener after.
    std::uint64_t epoch = 0;
    // Built once: every sync writes it.
    const nlohmann::json timestampPlaceholder = platform::database::ServerValue::Timestamp();
    engine::RoutineHandle startupRoutine;
    engine::RoutineHandle fastResyncWindow;

    platform::database::Reference serverOffsetNode;
    platform::database::Reference sharedTimeNode;
    platform::database::Reference userSyncNode;
    platform::database::Reference userCheckNode;
    platform::database::ListenerRegistration serverOffsetListener;
    platform::database::ListenerRegistration sharedTimeListener;
    platform::database::ListenerRegistration userSyncListener;
    platform::database::ListenerRegistration userCheckListener;
};

}  // namespace game
