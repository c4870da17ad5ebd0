// Reads one snapshot of the user node into the record tree UserData (through the branch codecs,
// user_node_codec.h). Lenient: every value has a default that stands in for an absent key, a
// null or a value of the wrong type; a hero that cannot be read and an item or equipment entry
// without a valid item id are skipped; only an unexpected failure of the whole parse yields no
// record (logged as an error).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/user_data.h"
#include "platform/database/snapshot.h"

namespace game {

// What the hub's load hands to the intro.
struct UserDataLoadResult {
    bool Success = false;     // the read was carried out (true also when the node does not exist)
    bool DataExists = false;  // a snapshot is present and its node exists
    std::optional<platform::database::Snapshot> Snapshot;  // none when the read returned none
    std::optional<std::string> Error;                     // the reason when Success is false
};

class UserDataParser {
public:
    using Snapshot = platform::database::Snapshot;

    // The record of the user node, or null for a missing snapshot, a node that does not exist
    // or an unexpected failure. Side effect: the node's auto-sell list, when it has one, goes to
    // the current world's hub's auto-sell manager when both exist.
    [[nodiscard]] static std::shared_ptr<UserData> ParseUserData(const std::optional<Snapshot>& snapshot);
    // One hero node, or null when it cannot be read.
    [[nodiscard]] static std::shared_ptr<HeroData> ParseHeroData(const Snapshot& hero);

    // The value at `path` below `snapshot`, converted; `fallback` when the child is absent, null
    // or cannot be converted (DatabaseValue says how each conversion reads).
    [[nodiscard]] static std::int32_t GetChildInt(const Snapshot& snapshot, std::string_view path, std::int32_t fallback);
    [[nodiscard]] static std::int64_t GetChildLong(const Snapshot& snapshot, std::string_view path, std::int64_t fallback);
    [[nodiscard]] static float GetChildFloat(const Snapshot& snapshot, std::string_view path, float fallback);
    [[nodiscard]] static bool GetChildBool(const Snapshot& snapshot, std::string_view path, bool fallback);
    [[nodiscard]] static std::string GetChildString(const Snapshot& snapshot, std::string_view path,
                                                    std::string_view fallback);
    [[nodiscard]] static std::int64_t GetChildTimestamp(const Snapshot& snapshot, std::string_view path,
                                                        std::int64_t fallback);
};

}  // namespace game
