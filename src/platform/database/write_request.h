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

private:
    struct Kept {
        bool used = false;
        WriteKind kind = WriteKind::Set;
        Path path;
        std::vector<std::string> relative;  // an update's key texts, in order
        WritePaths paths;
    };
    [[nodiscard]] static bool SameShape(const Kept& kept, WriteKind kind, const Path& path, const nlohmann::json& value);

    std::array<Kept, 8> kept;
    std::size_t next = 0;
};

}  // namespace platform::database
