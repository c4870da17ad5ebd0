// Applying requests, access checks, commits and the change feed.
#include "platform/database/database_server.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/database/access_rules.h"
#include "platform/database/sqlite_store.h"

namespace platform::database {


// Carries a write through fixed stages: expand it into paths and values, build nodes, let the
// access rules judge them all, assign them into `root` while `unsaved` records what they replace,
// then number the write and raise its Change. Commit later settles every number issued since the
// previous one, either as saved or, by putting the replaced nodes back, as lost. DurabilityOf
// reads that outcome from resolvedSequence and lostRanges.
DatabaseServer::DatabaseServer(const engine::UtcClock& clock) : clock(clock) {}

DatabaseServer::~DatabaseServer() = default;

std::unique_ptr<DatabaseServer> DatabaseServer::Open(const engine::UtcClock& clock, const std::filesystem::path& file,
                                                     StoreAccess access) {
    auto server = std::make_unique<DatabaseServer>(clock);
    server->store = SqliteStore::Open(file, access);
    // The loaded tree bypasses Apply, so it takes no sequence number, raises no Change and leaves
    // nothing to commit.
    server->root = server->store->Load();
    return server;
}

Result<Snapshot> DatabaseServer::Read(const Identity& who, const Path& path) const {
    if (Status allowed = CheckRead(who, path); !allowed) return allowed.error();
    return Snapshot(std::string(path.Key()), NodeAt(root, path));
}

Status DatabaseServer::CheckRead(const Identity& who, const Path& path) const {
    // Depth is tested ahead of the rules, so a path that is too deep gives InvalidPath whoever
    // asks.
    if (auto problem = PathDepthProblem(path)) return DatabaseError{DatabaseErrorCode::InvalidPath, *problem};
    return AccessRules::CheckRead(who, path, root);
}

Result<std::uint64_t> DatabaseServer::Write(const Identity& who, const WriteRequest& request) {
    return Apply(who, request.kind, request.path, request.value);
}

Result<std::uint64_t> DatabaseServer::Apply(const Identity& who, WriteKind kind, const Path& at,
                                            const nlohmann::json& value) {
    auto expanded = ExpandWrite(kind, at, value);
    if (!expanded) return expanded.error();
    std::vector<WriteEntry> entries = std::move(expanded).value();
    // Zero cannot clash with a real write, since Applied increments first and starts at 1;
    // DurabilityOf(0) answers Saved.
    if (entries.empty()) return std::uint64_t{0};

    // One time for every placeholder of the request.
    const std::int64_t now = NowMillis();
    std::vector<Path> paths;
    writeNodes.clear();
    writeNodes.reserve(entries.size());
    paths.reserve(entries.size());
    for (WriteEntry& entry : entries) {
        // All nodes are built before any is assigned, so a bad value in the third entry returns
        // with the tree untouched.
        auto node = NodeFromJson(*entry.value, entry.path, now);
        if (!node) return node.error();
        writeNodes.push_back(std::move(node).value());
        paths.push_back(std::move(entry.path));
    }
    return ApplyNodes(who, paths, writeNodes, now);
}

Result<std::uint64_t> DatabaseServer::WriteExpanded(const Identity& who, const std::vector<Path>& paths,
                                                    std::span<const nlohmann::json* const> values,
                                                    std::span<const NodePtr> built, bool placeholders) {
    if (built.empty()) return std::uint64_t{0};
    const std::int64_t now = NowMillis();
    writeNodes.clear();
    writeNodes.reserve(built.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        // The flag is tested first: when it is false, `values` is not read at all and every built
        // node is shared as it is.
        if (placeholders && ContainsServerTimestamp(*values[i])) {
            // The same value built again: only its placeholders' time differs.
            auto node = NodeFromJson(*values[i], paths[i], now);
            if (!node) return node.error();
            writeNodes.push_back(std::move(node).value());
        } else {
            writeNodes.push_back(built[i]);
        }
    }
    return ApplyNodes(who, paths, writeNodes, now);
}

Result<std::uint64_t> DatabaseServer::ApplyNodes(const Identity& who, const std::vector<Path>& paths,
                                                 std::vector<NodePtr>& nodes, std::int64_t now) {
    // Nodes left over by a refusal are not kept until the next write.
    struct Release {
        std::vector<NodePtr>& nodes;
        ~Release() { nodes.clear(); }
    } release{nodes};
    // The rules judge the tree before and after the whole request, the latter read as the tree
    // with the request's nodes at their paths, without building it. Then the request changes
    // the tree in place (a node a snapshot still holds is copied, never changed).
    for (const Path& path : paths) {
        if (Status allowed = AccessRules::CheckWrite(who, path, root, paths, nodes, now); !allowed) return allowed.error();
    }
    // This has to stay a separate loop after the checks: assigning moves out the nodes the rules
    // read, and a refusal at a later path would leave earlier ones written.
    for (std::size_t i = 0; i < paths.size(); ++i) unsaved.Assign(root, paths[i], std::move(nodes[i]));
    return Applied(paths);
}

Result<TransactionResult> DatabaseServer::Transact(const Identity& who, const Path& path,
                                                   const TransactionFunction& function, std::uint64_t* sequence) {
    // Cleared up front, so a refusal, a throwing function or an abort all leave 0, meaning no
    // write to wait for.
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
    // Read back from the tree, not taken from the decision, so a timestamp placeholder shows as
    // the time the server gave it.
    return TransactionResult{true, Snapshot(std::string(path.Key()), NodeAt(root, path))};
}

std::uint64_t DatabaseServer::Applied(const std::vector<Path>& paths) {
    // A local copy: if a subscriber writes in turn, appliedSequence moves on, yet this call still
    // returns its own number.
    const std::uint64_t sequence = ++appliedSequence;
    changes.Raise(Change{sequence, paths});
    for (const Path& path : paths) {
        // Writing a/bc and then d gives the text "abcd", key ends 1, 3, 4 and key counts 2, 1. The
        // root path adds no text, just a count of 0.
        for (const std::string& key : path.keys()) {
            unsavedKeys += key;
            unsavedKeyEnds.push_back(unsavedKeys.size());
        }
        unsavedKeyCounts.push_back(path.size());
    }
    return sequence;
}

Status DatabaseServer::Commit() {
    // With nothing new to save, an injected failure is not used up and waits for a commit that has
    // work.
    if (resolvedSequence == appliedSequence) return {};
    Status status;
    if (injectedCommitFailure) {
        status = DatabaseError{DatabaseErrorCode::StorageFailure, *injectedCommitFailure};
        injectedCommitFailure.reset();
    } else if (store) {
        status = store->Commit(root, unsaved);
    }
    std::vector<Path> reverted;
    if (!status.ok()) {
        // With 4 resolved and 7 applied, the range is 5 to 7 and three writes are lost. This must
        // run before resolvedSequence is advanced below.
        lostRanges.push_back({resolvedSequence + 1, appliedSequence, status.error()});
        lostWrites += appliedSequence - resolvedSequence;
        lastCommitFailure = status.error();
        unsaved.Revert(root);
        reverted.reserve(unsavedKeyCounts.size());
        std::size_t key = 0;
        std::size_t start = 0;
        // `key` and `start` run on across paths: "abcd" with ends 1, 3, 4 and counts 2, 1 is cut
        // into a, bc for the first path and d for the second.
        for (const std::size_t count : unsavedKeyCounts) {
            std::vector<std::string> keys;
            keys.reserve(count);
            for (std::size_t i = 0; i < count; ++i, ++key) {
                keys.emplace_back(unsavedKeys, start, unsavedKeyEnds[key] - start);
                start = unsavedKeyEnds[key];
            }
            reverted.push_back(Path::FromValidKeys(std::move(keys)));
        }
    }
    // Done after success and failure alike: the tree as it now stands is the new baseline for
    // undo.
    unsaved.Clear();
    resolvedSequence = appliedSequence;
    unsavedKeys.clear();
    unsavedKeyEnds.clear();
    unsavedKeyCounts.clear();
    // Raised last, once the records are reset, so a write made by a subscriber joins the next
    // batch instead of being wiped with this one.
    if (!reverted.empty()) changes.Raise(Change{0, reverted});
    return status;
}

Durability DatabaseServer::DurabilityOf(std::uint64_t sequence, DatabaseError* lost) const {
    // With 7 resolved and 5 to 7 lost, 8 is Pending, 6 is Lost and 4 is Saved.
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
    // Holding the old node matters: a write then copies it instead of changing it in place, which
    // would make the comparison below see no difference.
    auto last = std::make_shared<NodePtr>(Peek(path));
    return Subscribe([this, path, last, onValue = std::move(onValue)](const Change& change) {
        if (std::none_of(change.paths.begin(), change.paths.end(), [&](const Path& p) { return p.Overlaps(path); })) {
            return;
        }
        NodePtr now = Peek(path);
        if (NodesEqual(now, *last)) return;
        *last = now;
        // `last` is already updated here, so a write made inside the callback is compared with
        // this value, not the older one.
        onValue(Snapshot(std::string(path.Key()), std::move(now)));
    });
}

Status DatabaseServer::Load(const Path& path, const nlohmann::json& value) {
    // Takes the ordinary write path, so subscribers see a Change and the data is not on disk until
    // the next Commit.
    auto written = Set(Identity::Operator(), path, value);
    if (!written) return written.error();
    return {};
}

}  // namespace platform::database
