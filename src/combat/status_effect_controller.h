// The timed effects on one unit, hero or monster: at most one of each kind, counted down every
// frame. Damage over time is dealt through the unit's IDamageable, buff and debuff visuals are
// replayed at their intervals, a hero's stun shows in its animation, and a hero's stats component
// is told whenever a buff or debuff it reads is added, changed or removed. Re-applying a kind
// never stacks: a longer duration lengthens it and a stronger value replaces the old one.
//
// On a monster only the stun and the damage over time act; a buff there only shows its visual.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "combat/status_effect.h"
#include "combat/status_effect_receiver.h"
#include "engine/class_event.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Animator;
}

namespace game {

class StatusEffectController : public engine::Component, public IStatusEffectReceiver {
    struct StunTag;
    struct DoTTickTag;
    using StunEvent = engine::ClassEvent<StunTag, const engine::GameObject&, engine::GameObject*>;
    using DoTTickEvent = engine::ClassEvent<DoTTickTag, const engine::GameObject&, engine::GameObject*, int>;

public:
    // A stun applied to a unit (new or lengthened), with the unit and the source (may be none).
    static engine::Listenable<const engine::GameObject&, engine::GameObject*>& OnStunApplied() { return StunEvent::Get(); }
    // A damage-over-time tick dealt, with the unit, the source (may be none) and the damage.
    static engine::Listenable<const engine::GameObject&, engine::GameObject*, int>& OnDoTTick() {
        return DoTTickEvent::Get();
    }

    StatusEffectController() = default;

    [[nodiscard]] bool IsStunned() const override { return HasStatusEffect(StatusEffectType::Stun); }
    [[nodiscard]] bool HasStatusEffect(StatusEffectType effectType) const override;

    // A plain timed effect; used for the stun. Type None is ignored.
    void ApplyStatusEffect(StatusEffectType effectType, float duration, engine::GameObject* source) override;
    // EvasionBuff or AttackSpeedBuff. Type None is ignored.
    void ApplyBuffEffect(StatusEffectType effectType, float duration, float buffValue, engine::GameObject* source,
                         int effectIndex, float effectInterval, float effectYOffset);
    // Always DoT; the first tick comes one interval after the first application.
    void ApplyDoTEffect(float duration, float damagePerTick, float tickInterval, engine::GameObject* source,
                        std::shared_ptr<const SkillData> sourceSkillData, game::DamageType damageType, int effectIndex,
                        float effectYOffset);
    // DefenseReductionDebuff. Type None is ignored.
    void ApplyDebuffEffect(StatusEffectType effectType, float duration, float debuffValue, engine::GameObject* source,
                           int effectIndex, float effectInterval, float effectYOffset);

    // The value of the effect while it has time left, else 0.
    [[nodiscard]] float GetActiveEvasionBuff() const;
    [[nodiscard]] float GetActiveAttackSpeedBuff() const;
    [[nodiscard]] float GetActiveDefenseReductionDebuff() const;

    // Empties the table without telling anyone; a hero's stun animation ends at once.
    void ClearAllStatusEffects();

    // The effect of that kind in the table (also one whose time has run out but that the frame
    // pass has not removed yet), or null.
    [[nodiscard]] const StatusEffect* FindEffect(StatusEffectType effectType) const;
    // The kinds in the table, in the order they were added.
    [[nodiscard]] std::vector<StatusEffectType> ActiveTypes() const;

    // The frame pass, as Update runs it: ticks, visuals and count-down over the table as it stood
    // at the start (skipping what a tick's death cleared meanwhile), the expired kinds removed
    // at the end; then the hero's stun animation.
    void UpdateEffects(float deltaTime);
    void UpdateStunAnimation();

protected:
    void Awake() override;
    void Update() override;
    // Game time in seconds; the one clock the controller reads.
    [[nodiscard]] virtual float Now() const;
    // Plays the effect's visual at the unit through the hit-effect player and makes it follow the
    // unit; nothing without the player (or with hit effects switched off).
    virtual void PlayVisual(const StatusEffect& effect);

private:
    using Entry = std::pair<StatusEffectType, std::shared_ptr<StatusEffect>>;

    [[nodiscard]] StatusEffect* Find(StatusEffectType effectType) const;
    StatusEffect& Add(StatusEffectType effectType, float duration, engine::GameObject* source);
    // A buff or debuff: `field` holds its value, which only a stronger application replaces.
    void ApplyValueEffect(float StatusEffect::*field, StatusEffectType effectType, float duration, float value,
                          engine::GameObject* source, int effectIndex, float effectInterval, float effectYOffset);
    void RemoveEffect(StatusEffectType effectType);
    void TickDamageOverTime(StatusEffect& effect);
    void ReplayEffectVisual(StatusEffect& effect);
    // The hero stats component is told when a kind it reads was added, changed or removed.
    void NotifyBuffStateChanged(StatusEffectType effectType);
    [[nodiscard]] bool IsHeroObject() const;

    // Takes a removed effect to serve again unless a pass still holds it.
    void KeepForReuse(std::shared_ptr<StatusEffect> effect);

    std::vector<Entry> effects;  // in the order the kinds were added
    // Removed effects no pass holds, each made afresh when it serves again: at most one of each
    // kind exists at once, so the table's effects come from here once it has seen every kind.
    std::vector<std::shared_ptr<StatusEffect>> kept;
    engine::Ref<engine::Animator> animator;
    bool stunShown = false;
};

}  // namespace game
