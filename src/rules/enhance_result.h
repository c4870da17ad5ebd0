// The outcome of one item enhancement attempt, as shown to the player.
#pragma once

#include <string>

namespace game {

struct EnhanceResult {
    bool success = false;
    int newLevel = 0;
    bool destroyed = false;
    std::string reason;

    [[nodiscard]] static EnhanceResult Success(int level);
    [[nodiscard]] static EnhanceResult FailureDestroyed();
    [[nodiscard]] static EnhanceResult FailureLevelDown(int level);
    [[nodiscard]] static EnhanceResult FailureLevelMaintained(int level);
    // A refused attempt: nothing changed.
    [[nodiscard]] static EnhanceResult Error(std::string reason);

    friend bool operator==(const EnhanceResult&, const EnhanceResult&) = default;
};

}  // namespace game
