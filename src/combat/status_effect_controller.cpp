// The status effect table and its frame pass.
#include "combat/status_effect_controller.h"

#include <algorithm>

#include "combat/combat_effect_manager.h"
#include "combat/damageable.h"
#include "combat/effect_auto_despawn.h"
#include "combat/hero_root.h"
#include "combat/hero_stats_controller.h"
#include "combat/motion_names.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/mathf.h"
#include "engine/scratch_vector.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace game {

// A unit may have no animator, so the code that uses this reference checks it for null first.
void StatusEffectController::Awake() { animator = GetComponent<engine::Animator>(); }

// The order matters: a stun that runs out in this pass is already gone from the table when the
// animator flag is updated, so both change in the same frame.
void StatusEffectController::Update() {
    UpdateEffects(engine::Time::deltaTime());
    UpdateStunAnimation();
}

// Tick and visual times are points on this clock, while remaining durations are counted down by
// the frame's delta time.
float StatusEffectController::Now() const { return engine::Time::time(); }

// A linear search is enough because the table holds at most one entry per kind: the Apply methods
// look here before they call Add. An entry whose time has run out is still found until the pass
// removes it.
StatusEffect* StatusEffectController::Find(StatusEffectType effectType) const {
    for (const Entry& entry : effects) {
        if (entry.first == effectType) return entry.second.get();
    }
    return nullptr;
}

const StatusEffect* StatusEffectController::FindEffect(StatusEffectType effectType) const { return Find(effectType); }

// The kinds come in the order they were applied, and may include one with no time left that the
// next pass has yet to remove.
std::vector<StatusEffectType> StatusEffectController::ActiveTypes() const {
    std::vector<StatusEffectType> types;
    types.reserve(effects.size());
    for (const Entry& entry : effects) types.push_back(entry.first);
    return types;
}

bool StatusEffectController::HasStatusEffect(StatusEffectType effectType) const {
    const StatusEffect* effect = Find(effectType);
    // Being in the table is not enough: an effect applied with a duration of 0 has an entry until
    // the next pass but does not count as active.
    return effect != nullptr && effect->remainingDuration > 0.0f;
}

// The caller must have made sure that the kind is not in the table yet. A kept object is
// overwritten as a whole, so no tick data, value or visual index of its former use survives.
StatusEffect& StatusEffectController::Add(StatusEffectType effectType, float duration, engine::GameObject* source) {
    std::shared_ptr<StatusEffect> effect;
    if (kept.empty()) {
        effect = std::make_shared<StatusEffect>(effectType, duration, source);
    } else {
        effect = std::move(kept.back());
        kept.pop_back();
        *effect = StatusEffect(effectType, duration, source);
    }
    effects.emplace_back(effectType, std::move(effect));
    // The effect lives on the heap behind a shared pointer, so this reference stays good when the
    // table grows.
    return *effects.back().second;
}

void StatusEffectController::KeepForReuse(std::shared_ptr<StatusEffect> effect) {
    // A pass that holds it compares it with the table's: it must not come back as another.
    constexpr auto kKinds = static_cast<std::size_t>(StatusEffectType::AttackSpeedBuff);  // the last kind
    // A count of 1 means that only this parameter still holds the effect. When the table is
    // cleared in the middle of a pass, the snapshot holds it too, the count is 2, and the effect
    // is let go instead of kept.
    if (effect.use_count() != 1 || kept.size() >= kKinds) return;
    // Reserving the full limit once spares the list from growing again later.
    if (kept.capacity() == 0) kept.reserve(kKinds);
    kept.push_back(std::move(effect));
}

void StatusEffectController::ApplyStatusEffect(StatusEffectType effectType, float duration,
                                               engine::GameObject* source) {
    if (effectType == StatusEffectType::None) return;
    // The event is raised before the lookup, so it fires for each stun applied, even one that
    // changes nothing, and its listeners run before a new stun is in the table.
    if (effectType == StatusEffectType::Stun) StunEvent::Get().Raise(gameObject(), source);
    if (StatusEffect* existing = Find(effectType)) {
        // With 3 seconds left, a new 5 second application sets 5, while one of 2 seconds leaves 3.
        // The first source is kept, and no stat notice is needed because no value changed.
        existing->RefreshEffect(duration);
        return;
    }
    Add(effectType, duration, source);
    NotifyBuffStateChanged(effectType);
}

// Buffs and debuffs share one routine; the member pointer tells it which of the two value fields
// to compare and write.
void StatusEffectController::ApplyBuffEffect(StatusEffectType effectType, float duration, float buffValue,
                                             engine::GameObject* source, int effectIndex, float effectInterval,
                                             float effectYOffset) {
    ApplyValueEffect(&StatusEffect::buffValue, effectType, duration, buffValue, source, effectIndex, effectInterval,
                     effectYOffset);
}

void StatusEffectController::ApplyDebuffEffect(StatusEffectType effectType, float duration, float debuffValue,
                                               engine::GameObject* source, int effectIndex, float effectInterval,
                                               float effectYOffset) {
    ApplyValueEffect(&StatusEffect::debuffValue, effectType, duration, debuffValue, source, effectIndex,
                     effectInterval, effectYOffset);
}

void StatusEffectController::ApplyValueEffect(float StatusEffect::*field, StatusEffectType effectType, float duration,
                                              float value, engine::GameObject* source, int effectIndex,
                                              float effectInterval, float effectYOffset) {
    if (effectType == StatusEffectType::None) return;
    if (StatusEffect* existing = Find(effectType)) {
        existing->RefreshEffect(duration);
        // Duration and value are judged separately. A buff of 10 with 8 seconds left that meets
        // one of 15 for 3 seconds becomes 15 and keeps its 8 seconds. The source and the visual
        // settings stay those of the first.
        if (value > existing->*field) {
            existing->*field = value;
            NotifyBuffStateChanged(effectType);
        }
        return;
    }
    StatusEffect& effect = Add(effectType, duration, source);
    // The value is written before the notice below, so that a stat update made in response can
    // already read it.
    effect.*field = value;
    effect.effectIndex = effectIndex;
    effect.effectInterval = effectInterval;
    effect.effectYOffset = effectYOffset;
    effect.nextEffectTime = Now();  // the visual plays in the next pass
    NotifyBuffStateChanged(effectType);
}

void StatusEffectController::ApplyDoTEffect(float duration, float damagePerTick, float tickInterval,
                                            engine::GameObject* source,
                                            std::shared_ptr<const SkillData> sourceSkillData,
                                            game::DamageType damageType, int effectIndex, float effectYOffset) {
    // A unit carries a single damage-over-time effect, so a second application merges into the
    // first and does not stack.
    if (StatusEffect* existing = Find(StatusEffectType::DoT)) {
        existing->RefreshEffect(duration);
        // A stronger DoT takes over its numbers but keeps the schedule of the first.
        if (damagePerTick > existing->damagePerTick) {
            existing->damagePerTick = damagePerTick;
            existing->tickInterval = tickInterval;
            existing->sourceSkillData = std::move(sourceSkillData);
            existing->damageType = damageType;
        }
        return;
    }
    StatusEffect& effect = Add(StatusEffectType::DoT, duration, source);
    effect.damagePerTick = damagePerTick;
    effect.tickInterval = tickInterval;
    effect.sourceSkillData = std::move(sourceSkillData);
    effect.damageType = damageType;
    effect.effectIndex = effectIndex;
    effect.effectYOffset = effectYOffset;
    // The first tick comes one interval after the application: applied at time 10 with an interval
    // of 1, it is due at 11.
    effect.nextTickTime = Now() + tickInterval;
}

float StatusEffectController::GetActiveEvasionBuff() const {
    // The activity check comes first, so Find cannot return null here, and an expired buff counts
    // as 0.
    return HasStatusEffect(StatusEffectType::EvasionBuff) ? Find(StatusEffectType::EvasionBuff)->buffValue : 0.0f;
}

float StatusEffectController::GetActiveAttackSpeedBuff() const {
    return HasStatusEffect(StatusEffectType::AttackSpeedBuff) ? Find(StatusEffectType::AttackSpeedBuff)->buffValue
                                                              : 0.0f;
}

float StatusEffectController::GetActiveDefenseReductionDebuff() const {
    return HasStatusEffect(StatusEffectType::DefenseReductionDebuff)
               ? Find(StatusEffectType::DefenseReductionDebuff)->debuffValue
               : 0.0f;
}

void StatusEffectController::ClearAllStatusEffects() {
    // Each pointer is moved out, leaving empty entries behind until the clear below; KeepForReuse
    // does not touch the table itself.
    for (Entry& entry : effects) KeepForReuse(std::move(entry.second));
    effects.clear();
    if (engine::Animator* a = animator.Get(); a != nullptr && IsHeroObject()) a->SetBool(MotionNames::IsStunned, false);
    // This is reset together with the animator flag, so the next update sees no difference and
    // writes nothing.
    stunShown = false;
}

void StatusEffectController::UpdateEffects(float deltaTime) {
    // A tick may kill the unit, and its death clears the table: work on the table as it stood,
    // and skip whatever is no longer in it when its turn comes. The expired kinds go once the
    // pass has let go of its copy, so their effects can serve again.
    engine::ScratchVector<StatusEffectType> expired;
    {
        engine::ScratchVector<Entry> snapshot;
        // Copying the shared pointers keeps the effects alive for the whole pass, even if a tick
        // clears the table.
        snapshot->assign(effects.begin(), effects.end());
        for (const Entry& entry : *snapshot) {
            // Comparing the objects as well as the kinds also catches an effect that was removed
            // and replaced by a new one of the same kind during the pass.
            if (Find(entry.first) != entry.second.get()) continue;
            StatusEffect& effect = *entry.second;
            switch (effect.effectType) {
                case StatusEffectType::DoT:
                    TickDamageOverTime(effect);
                    break;
                case StatusEffectType::EvasionBuff:
                case StatusEffectType::DefenseReductionDebuff:
                case StatusEffectType::AttackSpeedBuff:
                    // A negative index means a buff without a visual; its value counts all the
                    // same.
                    if (effect.effectIndex >= 0) ReplayEffectVisual(effect);
                    break;
                default:
                    break;
            }
            if (Find(entry.first) != entry.second.get()) continue;  // the tick's death cleared the table
            // Time is taken off after the tick, so an effect with 0.01 seconds left still deals a
            // tick that is due in a frame of 0.02 seconds before it expires.
            if (effect.UpdateEffect(deltaTime)) expired->push_back(effect.effectType);
        }
    }
    // The snapshot is gone by now, so the table normally holds the last pointer to each of these
    // and KeepForReuse can take them.
    for (StatusEffectType type : *expired) RemoveEffect(type);
}

void StatusEffectController::RemoveEffect(StatusEffectType effectType) {
    const auto it = std::find_if(effects.begin(), effects.end(), [effectType](const Entry& e) { return e.first == effectType; });
    if (it == effects.end()) return;
    KeepForReuse(std::move(it->second));
    effects.erase(it);
    // The notice follows the erase, so the getters already report 0 for this kind when the stats
    // are updated.
    NotifyBuffStateChanged(effectType);
}

void StatusEffectController::TickDamageOverTime(StatusEffect& effect) {
    const float now = Now();
    if (now < effect.nextTickTime) return;
    // The pass holds the effect, so it outlives a death that clears the table.
    auto* unit = GetComponent<IDamageable>();
    // A dead unit takes no damage and raises no event, but the schedule below still moves on.
    if (unit != nullptr && !unit->IsDead()) {
        // Each tick is rounded on its own: 2.4 per tick over five ticks deals 2 each time, 10 in
        // all and not 12.
        const int damage = engine::Mathf::RoundToInt(effect.damagePerTick);
        unit->TakeDamage(damage, effect.source.Get(), effect.damageType, false, true);
        // The event reports the damage passed to the unit, not what the unit made of it.
        DoTTickEvent::Get().Raise(gameObject(), effect.source.Get(), damage);
        if (effect.effectIndex >= 0) PlayVisual(effect);
    }
    // The next tick counts from now and not from the time it was due. With an interval of 1, a
    // tick due at 5.0 but handled at 5.1 is followed by one at 6.1, and a long frame deals one
    // tick, not several.
    effect.nextTickTime = now + effect.tickInterval;
}

void StatusEffectController::ReplayEffectVisual(StatusEffect& effect) {
    const float now = Now();
    if (now < effect.nextEffectTime) return;
    PlayVisual(effect);
    // The replay is scheduled like the ticks, from the time of this pass, so a late frame does not
    // cause a burst of visuals.
    effect.nextEffectTime = now + effect.effectInterval;
}

void StatusEffectController::PlayVisual(const StatusEffect& effect) {
    CombatEffectManager* player = CombatEffectManager::Instance();
    if (player == nullptr) return;
    engine::GameObject* shown =
        player->PlayHitEffectWithReturn(effect.effectIndex, transform().position(), false, effect.effectYOffset);
    if (shown == nullptr) return;
    // The visual is tied to this unit only when its object has the component; otherwise it is left
    // as it was played.
    if (auto* despawn = shown->GetComponent<EffectAutoDespawn>()) despawn->SetTarget(&gameObject());
}

void StatusEffectController::NotifyBuffStateChanged(StatusEffectType effectType) {
    // Kinds that do not affect buffed stats stop here, and a unit without a HeroStatsController
    // has nothing to update.
    if (!ChangesBuffedStats(effectType)) return;
    if (auto* stats = GetComponent<HeroStatsController>()) stats->OnBuffStateChanged();
}

bool StatusEffectController::IsHeroObject() const { return GetComponent<IHeroRoot>() != nullptr; }

void StatusEffectController::UpdateStunAnimation() {
    engine::Animator* a = animator.Get();
    if (a == nullptr || !IsHeroObject()) return;
    const bool stunned = HasStatusEffect(StatusEffectType::Stun);
    // stunShown remembers the last value written, so the animator is set only when the state
    // changes and not in each frame.
    if (stunned == stunShown) return;
    a->SetBool(MotionNames::IsStunned, stunned);
    stunShown = stunned;
}

}  // namespace game
