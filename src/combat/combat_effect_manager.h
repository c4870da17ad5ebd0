// The scene's hit-effect player: short particle effects on struck units, taken from the object
// pool. Callers name an effect by its index in `hitEffects` (a hero's hit effect in the hero
// catalogue, a skill's, a status or set effect's). The player can be switched off; it reads the
// stored hit-effect preference once, when it is created.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/object_template.h"
#include "engine/vector3.h"

namespace game {

class CombatEffectManager : public engine::Component {
public:
    static constexpr float kCriticalScale = 1.5f;

    CombatEffectManager() = default;

    // Authored; an entry may be empty.
    std::vector<engine::TemplateRef> hitEffects;
    bool hitEffectsEnabled = true;

    // The registered player, else one found in the scene, else none.
    [[nodiscard]] static CombatEffectManager* Instance();

    // Switches playing on or off (the settings screen stores the preference itself).
    void SetHitEffectsEnabled(bool enabled) { hitEffectsEnabled = enabled; }
    void PlayHitEffect(int hitEffectIndex, const engine::Vector3& hitPosition, bool isCritical, float yOffset);
    // The same, giving the spawned instance (none when nothing plays).
    engine::GameObject* PlayHitEffectWithReturn(int hitEffectIndex, const engine::Vector3& hitPosition, bool isCritical,
                                                float yOffset);
    // Reads the stored flag: on when it is 1 (1 when absent).
    void LoadHitEffectsSetting();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
