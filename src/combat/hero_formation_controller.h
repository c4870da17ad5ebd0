// Keeps a hero apart from the heroes near it and chooses where it stands to attack. What the
// combat component calls of it; the formation itself comes with the hero formation, so for now
// a hero attacks from its target's own position and nothing pushes it.
#pragma once

#include "engine/component.h"
#include "engine/vector3.h"

namespace game {

class HeroFormationController : public engine::Component {
public:
    HeroFormationController() = default;

    bool enableFormation = true;

    // The point to walk to for a target at `targetPosition`.
    [[nodiscard]] virtual engine::Vector3 GetOptimalAttackPosition(const engine::Vector3& targetPosition, float) {
        return targetPosition;
    }
    void SetFormationEnabled(bool enabled) { enableFormation = enabled; }
};

}  // namespace game
