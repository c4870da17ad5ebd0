// The special totals of a hero's worn equipment that UnitStats::ApplySpecialStats adds. Units
// are those of the item fields they sum: chances, critical damage, attack speed, penetration,
// reduction and cool-down reduction in percent points; regeneration, evasion, hit, damage and
// move speed in the stat record's own units.
#pragma once

#include <array>

#include "rules/fwd.h"

namespace game {

struct EquipmentSpecialStats {
    float CriticalChance = 0.0f;
    float CriticalDamage = 0.0f;
    float HPRegen = 0.0f;
    float MPRegen = 0.0f;
    float AttackSpeed = 0.0f;
    int HitBonus = 0;
    int DamageBonus = 0;
    float Evasion = 0.0f;
    float CooldownReduction = 0.0f;
    float PenetrationRate = 0.0f;
    float DamageReduction = 0.0f;
    float MoveSpeed = 0.0f;
    int MaxHPBonus = 0;
    int MaxMPBonus = 0;
    float MaxHPPercent = 0.0f;
    float MaxMPPercent = 0.0f;
    // Indexed by ElementType; entry None is never filled.
    std::array<int, kElementCount> ElementalResist{};

    friend bool operator==(const EquipmentSpecialStats&, const EquipmentSpecialStats&) = default;
};

}  // namespace game
