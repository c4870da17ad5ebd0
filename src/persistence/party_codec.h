// The stored form of the party branch (party/...): its reader, its whole form and the partial
// path the party manager writes. Paths are relative to the user node.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "persistence/update_map.h"
#include "persistence/user_data.h"
#include "platform/database/snapshot.h"

namespace game {

class PartyCodec {
public:
    [[nodiscard]] static platform::database::ValidKey Key();
    // Lenient: no leader for a value that is absent or unreadable.
    [[nodiscard]] static std::shared_ptr<UserPartyInfo> Read(const platform::database::Snapshot& party);
    [[nodiscard]] static nlohmann::json Node(const UserPartyInfo& party);
    // party/currentPartyLeader; the empty text (in no party) removes it.
    [[nodiscard]] static UpdateMap CurrentPartyLeader(const std::string& leader);
};

}  // namespace game
