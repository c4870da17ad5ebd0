// What a hero's worn equipment adds to its stats, summed over the pieces with their enhancement
// levels and then over the set tiers the pieces complete. A plain record; every total starts at
// 0 (the attributes too, not at a new Stats record's 10). Fractional totals are single-precision
// sums in the order the pieces and tiers are added.
#pragma once

#include <utility>
#include <vector>

#include "rules/equipment_special_stats.h"
#include "rules/item_data.h"
#include "rules/item_set_data.h"
#include "rules/stats.h"

namespace game {

struct EquipmentStatTotals {
    Stats BaseStats{0, 0, 0, 0, 0};
    int PhysicalAttack = 0;
    int MagicalAttack = 0;
    int PhysicalDefense = 0;
    int MagicResist = 0;
    EquipmentSpecialStats SpecialStats;

    // One worn piece of catalogue item `item` at enhancement level `enhanceLevel`: whole-number
    // stats scaled by the level's multiplier and rounded half to even, most fractional stats
    // scaled, and critical, regeneration, cool-down and resistance values (only those the item
    // has) raised by the rarity's per-level amount instead.
    void AddPiece(const ItemData& item, int enhanceLevel);
    // One completed set tier, unscaled. Its combat effects are not stats and are not handled here.
    void AddSetBonus(const ItemSetBonus& bonus);

    friend bool operator==(const EquipmentStatTotals&, const EquipmentStatTotals&) = default;
};

// How many worn pieces of each set, in the order the sets were first met.
class SetPieceCounts {
public:
    // Counts one piece of `set`; a piece of no set (None) is not counted.
    void Add(ItemSetType set);
    [[nodiscard]] const std::vector<std::pair<ItemSetType, int>>& Entries() const { return counts; }

private:
    std::vector<std::pair<ItemSetType, int>> counts;
};

}  // namespace game
