// The auto-sell list.
#include "persistence/auto_sell_codec.h"

#include <string>

#include "persistence/record_keys.h"
#include "persistence/snapshot_reader.h"

namespace game {

// Stores the auto-sell ids as a plain JSON array under one key and reads them back from its
// children. List puts the whole array there, so callers pass the complete list, not a change to
// it.
platform::database::ValidKey AutoSellCodec::Key() { return RecordKeys::AutoSellItemIds; }

std::vector<std::int32_t> AutoSellCodec::Read(const platform::database::Snapshot& list) {
    std::vector<std::int32_t> ids;
    for (const platform::database::Snapshot& entry : list.Children()) {
        // An entry that does not read as a 32-bit integer is dropped, so the result can be shorter
        // than the stored list; order and duplicates are kept.
        if (const std::optional<std::int32_t> id = SnapshotReader::IntText(entry)) ids.push_back(*id);
    }
    return ids;
}

nlohmann::json AutoSellCodec::Node(const std::vector<std::int32_t>& itemIds) { return nlohmann::json(itemIds); }

UpdateMap AutoSellCodec::List(const std::vector<std::int32_t>& itemIds) {
    return {{std::string(RecordKeys::AutoSellItemIds), Node(itemIds)}};
}

}  // namespace game
