// Account-level multipliers.
#include "persistence/account_level_bonus.h"

namespace game {

// Each multiplier is computed from its argument alone, and three of them ignore it.
float AccountLevelBonus::GetExpBonus(int) { return 1.0f; }
float AccountLevelBonus::GetGoldBonus(int) { return 1.0f; }
float AccountLevelBonus::GetDropRateBonus(int) { return 1.0f; }

float AccountLevelBonus::GetOfflineRewardBonus(int accountLevel) {
    // The integer division comes first: level 14 gives 2 steps, so 1.02.
    const float steps = static_cast<float>(accountLevel / 5);
    return 1.0f + 0.01f * steps;
}

}  // namespace game
