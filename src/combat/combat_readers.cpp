// Readers of the combat components.
#include "combat/combat_readers.h"

#include "combat/effect_auto_despawn.h"
#include "engine/component_readers.h"

namespace game {

void RegisterCombatComponentReaders(engine::World& world) {
    engine::ComponentReaders::Of(world).Register<EffectAutoDespawn>(
        "EffectAutoDespawn", [](EffectAutoDespawn& e, const engine::TemplateFields& f) { f.Read("duration", e.duration); });
}

}  // namespace game
