// The database access layer and its write queue.
#include "persistence/database_service.h"

#include <exception>
#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/text.h"
#include "engine/world.h"
#include "persistence/account_codec.h"
#include "persistence/acquisition_log.h"
#include "persistence/database_keys.h"
#include "persistence/nickname_registry.h"
#include "persistence/server_time_manager.h"
#include "persistence/user_data_hub.h"
#include "persistence/user_node_codec.h"
#include "platform/auth/auth_client.h"
#include "platform/database/database_client.h"
#include "platform/database/database_error.h"
#include "platform/database/path.h"

namespace game {

namespace {

using json = nlohmann::json;
using platform::database::Reference;
using platform::database::Snapshot;

// Class-wide: whether the database's local persistence was switched off for this client.
struct DatabasePersistence {
    bool persistenceConfigured = false;
};

// The acquisition log entries this client has written in its run.
struct AcquisitionLogSerial {
    std::uint64_t last = 0;
};

// What a failed write says, and whether the database refused it for what it holds (a path or
// value it can never take) rather than for a reason that may pass.
struct WriteFailure {
    std::string message;
    bool refusedAsWritten = false;
};

WriteFailure FailureOf(const std::exception_ptr& error) {
    using platform::database::DatabaseErrorCode;
    try {
        std::rethrow_exception(error);
    } catch (const platform::database::DatabaseException& e) {
        return {e.what(), e.code() == DatabaseErrorCode::InvalidPath || e.code() == DatabaseErrorCode::InvalidValue};
    } catch (const std::exception& e) {
        return {e.what()};
    } catch (...) {
        return {"an unknown failure"};
    }
}

bool HasAuthorizationMarker(std::string_view message) {
    return engine::text::ToLowerAscii(message).find(DatabaseService::kAuthorizationFailureMarker) != std::string::npos;
}

// The single key `text` may be used as, or the reason it may not.
std::optional<std::string> NotAKey(std::string_view what, const std::string& text) {
    if (const auto problem = platform::database::KeyProblem(text)) {
        return fmt::format("the {} \"{}\" cannot name a database node: it {}", what, text, *problem);
    }
    return std::nullopt;
}

}  // namespace

void DatabaseService::Initialize() {
    auto* client = engine::Service<platform::database::DatabaseClient>::Find(world());
    if (client == nullptr) {
        engine::Log::Error("the database service has no database client in world {}", world().name());
        WatchSignIn();
        return;
    }
    // Queued writes are never kept on the device: what was not flushed is lost with the process.
    bool& configured = world().registry().GetOrCreate<DatabasePersistence>().persistenceConfigured;
    if (!configured) {
        try {
            client->SetPersistenceEnabled(false);
            configured = true;
        } catch (const std::exception&) {
            // Left unset: the next service tries again.
        }
    }
    rootReference = client->RootReference();
    userNodeKept = false;
    client->GoOnline();
    WatchSignIn();
}

void DatabaseService::WatchSignIn() {
    if (signInWatch.Active()) return;
    if (auto* auth = engine::Service<platform::AuthClient>::Find(world())) {
        signInWatch = auth->StateChanged().Subscribe([this] { OnSignedInUserChanged(); });
    }
}

void DatabaseService::OnDestroy() { signInWatch.Unsubscribe(); }

bool DatabaseService::AcceptUserId(const std::string& userId, std::string_view what) {
    if (userId.empty()) {
        engine::Log::Error("refused to {} the user node: no user id was given", what);
        return false;
    }
    if (const auto problem = NotAKey("user id", userId)) {
        engine::Log::Error("refused to {} the user node: {}", what, *problem);
        return false;
    }
    return true;
}

const Reference& DatabaseService::UserNode(const std::string& userId) {
    if (!userNodeKept || userId != userNodeId) {
        userNode = UserNodeCodec::NodeOf(rootReference, userId);
        userNodeId = userId;
        userNodeKept = true;
    }
    return userNode;
}

std::string DatabaseService::SignedInUserId() const {
    const auto* auth = engine::Service<platform::AuthClient>::Find(world());
    return auth ? auth->CurrentUserId() : std::string();
}

bool DatabaseService::IsSignedIn() const {
    const auto* auth = engine::Service<platform::AuthClient>::Find(world());
    return auth != nullptr && auth->CurrentUser() && !auth->CurrentUser()->userId.empty();
}

float DatabaseService::GameTime() const { return static_cast<float>(world().time().timeAsDouble); }

// --- Loads. ---

engine::Task<std::optional<Snapshot>> DatabaseService::LoadUserData(std::string userId) {
    if (userId.empty()) co_return std::nullopt;
    if (const auto problem = NotAKey("user id", userId)) {
        engine::Log::Error("refused to load the user node: {}", *problem);
        co_return std::nullopt;
    }
    const Reference node = UserNode(userId);
    engine::Task<Snapshot> firstRead = node.GetValue();
    Snapshot snapshot = co_await firstRead;
    // A node this sparse may be one whose creation is still arriving: look once more.
    if (snapshot.Exists() && snapshot.ChildrenCount() <= kSparseNodeChildren) {
        co_await engine::Delay(kSparseNodeRereadDelay);
        engine::Task<Snapshot> secondRead = node.GetValue();
        snapshot = co_await secondRead;
    }
    co_return snapshot;
}

engine::Task<std::optional<Snapshot>> DatabaseService::LoadLoginData(std::string userId) {
    if (userId.empty()) co_return std::nullopt;
    if (const auto problem = NotAKey("user id", userId)) {
        engine::Log::Error("refused to load the account branch: {}", *problem);
        co_return std::nullopt;
    }
    try {
        engine::Task<Snapshot> read = UserNode(userId).Child(AccountCodec::Key()).GetValue();
        Snapshot account = co_await read;
        co_return account;
    } catch (const std::exception& e) {
        engine::Log::Warning("could not read the account branch of user {}: {}", userId, e.what());
        co_return std::nullopt;
    }
}

engine::Task<bool> DatabaseService::CheckNicknameExists(std::string nickname) {
    if (const auto problem = NotAKey("nickname", nickname)) throw engine::TaskError(*problem);
    const std::string self = SignedInUserId();
    engine::Task<Snapshot> read = NicknameRegistry::EntryOf(rootReference, nickname).GetValue();
    const Snapshot entry = co_await read;
    co_return entry.Exists() && !NicknameRegistry::IsOwner(entry.Value(), self);
}

// --- Writes to the user node. ---

void DatabaseService::UpdateData(const std::string& userId, std::string_view path, json value, bool immediate) {
    if (!AcceptUserId(userId, "write")) return;
    if (immediate) {
        PushUpdates(userId, UpdateMap{{std::string(path), std::move(value)}});
    } else {
        Enqueue(userId, path, std::move(value));
    }
}

void DatabaseService::UpdateMultipleData(const std::string& userId, const UpdateMap& updates, bool immediate) {
    if (!AcceptUserId(userId, "write")) return;
    if (immediate) {
        PushUpdates(userId, updates);
    } else {
        for (const auto& [path, value] : updates) Enqueue(userId, path, value);
    }
}

void DatabaseService::Enqueue(const std::string& userId, std::string_view path, json value) {
    WatchSignIn();
    if (const auto problem = pending.Put(userId, path, std::move(value))) {
        engine::Log::Error("refused to queue a write of \"{}\" for user {}: {}", path, userId, *problem);
    }
}

void DatabaseService::PushUpdates(const std::string& userId, const UpdateMap& updates) {
    if (!IsSignedIn() || updates.empty()) return;
    // What is queued at these paths goes with the write, so no older value lands after it.
    PendingUpdates::Sending sending;
    if (const auto problem = pending.TakeWith(userId, updates, sending)) {
        engine::Log::Error("refused to write {} updates to the user node of {}: {}", updates.size(), userId, *problem);
        return;
    }
    Send(userId, std::move(sending));
}

void DatabaseService::Send(const std::string& userId, PendingUpdates::Sending sending) {
    FailedFlushRequeue requeue{engine::Ref<DatabaseService>(this), userId, std::move(sending)};
    engine::Task<void> write = UserNode(userId).UpdateChildren(requeue.sending.batch);
    write.ContinueWith([requeue = std::move(requeue)](const engine::Task<void>& done) mutable { requeue.OnWriteDone(done); });
}

engine::Task<void> DatabaseService::SavePendingUpdates(std::string userId) {
    if (!AcceptUserId(userId, "flush the queue to")) co_return;
    if (pending.Empty(userId) || !IsSignedIn()) co_return;
    PendingUpdates::Sending sending = pending.TakeToSend(userId);
    const engine::Ref<DatabaseService> self(this);
    engine::Task<void> write = UserNode(userId).UpdateChildren(sending.batch);
    std::exception_ptr error;
    try {
        co_await write;
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    DatabaseService* service = self.Get();
    if (service == nullptr) co_return;  // the hub is gone; so is the queue
    if (!error) service->lastSaveTime_ = service->GameTime();
    service->SettleBatch(userId, sending, error);
    service->pending.Recycle(std::move(sending));
    service->spareUserId = std::move(userId);  // the room of the next flush's copy
}

void DatabaseService::SavePendingUpdatesImmediate(const std::string& userId) {
    if (!AcceptUserId(userId, "flush the queue to")) return;
    if (pending.Empty(userId) || !IsSignedIn()) return;
    Send(userId, pending.TakeToSend(userId));
}

void DatabaseService::FailedFlushRequeue::OnWriteDone(const engine::Task<void>& write) {
    DatabaseService* owner = service.Get();
    if (owner == nullptr) return;
    owner->SettleBatch(userId, sending, write.Exception());
    owner->pending.Recycle(std::move(sending));
}

void DatabaseService::SettleBatch(const std::string& userId, const PendingUpdates::Sending& sending,
                                  const std::exception_ptr& error) {
    if (!error) {
        pending.Sent(userId, sending.ticket);
        return;
    }
    const WriteFailure failure = FailureOf(error);
    if (failure.refusedAsWritten) {
        // Sent again it would only be refused again, and take every later write of the batch
        // it joins down with it.
        pending.Sent(userId, sending.ticket);
        engine::Log::Error("the database refused {} updates of user {} as they are; they are dropped: {}",
                           sending.batch.size(), userId, failure.message);
        return;
    }
    RequeueBatch(userId, sending, failure.message);
}

void DatabaseService::RequeueBatch(const std::string& userId, const PendingUpdates::Sending& sending, const std::string& error) {
    const std::size_t count = sending.batch.size();
    if (SignedInUserId() == userId) {
        pending.Requeue(userId, sending);
        engine::Log::Warning("saving {} updates of user {} failed; they stay queued: {}", count, userId, error);
    } else {
        pending.Sent(userId, sending.ticket);
        engine::Log::Warning("saving {} updates of user {} failed after the user signed out; they are dropped: {}",
                             count, userId, error);
    }
    if (HasAuthorizationMarker(error)) RefreshAuthToken();
}

void DatabaseService::ProcessAutoSave(const std::string& userId) {
    const float now = GameTime();
    if (now - lastSaveTime_ <= kAutoSaveInterval) return;
    // Once the interval has passed the check runs every frame until a flush lands: with nothing
    // queued for a user id that could be written it would find nothing to send, so no flush is
    // started (a refused user id still has its flush refuse it, with its error).
    const bool nothingToSend = pending.Empty(userId) && !userId.empty() && !platform::database::KeyProblem(userId);
    if (!nothingToSend) {
        // The flush's own copy of the user id, made in the room the last flush gave back.
        std::string id = std::move(spareUserId);
        id.assign(userId);
        engine::Task<void> flush = SavePendingUpdates(std::move(id));
    }
    IUserDataHub* hub = engine::Service<IUserDataHub>::Find(world());
    if (hub == nullptr) return;
    // The check keeps passing while the queue is empty or its flush fails; the record is
    // published once per interval, not every frame.
    if (lastFieldHeroPublishTime && now - *lastFieldHeroPublishTime <= kAutoSaveInterval) return;
    lastFieldHeroPublishTime = now;
    engine::Task<void> publish = hub->SaveFieldHeroData();
}

std::size_t DatabaseService::DiscardPendingUpdates(const std::string& userId, std::string_view path) {
    return pending.DropUnder(userId, path);
}

void DatabaseService::OnSignedInUserChanged() {
    const std::string current = SignedInUserId();
    if (const std::size_t dropped = pending.DropAllBut(current)) {
        engine::Log::Warning("dropped {} queued updates that the signed-out user could not send", dropped);
    }
}

void DatabaseService::RefreshAuthToken() const {
    auto* auth = engine::Service<platform::AuthClient>::Find(world());
    if (auth == nullptr || !auth->CurrentUser()) return;
    engine::Task<std::string> refresh = auth->TokenAsync(true);
    refresh.ContinueWith([](const engine::Task<std::string>& done) {
        if (done.IsFaulted()) engine::Log::Warning("refreshing the sign-in token failed: {}", done.ErrorMessage());
    });
}

// --- Other writes. ---

engine::Task<void> DatabaseService::RegisterNickname(std::string nickname, std::string userId, json timestamp) {
    if (const auto problem = NotAKey("nickname", nickname)) throw engine::TaskError(*problem);
    if (const auto problem = NotAKey("user id", userId)) throw engine::TaskError(*problem);
    json entry = NicknameRegistry::Entry(userId, std::move(timestamp));
    // Create-if-absent, or renew an entry that is already this user's; anyone else's stays.
    const Reference node = NicknameRegistry::EntryOf(rootReference, nickname);
    engine::Task<platform::database::TransactionResult> claim =
        node.RunTransaction([entry = std::move(entry), userId](const json& current) -> std::optional<json> {
            if (current.is_null() || NicknameRegistry::IsOwner(current, userId)) return entry;
            return std::nullopt;
        });
    const platform::database::TransactionResult result = co_await claim;
    if (!result.committed) {
        throw NicknameTakenError(fmt::format("the nickname \"{}\" is registered to another player", nickname));
    }
}

engine::Task<void> DatabaseService::SaveHeroAcquisitionLog(std::string heroName, std::string source) {
    return SaveAcquisitionLog(DatabaseKeys::HeroAcquisitionLogs, std::move(heroName), std::move(source));
}

engine::Task<void> DatabaseService::SaveItemAcquisitionLog(std::string itemName, std::string source) {
    return SaveAcquisitionLog(DatabaseKeys::ItemAcquisitionLogs, std::move(itemName), std::move(source));
}

engine::Task<void> DatabaseService::SaveAcquisitionLog(std::string_view root, std::string name, std::string source) {
    try {
        // A clock that is not ready yet would date every entry 0001-01-01 09:00:00,000: take
        // the device clock then.
        const ServerTimeManager* clock = engine::Service<ServerTimeManager>::Find(world());
        const DateTime kst = clock != nullptr && clock->IsServerTimeReady()
                                 ? clock->CurrentTimeKST()
                                 : DateTime{std::chrono::milliseconds{world().DeviceNowMillis()}} + KstOffset;
        const IUserDataHub* hub = engine::Service<IUserDataHub>::Find(world());
        const std::string userId = hub ? hub->UserId() : std::string();
        const std::uint64_t serial = ++world().registry().GetOrCreate<AcquisitionLogSerial>().last;
        const std::string key = AcquisitionLog::EntryKey(name, kst, userId, serial);
        json entry = AcquisitionLog::Entry(std::move(source), hub ? hub->Nickname() : std::string(), userId);
        engine::Task<void> write = rootReference.Child(root).ChildKey(key).SetValue(std::move(entry));
        co_await write;
    } catch (const std::exception&) {
        // The logs are a record for the operators; losing one entry must never reach the game.
    }
}

}  // namespace game
