// Factories of item enhancement outcomes.
#include "rules/enhance_result.h"

#include <utility>

namespace game {

EnhanceResult EnhanceResult::Success(int level) { return {true, level, false, "Enhancement succeeded"}; }

// The level is 0 because no item is left to carry one.
EnhanceResult EnhanceResult::FailureDestroyed() { return {false, 0, true, "Enhancement failed: the item was destroyed"}; }

EnhanceResult EnhanceResult::FailureLevelDown(int level) {
    return {false, level, false, "Enhancement failed: the level dropped"};
}

// The fields match those of FailureLevelDown; only the reason text tells the two apart.
EnhanceResult EnhanceResult::FailureLevelMaintained(int level) {
    return {false, level, false, "Enhancement failed: the level was kept"};
}

// The 0 is not the item's level, which a refused attempt leaves alone.
EnhanceResult EnhanceResult::Error(std::string reason) { return {false, 0, false, std::move(reason)}; }

}  // namespace game
