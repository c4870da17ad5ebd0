// The heal, recovery and buff skill effects.
#include <algorithm>

#include "combat/area_buff_skill_effect.h"
#include "combat/area_heal_skill_effect.h"
#include "combat/auto_object_pool_manager.h"
#include "combat/combat_effect_manager.h"
#include "combat/combat_sound_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/effect_particle_settings.h"
#include "combat/field_services.h"
#include "combat/hero_processor.h"
#include "combat/hero_type.h"
#include "combat/recovery_skill_effect.h"
#include "combat/status_effect_controller.h"
#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scratch_vector.h"
#include "engine/transform.h"
#include "rules/enum_names.h"
#include "rules/number_rules.h"
#include "rules/skill_data.h"
#include "rules/skill_instance.h"
#include "rules/unit_stats.h"

namespace game {

namespace {

// The skill's own sound as the effect opens: at the caster for a Caster sound with the caster
// there, else at `effectAt`.
void PlayOpeningSound(const SkillData& skill, const HeroProcessor* caster, const engine::Vector3& effectAt) {
    // A negative index means the skill has no sound of its own.
    if (skill.skillSoundIndex < 0) return;
    CombatSoundManager* sound = CombatSoundManager::Instance();
    if (sound == nullptr) return;
    // A Caster sound without a caster falls back to `effectAt`; the recovery effect passes null
    // and so sounds at its target whatever the skill's setting.
    const bool atCaster = skill.soundPosition == SoundPlayPosition::Caster && caster != nullptr;
    sound->PlaySkillSound(skill.skillSoundIndex, atCaster ? caster->transform().position() : effectAt, 1.0f);
}

// Shows the skill's hit effect at `at`, raised by the skill's own offset and never as a critical
// one; a negative index means there is none.
void PlaySkillHitEffect(const SkillData& skill, const engine::Vector3& at) {
    if (skill.skillHitEffectIndex < 0) return;
    if (CombatEffectManager* effects = CombatEffectManager::Instance()) {
        effects->PlayHitEffect(skill.skillHitEffectIndex, at, false, skill.hitEffectYOffset);
    }
}

// Floats the recovered amount over the target and names the object of `by` as its source. `by` is
// a reference, so a caller whose caster may be gone has to test it first.
void ShowRecovery(HeroProcessor& target, int amount, game::DamageType type, const HeroProcessor& by) {
    if (DamageNumberManager* numbers = DamageNumberManager::Instance()) {
        numbers->SpawnDamage(target.transform().position(), amount, type, target.GetDamageNumberYOffset(), false, false,
                             &by.gameObject());
    }
}

// One hero in reach during a single choice of targets. The pointer is raw and good only within
// that call; NearestCapped turns the kept ones into references that can outlive it.
struct Candidate {
    HeroProcessor* hero;
    float sqrDistance;
};

// Nearest first (those at one distance in the order found), then at most `maxTargets` when that
// is above 0. An insertion sort: the lists are a party's heroes, and it needs no buffer.
void NearestCapped(std::vector<Candidate>& candidates, int maxTargets, std::vector<engine::Ref<HeroProcessor>>& out) {
    // The strict comparison keeps equals in their found order. Squared distances 0 (the caster),
    // 9, 4, 4 become 0, 4, 4, 9, and a cap of 2 keeps the caster and the first of the two at 4.
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        for (std::size_t j = i; j > 0 && candidates[j].sqrDistance < candidates[j - 1].sqrDistance; --j) {
            std::swap(candidates[j], candidates[j - 1]);
        }
    }
    std::size_t keep = candidates.size();
    if (maxTargets > 0 && static_cast<std::size_t>(maxTargets) < keep) keep = static_cast<std::size_t>(maxTargets);
    out.clear();
    out.reserve(keep);
    for (std::size_t i = 0; i < keep; ++i) out.emplace_back(candidates[i].hero);
}

}  // namespace

// ---- Area heal --------------------------------------------------------------------------------

HeroProcessor* AreaHealSkillEffect::Caster() const { return caster.Get(); }

// The last heal falls at initialDelay + healInterval × (totalHeals - 1), so the object outlives it
// by one interval plus additionalDuration. With a delay of 0.5, an interval of 1, 5 heals and 1
// extra second, the last heal comes at 4.5 and the despawn at 6.5.
float AreaHealSkillEffect::DespawnAfter() const {
    return additionalDuration + initialDelay + healInterval * static_cast<float>(totalHeals);
}

// Has to follow OnSpawnFromPool, which would otherwise cancel the despawn timer and wipe the
// caster and skill set here. The heals then run in a routine and the end of the effect on a
// separate timer, so the object goes back to the pool even when the routine stops early.
void AreaHealSkillEffect::Initialize(HeroProcessor& hero, const engine::Vector3& point, const SkillInstance& skill) {
    caster = &hero;
    skillData = skill.skillData;
    skillLevel = skill.skillLevel;
    transform().SetPosition(point);
    EffectParticleSettings::ControlParticlesBySettings(&gameObject());
    if (skillData != nullptr) PlayOpeningSound(*skillData, &hero, point);
    // The list pointer is only good while its field lives, so the two are set and dropped as a
    // pair and ChooseTargets tests the owner before it touches the list.
    listOwner.Reset();
    heroList = nullptr;
    if (ICombatFieldManager* field = ICombatFieldManager::Instance()) {
        listOwner = field;
        heroList = &field->GetAliveHeroes();
    }
    chosen.clear();
    StartRoutine(HealRoutine());
    Invoke([this] { Despawn(); }, DespawnAfter());
}

// Chooses the targets anew for each tick, so heroes may walk in and out of the area between heals.
// The heals end for good at the first tick that finds the caster dead or gone; the object itself
// stays until its timer.
engine::Routine AreaHealSkillEffect::HealRoutine() {
    co_await engine::WaitSeconds(initialDelay);
    for (int i = 0; i < totalHeals; ++i) {
        HeroProcessor* self = caster.Get();
        if (self == nullptr || self->IsDead()) co_return;
        ChooseTargets();
        // The tick walks a copy, so whatever a heal sets off may clear or rebuild `chosen` without
        // disturbing this loop.
        const std::vector<engine::Ref<HeroProcessor>> tick = chosen;
        for (const engine::Ref<HeroProcessor>& entry : tick) {
            if (HeroProcessor* target = entry.Get()) HealTarget(*target);
        }
        // No wait after the last heal: the routine ends with it.
        if (i < totalHeals - 1) co_await engine::WaitSeconds(healInterval);
    }
}

// True when `hero` is the one the caster was recently attacked by.
bool AreaHealSkillEffect::IsCastersRecentAttacker(const HeroProcessor& hero, const HeroProcessor* self) const {
    return self != nullptr && self->GetRecentAttacker() == &hero;
}

// The other direction: true when the caster is the one `hero` was recently attacked by. Qualifies
// asks both, so a fight between the two rules out the heal whoever struck.
bool AreaHealSkillEffect::IsRecentAttackerOf(const HeroProcessor& hero, const HeroProcessor* self) const {
    return self != nullptr && hero.GetRecentAttacker() == self;
}

// The local player's PvP mode is kept by the field, that of other heroes by the hero itself.
// Without a field the local player counts as out of PvP.
bool AreaHealSkillEffect::InPvP(const HeroProcessor& hero) const {
    if (IsLocalPlayer(hero.HeroType())) {
        const ICombatFieldManager* field = listOwner.Get();
        return field != nullptr && field->IsPvPModeActive();
    }
    return hero.IsPvPModeActive();
}

// Decides whether a hero other than the caster may be healed; range and death are tested by
// ChooseTargets.
bool AreaHealSkillEffect::Qualifies(HeroProcessor& hero, HeroProcessor* self) const {
    const IPartyGroupManager* parties = IPartyGroupManager::Instance();
    const bool sameParty = parties != nullptr && parties->AreInSameParty(self, &hero);
    // A party mate passes here whatever the PvP modes and past blows. With includePartyOnly set
    // nobody else does, and without party groups that leaves the caster alone; otherwise an
    // outsider goes on to the tests below.
    if (includePartyOnly || sameParty) return sameParty;
    // A caster that is gone is in no PvP.
    const bool casterInPvP = self != nullptr && InPvP(*self);
    return !casterInPvP && !InPvP(hero) && !IsRecentAttackerOf(hero, self) && !IsCastersRecentAttacker(hero, self);
}

// Fills `chosen` for one tick: the living caster, then the qualifying heroes within healRadius of
// the effect, sorted and capped.
void AreaHealSkillEffect::ChooseTargets() {
    engine::ScratchVector<Candidate> candidates;
    HeroProcessor* self = caster.Get();
    // Entered at distance 0 wherever it stands, the caster sorts first and is never out of range;
    // a cap of 1 heals it alone.
    if (self != nullptr && !self->IsDead()) candidates->push_back({self, 0.0f});
    // Without a field the heal reaches the caster alone.
    if (listOwner && heroList != nullptr) {
        const engine::Vector3 centre = transform().position();
        // Squares are compared to spare the root. With a radius of 5, a hero 3 and 4 units off
        // along the two ground axes has 25 against 25 and is still inside.
        const float sqrRadius = healRadius * healRadius;
        for (const engine::Ref<HeroProcessor>& entry : heroList->Entries()) {
            HeroProcessor* hero = entry.Get();
            if (hero == nullptr || hero->IsDead() || hero == self) continue;
            if (!Qualifies(*hero, self)) continue;
            const float d = (hero->transform().position() - centre).sqrMagnitude();
            if (d <= sqrRadius) candidates->push_back({hero, d});
        }
    }
    NearestCapped(*candidates, maxTargets, chosen);
}

// Turns the skill's value into HP and MP. As a percentage, 20 gives 300 of 1500 max HP and, at
// half the rate, 80 of 800 max MP. As a multiplier, 1.5 with a magical attack of 200 gives 300 HP
// and no MP. Other value types give nothing.
AreaHealSkillEffect::Amounts AreaHealSkillEffect::AmountsFor(SkillValueType valueType, float v, int maxHP, int maxMP,
                                                             int casterMagicalAttack) const {
    Amounts a;
    if (healHP) {
        float hp = 0.0f;
        if (valueType == SkillValueType::PercentageMax) hp = v / 100.0f * static_cast<float>(maxHP);
        else if (valueType == SkillValueType::Multiplier) hp = v * static_cast<float>(casterMagicalAttack);
        a.hp = R(hp);
    }
    if (healMP && valueType == SkillValueType::PercentageMax) a.mp = R(v * 0.5f / 100.0f * static_cast<float>(maxMP));
    return a;
}

// Heals one target of the tick. The death test is repeated because the earlier heals of the same
// tick ran after the choice was made.
void AreaHealSkillEffect::HealTarget(HeroProcessor& target) {
    if (target.IsDead() || skillData == nullptr) return;
    HeroProcessor* self = caster.Get();
    // The value is worked out afresh for each target from the caster's current stats, or from
    // default ones when the caster is gone.
    const float v = skillData->CalculateValue(skillLevel, self != nullptr ? self->GetFinalStats() : Stats());
    const UnitStats* casterStats = self != nullptr ? self->GetUnitStats() : nullptr;
    // A caster without unit stats counts as magical attack 0, which makes a multiplier heal 0.
    const Amounts a = AmountsFor(skillData->valueType, v, target.GetMaxHP(), target.GetMaxMP(),
                                 casterStats != nullptr ? casterStats->MagicalAttack : 0);
    // An amount of 0 neither heals nor shows a number, while the hit effect below plays all the
    // same.
    if (a.hp > 0) {
        target.Heal(a.hp);
        if (self != nullptr) ShowRecovery(target, a.hp, game::DamageType::HPRecovery, *self);
    }
    if (a.mp > 0) {
        target.RecoverMP(a.mp);
        if (self != nullptr) ShowRecovery(target, a.mp, game::DamageType::MPRecovery, *self);
    }
    PlaySkillHitEffect(*skillData, target.transform().position());
}

void AreaHealSkillEffect::Despawn() { AutoObjectPoolManager::Instance().Despawn(&gameObject()); }

// Back to the state of an effect without a caster; the level returns to 1, and the list pointer
// goes together with its owner.
void AreaHealSkillEffect::Clear() {
    caster.Reset();
    skillData.reset();
    skillLevel = 1;
    chosen.clear();
    listOwner.Reset();
    heroList = nullptr;
}

// Cancels timers first: a despawn left from an earlier use would cut the new one short.
void AreaHealSkillEffect::OnSpawnFromPool() {
    CancelInvokes();
    Clear();
}

// Ends the heals and the timer before the fields they use are cleared, and restores the scale so
// that the next use starts at normal size.
void AreaHealSkillEffect::OnReturnToPool() {
    StopAllRoutines();
    CancelInvokes();
    Clear();
    transform().SetLocalScale(engine::Vector3::one());
}

// Switching the object off ends the heals too.
void AreaHealSkillEffect::OnDisable() { StopAllRoutines(); }

// ---- Recovery ---------------------------------------------------------------------------------

void RecoverySkillEffect::Initialize(HeroProcessor& target, int recovered, bool hp, const SkillData& skill) {
    // The whole recovery happens within this call; what follows is only the display, which stays
    // for `duration`.
    hero = &target;
    amount = recovered;
    isHP = hp;
    // Keeps the address of the caller's skill and not a copy, until OnReturnToPool lets it go.
    skillData = &skill;
    // Taken once: object, sound and hit effect share this spot and do not follow the target
    // afterwards.
    const engine::Vector3 at = target.transform().position();
    transform().SetPosition(at);
    EffectParticleSettings::ControlParticlesBySettings(&gameObject());
    PlayOpeningSound(skill, nullptr, at);
    if (isHP) target.Heal(amount);
    else target.RecoverMP(amount);
    // The number shows even when nothing was recovered.
    ShowRecovery(target, amount, isHP ? game::DamageType::HPRecovery : game::DamageType::MPRecovery, target);
    PlaySkillHitEffect(skill, at);
    Invoke([this] { Despawn(); }, duration);
}

void RecoverySkillEffect::Despawn() { AutoObjectPoolManager::Instance().Despawn(&gameObject()); }

// Drops an old timer and target, so nothing of an earlier use reaches the one that Initialize sets
// up next.
void RecoverySkillEffect::OnSpawnFromPool() {
    CancelInvokes();
    hero.Reset();
    amount = 0;
}

// Timers stop before the target and skill are let go; the scale is restored for the next use.
void RecoverySkillEffect::OnReturnToPool() {
    StopAllRoutines();
    CancelInvokes();
    hero.Reset();
    amount = 0;
    skillData = nullptr;
    transform().SetLocalScale(engine::Vector3::one());
}

// ---- Area buff --------------------------------------------------------------------------------

float AreaBuffSkillEffect::BuffValueOf(const SkillData& skill, int level) {
    // Level 1 gives the base value alone: with a base of 10 and 2 per level, level 3 gives 10 + 2
    // × 2 = 14.
    return skill.baseValue + skill.valuePerLevel * static_cast<float>(level - 1);
}

void AreaBuffSkillEffect::Initialize(HeroProcessor& hero, const engine::Vector3& point, const SkillInstance& skill) {
    caster = &hero;
    skillData = skill.skillData;
    skillLevel = skill.skillLevel;
    buffed.clear();
    transform().SetPosition(point);
    EffectParticleSettings::ControlParticlesBySettings(&gameObject());
    if (skillData != nullptr) PlayOpeningSound(*skillData, &hero, point);
    StartRoutine(BuffRoutine());
    // Counted from now and not from the buff, unlike the area heal's timer. initialDelay has to
    // stay below additionalDuration, since the return to the pool stops a routine that is still
    // waiting.
    Invoke([this] { Despawn(); }, additionalDuration);
}

engine::Routine AreaBuffSkillEffect::BuffRoutine() {
    co_await engine::WaitSeconds(initialDelay);
    ApplyBuff();
}

// Buffs once. It looks the field up at this moment instead of holding its list, and takes party
// mates only, so no PvP test is needed.
void AreaBuffSkillEffect::ApplyBuff() {
    engine::ScratchVector<Candidate> candidates;
    HeroProcessor* self = caster.Get();
    // The caster is entered at distance 0, so the cap keeps it ahead of its mates.
    if (self != nullptr && !self->IsDead()) candidates->push_back({self, 0.0f});
    ICombatFieldManager* field = ICombatFieldManager::Instance();
    const IPartyGroupManager* parties = IPartyGroupManager::Instance();
    // Without a field or party groups the buff reaches the caster alone.
    if (self != nullptr && field != nullptr && parties != nullptr) {
        const engine::Vector3 centre = transform().position();
        const float sqrRadius = buffRadius * buffRadius;
        for (const engine::Ref<HeroProcessor>& entry : field->GetAliveHeroes().Entries()) {
            HeroProcessor* hero = entry.Get();
            if (hero == nullptr || hero->IsDead() || hero == self || !parties->AreInSameParty(self, hero)) continue;
            const float d = (hero->transform().position() - centre).sqrMagnitude();
            if (d <= sqrRadius) candidates->push_back({hero, d});
        }
    }
    engine::ScratchVector<engine::Ref<HeroProcessor>> targets;
    NearestCapped(*candidates, maxTargets, *targets);
    if (targets->empty() || skillData == nullptr) return;
    const float value = BuffValueOf(*skillData, skillLevel);
    const float dur = skillData->GetLevelEffectValue(SkillLevelEffectType::BuffDuration, skillLevel);
    // Written as a negation so that a NaN duration is refused as well.
    if (!(dur > 0.0f)) {
        engine::Log::Error("skill {}: its buff duration at level {} is missing or not positive; nobody is buffed",
                           ToString(skillData->skillId), skillLevel);
        return;
    }
    for (const engine::Ref<HeroProcessor>& entry : *targets) {
        HeroProcessor* hero = entry.Get();
        // Evasion is the one buff type applied here; with another type the loop passes over
        // everyone.
        if (hero == nullptr || hero->IsDead() || buffType != BuffType::Evasion) continue;
        auto* status = hero->GetComponent<StatusEffectController>();
        if (status == nullptr) continue;
        status->ApplyBuffEffect(StatusEffectType::EvasionBuff, dur, value, self != nullptr ? &self->gameObject() : nullptr,
                                skillData->skillHitEffectIndex, effectInterval, skillData->hitEffectYOffset);
        // Holds just the heroes whose status controller was given the buff, not all the chosen
        // ones.
        buffed.push_back(entry);
    }
}

void AreaBuffSkillEffect::Despawn() { AutoObjectPoolManager::Instance().Despawn(&gameObject()); }

void AreaBuffSkillEffect::Clear() {
    caster.Reset();
    skillData.reset();
    skillLevel = 1;
}

// `buffed` is emptied here and in Initialize; Clear leaves it as it is.
void AreaBuffSkillEffect::OnSpawnFromPool() {
    CancelInvokes();
    caster.Reset();
    buffed.clear();
}

// Stopping the routines also drops a buff that is still waiting out initialDelay.
void AreaBuffSkillEffect::OnReturnToPool() {
    StopAllRoutines();
    CancelInvokes();
    Clear();
    transform().SetLocalScale(engine::Vector3::one());
}

void AreaBuffSkillEffect::OnDisable() { StopAllRoutines(); }

}  // namespace game
