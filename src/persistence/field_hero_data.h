// The public picture of one player's current hero on a field: what a player publishes under
// fieldHeroes/<nickname> for the others, what bots are made of, and what other players' copies
// are built from.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "persistence/user_data.h"

namespace game {

struct FieldHeroData {
    std::int32_t heroUniqueId = 0;
    std::int32_t enhanceLevel = 0;
    bool isSealed = false;
    std::map<std::string, EquipmentData> equipment;  // slot name -> (item kind, enhancement)
    std::map<std::int32_t, std::int32_t> skills;     // skill id -> level, learnable skills only
    std::map<std::int32_t, bool> skillAutoUse;
    // Empty in a record the hub builds; the database copy holds the server time instead.
    std::string lastUpdateTime;
    std::int32_t currentFieldId = 0;
    std::int32_t accountLevel = 0;
    std::string nickname;  // also the record's key in the database
    bool isBot = false;
    bool isPvPModeActive = false;
    std::string partyLeader;  // nickname of the party's leader; empty when none
    std::int32_t combatPower = 0;

    friend bool operator==(const FieldHeroData&, const FieldHeroData&) = default;
};

}  // namespace game
