// The party branch.
#include "persistence/party_codec.h"

#include "persistence/record_keys.h"
#include "persistence/snapshot_reader.h"

namespace game {

using K = RecordKeys;

platform::database::ValidKey PartyCodec::Key() { return K::Party; }

std::shared_ptr<UserPartyInfo> PartyCodec::Read(const platform::database::Snapshot& node) {
    auto party = std::make_shared<UserPartyInfo>();
    party->currentPartyLeader = SnapshotReader::Text(node, K::CurrentPartyLeader, "");
    return party;
}

nlohmann::json PartyCodec::Node(const UserPartyInfo& party) {
    nlohmann::json node = nlohmann::json::object();
    // Stores the leader as it is, so no party is written as an empty text, while
    // CurrentPartyLeader writes null for it. Read turns both into an empty leader, so the two
    // forms mean the same once loaded.
    node[K::CurrentPartyLeader] = party.currentPartyLeader;
    return node;
}

UpdateMap PartyCodec::CurrentPartyLeader(const std::string& leader) {
    return {{RecordPath({K::Party, K::CurrentPartyLeader}), leader.empty() ? nlohmann::json() : nlohmann::json(leader)}};
}

}  // namespace game
