// The server-anchored clock.
#include "persistence/server_time_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/world.h"
#include "persistence/database_keys.h"
#include "persistence/database_value.h"
#include "persistence/user_data_hub.h"
#include "persistence/user_node_codec.h"
#include "platform/database/database_client.h"
#include "platform/database/path.h"
#include "platform/database/server_value.h"

namespace game {

namespace {

using platform::database::DatabaseClient;
using platform::database::Reference;
using platform::database::ServerValue;
using platform::database::ValueEvent;
using Clock = engine::Service<ServerTimeManager>;

// Set when the application quits, so that no clock is created during shutdown.
struct ServerTimeShutdown {
    bool quitting = false;
};

// Returns a reference into the world's registry, so callers can both test and set the flag. It
// starts false and is separate for each world.
bool& Quitting(engine::World& world) { return world.registry().GetOrCreate<ServerTimeShutdown>().quitting; }

// A write of the server-timestamp placeholder whose outcome nobody waits for.
void WritePlaceholder(const Reference& node, const nlohmann::json& placeholder) {
    engine::Task<void> write = node.SetValue(placeholder);
    // The empty continuation takes the finished task, whether it succeeded or failed. A lost write
    // only means that no new value arrives from it; the next request tries again.
    write.ContinueWith([](const engine::Task<void>&) {});
}

// The condition the startup routine waits on. A missing hub counts as no user, so the wait goes on
// until a hub with a user id appears.
bool HubHasUser() {
    const IUserDataHub* hub = engine::Service<IUserDataHub>::Find();
    return hub != nullptr && !hub->UserId().empty();
}

}  // namespace

ServerTimeManager* ServerTimeManager::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) return nullptr;
    // The cheapest answer comes first: the registered clock, then one already in the scenes, and
    // only then a new object. The quit test stands before the last two, so a late call during
    // shutdown gets null instead of a new clock.
    if (ServerTimeManager* clock = Clock::Find(*world)) return clock;
    if (Quitting(*world) || world->isQuitting()) return nullptr;
    if (ServerTimeManager* found = Clock::FindInScenes()) return found;
    engine::GameObject& object = engine::GameObject::Create(kObjectName);
    object.AddComponent<ServerTimeManager>();  // registers itself in Awake
    return Clock::Find(*world);
}

void ServerTimeManager::Awake() {
    // Only the clock that wins the registration goes on. A second one destroys its object and
    // returns before it can be kept across scene loads or touch the quit flag.
    if (!Clock::Register(*this)) {
        engine::Destroy(gameObject());  // a second clock
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    Quitting(world()) = false;
}

void ServerTimeManager::Start() {
    // ResetForNewUser may already have started the routine; a second one would add its listeners
    // and write the shared node twice.
    if (!startupRoutine.IsRunning()) StartStartupRoutine();
}

void ServerTimeManager::StartStartupRoutine() { startupRoutine = StartRoutine(ServerTimeStartupRoutine()); }

// Runs in two phases. It first asks for the time through a shared node, which needs no user, and
// then waits for a signed-in user and moves to that user's own nodes. Without a database client it
// ends early and the clock stays unready.
engine::Routine ServerTimeManager::ServerTimeStartupRoutine() {
    co_await engine::WaitSeconds(kStartDelay);
    DatabaseClient* client = engine::Service<platform::database::DatabaseClient>::Find(world());
    if (client == nullptr) {
        engine::Log::Error("the server clock cannot start: this world has no database client");
        co_return;
    }
    serverOffsetNode = client->GetReference(Reference::kServerTimeOffsetPath);
    // The callback captures this, so the listener has to be removed before the clock goes away;
    // UnbindTimeNodes does that on quit, destruction and reset.
    serverOffsetListener = serverOffsetNode.AddValueListener([this](const ValueEvent& e) { OnServerOffsetChanged(e); });

    sharedTimeNode = client->GetReference(DatabaseKeys::SharedServerTime);
    engine::Task<void> written = sharedTimeNode.SetValue(timestampPlaceholder);
    // The write can finish after this clock is destroyed or reset. The Ref turns null in the first
    // case, and the saved epoch no longer matches in the second.
    const engine::Ref<ServerTimeManager> self(this);
    const std::uint64_t startedIn = epoch;
    written.ContinueWith([self, startedIn](const engine::Task<void>& write) {
        if (!write.IsCompletedSuccessfully()) return;  // no shared phase: ready only once bound
        if (ServerTimeManager* clock = self.Get()) clock->OnSharedTimeWritten(startedIn);
    });

    co_await engine::WaitUntil(HubHasUser);
    BindUserNodes();
}

void ServerTimeManager::OnSharedTimeWritten(std::uint64_t startedIn) {
    // A write that lands after binding (or after a reset) must not bring the shared listener back.
    if (startedIn != epoch || !sharedMode || userNodesBound) return;
    sharedTimeListener = sharedTimeNode.AddValueListener([this](const ValueEvent& e) { OnSharedTimeChanged(e); });
}

void ServerTimeManager::BindUserNodes() {
    // Binding happens once per user; the flag is cleared only by ResetForNewUser. Each early
    // return below leaves the flags alone, so the clock stays in its shared phase.
    if (userNodesBound) return;
    const IUserDataHub* hub = engine::Service<IUserDataHub>::Find();
    const std::string userId = hub ? hub->UserId() : std::string();
    if (userId.empty()) return;
    // The id becomes part of a database path, so one that is not a valid key is refused before any
    // reference is built from it.
    if (const auto problem = platform::database::KeyProblem(userId)) {
        engine::Log::Error("the server clock does not bind to the user id \"{}\": it {}", userId, *problem);
        return;
    }
    DatabaseClient* client = engine::Service<platform::database::DatabaseClient>::Find(world());
    if (client == nullptr) return;

    // Both flags must change before RequestSync below, which uses them to choose the nodes it
    // writes. The listeners are also added before that call, so that they are in place for the
    // values it causes.
    userNodesBound = true;
    sharedMode = false;
    sharedTimeListener.Remove();
    const Reference user = UserNodeCodec::NodeOf(client->RootReference(), userId);
    userSyncNode = user.Child(UserNodeCodec::ServerTimeSyncKey());
    userCheckNode = user.Child(UserNodeCodec::ServerTimeCheckKey());
    userSyncListener = userSyncNode.AddValueListener([this](const ValueEvent& e) { OnUserSyncNodeChanged(e); });
    userCheckListener = userCheckNode.AddValueListener([this](const ValueEvent& e) { OnUserCheckNodeChanged(e); });
    RequestSync();
    fastResyncWindow = StartRoutine(FastResyncWindow());
}

void ServerTimeManager::UnbindTimeNodes() {
    serverOffsetListener.Remove();
    sharedTimeListener.Remove();
    userSyncListener.Remove();
    userCheckListener.Remove();
}

void ServerTimeManager::RequestSync() {
    // The counters go back to 0 before the write, because CountEvent measures from the latest
    // request. In neither phase, with no shared mode and no bound user, this does nothing.
    if (sharedMode) {
        sharedEventCount = 0;
        WritePlaceholder(sharedTimeNode, timestampPlaceholder);
    } else if (userNodesBound) {
        userSyncEventCount = 0;
        userCheckEventCount = 0;
        WritePlaceholder(userSyncNode, timestampPlaceholder);
        WritePlaceholder(userCheckNode, timestampPlaceholder);
    }
}

// Skips the first value after a request and accepts the second and later ones: from 0, the first
// event makes the counter 1 and gives false, the next makes it 2 and gives true. Errors and absent
// nodes do not advance it.
bool ServerTimeManager::CountEvent(const ValueEvent& event, int& counter) {
    if (event.error || !event.snapshot.Exists()) return false;
    return ++counter >= 2;
}

void ServerTimeManager::OnSharedTimeChanged(const ValueEvent& event) {
    if (CountEvent(event, sharedEventCount)) ApplyServerTime(event.snapshot);
}

void ServerTimeManager::OnUserSyncNodeChanged(const ValueEvent& event) {
    if (CountEvent(event, userSyncEventCount)) ApplyServerTime(event.snapshot);
}

void ServerTimeManager::OnUserCheckNodeChanged(const ValueEvent& event) {
    // Written on every sync to see the round trip; its values are not used.
    (void)CountEvent(event, userCheckEventCount);
}

void ServerTimeManager::OnServerOffsetChanged(const ValueEvent& event) {
    if (event.error || !event.snapshot.Exists()) return;
    const std::string raw = event.snapshot.GetRawJsonValue();
    try {
        const nlohmann::json value = nlohmann::json::parse(raw);
        if (!value.is_number() || !std::isfinite(value.get<double>())) return;
        // The value arrives in milliseconds and is kept in seconds: 1500 becomes 1.5. Text that
        // cannot be parsed, or is not a finite number, leaves the previous offset in place.
        serverTimeOffset = value.get<double>() / 1000.0;
    } catch (const std::exception&) {
    }
}

void ServerTimeManager::ApplyServerTime(const platform::database::Snapshot& snapshot) {
    const std::optional<std::int64_t> millis = DatabaseValue::ParseLong(snapshot.GetRawJsonValue());
    if (!millis) return;
    try {
        // Converted first because it can throw: an instant out of range then leaves the old pair
        // and the ready state as they were. The device time is read right after it, since the two
        // instants are only useful as a pair taken at the same moment.
        serverInstantAtSync = DateTimeFromUnixMillis(*millis);
        deviceInstantAtSync = DeviceNowUtc();
        const bool wasReady = ready;
        // Set before the events, so a handler can already ask for the time. The ready event comes
        // only on the change from unready, so once per user, while the update event follows each
        // accepted value.
        ready = true;
        if (!wasReady) ReadyEvent::Get(world()).Raise();
        UpdatedEvent::Get(world()).Raise(CurrentTimeKST());
    } catch (const std::exception& e) {
        ErrorEvent::Get(world()).Raise(e.what());
    }
}

void ServerTimeManager::Update() {
    if (!ready || !userNodesBound) return;
    const float interval = fastMode ? kFastResyncInterval : kNormalResyncInterval;
    const float now = GameTime();
    // Measures from the last periodic request only; syncs from binding or from resuming do not
    // move this mark. Nothing periodic is sent before the clock is ready and bound.
    if (now - lastPeriodicRequestTime > interval) {
        RequestSync();
        lastPeriodicRequestTime = now;
    }
}

engine::Routine ServerTimeManager::FastResyncWindow() {
    co_await engine::WaitSeconds(kFastWindow);
    fastMode = false;
}

void ServerTimeManager::OnApplicationPause(bool paused) {
    // Acts only on resuming, and only when there is a time to refresh. The old window is stopped
    // before a new one starts, or it would end the fast mode too early: resuming again late in a
    // window gives a full new window.
    if (paused || !ready) return;
    RequestSync();
    fastMode = true;
    if (fastResyncWindow.IsRunning()) StopRoutine(fastResyncWindow);
    fastResyncWindow = StartRoutine(FastResyncWindow());
}

void ServerTimeManager::OnApplicationQuit() {
    // Set before the registration is released, so an Instance call that follows finds no clock and
    // does not create one.
    Quitting(world()) = true;
    Clock::Release(*this);
    UnbindTimeNodes();
}

void ServerTimeManager::OnDestroy() {
    Clock::Release(*this);
    UnbindTimeNodes();
    StopAllRoutines();
}

void ServerTimeManager::ResetForNewUser() {
    // Listeners go first, so no event for the previous user can make the clock ready again after
    // the fields are cleared.
    UnbindTimeNodes();
    ready = false;
    serverInstantAtSync = UnsetDateTime;
    deviceInstantAtSync = UnsetDateTime;
    serverTimeOffset = 0.0;
    sharedEventCount = 0;
    userSyncEventCount = 0;
    userCheckEventCount = 0;
    userNodesBound = false;
    sharedMode = true;
    // Makes a shared write still under way from the previous run stale, so OnSharedTimeWritten
    // ignores it.
    ++epoch;
    if (fastResyncWindow.IsRunning()) StopRoutine(fastResyncWindow);
    // A routine still waiting for a user must stop before the new one starts, or both would go on
    // to bind.
    if (startupRoutine.IsRunning()) StopRoutine(startupRoutine);
    StartStartupRoutine();
}

DateTime ServerTimeManager::CurrentTimeUtc() const {
    if (!ready) return UnsetDateTime;
    // Adds the device time passed since the sync, so a wrong device clock cancels out. With server
    // 10:00:00 and device 09:58:00 at the sync, a device reading of 09:59:30 gives 10:01:30.
    // Moving the device clock shifts the result until the next sync.
    return serverInstantAtSync + (DeviceNowUtc() - deviceInstantAtSync);
}

nlohmann::json ServerTimeManager::DatabaseTimestamp() const {
    if (ready) return ServerTimestamp();
    return ServerValue::Timestamp();
}

Duration ServerTimeManager::CalculateOfflineTime(std::int64_t lastOnlineTimestamp) const {
    if (!ready) return Duration::zero();
    const std::int64_t now = ServerTimestamp();
    // A missing last-online time, or one later than now, counts as no time away: 5000 against a
    // current 4000 gives zero, not minus 1000.
    if (lastOnlineTimestamp < 1 || now < lastOnlineTimestamp) return Duration::zero();
    // Long absences are cut to the cap, and ones shorter than the floor give zero; an absence
    // equal to the floor still counts in full.
    const std::int64_t elapsed = std::min(now - lastOnlineTimestamp, kOfflineCapMillis);
    if (elapsed < kOfflineFloorMillis) return Duration::zero();
    return Duration{elapsed};
}

DateTime ServerTimeManager::DeviceNowUtc() const {
    return DateTime{std::chrono::milliseconds{world().DeviceNowMillis()}};
}

float ServerTimeManager::GameTime() const { return static_cast<float>(world().time().timeAsDouble); }

}  // namespace game
