// Requests, the local view, listeners and delivery from the world's pump.
#include "platform/database/client_core.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "engine/log.h"

namespace platform::database {

namespace {

bool AnyOverlap(const std::vector<Path>& paths, const Path& path) {
    return std::any_of(paths.begin(), paths.end(), [&](const Path& p) { return p.Overlaps(path); });
}

std::string KeyOf(const Location& where) {
    return where.kind == Location::Kind::ServerTimeOffset ? std::string("serverTimeOffset") : std::string(where.path.Key());
}

// The paths of a request that touches `path` alone.
WritePaths Only(const Path& path) { return std::make_shared<const std::vector<Path>>(1, path); }

DatabaseError InvalidLocation(const Location& where) { return DatabaseError{DatabaseErrorCode::InvalidPath, where.error}; }

DatabaseError ReadOnlyInfo() {
    return DatabaseError{DatabaseErrorCode::InvalidPath,
                         fmt::format("{} is the client's own estimate and cannot be written",
                                     Reference::kServerTimeOffsetPath)};
}

// The child events that turn `before` into `after`: removals first, then additions and changes
// in child order. A child that `forced` touches gets a change event even when it is equal.
std::vector<ChildEvent> DiffChildren(const NodePtr& before, const NodePtr& after, const std::vector<Path>* forced,
                                     const Path& parent) {
    static const ChildMap kNone;
    const ChildMap& old = before && !before->IsLeaf() ? before->children : kNone;
    const ChildMap& now = after && !after->IsLeaf() ? after->children : kNone;
    std::vector<ChildEvent> events;
    for (const auto& [key, child] : old) {
        if (!now.count(key)) events.push_back({ChildEventType::Removed, Snapshot(key, child), std::nullopt});
    }
    for (const auto& [key, child] : now) {
        auto was = old.find(key);
        if (was == old.end()) {
            events.push_back({ChildEventType::Added, Snapshot(key, child), std::nullopt});
        } else if (!NodesEqual(was->second, child) || (forced && AnyOverlap(*forced, parent.ChildKey(key)))) {
            events.push_back({ChildEventType::Changed, Snapshot(key, child), std::nullopt});
        }
    }
    return events;
}

}  // namespace

// A request keeps nothing of the value its caller wrote: its nodes are built, and copies made of
// the few values the server builds again, when it is issued.
struct ClientCore::Request {
    RequestKind kind = RequestKind::Read;
    Location where;
    Identity identity;
    TransactionFunction function;
    // The paths it touches. A write's are those it writes, in request order, each with its
    // provisional node shown locally (`nodes`) and its value for the server (`values`): a copy
    // in `placeholders` where it holds the timestamp placeholder, which the server builds again
    // at its own time, else a null the server does not read. `placeholders` may hold more
    // (room from earlier uses) than its values point at.
    WritePaths touched;
    std::vector<const nlohmann::json*> values;
    std::vector<nlohmann::json> placeholders;
    std::vector<NodePtr> nodes;
    // Decided when issued (the request never reaches the server), or the server's refusal.
    std::optional<DatabaseError> failure;
    std::uint64_t dueFrame = 0;
    std::uint64_t pendingId = 0;  // its write in the local view, or 0
    bool hasTimestamp = false;
    // The server's answer, delivered from the pump after the commit.
    std::uint64_t sequence = 0;
    std::optional<Snapshot> readResult;
    std::optional<TransactionResult> transactionResult;
    std::optional<engine::TaskCompletionSource<Snapshot>> readDone;
    std::optional<engine::TaskCompletionSource<void>> writeDone;
    std::optional<engine::TaskCompletionSource<TransactionResult>> transactionDone;

    // Ready for its next use: what it shared (nodes, paths, the function, its task) is let go;
    // its location, identity and lists keep their room.
    void Reset() {
        function = nullptr;
        touched.reset();
        values.clear();  // `placeholders` stays, as room for the next copies
        nodes.clear();
        failure.reset();
        dueFrame = 0;
        pendingId = 0;
        hasTimestamp = false;
        sequence = 0;
        readResult.reset();
        transactionResult.reset();
        readDone.reset();
        writeDone.reset();
        transactionDone.reset();
    }
};

ClientCore::ClientCore(engine::World& world, DatabaseServer& server) : world(world), server_(server) {}

void ClientCore::Start() {
    offsetMillis = EstimateOffset();
    pumpSubscription = world.AddServicePump([this] { Pump(); });
    serverSubscription = server_.Subscribe([this](const Change& change) { OnServerChange(change); });
}

void ClientCore::Shutdown() {
    closed = true;
    pumpSubscription.Unsubscribe();
    serverSubscription.Unsubscribe();
    listeners.clear();
    cancelled.clear();
    deliveries.clear();
    outbox.clear();
    held.clear();
    pending.clear();
    spare.clear();
}

Identity ClientCore::CurrentIdentity() const {
    Identity who;
    ReadIdentity(who);
    return who;
}

void ClientCore::ReadIdentity(Identity& into) const {
    if (lentIdentityProvider) {
        // Read where it lies, into the room `into` has.
        const std::string* userId = lentIdentityProvider();
        if (userId) {
            into.AssignUser(*userId);
        } else {
            into.AssignAnonymous();
        }
        return;
    }
    into = identityProvider ? Identity::FromUserId(identityProvider()) : Identity::Anonymous();
}

// --- Issuing requests. ---

std::shared_ptr<ClientCore::Request> ClientCore::NewRequest(RequestKind kind, const Location& where) {
    std::shared_ptr<Request> request;
    if (spare.empty()) {
        request = std::make_shared<Request>();
    } else {
        // One that last went to the same place keeps the most room for this one.
        auto same = std::find_if(spare.rbegin(), spare.rend(),
                                 [&](const std::shared_ptr<Request>& r) { return r->where.path == where.path; });
        auto it = same == spare.rend() ? spare.end() - 1 : std::prev(same.base());
        request = std::move(*it);
        spare.erase(it);
    }
    request->kind = kind;
    request->where = where;
    switch (kind) {
        case RequestKind::Read: request->readDone.emplace(world); break;
        case RequestKind::Write: request->writeDone.emplace(world); break;
        case RequestKind::Transaction: request->transactionDone.emplace(world); break;
    }
    ++outstanding;
    if (where.kind == Location::Kind::Invalid) {
        request->failure = InvalidLocation(where);
        request->identity.AssignAnonymous();  // none of its last use's
    } else if (where.kind == Location::Kind::ServerTimeOffset && kind != RequestKind::Read) {
        request->failure = ReadOnlyInfo();
        request->identity.AssignAnonymous();
    } else {
        ReadIdentity(request->identity);
        if (kind != RequestKind::Write) request->touched = Only(where.path);  // a write names its own
    }
    return request;
}

void ClientCore::ShowLocally(const std::shared_ptr<Request>& request) {
    request->pendingId = nextId++;
    pending.push_back(PendingWrite{request->pendingId, request});
    // Events are only queued here: nothing can change the request's paths meanwhile.
    RefreshOverlapping(*request->touched, nullptr, Delivery::Queue);
}

engine::Task<Snapshot> ClientCore::Read(const Location& where) {
    auto request = NewRequest(RequestKind::Read, where);
    auto task = request->readDone->GetTask();
    if (where.kind == Location::Kind::ServerTimeOffset) {
        QueueCompletion(std::move(request));  // read from the view when delivered
        return task;
    }
    if (!request->failure) request->failure = FaultFor(*request->touched);
    Enqueue(request);
    return task;
}

engine::Task<void> ClientCore::Write(const Location& where, WriteKind kind, const nlohmann::json& value) {
    auto request = NewRequest(RequestKind::Write, where);
    auto task = request->writeDone->GetTask();
    if (!request->failure) {
        // Refused values fail without ever showing; valid ones show at once, even when an
        // injected failure will take them back. The paths are expanded and the nodes built
        // once (or taken as kept), and the server takes both as they are.
        const std::int64_t provisional = world.DeviceNowMillis() + offsetMillis;
        if (auto paths = expansions.Expand(kind, request->where.path, value, request->values, request->nodes,
                                           provisional);
            !paths) {
            request->failure = paths.error();
            request->values.clear();
            request->nodes.clear();
        } else {
            request->touched = std::move(paths).value();
        }
        if (!request->failure) {
            const bool writesSomething = !request->values.empty();
            if (!writesSomething) request->touched = Only(where.path);  // an empty update
            request->failure = FaultFor(*request->touched);
            request->hasTimestamp = ContainsServerTimestamp(value);
            KeepPlaceholders(*request);
            if (writesSomething) ShowLocally(request);
        }
    }
    Enqueue(request);
    return task;
}

void ClientCore::KeepPlaceholders(Request& request) {
    static const nlohmann::json kUnread;
    std::vector<const nlohmann::json*>& values = request.values;
    if (request.hasTimestamp) {
        // Made room for first: the pointers into the copies stay put. The copies of the last
        // use are written over in place (the same placeholder takes no new memory).
        const auto needed = static_cast<std::size_t>(
            std::count_if(values.begin(), values.end(), [](const nlohmann::json* v) { return ContainsServerTimestamp(*v); }));
        if (request.placeholders.size() < needed) request.placeholders.resize(needed);
    }
    std::size_t copies = 0;
    for (const nlohmann::json*& v : values) {
        if (request.hasTimestamp && ContainsServerTimestamp(*v)) {
            nlohmann::json& copy = request.placeholders[copies++];
            AssignKeepingRoom(copy, *v);
            v = &copy;
        } else {
            v = &kUnread;
        }
    }
}

engine::Task<TransactionResult> ClientCore::Transact(const Location& where, TransactionFunction function) {
    auto request = NewRequest(RequestKind::Transaction, where);
    auto task = request->transactionDone->GetTask();
    if (!request->failure) {
        request->function = std::move(function);
        request->failure = FaultFor(*request->touched);
        // Run once on the local view, so the world sees the likely result at once; the server
        // runs it again on its own value. Only where this world may read: the view is the
        // server's tree, and the function must not see what the server would refuse to show.
        std::optional<nlohmann::json> local;
        if (server_.CheckRead(request->identity, where.path).ok()) {
            try {
                local = request->function(NodeToJson(View(where)));
            } catch (const std::exception&) {
                local.reset();  // the server run reports the failure
            }
        }
        if (local) {
            if (auto node = NodeFromJson(*local, where.path, world.DeviceNowMillis() + offsetMillis)) {
                request->nodes = {std::move(node).value()};
                request->hasTimestamp = ContainsServerTimestamp(*local);
                ShowLocally(request);
            }
        }
    }
    Enqueue(request);
    return task;
}

void ClientCore::Enqueue(std::shared_ptr<Request> request) {
    if (!request->failure && Held(*request->touched)) {
        held.push_back(std::move(request));  // never sent, never completed
        return;
    }
    request->dueFrame = frame + static_cast<std::uint64_t>(std::max(latencyFrames, 0));
    if (latencyFrames <= 0 && outbox.empty()) {
        Send(std::move(request));
    } else {
        outbox.push_back(std::move(request));
    }
}

std::optional<DatabaseError> ClientCore::FaultFor(const std::vector<Path>& touched) {
    for (Fault& fault : faults) {
        if (fault.remaining > 0 && AnyOverlap(touched, fault.prefix)) {
            --fault.remaining;
            DatabaseError error = fault.error;
            std::erase_if(faults, [](const Fault& f) { return f.remaining <= 0; });
            return error;
        }
    }
    return std::nullopt;
}

bool ClientCore::Held(const std::vector<Path>& touched) const { return holdPrefix && AnyOverlap(touched, *holdPrefix); }

// --- Reaching the server and completing. ---

void ClientCore::Send(std::shared_ptr<Request> request) {
    Request& r = *request;
    if (!r.failure) {
        switch (r.kind) {
            case RequestKind::Read: {
                auto result = server_.Read(r.identity, r.where.path);
                if (result.ok()) {
                    r.readResult.emplace(std::move(result).value());
                } else {
                    r.failure = result.error();
                }
                break;
            }
            case RequestKind::Write: {
                auto result = server_.WriteExpanded(r.identity, *r.touched, r.values, r.nodes, r.hasTimestamp);
                if (result.ok()) {
                    r.sequence = result.value();
                } else {
                    r.failure = result.error();
                }
                break;
            }
            case RequestKind::Transaction: {
                auto result = server_.Transact(r.identity, r.where.path, r.function, &r.sequence);
                if (result.ok()) {
                    r.transactionResult.emplace(std::move(result).value());
                } else {
                    r.failure = result.error();
                }
                break;
            }
        }
    }
    QueueCompletion(std::move(request));
}

void ClientCore::Complete(std::shared_ptr<Request> request) {
    Request& r = *request;
    if (r.kind == RequestKind::Read && r.where.kind == Location::Kind::ServerTimeOffset) {
        --outstanding;
        r.readDone->SetResult(Snapshot(KeyOf(r.where), View(r.where)));
    } else if (r.failure) {
        Finish(r, r.failure, false);
    } else if (r.kind == RequestKind::Read) {
        Finish(r, std::nullopt, false);
    } else if (r.kind == RequestKind::Write) {
        Finish(r, Unsaved(r, r.sequence), true);
    } else {
        Finish(r, Unsaved(r, r.sequence), r.transactionResult->committed);
    }
    // Finished and held by nobody else (its task holds only its own state): kept for reuse.
    if (!closed && request.use_count() == 1 && spare.size() < kSpareRequests) {
        r.Reset();
        spare.push_back(std::move(request));
    }
}

std::optional<DatabaseError> ClientCore::Unsaved(const Request& request, std::uint64_t sequence) {
    if (sequence == 0) return std::nullopt;
    // Every pump commits before it delivers; this only guards that promise.
    if (server_.DurabilityOf(sequence) == Durability::Pending) (void)server_.Commit();
    DatabaseError lost;
    if (server_.DurabilityOf(sequence, &lost) != Durability::Lost) return std::nullopt;
    return DatabaseError{DatabaseErrorCode::StorageFailure,
                         fmt::format("the write at {} was not saved: {}", request.where.Describe(), lost.message)};
}

void ClientCore::Finish(Request& request, const std::optional<DatabaseError>& error, bool applied) {
    // The listeners see the outcome before the completion: the confirmed value, or the view
    // without the write when it failed.
    ConfirmPending(request.pendingId, !error && applied && request.hasTimestamp);
    --outstanding;
    if (!error) {
        switch (request.kind) {
            case RequestKind::Read: request.readDone->SetResult(*std::move(request.readResult)); break;
            case RequestKind::Write: request.writeDone->SetResult(); break;
            case RequestKind::Transaction: request.transactionDone->SetResult(*std::move(request.transactionResult)); break;
        }
        return;
    }
    const auto failure = std::make_exception_ptr(DatabaseException(*error));
    if (request.readDone) request.readDone->SetException(failure);
    if (request.writeDone) request.writeDone->SetException(failure);
    if (request.transactionDone) request.transactionDone->SetException(failure);
}

void ClientCore::ConfirmPending(std::uint64_t pendingId, bool forceEvents) {
    if (pendingId == 0) return;
    auto it = std::find_if(pending.begin(), pending.end(), [&](const PendingWrite& w) { return w.id == pendingId; });
    if (it == pending.end()) return;
    // Held here: the events run callbacks, which may issue writes of their own.
    const std::shared_ptr<const Request> request = std::move(it->request);
    pending.erase(it);
    const std::vector<Path>& paths = *request->touched;
    RefreshOverlapping(paths, forceEvents ? &paths : nullptr, Delivery::Now);
}

// --- The pump. ---

void ClientCore::Pump() {
    if (closed) return;
    auto self = shared_from_this();  // a callback may destroy the client; finish the pass safely
    ++frame;
    CheckIdentity();
    RefreshOffset();
    std::vector<Queued> batch = std::move(delivering);  // its room, unless a pump runs inside this one
    batch.clear();
    batch.swap(deliveries);  // what is queued while delivering waits for the next pump
    while (!outbox.empty() && outbox.front()->dueFrame <= frame) {
        auto request = std::move(outbox.front());
        outbox.pop_front();
        Send(std::move(request));
    }
    // Acknowledged means saved: commit before any completion of this pass.
    if (Status status = server_.Commit(); !status) {
        world.log().Write(engine::LogLevel::Error, fmt::format("database: saving failed: {}", status.error().message));
    }
    for (Queued& delivery : batch) {
        if (closed) break;
        if (delivery.completes) {
            Complete(std::move(delivery.completes));
        } else {
            delivery.call();
        }
    }
    batch.clear();
    delivering = std::move(batch);
}

void ClientCore::OnServerChange(const Change& change) {
    if (!closed) RefreshOverlapping(change.paths, nullptr, Delivery::Queue);
}

void ClientCore::CheckIdentity() {
    // Every frame: a lent user id is compared where it lies.
    if (lentIdentityProvider) {
        const std::string* userId = lentIdentityProvider();
        if (userId ? listenIdentity.IsUser(*userId) : listenIdentity == Identity::Anonymous()) return;
    }
    const Identity now = CurrentIdentity();
    if (now == listenIdentity) return;
    listenIdentity = now;
    std::vector<std::uint64_t> ids;
    for (const auto& [id, l] : listeners) {
        if (l->where.kind == Location::Kind::Tree) ids.push_back(id);
    }
    for (std::uint64_t id : ids) {
        auto it = listeners.find(id);
        if (it == listeners.end()) continue;
        if (Status allowed = server_.CheckRead(now, it->second->where.path); !allowed) {
            Cancel(id, allowed.error(), Delivery::Queue);
        }
    }
}

std::int64_t ClientCore::EstimateOffset() const {
    // Two clocks read one after the other can straddle a millisecond. Read the device clock on
    // both sides of the server's and retry the rare straddle, so the estimate does not flicker.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::int64_t before = world.DeviceNowMillis();
        const std::int64_t serverNow = server_.NowMillis();
        if (world.DeviceNowMillis() == before) return serverNow - before;
    }
    return server_.NowMillis() - world.DeviceNowMillis();
}

void ClientCore::RefreshOffset() {
    const std::int64_t estimate = EstimateOffset();
    if (estimate == offsetMillis) return;
    offsetMillis = estimate;
    std::vector<std::uint64_t> ids;
    for (const auto& [id, l] : listeners) {
        if (l->where.kind == Location::Kind::ServerTimeOffset) ids.push_back(id);
    }
    for (std::uint64_t id : ids) Refresh(id, nullptr, Delivery::Queue);
}

// --- The local view and listeners. ---

NodePtr ClientCore::View(const Location& where) const {
    if (where.kind == Location::Kind::ServerTimeOffset) {
        auto node = std::make_shared<Node>();
        node->leaf = offsetMillis;
        return node;
    }
    const Path& path = where.path;
    NodePtr node = server_.Peek(path);
    for (const PendingWrite& write : pending) {
        const Request& request = *write.request;
        for (std::size_t i = 0; i < request.nodes.size(); ++i) {
            const Path& written = (*request.touched)[i];
            const NodePtr& value = request.nodes[i];
            if (path.IsAncestorOrSelfOf(written)) {
                AssignAt(node, written.Suffix(path.size()), value);  // copies: the nodes are shared
            } else if (written.IsAncestorOrSelfOf(path)) {
                node = NodeAt(value, path, written.size());
            }
        }
    }
    return node;
}

std::uint64_t ClientCore::AddValueListener(const Location& where, ValueListener listener) {
    auto l = std::make_shared<Listener>();
    l->where = where;
    l->onValue = std::move(listener);
    return AddListener(std::move(l));
}

std::uint64_t ClientCore::AddChildListener(const Location& where, ChildListener listener) {
    auto l = std::make_shared<Listener>();
    l->children = true;
    l->where = where;
    l->onChild = std::move(listener);
    return AddListener(std::move(l));
}

std::uint64_t ClientCore::AddListener(std::shared_ptr<Listener> listener) {
    const std::uint64_t id = nextId++;
    listeners.emplace(id, listener);
    if (listener->where.kind == Location::Kind::Invalid) {
        Cancel(id, InvalidLocation(listener->where), Delivery::Queue);
        return id;
    }
    if (listener->where.kind == Location::Kind::Tree) {
        if (Status allowed = server_.CheckRead(CurrentIdentity(), listener->where.path); !allowed) {
            Cancel(id, allowed.error(), Delivery::Queue);
            return id;
        }
    }
    // The first event shows the view as it is when delivered, so writes issued in the same
    // frame are part of it rather than events of their own.
    Queue([this, id] {
        auto it = listeners.find(id);
        if (it == listeners.end()) return;
        const std::shared_ptr<Listener> l = it->second;
        l->started = true;
        l->last = View(l->where);
        if (l->children) {
            Emit(id, DiffChildren(nullptr, l->last, nullptr, l->where.path), Delivery::Now);
        } else {
            Emit(id, ValueEvent{Snapshot(KeyOf(l->where), l->last), std::nullopt}, Delivery::Now);
        }
    });
    return id;
}

void ClientCore::RemoveListener(std::uint64_t id) {
    listeners.erase(id);
    cancelled.erase(id);
}

void ClientCore::RefreshOverlapping(const std::vector<Path>& paths, const std::vector<Path>* forced, Delivery how) {
    // Taken by ids, as the events may change the listeners. The list keeps its room between
    // calls, unless a call runs inside this one (then that one makes its own).
    std::vector<std::uint64_t> ids = std::move(refreshIds);
    ids.clear();
    for (const auto& [id, l] : listeners) {
        if (l->where.kind == Location::Kind::Tree && AnyOverlap(paths, l->where.path)) ids.push_back(id);
    }
    for (std::uint64_t id : ids) Refresh(id, forced, how);
    ids.clear();
    refreshIds = std::move(ids);
}

void ClientCore::Refresh(std::uint64_t id, const std::vector<Path>* forced, Delivery how) {
    auto it = listeners.find(id);
    if (it == listeners.end() || !it->second->started) return;  // its first event shows the latest view
    const std::shared_ptr<Listener> l = it->second;
    NodePtr view = View(l->where);
    const bool force = forced && AnyOverlap(*forced, l->where.path);
    if (l->children) {
        auto events = DiffChildren(l->last, view, force ? forced : nullptr, l->where.path);
        l->last = std::move(view);
        if (!events.empty()) Emit(id, std::move(events), how);
        return;
    }
    if (!force && NodesEqual(view, l->last)) return;
    l->last = view;
    Emit(id, ValueEvent{Snapshot(KeyOf(l->where), std::move(view)), std::nullopt}, how);
}

void ClientCore::Emit(std::uint64_t id, ValueEvent event, Delivery how) {
    auto deliver = [this, id, event = std::move(event)] {
        auto it = listeners.find(id);
        if (it == listeners.end()) return;  // removed since: its queued events are dropped
        const std::shared_ptr<Listener> l = it->second;
        Call([&] { l->onValue(event); });
    };
    if (how == Delivery::Now) {
        deliver();
    } else {
        Queue(std::move(deliver));
    }
}

void ClientCore::Emit(std::uint64_t id, std::vector<ChildEvent> events, Delivery how) {
    auto deliver = [this, id, events = std::move(events)] {
        for (const ChildEvent& event : events) {
            auto it = listeners.find(id);
            if (it == listeners.end()) return;
            const std::shared_ptr<Listener> l = it->second;
            Call([&] { l->onChild(event); });
        }
    };
    if (how == Delivery::Now) {
        deliver();
    } else {
        Queue(std::move(deliver));
    }
}

void ClientCore::Cancel(std::uint64_t id, const DatabaseError& error, Delivery how) {
    auto it = listeners.find(id);
    if (it == listeners.end()) return;
    cancelled.emplace(id, it->second);
    listeners.erase(it);
    auto deliver = [this, id, error] {
        auto c = cancelled.find(id);
        if (c == cancelled.end()) return;  // removed by its owner first
        const std::shared_ptr<Listener> l = c->second;
        cancelled.erase(c);
        if (l->children) {
            Call([&] { l->onChild(ChildEvent{ChildEventType::Error, Snapshot(KeyOf(l->where), nullptr), error}); });
        } else {
            Call([&] { l->onValue(ValueEvent{Snapshot(KeyOf(l->where), nullptr), error}); });
        }
    };
    if (how == Delivery::Now) {
        deliver();
    } else {
        Queue(std::move(deliver));
    }
}

void ClientCore::Call(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        world.log().Write(engine::LogLevel::Error, fmt::format("database: a listener failed: {}", e.what()));
    }
}

}  // namespace platform::database
