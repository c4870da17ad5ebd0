// Applying requests, access checks, commits and the change feed.
#include "platform/database/database_server.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "platform/database/access_rules.h"
#include "platform/database/sqlite_store.h"

namespace platform::database {


DatabaseServer::DatabaseServer(const engine::UtcClock& clock) : clock(clock) {}

DatabaseServer::~DatabaseServer() = default;

std::unique_ptr<DatabaseServer> DatabaseServer::Open(const engine::UtcClock& clock, const std::filesystem::path& file,
                                                     StoreAccess access) {
    auto server = std::make_unique<DatabaseServer>(clock);
    server->store = SqliteStore::Open(file, access);
    server->root = server->store->Load();
    server->savedRoot = server->root;
    return server;
}

Result<Snapshot> DatabaseServer::Read(const Identity& who, const Path& path) const {
    if (Status allowed = CheckRead(who, path); !allowed) return allowed.error();
    return Snapshot(std::string(path.Key()), NodeAt(root, path));
}

Status DatabaseServer::CheckRead(const Identity& who, const Path& path) const {
    if (auto problem = PathDepthProblem(path)) return DatabaseError{DatabaseErrorCode::InvalidPath, *problem};
    return AccessRules::CheckRead(who, path, root);
}

Result<std::uint64_t> DatabaseServer::Write(const Identity& who, const WriteRequest& request) {
    auto entries = ExpandWrite(request);
    if (!entries) return entries.error();
    if (entries.value().empty()) return std::uint64_t{0};

    // One time for every placeholder of the request.
    const std::int64_t now = NowMillis();
    NodePtr newRoot = root;  // shared with `root`, so assigning below copies instead of changing it
    std::vector<Path> paths;
    for (const WriteEntry& entry : entries.value()) {
        auto node = NodeFromJson(*entry.value, entry.path, now);
        if (!node) return node.error();
        AssignAt(newRoot, entry.path, std::move(node).value());
        paths.push_back(entry.path);
    }
    for (const Path& path : paths) {
        if (Status allowed = AccessRules::CheckWrite(who, path, root, newRoot, now); !allowed) return allowed.error();
    }
    std::uint64_t sequence = 0;
    Apply(std::move(newRoot), std::move(paths), sequence);
    return sequence;
}

Result<TransactionResult> DatabaseServer::Transact(const Identity& who, const Path& path,
                                                   const TransactionFunction& function, std::uint64_t* sequence) {
    if (sequence) *sequence = 0;
    if (Status allowed = CheckRead(who, path); !allowed) return allowed.error();
    const Snapshot current(std::string(path.Key()), NodeAt(root, path));
    std::optional<nlohmann::json> decision;
    try {
        decision = function(current.Value());
    } catch (const std::exception& e) {
        return DatabaseError{DatabaseErrorCode::OperationFailed,
                             fmt::format("the transaction at {} failed: {}", path.Describe(), e.what())};
    }
    if (!decision) return TransactionResult{false, current};
    auto written = Set(who, path, *std::move(decision));
    if (!written) return written.error();
    if (sequence) *sequence = written.value();
    return TransactionResult{true, Snapshot(std::string(path.Key()), NodeAt(root, path))};
}

void DatabaseServer::Apply(NodePtr newRoot, std::vector<Path> paths, std::uint64_t& sequence) {
    root = std::move(newRoot);
    sequence = ++appliedSequence;
    unsavedPaths.insert(unsavedPaths.end(), paths.begin(), paths.end());
    changes.Raise(Change{sequence, std::move(paths)});
}

Status DatabaseServer::Commit() {
    if (resolvedSequence == appliedSequence) return {};
    Status status;
    if (injectedCommitFailure) {
        status = DatabaseError{DatabaseErrorCode::StorageFailure, *injectedCommitFailure};
        injectedCommitFailure.reset();
    } else if (store) {
        status = store->Commit(root, unsavedPaths);
    }
    std::vector<Path> reverted;
    if (status.ok()) {
        savedRoot = root;
    } else {
        lostRanges.push_back({resolvedSequence + 1, appliedSequence, status.error()});
        lostWrites += appliedSequence - resolvedSequence;
        lastCommitFailure = status.error();
        root = savedRoot;
        reverted = unsavedPaths;
    }
    resolvedSequence = appliedSequence;
    unsavedPaths.clear();
    if (!reverted.empty()) changes.Raise(Change{0, std::move(reverted)});
    return status;
}

Durability DatabaseServer::DurabilityOf(std::uint64_t sequence, DatabaseError* lost) const {
    if (sequence > resolvedSequence) return Durability::Pending;
    for (const LostRange& range : lostRanges) {
        if (sequence >= range.first && sequence <= range.last) {
            if (lost) *lost = range.error;
            return Durability::Lost;
        }
    }
    return Durability::Saved;
}

engine::Subscription DatabaseServer::Watch(const Path& path, std::function<void(const Snapshot&)> onValue) {
    auto last = std::make_shared<NodePtr>(Peek(path));
    return Subscribe([this, path, last, onValue = std::move(onValue)](const Change& change) {
        if (std::none_of(change.paths.begin(), change.paths.end(), [&](const Path& p) { return p.Overlaps(path); })) {
            return;
        }
        NodePtr now = Peek(path);
        if (NodesEqual(now, *last)) return;
        *last = now;
        onValue(Snapshot(std::string(path.Key()), std::move(now)));
    });
}

Status DatabaseServer::Load(const Path& path, const nlohmann::json& value) {
    auto written = Set(Identity::Operator(), path, value);
    if (!written) return written.error();
    return {};
}

}  // namespace platform::database
