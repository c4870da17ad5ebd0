// The player's skill-effects display setting as every skill effect object obeys it: shown, its
// particle systems play; hidden (the settings screen's choice, or the idle mode), they are
// paused and cleared while the effect still does what it does.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class EffectParticleSettings {
public:
    EffectParticleSettings() = delete;

    // Reads PreferenceKeys::SkillEffects (shown when 1, the default) and applies it to every
    // active particle system of the object and its children. Nothing for no object.
    static void ControlParticlesBySettings(engine::GameObject* effectObject);
    [[nodiscard]] static bool SkillEffectsShown();
};

}  // namespace game
