// The waves of an area damage skill.
#include "combat/area_damage_effect.h"

#include <algorithm>

#include "combat/auto_object_pool_manager.h"
#include "combat/damageable.h"
#include "combat/effect_particle_settings.h"
#include "combat/field_services.h"
#include "combat/hero_processor.h"
#include "combat/hero_type.h"
#include "combat/monster_processor.h"
#include "combat/status_effect_controller.h"
#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "rules/enum_names.h"
#include "rules/skill_instance.h"

namespace game {

// Deals one cast from two independent timers that Initialize starts: a routine that strikes in
// waves, and a delayed call that returns the object to the pool. Each wave picks or prunes the
// shared target list, then strikes through a copy of it, and a hit that lands goes on to the extra
// effects. The hasSelected flag separates the first wave from the later ones, so it must be false
// when a cast starts. The caster and skill are set before the routine starts, because every wave
// reads them.
void AreaDamageEffect::Initialize(HeroProcessor& hero, const engine::Vector3& point, const SkillInstance& skill) {
    SetCast(hero, skill);
    transform().SetPosition(point);
    EffectParticleSettings::ControlParticlesBySettings(&gameObject());
    TakeFieldLists();
    selectedTargets.clear();
    hasSelected = false;
    StartRoutine(WaveRoutine());
    Invoke([this] { Despawn(); }, DespawnAfter());
}

// With the defaults this is 1.0 + 0.5 + 0.3 × 5 = 3.0 s. The last wave falls at 0.5 + 0.3 × 4 =
// 1.7 s, which leaves 1.3 s for the visuals to play out.
float AreaDamageEffect::DespawnAfter() const {
    return additionalDuration + initialDelay + hitInterval * static_cast<float>(totalHits);
}

// The raw list pointers point into the field, so they are good only while listOwner still
// resolves. A later cast of the same pooled object reuses them as long as that field lives.
void AreaDamageEffect::TakeFieldLists() {
    if (listOwner) return;
    // Lists of a field that is gone are let go; without a field the cast strikes nobody.
    heroList = nullptr;
    monsterList = nullptr;
    ICombatFieldManager* field = ICombatFieldManager::Instance();
    if (field == nullptr) return;
    listOwner = field;
    heroList = &field->GetAliveHeroes();
    monsterList = &field->GetAliveMonsters();
}

engine::Routine AreaDamageEffect::WaveRoutine() {
    co_await engine::WaitSeconds(initialDelay);
    for (int i = 0; i < totalHits; ++i) {
        // Looked up again on every wave, since the caster can die or vanish during a wait. The
        // remaining waves are then dropped, but the return timer still runs.
        HeroProcessor* hero = caster.Get();
        if (hero == nullptr || hero->IsDead()) co_return;
        SelectTargets();
        // A hit can kill and so change the lists; the chosen list is this effect's own copy.
        const std::vector<engine::Ref<IDamageable>> wave = selectedTargets;
        for (const engine::Ref<IDamageable>& entry : wave) {
            // Resolved just before the strike, because an earlier hit of the same wave may have
            // removed this target.
            if (IDamageable* target = entry.Get()) AreaHit(*target);
        }
        if (i < totalHits - 1) co_await engine::WaitSeconds(hitInterval);
    }
}

bool AreaDamageEffect::IsCastersRecentAttacker(const HeroProcessor& hero, const HeroProcessor& self) const {
    return self.GetRecentAttacker() == &hero;
}

// The caster's recent attacker is an enemy even outside PvP. Otherwise only the caster's side
// decides: the field's mode for the local team, the caster's own flag for other heroes. A local
// caster whose field is gone has no further enemies among heroes.
bool AreaDamageEffect::IsEnemyHero(HeroProcessor& hero, HeroProcessor& self) const {
    if (IsCastersRecentAttacker(hero, self)) return true;
    if (IsLocalTeam(self.HeroType())) {
        const ICombatFieldManager* field = listOwner.Get();
        return field != nullptr && field->IsPvPModeActive();
    }
    return self.IsPvPModeActive();
}

void AreaDamageEffect::SelectTargets() {
    // Later waves only shrink the list. A target that walked out of the radius is still struck,
    // and nobody takes the place of one that died.
    if (hasSelected) {
        std::erase_if(selectedTargets, [](const engine::Ref<IDamageable>& e) {
            const IDamageable* unit = e.Get();
            return unit == nullptr || unit->IsDead();
        });
        return;
    }
    struct Candidate {
        IDamageable* unit;
        float sqrDistance;
    };
    std::vector<Candidate> candidates;
    const engine::Vector3 centre = transform().position();
    // Squared distances are compared, so a radius of 5 admits values up to 25, the edge included.
    const float sqrRadius = damageRadius * damageRadius;
    auto consider = [&](IDamageable& unit) {
        const float d = (unit.Placement().position() - centre).sqrMagnitude();
        if (d <= sqrRadius) candidates.push_back({&unit, d});
    };
    HeroProcessor* self = caster.Get();
    // The listOwner check guards the raw list pointers, which must not be followed once the field
    // is gone.
    if (self != nullptr && listOwner) {
        const IPartyGroupManager* parties = IPartyGroupManager::Instance();
        if (heroList != nullptr) {
            for (const engine::Ref<HeroProcessor>& entry : heroList->Entries()) {
                HeroProcessor* hero = entry.Get();
                if (hero == nullptr || hero->IsDead() || hero == self) continue;
                // Tested before the enemy check, so a party member is spared even when it was the
                // last to hit the caster. Without a party registry nobody is spared here.
                if (parties != nullptr && parties->AreInSameParty(self, hero)) continue;
                if (IsEnemyHero(*hero, *self)) consider(*hero);
            }
        }
        if (monsterList != nullptr) {
            for (const engine::Ref<MonsterProcessor>& entry : monsterList->Entries()) {
                MonsterProcessor* monster = entry.Get();
                IDamageable* unit = monster != nullptr ? monster->GetComponent<IDamageable>() : nullptr;
                if (unit != nullptr && !unit->IsDead()) consider(*unit);
            }
        }
    }
    // A stable sort keeps units at equal distance in the order they were gathered, heroes before
    // monsters.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.sqrDistance < b.sqrDistance; });
    // Of 14 candidates a cap of 10 keeps the nearest 10 and a cap of 0 keeps all 14. With
    // affectMultipleTargets off, one is kept whatever the cap.
    std::size_t keep = candidates.size();
    if (!affectMultipleTargets) {
        keep = std::min<std::size_t>(keep, 1);
    } else if (maxTargets > 0 && static_cast<std::size_t>(maxTargets) < keep) {
        keep = static_cast<std::size_t>(maxTargets);
    }
    selectedTargets.clear();
    for (std::size_t i = 0; i < keep; ++i) selectedTargets.emplace_back(candidates[i].unit);
    // Set even when nobody was found, so a cast whose first wave finds no target does not search
    // again.
    hasSelected = true;
}

void AreaDamageEffect::AreaHit(IDamageable& target) {
    const Strike strike = StrikeTarget(target, damageType);
    // Stops here without a skill too, since the level lookups below dereference skillData.
    if (!strike.isHit || target.IsDead() || skillData == nullptr) return;
    HeroProcessor* hero = caster.Get();
    engine::GameObject* source = hero != nullptr ? &hero->gameObject() : nullptr;
    const std::string skillName = ToString(skillData->skillId);
    auto level = [this](SkillLevelEffectType type) { return skillData->GetLevelEffectValue(type, skillLevel); };
    if (applyStun) (void)StunTarget(target);
    StatusEffectController* effects = target.SceneObject().GetComponent<StatusEffectController>();
    if (applyDoT && effects != nullptr) {
        const float duration = level(SkillLevelEffectType::DotDuration);
        const float percent = level(SkillLevelEffectType::DotDamagePerTick);
        const float tick = level(SkillLevelEffectType::DotTickInterval);
        // Written as negated comparisons so that a NaN is refused along with zero and negative
        // values.
        if (!(duration > 0.0f) || !(percent > 0.0f) || !(tick > 0.0f)) {
            engine::Log::Error("skill {}: its damage over time at level {} is missing a positive duration, share or "
                               "interval; no damage over time",
                               skillName, skillLevel);
        } else {
            const int visual = dotEffectIndex >= 0 ? dotEffectIndex : skillData->skillHitEffectIndex;
            // Each tick is a share of the damage this hit dealt: 20 percent of a 150 damage hit
            // gives 30 per tick.
            effects->ApplyDoTEffect(duration, percent / 100.0f * static_cast<float>(strike.damage), tick, source,
                                    skillData, damageType, visual, skillData->hitEffectYOffset);
        }
    }
    if (applyDefenseReduction) {
        // Passed on as read, unlike the damage share above, which is divided by 100. Bad values
        // are logged even when the target has no effect controller.
        const float value = level(SkillLevelEffectType::DefenseReduction);
        const float duration = level(SkillLevelEffectType::DebuffDuration);
        if (!(value > 0.0f)) {
            engine::Log::Error("skill {}: its defence reduction at level {} is missing or not positive; no debuff",
                               skillName, skillLevel);
        } else if (!(duration > 0.0f)) {
            engine::Log::Error("skill {}: its debuff duration at level {} is missing or not positive; no debuff",
                               skillName, skillLevel);
        } else if (effects != nullptr) {
            const int visual = debuffEffectIndex >= 0 ? debuffEffectIndex : skillData->skillHitEffectIndex;
            effects->ApplyDebuffEffect(StatusEffectType::DefenseReductionDebuff, duration, value, source, visual,
                                       effectInterval, skillData->hitEffectYOffset);
        }
    }
}

void AreaDamageEffect::Despawn() { AutoObjectPoolManager::Instance().Despawn(&gameObject()); }

void AreaDamageEffect::OnSpawnFromPool() {
    caster.Reset();
    selectedTargets.clear();
    hasSelected = false;
    // A return timer left from an earlier use would send the new cast back too soon.
    CancelInvokes();
}

// Routines and timers stop before the cast is cleared, so neither runs on without it. The scale
// returns to one so that a resized cast does not pass its size to the next. The field lists are
// kept for reuse.
void AreaDamageEffect::OnReturnToPool() {
    StopAllRoutines();
    CancelInvokes();
    ClearCast();
    selectedTargets.clear();
    hasSelected = false;
    transform().SetLocalScale(engine::Vector3::one());
}

// Only the waves end here; the return timer is cancelled by the pool hooks.
void AreaDamageEffect::OnDisable() { StopAllRoutines(); }

}  // namespace game
