// One world's side of the database: references, requests that return tasks, listeners, the
// world's local view of its own writes, and the test controls.
//
// What a caller can rely on:
//  - Every completion and every listener event is delivered from this world's frame pump (the
//    service-pump step of a frame), never inside the call that caused it.
//  - Requests reach the server in issue order, each with the identity current when it was
//    issued (SetIdentityProvider), so a write issued just before a sign-out still lands as the
//    signed-in user.
//  - The world sees its own writes at once: its listeners get an event for a write at the next
//    pump, before the write's completion, and then the confirmed server value if it differs.
//    A write holding a server timestamp always gives two events, the provisional one (device
//    time plus the offset estimate) and the confirmed one, even when the two are equal.
//  - A write is acknowledged only once it is saved: with a durable server the completion comes
//    after the SQLite commit that holds it.
//  - Writes of other worlds reach this world's listeners at its next pump.
//
// Create one per world (usually in the world's registry) with the process's server; both the
// world and the server must outlive it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/world.h"
#include "platform/database/database_server.h"
#include "platform/database/reference.h"

namespace platform::database {

class ClientCore;

class DatabaseClient {
public:
    DatabaseClient(engine::World& world, DatabaseServer& server);
    DatabaseClient(const DatabaseClient&) = delete;
    DatabaseClient& operator=(const DatabaseClient&) = delete;
    // Drops every listener and queued event; requests still outstanding never complete.
    ~DatabaseClient();

    // The client in the current world's registry. Throws std::logic_error when it has none.
    // Elsewhere: engine::Service<DatabaseClient>::Find(world), null when it has none.
    [[nodiscard]] static DatabaseClient& Current();

    [[nodiscard]] Reference RootReference() const;
    // `path` is `/`-separated; ".info/serverTimeOffset" is the offset estimate node.
    [[nodiscard]] Reference GetReference(std::string_view path) const;

    // Where the signed-in user id comes from; asked at every request and every frame. None
    // (the default) means not signed in.
    void SetIdentityProvider(std::function<std::optional<std::string>()> provider);
    // The same, lending the user id (null: not signed in) instead of copying it: what the frame's
    // check of the sign-in reads without taking memory. The text is read at once.
    void SetIdentityProvider(std::function<const std::string*()> provider);
    [[nodiscard]] std::optional<std::string> CurrentUserId() const;

    // This client keeps no local copy of the tree between runs and is always connected, so
    // these two ask for what already holds; they exist for callers that set them at start.
    void SetPersistenceEnabled(bool enabled) { (void)enabled; }
    void GoOnline() {}

    // Requests issued and not yet completed (a held request counts forever).
    [[nodiscard]] std::size_t OutstandingRequests() const;
    // The estimate of server clock minus device clock, in milliseconds, that the
    // `.info/serverTimeOffset` node holds.
    [[nodiscard]] std::int64_t ServerTimeOffsetMillis() const;

    // --- Test controls. ---
    // Each request is held this many frames before it reaches the server; its completion
    // comes at the pump after that. 0 (the default): sent when issued, completed at the next
    // pump. Order is kept: a request never overtakes an earlier one.
    void SetLatencyFrames(int frames);
    // The next `count` requests touching `pathPrefix` (at, below or above it) fail with
    // `message` instead of reaching the server.
    void FailNextOperations(std::string_view pathPrefix, int count, std::string message,
                            DatabaseErrorCode code = DatabaseErrorCode::OperationFailed);
    // Requests touching `pathPrefix` ("" for all) issued from now on never reach the server
    // and never complete; their writes stay in the local view.
    void SetNeverComplete(std::string_view pathPrefix = "");
    void ClearNeverComplete();

    [[nodiscard]] DatabaseServer& server() const;

private:
    std::shared_ptr<ClientCore> core;
};

}  // namespace platform::database
