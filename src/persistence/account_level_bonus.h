// The multipliers the account level gives. Only the offline reward grows with the level (one
// point for every full five levels); experience, gold and drops are not boosted.
#pragma once

namespace game {

class AccountLevelBonus {
public:
    [[nodiscard]] static float GetExpBonus(int accountLevel);
    [[nodiscard]] static float GetGoldBonus(int accountLevel);
    [[nodiscard]] static float GetDropRateBonus(int accountLevel);
    // 1 + 0.01 per full five levels (the division truncates toward zero).
    [[nodiscard]] static float GetOfflineRewardBonus(int accountLevel);
};

}  // namespace game
