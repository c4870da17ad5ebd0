// The stored form of the inventory branch (inventory/inventorySize, inventory/items/<n>/...): its
// reader, its whole form, which the inventory writes at every change, and the items alone, which
// the hub writes again when the roster was renumbered. Paths are relative to the user node.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "persistence/update_map.h"
#include "persistence/user_data.h"
#include "platform/database/snapshot.h"

namespace game {

class InventoryCodec {
public:
    [[nodiscard]] static platform::database::ValidKey Key();
    // Lenient: a new account's size when it is absent or unreadable; each item's values take
    // their defaults (not worn: -1 and the empty slot text), and an item without a valid item
    // id (below 1) is left out.
    [[nodiscard]] static std::shared_ptr<InventoryData> Read(const platform::database::Snapshot& inventory);
    // The size and the items as the list inventory/items holds (the instance ids are not stored).
    [[nodiscard]] static nlohmann::json Node(const InventoryData& inventory);
    [[nodiscard]] static nlohmann::json ItemNode(const ItemInstanceData& item);
    [[nodiscard]] static nlohmann::json ItemsNode(const std::vector<ItemInstanceData>& items);
    // inventory, the whole branch.
    [[nodiscard]] static UpdateMap Inventory(const InventoryData& inventory);
    // `Inventory(inventory)` written into `kept`, which holds what the last call gave: values go
    // into the slots it has, texts into their room; an item's node is made only for an item
    // added. Returns `kept`.
    static const UpdateMap& Inventory(const InventoryData& inventory, UpdateMap& kept);
    // inventory/items, the whole list.
    [[nodiscard]] static UpdateMap Items(const std::vector<ItemInstanceData>& items);
};

}  // namespace game
