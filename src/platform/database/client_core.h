// The state behind one DatabaseClient: the outbox of requests, the world's pending writes (its
// local view is the server's tree with these laid over it, in issue order), the listeners and
// the queue of deliveries that the world's pump drains. References and listener handles hold it
// weakly, so they stay harmless once the client is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/task.h"
#include "engine/world.h"
#include "platform/database/database_server.h"
#include "platform/database/listener.h"
#include "platform/database/reference.h"

namespace platform::database {

class ClientCore : public std::enable_shared_from_this<ClientCore> {
public:
    ClientCore(engine::World& world, DatabaseServer& server);
    // Subscribes to the world's pump and the server's changes. Call once, after construction.
    void Start();
    // Drops listeners and deliveries and stops pumping.
    void Shutdown();

    engine::Task<Snapshot> Read(const Location& where);
    // Keeps nothing of `value` past the call: a caller may change it for its next write.
    engine::Task<void> Write(const Location& where, WriteKind kind, const nlohmann::json& value);
    engine::Task<TransactionResult> Transact(const Location& where, TransactionFunction function);
    std::uint64_t AddValueListener(const Location& where, ValueListener listener);
    std::uint64_t AddChildListener(const Location& where, ChildListener listener);
    void RemoveListener(std::uint64_t id);
    [[nodiscard]] bool IsListening(std::uint64_t id) const { return listeners.count(id) != 0; }

    [[nodiscard]] Identity CurrentIdentity() const;
    // The same, written into `into`'s room.
    void ReadIdentity(Identity& into) const;
    [[nodiscard]] std::int64_t OffsetMillis() const { return offsetMillis; }
    [[nodiscard]] std::size_t Outstanding() const { return outstanding; }
    [[nodiscard]] DatabaseServer& server() const { return server_; }

    std::function<std::optional<std::string>()> identityProvider;
    std::function<const std::string*()> lentIdentityProvider;  // one or the other, or neither
    int latencyFrames = 0;
    struct Fault {
        Path prefix;
        int remaining;
        DatabaseError error;
    };
    std::vector<Fault> faults;
    std::optional<Path> holdPrefix;

private:
    enum class RequestKind : std::uint8_t { Read, Write, Transaction };
    struct Request;
    // A write shown in the local view: its request holds the paths it writes (`touched`) and
    // their provisional values (`nodes`), in request order.
    struct PendingWrite {
        std::uint64_t id = 0;
        std::shared_ptr<const Request> request;
    };
    struct Listener {
        bool children = false;  // a child listener (else a value listener)
        Location where;
        ValueListener onValue;
        ChildListener onChild;
        bool started = false;  // its first event has been delivered
        NodePtr last;          // the view its events last showed
    };
    enum class Delivery : std::uint8_t { Queue, Now };
    // One queued delivery: a request's completion, or a call.
    struct Queued {
        std::shared_ptr<Request> completes;
        std::function<void()> call;
    };
    // Finished requests kept for reuse, at most this many.
    static constexpr std::size_t kSpareRequests = 8;

    void Pump();
    void OnServerChange(const Change& change);
    // A request of `kind` at `where`, with its completion source, its identity and the paths
    // it touches; `failure` is set when the location is unusable for it.
    std::shared_ptr<Request> NewRequest(RequestKind kind, const Location& where);
    // Lays a request's write (its `nodes` at its `touched` paths) over the local view and tells
    // the listeners it touches.
    void ShowLocally(const std::shared_ptr<Request>& request);
    void Enqueue(std::shared_ptr<Request> request);
    // Takes the server's answer (or the failure decided at issue) and queues the completion.
    void Send(std::shared_ptr<Request> request);
    // Points a write's values at copies of those the server builds again, the rest at a null.
    static void KeepPlaceholders(Request& request);
    // Delivers the answer, then keeps the request for reuse when nothing else holds it.
    void Complete(std::shared_ptr<Request> request);
    // The error for an applied write that the last commit lost, or none.
    [[nodiscard]] std::optional<DatabaseError> Unsaved(const Request& request, std::uint64_t sequence);
    // Takes the request's write out of the local view and completes its task.
    void Finish(Request& request, const std::optional<DatabaseError>& error, bool applied);
    void ConfirmPending(std::uint64_t pendingId, bool forceEvents);
    void CheckIdentity();
    void RefreshOffset();
    [[nodiscard]] std::int64_t EstimateOffset() const;
    void Queue(std::function<void()> delivery) { deliveries.push_back(Queued{nullptr, std::move(delivery)}); }
    void QueueCompletion(std::shared_ptr<Request> request) { deliveries.push_back(Queued{std::move(request), {}}); }

    // The local view at `where`: the server's node with the pending writes laid over it.
    [[nodiscard]] NodePtr View(const Location& where) const;
    // Registers a listener and queues its first event (or its error).
    std::uint64_t AddListener(std::shared_ptr<Listener> listener);
    // Compares a listener's view with what it last showed and emits the difference. A forced
    // listener also gets an event where `forced` touches it, changed or not.
    void Refresh(std::uint64_t id, const std::vector<Path>* forced, Delivery how);
    void RefreshOverlapping(const std::vector<Path>& paths, const std::vector<Path>* forced, Delivery how);
    void Emit(std::uint64_t id, std::vector<ChildEvent> events, Delivery how);
    void Emit(std::uint64_t id, ValueEvent event, Delivery how);
    // Ends a listener with an error event; it gets nothing after it.
    void Cancel(std::uint64_t id, const DatabaseError& error, Delivery how);
    // Runs a user callback; an exception it throws is logged, not passed into the pump.
    void Call(const std::function<void()>& callback);
    [[nodiscard]] std::optional<DatabaseError> FaultFor(const std::vector<Path>& touched);
    [[nodiscard]] bool Held(const std::vector<Path>& touched) const;

    engine::World& world;
    DatabaseServer& server_;
    bool closed = false;
    std::uint64_t frame = 0;
    std::uint64_t nextId = 1;
    std::size_t outstanding = 0;
    std::int64_t offsetMillis = 0;
    Identity listenIdentity;
    std::deque<std::shared_ptr<Request>> outbox;
    std::vector<std::shared_ptr<Request>> held;
    std::vector<PendingWrite> pending;
    KeptExpansions expansions;
    std::map<std::uint64_t, std::shared_ptr<Listener>> listeners;
    std::map<std::uint64_t, std::shared_ptr<Listener>> cancelled;  // until their error event is out
    std::vector<Queued> deliveries;
    std::vector<Queued> delivering;  // a pump's batch; keeps its room between pumps
    std::vector<std::shared_ptr<Request>> spare;
    std::vector<std::uint64_t> refreshIds;  // RefreshOverlapping's list, kept for its room
    engine::Subscription pumpSubscription;
    engine::Subscription serverSubscription;
};

}  // namespace platform::database
