// Item sets, authored as content: the catalogue items that belong to a set and its bonus tiers.
// Every tier whose piece requirement the worn pieces meet applies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rules/fwd.h"
#include "rules/set_effect.h"

namespace game {

// One tier of a set: what it adds once `requiredPieces` of the set are worn.
class ItemSetBonus {
public:
    int requiredPieces = 0;
    int bonusPhysicalAttack = 0;
    int bonusPhysicalDefense = 0;
    int bonusMagicalAttack = 0;
    int bonusMagicResist = 0;
    int bonusSTR = 0;
    int bonusDEX = 0;
    int bonusCON = 0;
    int bonusINT = 0;
    int bonusWIS = 0;
    float bonusCriticalChance = 0.0f;
    float bonusCriticalDamage = 0.0f;
    float bonusHPRegen = 0.0f;
    float bonusMPRegen = 0.0f;
    float bonusAttackSpeed = 0.0f;
    int bonusHitBonus = 0;
    int bonusDamageBonus = 0;
    float bonusEvasion = 0.0f;
    float bonusCooldownReduction = 0.0f;
    float bonusPenetrationRate = 0.0f;
    float bonusDamageReduction = 0.0f;
    float bonusMoveSpeed = 0.0f;
    int bonusMaxHP = 0;
    int bonusMaxMP = 0;
    float bonusMaxHPPercent = 0.0f;
    float bonusMaxMPPercent = 0.0f;
    int bonusResistFire = 0;
    int bonusResistIce = 0;
    int bonusResistLightning = 0;
    int bonusResistChaos = 0;
    // Behaviours the tier switches on in combat; shared with any other tier that lists them.
    std::vector<std::shared_ptr<const SetEffect>> setEffects;
};

class ItemSetData {
public:
    ItemSetType setType = ItemSetType::None;
    std::string setName;  // default language
    std::string setNameEn;
    std::string setNameJp;
    std::vector<int> itemIds;  // catalogue ids of the set's pieces
    std::vector<ItemSetBonus> setBonuses;
};

}  // namespace game
