// The user-node reader.
#include "persistence/user_data_parser.h"

#include <exception>

#include "engine/log.h"
#include "engine/service.h"
#include "persistence/heroes_codec.h"
#include "persistence/snapshot_reader.h"
#include "persistence/user_data_hub.h"
#include "persistence/user_node_codec.h"

namespace game {

// Turns a snapshot of the user node into a record and offers single-value readers on the side.
// ParseUserData lets UserNodeCodec read the whole node, passes the auto-sell list to the hub's
// loader and returns the record; the GetChild methods forward to SnapshotReader and touch no
// shared state.
std::shared_ptr<UserData> UserDataParser::ParseUserData(const std::optional<Snapshot>& snapshot) {
    if (!snapshot || !snapshot->Exists()) return nullptr;
    try {
        UserNodeCodec::Contents contents = UserNodeCodec::Read(*snapshot);
        // Set only when the node has such a list; otherwise the loader keeps the ids it already
        // holds.
        if (contents.autoSellItemIds) {
            IUserDataHub* hub = engine::Service<IUserDataHub>::Find();
            // Without a hub or a loader the list is dropped and the record is still returned.
            if (IAutoSellDataLoader* loader = hub ? hub->AutoSellDataLoader() : nullptr) {
                loader->LoadAutoSellData(*contents.autoSellItemIds);
            }
        }
        return contents.record;
    } catch (const std::exception& e) {
        // The loader call lies inside the try as well, so an exception from it also costs the
        // caller the record. The null is the same as for a missing node; only the log tells them
        // apart.
        engine::Log::Error("could not read the user node {}: {}", snapshot->Key(), e.what());
        return nullptr;
    }
}

std::shared_ptr<HeroData> UserDataParser::ParseHeroData(const Snapshot& hero) { return HeroesCodec::ReadHero(hero); }

std::int32_t UserDataParser::GetChildInt(const Snapshot& snapshot, std::string_view path, std::int32_t fallback) {
    return SnapshotReader::Int(snapshot, path, fallback);
}

std::int64_t UserDataParser::GetChildLong(const Snapshot& snapshot, std::string_view path, std::int64_t fallback) {
    return SnapshotReader::Long(snapshot, path, fallback);
}

float UserDataParser::GetChildFloat(const Snapshot& snapshot, std::string_view path, float fallback) {
    return SnapshotReader::Float(snapshot, path, fallback);
}

bool UserDataParser::GetChildBool(const Snapshot& snapshot, std::string_view path, bool fallback) {
    return SnapshotReader::Bool(snapshot, path, fallback);
}

std::string UserDataParser::GetChildString(const Snapshot& snapshot, std::string_view path, std::string_view fallback) {
    return SnapshotReader::Text(snapshot, path, fallback);
}

std::int64_t UserDataParser::GetChildTimestamp(const Snapshot& snapshot, std::string_view path, std::int64_t fallback) {
    return SnapshotReader::Timestamp(snapshot, path, fallback);
}

}  // namespace game
