// A friendly skill that puts an evasion buff on the caster and its party members inside a
// radius, once. A pooled effect object placed by the skill dispatch. Its authored fields and the
// buff itself come with the friendly skill effects; until then Initialize gives the
// object straight back to the pool.
#pragma once

#include "combat/poolable_object.h"
#include "engine/component.h"
#include "engine/vector3.h"

namespace game {

class HeroProcessor;
class SkillInstance;

class AreaBuffSkillEffect : public engine::Component, public PoolableObject {
public:
    AreaBuffSkillEffect() = default;

    void Initialize(HeroProcessor& caster, const engine::Vector3& point, const SkillInstance& skill);

    void OnCreateInPool() override {}
    void OnSpawnFromPool() override {}
    void OnReturnToPool() override {}
};

}  // namespace game
