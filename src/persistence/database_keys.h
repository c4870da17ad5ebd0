// The roots of the database nodes the player's data lives in. What lies below them (the user
// node's branches and keys, the published field-hero record, the registry and log entries) is
// spelled by the codecs alone (record_keys.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/database/access_rules.h"

namespace game {

struct DatabaseKeys {
    static constexpr std::string_view Users = platform::database::DatabasePaths::Users;              // users/<user id>
    static constexpr std::string_view Nicknames = platform::database::DatabasePaths::Nicknames;      // nicknames/<nickname>
    static constexpr std::string_view FieldHeroes = platform::database::DatabasePaths::FieldHeroes;  // fieldHeroes/<nickname>
    static constexpr std::string_view HeroAcquisitionLogs = platform::database::DatabasePaths::HeroAcquisitionLogs;
    static constexpr std::string_view ItemAcquisitionLogs = platform::database::DatabasePaths::ItemAcquisitionLogs;
    // The shared server-time node every client writes while it has no user node to sync on.
    static constexpr std::string_view SharedServerTime = "serverTime";
    // A time key followed by this names the KST text of the same moment.
    static constexpr std::string_view KstSuffix = "KST";
};

// The key of the KST text that goes with a time key ("createdAt" -> "createdAtKST").
[[nodiscard]] std::string KstKeyOf(std::string_view timeKey);

}  // namespace game
