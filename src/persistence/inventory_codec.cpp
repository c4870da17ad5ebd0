// The inventory branch.
#include "persistence/inventory_codec.h"

#include "persistence/codec_values.h"

#include <string>

#include "persistence/record_keys.h"
#include "persistence/snapshot_reader.h"
#include "rules/game_constants.h"

namespace game {

namespace {

using json = nlohmann::json;
using K = RecordKeys;
namespace R = SnapshotReader;

}  // namespace

// Reads the inventory branch into InventoryData and builds its stored json again, items nested in
// a list inside the branch node. The second Inventory overload produces the same content in an
// update map the caller keeps between calls: it overwrites the values in place through AssignItem
// and rebuilds any part whose shape does not fit. Items are matched by list position, not by id.
platform::database::ValidKey InventoryCodec::Key() { return K::Inventory; }

std::shared_ptr<InventoryData> InventoryCodec::Read(const platform::database::Snapshot& node) {
    auto inventory = std::make_shared<InventoryData>();
    inventory->inventorySize = R::Int(node, K::InventorySize, GameConstants::InventoryConstants::DEFAULT_INVENTORY_SIZE);
    // The child count is an upper bound, since items without a valid id are dropped below.
    inventory->items.reserve(node.Child(K::Items).ChildrenCount());
    // An item's keys in the database's order of its children (see ChildCursor).
    node.ForEachChildOf(K::Items, [&](const platform::database::Snapshot& item) {
        platform::database::ChildCursor fields(item);
        ItemInstanceData data;
        data.enhanceLevel = R::Int(fields, K::EnhanceLevel, 0);
        // The default is -1 because 0 is a real hero index.
        data.equippedHeroIndex = R::Int(fields, K::EquippedHeroIndex, -1);
        data.equippedSlot = R::Text(fields, K::EquippedSlot, "");
        data.isLocked = R::Bool(fields, K::IsLocked, false);
        data.itemUniqueId = R::Int(fields, K::ItemUniqueId, 0);
        data.originalItemId = R::Int(fields, K::OriginalItemId, 0);
        data.totalEnhanceAttempts = R::Int(fields, K::TotalEnhanceAttempts, 0);
        data.totalEnhanceCost = R::Long(fields, K::TotalEnhanceCost, 0);
        // Tested only after all fields are read. A dropped item leaves no gap in the list, so
        // later items move up.
        if (data.itemUniqueId < 1) return;
        inventory->items.push_back(std::move(data));
    });
    return inventory;
}

json InventoryCodec::ItemNode(const ItemInstanceData& item) {
    json node = json::object();
    node[K::ItemUniqueId] = item.itemUniqueId;
    node[K::OriginalItemId] = item.originalItemId;
    node[K::EnhanceLevel] = item.enhanceLevel;
    node[K::IsLocked] = item.isLocked;
    node[K::EquippedHeroIndex] = item.equippedHeroIndex;
    node[K::EquippedSlot] = item.equippedSlot;
    node[K::TotalEnhanceCost] = item.totalEnhanceCost;
    node[K::TotalEnhanceAttempts] = item.totalEnhanceAttempts;
    return node;
}

json InventoryCodec::ItemsNode(const std::vector<ItemInstanceData>& items) {
    json list = json::array();
    for (const ItemInstanceData& item : items) list.push_back(ItemNode(item));
    return list;
}

json InventoryCodec::Node(const InventoryData& inventory) {
    json node = json::object();
    node[K::InventorySize] = inventory.inventorySize;
    node[K::Items] = ItemsNode(inventory.items);
    return node;
}

UpdateMap InventoryCodec::Inventory(const InventoryData& inventory) { return {{std::string(K::Inventory), Node(inventory)}}; }

namespace {

// `node` made equal to InventoryCodec::ItemNode(item): in place when it has the item's keys.
void AssignItem(json& node, const ItemInstanceData& item) {
    // Must equal the number of keys ItemNode writes. If ItemNode alone gains a key, the size test
    // fails and each item is rebuilt: still correct, but without the reuse.
    constexpr std::size_t kKeys = 8;
    if (node.is_object() && node.size() == kKeys) {
        json* slots[kKeys];
        std::size_t found = 0;
        // The sequence here fixes the slot numbers used below; changing one without the other
        // would store values under the wrong keys.
        for (std::string_view key : {K::ItemUniqueId, K::OriginalItemId, K::EnhanceLevel, K::IsLocked, K::EquippedHeroIndex,
                                     K::EquippedSlot, K::TotalEnhanceCost, K::TotalEnhanceAttempts}) {
            auto it = node.find(key);
            if (it == node.end()) break;
            slots[found++] = &*it;
        }
        // Values are assigned only once all eight keys are found, so a node with a foreign key is
        // replaced whole rather than half updated.
        if (found == kKeys) {
            *slots[0] = item.itemUniqueId;
            *slots[1] = item.originalItemId;
            *slots[2] = item.enhanceLevel;
            *slots[3] = item.isLocked;
            *slots[4] = item.equippedHeroIndex;
            CodecValues::AssignText(*slots[5], item.equippedSlot);
            *slots[6] = item.totalEnhanceCost;
            *slots[7] = item.totalEnhanceAttempts;
            return;
        }
    }
    node = InventoryCodec::ItemNode(item);
}

}  // namespace

const UpdateMap& InventoryCodec::Inventory(const InventoryData& inventory, UpdateMap& kept) {
    // An empty map, as on a first call, or one holding another path is filled from scratch. The
    // returned reference is to `kept` itself, so it changes with the next call.
    if (kept.size() != 1 || kept.begin()->first != K::Inventory) {
        kept = Inventory(inventory);
        return kept;
    }
    json& node = kept.begin()->second;
    // Exactly two keys are required, so a stray third one cannot survive in the reused node.
    auto size = node.is_object() && node.size() == 2 ? node.find(K::InventorySize) : node.end();
    auto items = node.is_object() && node.size() == 2 ? node.find(K::Items) : node.end();
    if (size == node.end() || items == node.end() || !items->is_array()) {
        node = Node(inventory);
        return kept;
    }
    *size = inventory.inventorySize;
    json& list = *items;
    const std::size_t count = inventory.items.size();
    // With 5 kept items and 3 now, positions 3 and 4 are erased; otherwise removed items would be
    // written again.
    if (list.size() > count) list.erase(list.begin() + static_cast<std::ptrdiff_t>(count), list.end());
    for (std::size_t i = 0; i < count; ++i) {
        // With 3 kept and 5 now, positions 0 to 2 are overwritten and 3 and 4 appended; the size
        // is read anew each round and grows with each append.
        if (i < list.size()) {
            AssignItem(list[i], inventory.items[i]);
        } else {
            list.push_back(ItemNode(inventory.items[i]));
        }
    }
    return kept;
}

UpdateMap InventoryCodec::Items(const std::vector<ItemInstanceData>& items) {
    // Replaces the item list alone; the stored inventory size is not part of this update.
    return {{RecordPath({K::Inventory, K::Items}), ItemsNode(items)}};
}

}  // namespace game
