// A friendly skill that gives its caster one amount of HP or MP worked out by the dispatch
// (RecoverySkillExecutor::CalculateRecoveryAmount), at once, and shows it. A pooled effect object
// placed on the hero; it goes back to the pool after `duration`.
#pragma once

#include <memory>

#include "combat/poolable_object.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "rules/skill_types.h"

namespace game {

class HeroProcessor;

class RecoverySkillEffect : public engine::Component, public PoolableObject {
public:
    RecoverySkillEffect() = default;

    // Authored: the life of the effect, seconds.
    float duration = 2.0f;

    void Initialize(HeroProcessor& hero, int amount, bool isHP, const SkillData& skill);

    [[nodiscard]] int Amount() const { return amount; }

    void OnCreateInPool() override {}
    void OnSpawnFromPool() override;
    void OnReturnToPool() override;

private:
    void Despawn();

    engine::Ref<HeroProcessor> hero;
    int amount = 0;
    bool isHP = true;
    const SkillData* skillData = nullptr;
};

}  // namespace game
