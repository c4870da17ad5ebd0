// The hero's animation driver: it starts attack and skill motions and, at their hit frames,
// calls the hero back. What the hero root, its combat and its skills call of it; the drivers
// themselves come with the hero animations, so for now each call changes nothing.
#pragma once

#include <optional>

#include "engine/component.h"
#include "rules/hero_motion_config.h"
#include "rules/skill_types.h"

namespace engine {
class GameObject;
}

namespace game {

class BaseHeroMotion : public engine::Component {
public:
    BaseHeroMotion() = default;

    // The hero's motion counts from its catalogue entry (none: the driver's own fixed motions).
    virtual void SetMotionConfig(const HeroMotionConfig* config);
    virtual void RequestAttack(engine::GameObject*) {}
    virtual void RequestSkillCast(SkillInstance*, engine::GameObject*, int) {}
    virtual void OnDeath() {}
    virtual void OnRevive() {}

    [[nodiscard]] const std::optional<HeroMotionConfig>& MotionConfig() const { return motionConfig; }

private:
    std::optional<HeroMotionConfig> motionConfig;
};

}  // namespace game
