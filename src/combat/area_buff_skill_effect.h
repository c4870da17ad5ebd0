// A friendly skill that puts an evasion buff on the caster and its party members inside a
// radius, once, `initialDelay` after it is placed. A pooled effect object placed by the skill
// dispatch; it goes back to the pool `additionalDuration` after it is placed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/poolable_object.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector3.h"
#include "rules/skill_types.h"

namespace game {

class HeroProcessor;
class SkillInstance;


class AreaBuffSkillEffect : public engine::Component, public PoolableObject {
public:
    AreaBuffSkillEffect() = default;

    // Authored.
    float initialDelay = 0.3f;
    float effectInterval = 1.0f;  // replay interval of the buff's visual
    float buffRadius = 5.0f;
    int maxTargets = 0;  // 0 or less: no cap
    BuffType buffType = BuffType::Evasion;
    float additionalDuration = 1.0f;  // the whole life of the effect

    void Initialize(HeroProcessor& caster, const engine::Vector3& point, const SkillInstance& skill);

    // base + perLevel × (level − 1), without attribute scaling.
    [[nodiscard]] static float BuffValueOf(const SkillData& skill, int level);
    // The heroes the buff went to (empty before it lands or when it buffed nobody).
    [[nodiscard]] const std::vector<engine::Ref<HeroProcessor>>& Buffed() const { return buffed; }

    // Room for a party's heroes (three by default) or the cap, taken once with the instance.
    void OnCreateInPool() override { buffed.reserve(maxTargets > 0 ? static_cast<std::size_t>(maxTargets) : kRoomForTargets); }
    void OnSpawnFromPool() override;
    void OnReturnToPool() override;

protected:
    void OnDisable() override;

private:
    static constexpr std::size_t kRoomForTargets = 4;

    engine::Routine BuffRoutine();
    void ApplyBuff();
    void Despawn();
    void Clear();

    engine::Ref<HeroProcessor> caster;
    std::shared_ptr<const SkillData> skillData;
    int skillLevel = 1;
    std::vector<engine::Ref<HeroProcessor>> buffed;
};

}  // namespace game
