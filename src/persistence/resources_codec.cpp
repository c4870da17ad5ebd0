// The resources branch.
#include "persistence/resources_codec.h"

#include "persistence/record_keys.h"
#include "persistence/snapshot_reader.h"

namespace game {

namespace {

using K = RecordKeys;

// Puts the branch key in front, so the partial writes address one value and leave its siblings in
// the branch untouched.
std::string ResourcePath(std::string_view key) { return RecordPath({K::Resources, key}); }

}  // namespace

platform::database::ValidKey ResourcesCodec::Key() { return K::Resources; }

// Always returns an object, so an empty node gives a branch of zeros rather than null.
std::shared_ptr<ResourceData> ResourcesCodec::Read(const platform::database::Snapshot& node) {
    auto resources = std::make_shared<ResourceData>();
    resources->gold = SnapshotReader::Long(node, K::Gold, 0);
    resources->cash = SnapshotReader::Int(node, K::Cash, 0);
    resources->totalCashCharged = SnapshotReader::Long(node, K::TotalCashCharged, 0);
    resources->totalCashConsumed = SnapshotReader::Long(node, K::TotalCashConsumed, 0);
    return resources;
}

// Must use the same keys as Read, or a saved value would come back as 0. The charged total is
// written only here; the partial updates below cover the other three values.
nlohmann::json ResourcesCodec::Node(const ResourceData& resources) {
    nlohmann::json node = nlohmann::json::object();
    node[K::Gold] = resources.gold;
    node[K::Cash] = resources.cash;
    node[K::TotalCashCharged] = resources.totalCashCharged;
    node[K::TotalCashConsumed] = resources.totalCashConsumed;
    return node;
}

UpdateMap ResourcesCodec::Gold(std::int64_t gold) { return {{GoldPath(), gold}}; }

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::string& ResourcesCodec::GoldPath() {
    static const std::string path = ResourcePath(K::Gold);
    return path;
}
UpdateMap ResourcesCodec::Cash(std::int32_t cash) { return {{ResourcePath(K::Cash), cash}}; }
UpdateMap ResourcesCodec::TotalCashConsumed(std::int64_t total) { return {{ResourcePath(K::TotalCashConsumed), total}}; }

}  // namespace game
