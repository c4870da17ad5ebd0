// The skill-effects display setting on an effect's particles.
#include "combat/effect_particle_settings.h"

#include "combat/preference_keys.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/preferences.h"
#include "engine/scratch_vector.h"

namespace game {

// Applies the stored skill-effects choice to an effect's particle systems. The preference is read
// anew at each call, so an effect already out follows a changed choice only when
// ControlParticlesBySettings is called on it again.
bool EffectParticleSettings::SkillEffectsShown() {
    return engine::Preferences::Current().GetInt(PreferenceKeys::SkillEffects, 1) == 1;
}

void EffectParticleSettings::ControlParticlesBySettings(engine::GameObject* effectObject) {
    if (effectObject == nullptr) return;
    const bool shown = SkillEffectsShown();
    engine::ScratchVector<engine::ParticleSystem*> found;
    effectObject->GetComponentsInChildren(*found);
    for (engine::ParticleSystem* particles : *found) {
        // Disabled systems are left as they are, in either case.
        if (!particles->enabled()) continue;
        if (shown) {
            if (!particles->isPlaying()) particles->Play(false);
        } else {
            particles->Pause(false);
            // Pausing alone would leave the particles already emitted frozen in view.
            particles->Clear(false);
        }
    }
}

}  // namespace game
