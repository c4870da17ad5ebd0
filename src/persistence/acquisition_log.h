// Entries of the hero and item acquisition logs: <log root>/<display name>@<KST time>, where the
// name and the time are made safe as one database key, holding {source, nickname, userId}.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "persistence/date_time.h"

namespace game {

struct AcquisitionLog {
    // Between the name and the time in an entry's key.
    static constexpr std::string_view kSeparator = "@";
    // Stands for a character a key may not hold ('/', '.', '#', '$', '[', ']', control
    // characters).
    static constexpr char kReplacement = '_';
    // Stands in the entry for the nickname and user id when the hub does not know them.
    static constexpr std::string_view kUnknown = "unknown";
    // Names longer than this many characters are cut, keeping keys within the database's limit.
    static constexpr std::size_t kMaxNameLength = 128;

    // `name` as a key part: invalid UTF-8 repaired, refused characters replaced, cut to
    // kMaxNameLength characters.
    [[nodiscard]] static std::string SafeName(std::string_view name);
    // The entry key for `name` acquired at the KST reading `kstTime`
    // ("Fire Dragon@2026-01-01 09:00:00,123").
    [[nodiscard]] static std::string EntryKey(std::string_view name, DateTime kstTime);
    // The entry's value; an empty nickname or user id stands as kUnknown.
    [[nodiscard]] static nlohmann::json Entry(std::string source, std::string nickname, std::string userId);
};

}  // namespace game
