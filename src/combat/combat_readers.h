// The template readers of the combat runtime's components: EffectAutoDespawn ("duration").
// The game's wiring registers them in every world it makes, beside the engine's.
#pragma once

namespace engine {
class World;
}

namespace game {

void RegisterCombatComponentReaders(engine::World& world);

}  // namespace game
