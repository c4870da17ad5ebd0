// The database form of the records that writers store whole (a hero node, an item node, an
// equipment entry), with the same key texts the reader uses: what UserDataParser reads back as
// the same record. Int-keyed maps become maps with decimal-text keys (a plain JSON conversion
// of std::map<int, T> would give a list of pairs); saved HP/MP ratios keep two decimals and
// skill cool-downs one, rounded half to even.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "persistence/user_data.h"

namespace game {

class UserDataWriter {
public:
    [[nodiscard]] static nlohmann::json HeroNode(const HeroData& hero);
    // The roster as the list the heroes branch holds, written whole.
    [[nodiscard]] static nlohmann::json HeroesNode(const std::vector<std::shared_ptr<HeroData>>& heroes);
    [[nodiscard]] static nlohmann::json ItemNode(const ItemInstanceData& item);
    [[nodiscard]] static nlohmann::json EquipmentNode(const EquipmentData& equipment);
    // Slot name -> equipment entry.
    [[nodiscard]] static nlohmann::json EquipmentsNode(const std::map<std::string, EquipmentData>& equipments);
    // The inventory's items as the list inventory/items holds.
    [[nodiscard]] static nlohmann::json ItemsNode(const std::vector<ItemInstanceData>& items);

    // A map with decimal-text keys ("3": value).
    template <typename T>
    [[nodiscard]] static nlohmann::json IntKeyedMap(const std::map<std::int32_t, T>& map) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, value] : map) out[std::to_string(key)] = value;
        return out;
    }
};

}  // namespace game
