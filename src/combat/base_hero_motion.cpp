// The animation driver's calls.
#include "combat/base_hero_motion.h"

namespace game {

void BaseHeroMotion::SetMotionConfig(const HeroMotionConfig* config) {
    if (config != nullptr) {
        motionConfig = *config;
    } else {
        motionConfig.reset();
    }
}

}  // namespace game
