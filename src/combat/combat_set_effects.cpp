// The combat behaviour of the two set-effect kinds.
#include "combat/combat_set_effects.h"

#include <algorithm>
#include <string>

#include "combat/area_damage_effect.h"
#include "combat/auto_object_pool_manager.h"
#include "combat/combat_sound_manager.h"
#include "combat/damageable.h"
#include "combat/hero_processor.h"
#include "combat/single_target_damage_effect.h"
#include "combat/status_effect_controller.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object_template.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "rules/enum_names.h"
#include "rules/skill_data.h"

namespace game {

// ---- Attack speed on critical hits ------------------------------------------------------------

CritAttackSpeedState CritAttackSpeedSetEffect::MakeState() const {
    CritAttackSpeedState state;
    // There is one timer slot per possible stack, and currentStacks tells how many leading slots
    // are in use. The clamp matters because a negative maxStacks, such as -1, would turn into an
    // enormous size in the cast; here it gives an empty list.
    state.stackTimers.assign(static_cast<std::size_t>(std::max(maxStacks, 0)), 0.0f);
    return state;
}

// The handler holds bare pointers to this effect, the hero and the state, so the subscription has
// to end before any of them goes away. OnUnequip ends it.
std::unique_ptr<SetEffectState> CritAttackSpeedSetEffect::OnEquip(engine::GameObject& target,
                                                                   HeroSetEffectController& controller) const {
    auto state = std::make_unique<CritAttackSpeedState>(MakeState());
    state->statusController = target.GetComponent<StatusEffectController>();
    // Returning the unique_ptr moves only the pointer, not the state it owns, so this address
    // stays good inside the handler.
    CritAttackSpeedState* s = state.get();
    engine::GameObject* hero = &target;
    state->criticalHitHandler = controller.OnCriticalHit().Subscribe([this, hero, s](const CombatResult&) { AddStack(*hero, *s); });
    return state;
}

void CritAttackSpeedSetEffect::OnUnequip(engine::GameObject&, HeroSetEffectController&, SetEffectState* runtimeData) const {
    // A running buff stays until it runs out.
    if (auto* state = dynamic_cast<CritAttackSpeedState*>(runtimeData)) state->criticalHitHandler.Unsubscribe();
}

// Adds a stack or, when every slot is in use, renews the last one; the result tells whether the
// count rose. With maxStacks 3, attackSpeedBonus 10 and duration 5, three quick critical hits
// apply bonuses of 10, 20 and 30. A fourth sets the third timer back to 5 and applies 30 again.
bool CritAttackSpeedSetEffect::AddStack(engine::GameObject& hero, CritAttackSpeedState& state) const {
    // Without room for one stack there is nothing to renew.
    if (state.stackTimers.empty()) return false;
    bool added = false;
    if (state.currentStacks < static_cast<int>(state.stackTimers.size())) {
        state.currentStacks += 1;
        added = true;
        PlaySetEffectFeedback(*this, hero.transform().position());
    }
    state.stackTimers[static_cast<std::size_t>(state.currentStacks - 1)] = duration;
    StatusEffectController* status = state.statusController.Get();
    // Stacks are counted and timed even without a status controller; only the buff is left out.
    if (status == nullptr) return added;
    const float bonus = attackSpeedBonus * static_cast<float>(state.currentStacks);
    if (bonus > 0.0f) {
        const auto used = state.stackTimers.begin() + state.currentStacks;
        // The buff is given the longest time left among the stacks. Only slots in use are
        // searched, since those beyond them can still hold old times after UpdateEffect has moved
        // stacks down.
        const float longest = *std::max_element(state.stackTimers.begin(), used);
        ApplyStackBuff(*status, longest, bonus, hero);
    }
    return added;
}

void CritAttackSpeedSetEffect::ApplyStackBuff(StatusEffectController& status, float duration, float bonus,
                                              engine::GameObject& hero) const {
    status.ApplyBuffEffect(StatusEffectType::AttackSpeedBuff, duration, bonus, &hero, effectIndex, effectInterval,
                           effectYOffset);
}

void CritAttackSpeedSetEffect::UpdateEffect(float deltaTime, SetEffectState* runtimeData) const {
    auto* state = dynamic_cast<CritAttackSpeedState*>(runtimeData);
    if (state == nullptr) return;
    std::vector<float>& timers = state->stackTimers;
    int i = 0;
    // With timers 1, 3 and 5 and a deltaTime of 1.5, the first falls to -0.5 and is removed, 3
    // moves into its place and becomes 1.5, and 5 becomes 3.5, leaving two stacks. A timer at
    // exactly 0 has run out. Each pass either advances i or lowers the count, so the loop ends.
    while (i < state->currentStacks) {
        timers[static_cast<std::size_t>(i)] -= deltaTime;
        if (timers[static_cast<std::size_t>(i)] > 0.0f) {
            ++i;
            continue;
        }
        // The stack runs out; the later ones (not counted down yet) move down and this place is
        // looked at again.
        for (int j = i; j + 1 < state->currentStacks; ++j) timers[static_cast<std::size_t>(j)] = timers[static_cast<std::size_t>(j + 1)];
        state->currentStacks -= 1;
    }
}

// ---- Skill cast on critical hits --------------------------------------------------------------

std::unique_ptr<SetEffectState> CriticalProcSetEffect::OnEquip(engine::GameObject& target,
                                                                HeroSetEffectController& controller) const {
    auto state = std::make_unique<CriticalProcState>();
    HeroProcessor* hero = target.GetComponent<HeroProcessor>();
    state->heroCaster = hero;
    // Built once at equip and used for each later cast. If the skill data or the HeroProcessor is
    // missing it stays empty, and TryProc then starts no cast.
    if (procSkillData != nullptr && hero != nullptr) state->cachedSkillInstance.emplace(procSkillData, procSkillLevel);
    CriticalProcState* s = state.get();
    engine::GameObject* object = &target;
    state->criticalHitHandler =
        controller.OnCriticalHit().Subscribe([this, object, s](const CombatResult& result) { (void)TryProc(*object, *s, result); });
    return state;
}

void CriticalProcSetEffect::OnUnequip(engine::GameObject&, HeroSetEffectController&, SetEffectState* runtimeData) const {
    if (auto* state = dynamic_cast<CriticalProcState*>(runtimeData)) state->criticalHitHandler.Unsubscribe();
}

// The order of the tests matters. The chance is rolled before the cooldown is looked at, so a
// critical hit with a target draws one random number even during the cooldown; swapping the two
// would change the world's random sequence. The missing skill comes last, so TryProc warns only
// about hits that would otherwise have cast.
CriticalProcSetEffect::ProcOutcome CriticalProcSetEffect::Check(const CriticalProcState& state, bool hasTarget, float now,
                                                                bool hasSkill, engine::Random& random) const {
    if (!hasTarget) return ProcOutcome::NoTarget;
    // With procChance 25, a roll of 30 stops here and a roll of 20 goes on.
    if (random.Range(0.0f, 100.0f) > procChance) return ProcOutcome::Chance;
    // With a cooldown of 3 and the last proc at 10, a hit at 12 is refused and one at 13 passes. A
    // cooldown of 0 or less turns this test off.
    if (procCooldown > 0.0f && now - state.lastProcTime < procCooldown) return ProcOutcome::Cooldown;
    if (!hasSkill) return ProcOutcome::Warning;
    return ProcOutcome::Proc;
}

CriticalProcSetEffect::ProcOutcome CriticalProcSetEffect::TryProc(engine::GameObject& hero, CriticalProcState& state,
                                                                  const CombatResult& result) const {
    engine::GameObject* target = result.Target.Get();
    engine::World& world = engine::World::Current();
    engine::TemplateRef prefab;
    if (procSkillData != nullptr && !procSkillData->skillEffectPrefab.empty()) {
        prefab = engine::TemplateLibrary::Of(world).Find(procSkillData->skillEffectPrefab);
    }
    const float now = engine::Time::time();
    const ProcOutcome outcome = Check(state, target != nullptr, now, static_cast<bool>(prefab), world.random());
    if (outcome == ProcOutcome::Warning) {
        engine::Log::Warning("set effect {}: no proc skill or no effect template for it; nothing is cast", id);
    }
    if (outcome != ProcOutcome::Proc) return outcome;

    // A Proc outcome needs a target and a prefab, and the prefab is looked up only when
    // procSkillData is set, so neither pointer can be null from here on.
    const SkillData& skill = *procSkillData;
    const engine::Vector3 at = target->transform().position();
    const engine::Vector3 point = at + engine::Vector3(0.0f, skill.effectSpawnYOffset, 0.0f);
    AutoObjectPoolManager& pool = AutoObjectPoolManager::Instance();
    if (engine::GameObject* instance = pool.Spawn(prefab, point, engine::Quaternion::identity())) {
        HeroProcessor* caster = state.heroCaster.Get();
        const SkillInstance* cast = state.cachedSkillInstance ? &*state.cachedSkillInstance : nullptr;
        bool started = false;
        // The cast spends no MP and starts no cooldown: it goes to the effect directly.
        auto* area = instance->GetComponent<AreaDamageEffect>();
        auto* single = instance->GetComponent<SingleTargetDamageEffect>();
        // An area effect is preferred when the instance carries both kinds. It starts from the
        // raised point, while the single-target one needs an IDamageable on the struck object.
        if (area != nullptr && caster != nullptr && cast != nullptr) {
            area->Initialize(*caster, point, *cast);
            started = true;
        } else if (single != nullptr && caster != nullptr && cast != nullptr) {
            if (IDamageable* struck = target->GetComponent<IDamageable>()) {
                single->Initialize(*caster, *struck, *cast);
                started = true;
            }
        }
        if (!started) {
            // Nothing would ever give an uninitialised instance back.
            engine::Log::Warning("set effect {}: the effect of skill {} cannot be cast here; it goes back to the pool",
                                 id, ToString(skill.skillId));
            pool.Despawn(instance);
        }
    }
    const engine::Vector3 heroAt = hero.transform().position();
    PlaySetEffectFeedback(*this, heroAt);
    // A negative index means the skill has no sound. The target's position is used without the
    // effect's height offset.
    if (skill.skillSoundIndex >= 0) {
        if (CombatSoundManager* sound = CombatSoundManager::Instance()) {
            sound->PlaySkillSound(skill.skillSoundIndex, skill.soundPosition == SoundPlayPosition::Caster ? heroAt : at, 1.0f);
        }
    }
    // Reached only for a Proc outcome, so hits stopped by the chance, the cooldown or a missing
    // skill do not restart the cooldown.
    state.lastProcTime = now;
    return outcome;
}

// ---- Readers ----------------------------------------------------------------------------------

namespace {

// Combat must derive from Rules: the cast makes ReadFields fill the Rules part of the new object.
// insert_or_assign replaces a reader already stored under the tag, where a plain insert would keep
// the old one.
template <typename Combat, typename Rules>
void Override(ContentReaders& readers, const char* tag) {
    readers.setEffects.insert_or_assign(std::string(tag), [](EntryReader& entry, const ContentLinks& links) -> std::shared_ptr<SetEffect> {
        auto effect = std::make_shared<Combat>();
        ReadFields(entry, links, static_cast<Rules&>(*effect));
        return effect;
    });
}

}  // namespace

// Starting from the default set keeps the readers of all other content; only the entries under
// these two tags are set to build the combat types.
ContentReaders CombatContentReaders() {
    ContentReaders readers = ContentReaders::Default();
    Override<CritAttackSpeedSetEffect, SetEffectCritAttackSpeed>(readers, "SetEffectCritAttackSpeed");
    Override<CriticalProcSetEffect, SetEffectCriticalProc>(readers, "SetEffectCriticalProc");
    return readers;
}

}  // namespace game
