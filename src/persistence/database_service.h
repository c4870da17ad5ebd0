// The gateway between the player's records and the database for everything under a user node
// (users/<user id>), plus the nickname registry and the hero and item acquisition logs. Every
// write of the record goes through it, with paths and values from the branch codecs. Two other
// writers touch a user node, each on purpose:
//  - NewUserFactory::CreateNewUser writes the creation document once, through the database
//    client: it must read the node, write it and read it back, each step awaited, before any
//    record (or hub) for the account exists, and this service's writes are fire and forget.
//  - ServerTimeManager writes the server-timestamp placeholder to its own two nodes,
//    users/<user id>/serverTimeSync and .../serverTimeCheck, and listens to them: they are no
//    part of the record, and each sync needs the write at once and both of its value events.
//
// Writes to the user node are multi-path updates, sent either at once (immediate) or queued:
// the queue keeps the latest value per path and is flushed when more than 30 s of game time
// have passed since the last successful flush of a non-empty queue (ProcessAutoSave, checked
// every frame by the hub) and whenever the hub saves (pause, focus loss, quit, sign-out).
//
// What callers can rely on:
//  - Writes never throw. A write for an empty user id, or one that is not a single valid key,
//    is refused with a logged error and never reaches the users root.
//  - Each queued update belongs to the user it was queued for and is only ever written under
//    that user's node. When the signed-in user changes (sign-out, another sign-in), what was
//    queued for anyone else is dropped with a logged warning: the hub flushes before it signs
//    out, so that is only what the signed-out user could no longer send.
//  - An immediate write takes with it what is queued at, above or below its paths, so an older
//    value never lands after it.
//  - A failed flush or immediate write goes back to the front of its user's queue (newer queued
//    values of the same paths win, and what later writes changed inside its nodes stays
//    changed), so it lands with the next flush, before any write made after it. Only a write the
//    database refuses for what it holds (a path or value it can never take) is dropped, with a
//    logged error. A failure carrying the authorisation marker also asks for one forced refresh
//    of the sign-in token.
//  - Completions run on the main thread, from the world's frame pump.
//
// A component of the hub's object, created and initialised by the hub. Main thread only.
#pragma once

#include <cstddef>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/task.h"
#include "persistence/pending_updates.h"
#include "persistence/update_map.h"
#include "platform/database/reference.h"
#include "platform/database/snapshot.h"

namespace game {

// RegisterNickname found the nickname registered to another player.
class NicknameTakenError : public engine::TaskError {
public:
    using engine::TaskError::TaskError;
};

class DatabaseService final : public engine::Component {
public:
    // Path below the user node -> value (null removes the path).
    using UpdateMap = game::UpdateMap;

    static constexpr float kAutoSaveInterval = 30.0f;
    // A database failure whose message holds this text means the sign-in token was refused.
    static constexpr std::string_view kAuthorizationFailureMarker = "permission denied";
    // A user node with at most this many children is read a second time, 500 ms later.
    static constexpr std::size_t kSparseNodeChildren = 4;
    static constexpr double kSparseNodeRereadDelay = 0.5;

    // Once, after the hub adds the component: takes the database's root and starts following
    // the world's sign-in (or does so at the first queued write, if the world's authentication
    // client comes later).
    void Initialize();

    // --- Loads: results arrive on the main thread. ---
    // The user node, or none for an empty or invalid user id. A node with at most 4 children
    // is read again 500 ms later and the second read is the result. Read failures fail the task.
    [[nodiscard]] engine::Task<std::optional<platform::database::Snapshot>> LoadUserData(std::string userId);
    // The account branch of the user node, or none (also on any failure).
    [[nodiscard]] engine::Task<std::optional<platform::database::Snapshot>> LoadLoginData(std::string userId);
    // Whether the registry holds `nickname` for another player: an entry of the signed-in user
    // counts as free. Fails for a nickname that is not a single valid key, and when the read
    // fails.
    [[nodiscard]] engine::Task<bool> CheckNicknameExists(std::string nickname);

    // --- Writes to the user node: fire and forget. ---
    void UpdateData(const std::string& userId, std::string_view path, nlohmann::json value, bool immediate);
    void UpdateMultipleData(const std::string& userId, const UpdateMap& updates, bool immediate);
    // Flushes `userId`'s queue as one update and waits for it; `lastSaveTime` moves on success.
    // Nothing happens for an empty queue, an empty user id or while nobody is signed in.
    engine::Task<void> SavePendingUpdates(std::string userId);
    // The same flush without waiting: a failed batch goes back into the queue when its result
    // arrives. Never moves `lastSaveTime`.
    void SavePendingUpdatesImmediate(const std::string& userId);
    // The per-frame check: once more than kAutoSaveInterval has passed since the last
    // successful flush, flushes the queue and publishes the field-hero record through the hub
    // (the record at most once per interval).
    void ProcessAutoSave(const std::string& userId);

    // --- Other writes: awaitable. ---
    // Sets nicknames/<nickname> to {userId, createdAt: timestamp} in one transaction that takes
    // the entry only while it is free or already `userId`'s: of two players racing for one
    // nickname exactly one gets it. Fails with NicknameTakenError when another player holds it,
    // for a nickname or user id that is not a single valid key, and when the write fails.
    engine::Task<void> RegisterNickname(std::string nickname, std::string userId, nlohmann::json timestamp);
    // Writes one entry of the hero or item log; every failure is swallowed.
    engine::Task<void> SaveHeroAcquisitionLog(std::string heroName, std::string source);
    engine::Task<void> SaveItemAcquisitionLog(std::string itemName, std::string source);

    // --- The queue, for the sub-managers that rewrite a branch and for tests. ---
    [[nodiscard]] const PendingUpdates& pendingUpdates() const { return pending; }
    // Drops what is queued for `userId` at or below `path` (a branch about to be written whole).
    std::size_t DiscardPendingUpdates(const std::string& userId, std::string_view path);
    [[nodiscard]] float lastSaveTime() const { return lastSaveTime_; }
    [[nodiscard]] bool IsSignedIn() const;

protected:
    void OnDestroy() override;

private:
    // Keeps a batch with the service until the write of an immediate flush or an immediate
    // write completes.
    struct FailedFlushRequeue {
        engine::Ref<DatabaseService> service;
        std::string userId;
        PendingUpdates::Sending sending;
        void OnWriteDone(const engine::Task<void>& write);
    };

    // False (with a logged error naming `what`) for an empty or invalid user id.
    [[nodiscard]] static bool AcceptUserId(const std::string& userId, std::string_view what);
    // The user node of `userId`; the reference stays valid until the next call.
    [[nodiscard]] const platform::database::Reference& UserNode(const std::string& userId);
    void PushUpdates(const std::string& userId, const UpdateMap& updates);
    void Enqueue(const std::string& userId, std::string_view path, nlohmann::json value);
    // Sends a batch in flight without waiting; its result settles it.
    void Send(const std::string& userId, PendingUpdates::Sending sending);
    // After a batch's write: forgets it when it landed (or can never land), else puts it back.
    void SettleBatch(const std::string& userId, const PendingUpdates::Sending& sending, const std::exception_ptr& error);
    // Puts a batch back, unless its user is no longer the one signed in.
    void RequeueBatch(const std::string& userId, const PendingUpdates::Sending& sending, const std::string& error);
    void RefreshAuthToken() const;
    void OnSignedInUserChanged();
    // Follows the world's sign-in, once its authentication client exists.
    void WatchSignIn();
    [[nodiscard]] std::string SignedInUserId() const;
    [[nodiscard]] float GameTime() const;
    engine::Task<void> SaveAcquisitionLog(std::string_view root, std::string name, std::string source);

    platform::database::Reference rootReference;
    // The last user node written or read, kept: every write of the record goes to it.
    bool userNodeKept = false;
    std::string userNodeId;
    platform::database::Reference userNode;
    PendingUpdates pending;
    // A user id's room, given back by the last flush for the next one's copy.
    std::string spareUserId;
    float lastSaveTime_ = 0.0f;
    std::optional<float> lastFieldHeroPublishTime;
    engine::Subscription signInWatch;
};

}  // namespace game
