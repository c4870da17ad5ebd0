// A write as a request names it (set, multi-path update, remove) and the absolute paths and
// values it comes down to. The server applies these; the client shows them in its local view.
#pragma once

#include <cstdint>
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

}  // namespace platform::database
