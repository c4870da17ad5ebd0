// The active set effects.
#include "combat/hero_set_effect_controller.h"

namespace game {

void HeroSetEffectController::AddSetEffect(std::shared_ptr<const SetEffect> effect, int setCount) {
    if (effect == nullptr) return;
    const std::string key = effect->id;
    RemoveSetEffect(key);
    activeEffects[key] = {std::move(effect), setCount};
}

void HeroSetEffectController::RemoveSetEffect(const std::string& effectId) { activeEffects.erase(effectId); }

void HeroSetEffectController::ClearAllSetEffects() { activeEffects.clear(); }

}  // namespace game
