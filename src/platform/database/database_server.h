// The database itself: one tree of JSON values shared by every world of a process, checked by
// the access rules, durable in one SQLite file when it has one.
//
// Requests are applied at once, in call order, each with the identity it carries; nothing here
// waits or knows about frames (the client SDK adds queueing, latency and delivery). Writes
// applied since the last Commit are saved together by the next one. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/event.h"
#include "platform/database/database_error.h"
#include "platform/database/identity.h"
#include "platform/database/node.h"
#include "platform/database/path.h"
#include "platform/database/snapshot.h"
#include "platform/database/sqlite_store.h"
#include "platform/database/write_request.h"

namespace platform::database {


// Returns the new value (null removes the node) or std::nullopt to abort. It may run more than
// once for one transaction (the client also runs it on its local view), so it must depend only
// on its argument.
using TransactionFunction = std::function<std::optional<nlohmann::json>(const nlohmann::json& current)>;

struct TransactionResult {
    bool committed = false;  // false: the function aborted and nothing was written
    Snapshot snapshot;       // the node after the transaction (as it was, when aborted)
};

// What one applied write (or a revert after a failed save) changed: the subtree at each path.
// Raised while the write is applied; the paths are the writer's, valid during the call.
struct Change {
    std::uint64_t sequence = 0;  // the write's sequence number; 0 for a revert
    const std::vector<Path>& paths;
};

// Whether an applied write is on disk yet.
enum class Durability : std::uint8_t { Pending, Saved, Lost };

class DatabaseServer {
public:
    // The data directory's database file.
    static constexpr const char* kFileName = "database.sqlite";
    [[nodiscard]] static std::filesystem::path FileIn(const std::filesystem::path& dataDirectory) {
        return dataDirectory / kFileName;
    }

    // Memory only. `clock` is the backend clock; it must outlive the server.
    explicit DatabaseServer(const engine::UtcClock& clock);
    // Durable in `file`, which is created when absent and loaded otherwise. Throws
    // DatabaseOpenError: the file is locked by another process or its directory cannot be used
    // (naming the directory), or it cannot be written, is empty, is locked by another program,
    // is damaged or is not a herofield database (naming it, and leaving it as it is). Opened
    // ReadOnly, the file must exist and every commit that has something to save fails.
    [[nodiscard]] static std::unique_ptr<DatabaseServer> Open(const engine::UtcClock& clock,
                                                              const std::filesystem::path& file,
                                                              StoreAccess access = StoreAccess::ReadWrite);
    DatabaseServer(const DatabaseServer&) = delete;
    DatabaseServer& operator=(const DatabaseServer&) = delete;
    ~DatabaseServer();

    // --- The server clock: the backend clock plus an adjustable skew. ---
    [[nodiscard]] std::int64_t NowMillis() const { return clock.NowMillis() + clockSkewMillis; }
    void SetClockSkewMillis(std::int64_t skew) { clockSkewMillis = skew; }
    [[nodiscard]] std::int64_t ClockSkewMillis() const { return clockSkewMillis; }

    // --- Requests. ---
    // A path deeper than kMaxDepth is refused (InvalidPath) by every request.
    [[nodiscard]] Result<Snapshot> Read(const Identity& who, const Path& path) const;
    // Whether `who` may read `path` now (what a listener needs when it is registered).
    [[nodiscard]] Status CheckRead(const Identity& who, const Path& path) const;
    // Applies the write atomically; returns its sequence number (0 when it changed nothing,
    // such as an empty update). Refused as a whole on any invalid key or value, on a path of an
    // update that is an ancestor of another, or when the access rules deny one of its paths.
    [[nodiscard]] Result<std::uint64_t> Write(const Identity& who, const WriteRequest& request);
    // The same write as the client SDK has expanded it (ExpandWrite) and built its values
    // (NodeFromJson, at the client's provisional time): `paths[i]` gets `nodes[i]`, built from
    // `values[i]`. The nodes are taken as they are, shared with the client, except where a
    // value holds the timestamp placeholder (`placeholders` says whether any may): those are
    // built again at the server's time. The access rules judge it as they judge Write.
    [[nodiscard]] Result<std::uint64_t> WriteExpanded(const Identity& who, const std::vector<Path>& paths,
                                                      std::span<const nlohmann::json* const> values,
                                                      std::span<const NodePtr> nodes, bool placeholders);
    // Runs `function` on the current value and writes its result, atomically (nothing can come
    // between the read and the write). Needs read and write access.
    [[nodiscard]] Result<TransactionResult> Transact(const Identity& who, const Path& path,
                                                     const TransactionFunction& function,
                                                     std::uint64_t* sequence = nullptr);

    // The same writes without a request: the value is read where it lies.
    [[nodiscard]] Result<std::uint64_t> Set(const Identity& who, const Path& path, const nlohmann::json& value) {
        return Apply(who, WriteKind::Set, path, value);
    }
    [[nodiscard]] Result<std::uint64_t> Update(const Identity& who, const Path& path, const nlohmann::json& children) {
        return Apply(who, WriteKind::Update, path, children);
    }
    [[nodiscard]] Result<std::uint64_t> Remove(const Identity& who, const Path& path) {
        return Apply(who, WriteKind::Remove, path, nullptr);
    }

    // --- Durability. ---
    // Saves every write applied since the last commit in one SQLite transaction (memory only:
    // marks them saved). When saving fails, the tree goes back to what was last saved, those
    // writes become Lost and subscribers see the revert as a Change.
    [[nodiscard]] Status Commit();
    // REQUIRES: `sequence` was returned by a write of this server. `lost` receives the reason.
    [[nodiscard]] Durability DurabilityOf(std::uint64_t sequence, DatabaseError* lost = nullptr) const;
    [[nodiscard]] bool IsDurable() const { return store != nullptr; }
    // Writes that were applied and then lost because a commit failed, since the server opened,
    // and the failure of the last such commit: what a program reports when its saves failed.
    [[nodiscard]] std::uint64_t LostWriteCount() const { return lostWrites; }
    [[nodiscard]] const std::optional<DatabaseError>& LastCommitFailure() const { return lastCommitFailure; }

    // --- Listeners at the server side. Called synchronously after each applied write. ---
    [[nodiscard]] engine::Subscription Subscribe(std::function<void(const Change&)> onChange) {
        return changes.Subscribe(std::move(onChange));
    }
    // The value at `path` after every write that changed it (not once at registration).
    [[nodiscard]] engine::Subscription Watch(const Path& path, std::function<void(const Snapshot&)> onValue);

    // The node at `path` without an access check: for the client SDK, which checks access when
    // a listener is registered, and for tests.
    [[nodiscard]] NodePtr Peek(const Path& path) const { return NodeAt(root, path); }

    // --- Test controls and the operator's tools. ---
    // The subtree at `path` as JSON (null when absent).
    [[nodiscard]] nlohmann::json Dump(const Path& path) const { return NodeToJson(Peek(path)); }
    // Replaces the subtree at `path` as the operator.
    [[nodiscard]] Status Load(const Path& path, const nlohmann::json& value);
    // The next Commit that has something to save fails with `message`, as a full disk would.
    void FailNextCommit(std::string message) { injectedCommitFailure = std::move(message); }

private:
    [[nodiscard]] Result<std::uint64_t> Apply(const Identity& who, WriteKind kind, const Path& path,
                                              const nlohmann::json& value);
    // Checks the built write of `nodes` at `paths` against the access rules and applies it at
    // the server time `now`.
    [[nodiscard]] Result<std::uint64_t> ApplyNodes(const Identity& who, const std::vector<Path>& paths,
                                                   std::vector<NodePtr>& nodes, std::int64_t now);
    // Raises the change of a write now applied to `root`; its sequence number.
    std::uint64_t Applied(const std::vector<Path>& paths);

    const engine::UtcClock& clock;
    std::int64_t clockSkewMillis = 0;
    std::unique_ptr<SqliteStore> store;
    NodePtr root;
    // What the writes since the last successful commit replaced: the saved tree is `root` with
    // it put back. Only the replaced subtrees are held, so every other node of `root` is its
    // alone and a write changes it in place.
    UndoRecord unsaved;
    // The paths written since then, in write order, for the change a revert raises: their keys
    // one after another in `unsavedKeys`, each key's end in `unsavedKeyEnds`, each path's
    // number of keys in `unsavedKeyCounts`. Kept as text, they keep their room between commits.
    std::string unsavedKeys;
    std::vector<std::size_t> unsavedKeyEnds;
    std::vector<std::size_t> unsavedKeyCounts;
    std::vector<NodePtr> writeNodes;  // a write's nodes on their way into the tree; keeps its room
    std::uint64_t appliedSequence = 0;
    std::uint64_t resolvedSequence = 0;  // every write up to here is Saved or Lost
    struct LostRange {
        std::uint64_t first;
        std::uint64_t last;
        DatabaseError error;
    };
    std::vector<LostRange> lostRanges;
    std::uint64_t lostWrites = 0;
    std::optional<DatabaseError> lastCommitFailure;
    std::optional<std::string> injectedCommitFailure;
    engine::Event<const Change&> changes;
};

}  // namespace platform::database
