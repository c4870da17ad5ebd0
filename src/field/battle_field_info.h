// The field catalogue's records: one BattleFieldInfo per battle map, each pointing to the drop
// table of its kills. Authored in content/fields.json; the values below are those of a record
// made in code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object_template.h"

namespace game {

// One item a kill may drop, rolled on its own.
struct FieldDropItem {
    std::int32_t itemUniqueId = 0;  // catalogue id of the item
    float dropChance = 0.01f;       // chance per kill at the full reward rate, 0 to 1
};

// The drop table of a field: the gold range of a kill and the items it may drop.
struct FieldDropData {
    std::int32_t minGold = 0;
    std::int32_t maxGold = 1;  // inclusive
    std::vector<FieldDropItem> dropItems;
};
using FieldDropDataRef = std::shared_ptr<const FieldDropData>;

struct BattleFieldInfo {
    std::int32_t fieldId = 0;  // saved as the user's last field and published in field-hero records
    std::string fieldName;     // default language
    std::string fieldNameEn;   // may be empty
    std::string fieldNameJp;   // may be empty
    std::int32_t requiredLevel = 1;  // lowest account level that may enter
    std::int64_t movementCost = 0;   // gold paid to move here from the field selection
    std::int32_t terrainIndex = 0;   // into the field manager's terrain templates
    float terrainSize = 100.0f;      // side of the square, centred on the origin
    std::vector<engine::TemplateRef> monsterPrefabs;  // each spawn picks one uniformly
    std::int32_t maxMonsterCount = 10;
    float spawnInterval = 2.0f;  // seconds between two spawn attempts
    FieldDropDataRef dropData;   // none: kills pay nothing
    std::int32_t maxOtherPlayers = 10;  // other players' heroes and bots placed at once
    float spawnMargin = 15.0f;          // kept from each edge when positions are drawn
    std::int32_t bgmIndex = -1;         // music clip; negative is silence
    std::int32_t botLevel = 1;          // row of the bot table, 1 to 10
};

}  // namespace game
