// Entries of the hero and item acquisition logs: <log root>/<key> holding {source, nickname,
// userId}. The key is <display name>@<KST time>@<user id>@<serial>, the name made safe as part
// of one database key: the user id and a serial counted per run keep two entries of one name in
// one millisecond apart (two drops in one frame, or two players), and the access table lets
// only the user the key names write it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "persistence/date_time.h"
#include "platform/database/access_rules.h"

namespace game {

struct AcquisitionLog {
    // Between the parts of an entry's key.
    static constexpr char kSeparator = platform::database::DatabasePaths::LogEntrySeparator;
    // Stands in a name for a character a key may not hold ('/', '.', '#', '$', '[', ']', control
    // characters) and for the separator.
    static constexpr char kReplacement = '_';
    // Stands in the entry for the nickname and user id when the hub does not know them.
    static constexpr std::string_view kUnknown = "unknown";
    // Names longer than this many characters are cut, keeping keys within the database's limit.
    static constexpr std::size_t kMaxNameLength = 128;

    // `name` as a key part: invalid UTF-8 repaired, refused characters and the separator
    // replaced, cut to kMaxNameLength characters.
    [[nodiscard]] static std::string SafeName(std::string_view name);
    // The entry key for `name` acquired by `userId` (kUnknown when empty) at the KST reading
    // `kstTime`, the run's `serial`-th entry: "Fire Dragon@2026-01-01 09:00:00,123@u1@7". The
    // name is cut further when the key would pass the database's limit.
    [[nodiscard]] static std::string EntryKey(std::string_view name, DateTime kstTime, std::string_view userId,
                                              std::uint64_t serial);
    // The entry's value; an empty nickname or user id stands as kUnknown.
    [[nodiscard]] static nlohmann::json Entry(std::string source, std::string nickname, std::string userId);
};

}  // namespace game
