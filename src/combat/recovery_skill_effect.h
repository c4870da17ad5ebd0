// A friendly skill that gives its caster one amount of HP or MP worked out by the dispatch
// (RecoverySkillExecutor::CalculateRecoveryAmount). A pooled effect object placed on the hero.
// Its authored fields and the recovery itself come with the friendly skill effects; until then
// Initialize gives the object straight back to the pool.
#pragma once

#include "combat/poolable_object.h"
#include "engine/component.h"

namespace game {

class HeroProcessor;
class SkillData;

class RecoverySkillEffect : public engine::Component, public PoolableObject {
public:
    RecoverySkillEffect() = default;

    void Initialize(HeroProcessor& hero, int amount, bool isHP, const SkillData& skill);

    void OnCreateInPool() override {}
    void OnSpawnFromPool() override {}
    void OnReturnToPool() override {}
};

}  // namespace game
