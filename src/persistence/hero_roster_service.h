// What the hero management screen asks of the roster beyond the roster manager itself: buying
// one more hero slot, learning a skill with its account-level, enhancement-level and gold
// checks, the gold pre-check of a skill upgrade, and the enhancement cost, success rate and
// sell price shown for a hero. Stateless; gold goes through the hub's resource manager.
#pragma once

#include <cstdint>

#include "rules/game_constants.h"

namespace game {

class HeroDataManager;
struct HeroData;

class HeroRosterService {
public:
    static constexpr int INITIAL_HERO_SLOTS = GameConstants::Hero::DEFAULT_MAX_HERO_COUNT;
    static constexpr int MAX_HERO_SLOTS = GameConstants::Hero::MAX_POSSIBLE_HERO_COUNT;
    static constexpr std::int64_t kBaseExpansionCost = 500;
    static constexpr std::int64_t kExpansionCostCap = 100'000'000;

    // The record's slot count; 3 without a manager or record.
    [[nodiscard]] static int GetCurrentMaxHeroCount(const HeroDataManager* heroManager);
    // False without a manager; true without a record or below 100 slots.
    [[nodiscard]] static bool CanExpandSlot(const HeroDataManager* heroManager);
    // 0 without a manager, 500 without a record, else the stepped price of the next slot.
    [[nodiscard]] static std::int64_t GetSlotExpandCost(const HeroDataManager* heroManager);
    // The price of the slot after `slotCount` (the stepped table from 3 slots on).
    [[nodiscard]] static std::int64_t CalculateSlotExpandCost(int slotCount);
    // Buys one slot (written at once); false when it cannot be paid or no slot is left.
    static bool ExpandSlot(HeroDataManager* heroManager);

    // For the hero kind's catalogue rarity; 0 for no hero or a kind the catalogue lacks.
    [[nodiscard]] static std::int64_t GetEnhanceCost(const HeroData* heroData);
    // Percent.
    [[nodiscard]] static float GetEnhanceSuccessRate(const HeroData* heroData);
    [[nodiscard]] static std::int64_t GetSellPrice(const HeroData* heroData);

    // Learns the skill for `goldCost` once the hero's kind can learn it and the account and
    // hero levels allow it; the gold comes back when learning fails after payment.
    static bool TryLearnSkill(HeroDataManager* heroManager, int heroIndex, int skillId, std::int64_t goldCost);
    // Checks the level cap and that `cost` can be paid, then makes one upgrade attempt (which
    // takes the skill's own price). True when an attempt was made, whatever its roll.
    static bool TryUpgradeSkill(HeroDataManager* heroManager, int heroIndex, int skillId, int currentLevel, int maxLevel,
                                std::int64_t cost);
};

}  // namespace game
