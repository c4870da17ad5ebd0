// Template readers of the skill effect components and of the skill catalogue.
#pragma once

namespace engine {
class World;
}

namespace game {

// "AreaDamageEffect" and "SingleTargetDamageEffect" with their authored fields (damageType by
// name), the friendly effects without fields yet, and "SkillManager" (no fields: it takes the
// installed content).
void RegisterSkillEffectReaders(engine::World& world);

}  // namespace game
