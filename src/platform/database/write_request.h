// A write as a request names it (set, multi-path update, remove) and the absolute paths and
// values it comes down to. The server applies these; the client shows them in its local view.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/database/database_error.h"
#include "platform/database/node.h"
#include "platform/database/path.h"

namespace platform::database {

enum class WriteKind : std::uint8_t { Set, Update, Remove };

struct WriteRequest {
    WriteKind kind = WriteKind::Set;
    Path path;
    // Set: the new value. Update: a map from paths relative to `path` to their new values (null
    // removes). Remove: unused.
    nlohmann::json value;
};

struct WriteEntry {
    Path path;                    // absolute
    const nlohmann::json* value;  // points into the request (or at a static null)
};

// The entries of `request`, one per written path. Refuses a write of more than kMaxWriteBytes of
// JSON text, an update that is not a map, a malformed or empty relative path, and a path that is
// an ancestor of (or equal to) another in the same update. Values are not checked here
// (NodeFromJson does, depth first). An empty update gives none.
[[nodiscard]] Result<std::vector<WriteEntry>> ExpandWrite(const WriteRequest& request);
// The same for a write given by its parts; the entries point into `value`.
[[nodiscard]] Result<std::vector<WriteEntry>> ExpandWrite(WriteKind kind, const Path& path, const nlohmann::json& value);

// `to` becomes a copy of `from`, written into the room `to` already has: a map's keys both hold
// and a list's first elements are written in place, strings keep their capacity, so a value
// kept and written again takes new memory only for what is new in it.
void AssignKeepingRoom(nlohmann::json& to, const nlohmann::json& from);

// The absolute paths a write comes down to, in ExpandWrite's order; shared by whoever needs
// them while the write is on its way.
using WritePaths = std::shared_ptr<const std::vector<Path>>;

// The expansions of the last few writes, kept. A write of the same kind at the same path whose
// update names the same relative paths (the same texts in the same order) takes the kept paths
// again: they depend on nothing else, so they are neither parsed nor checked anew. The size of
// the value is checked every time.
class KeptExpansions {
public:
    // ExpandWrite's paths and its refusals, with each path's value (pointing into `value`) in
    // `values`; no paths for an empty update.
    [[nodiscard]] Result<WritePaths> Expand(WriteKind kind, const Path& path, const nlohmann::json& value,
                                            std::vector<const nlohmann::json*>& values);
    // Expand, and each value's node in `nodes` (NodeFromJson at `timestampMillis`, failing with
    // its first fault). A small value the same as the last one the kept shape wrote at its path
    // (the same types all through) and free of the timestamp placeholder takes that write's node
    // again: a node is never changed once built, and it depends on nothing else.
    [[nodiscard]] Result<WritePaths> Expand(WriteKind kind, const Path& path, const nlohmann::json& value,
                                            std::vector<const nlohmann::json*>& values, std::vector<NodePtr>& nodes,
                                            std::int64_t timestampMillis);

private:
    struct Kept {
        bool used = false;
        WriteKind kind = WriteKind::Set;
        Path path;
        std::vector<std::string> relative;  // an update's key texts, in order
        std::shared_ptr<std::vector<Path>> paths;  // shared as WritePaths, never changed while shared
        // Per path: the last small value written there and its node (none: not kept).
        std::vector<nlohmann::json> lastValues;
        std::vector<NodePtr> lastNodes;
    };
    // The kept shape `Expand` last found or made.
    Kept* last = nullptr;
    [[nodiscard]] static bool SameShape(const Kept& kept, WriteKind kind, const Path& path, const nlohmann::json& value);

    std::array<Kept, 8> kept;
    std::size_t next = 0;
    std::vector<std::size_t> order;  // room for the check of an update's paths
};

}  // namespace platform::database
