// The monster unit.
#include "combat/monster_processor.h"

#include <array>
#include <cmath>

#include "combat/auto_object_pool_manager.h"
#include "combat/combat_sound_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/field_services.h"
#include "combat/hero_processor.h"
#include "combat/motion_names.h"
#include "combat/status_effect_controller.h"
#include "combat/unit_movement.h"
#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "persistence/data_manager.h"
#include "persistence/user_data.h"
#include "rules/combat_calculator.h"

namespace game {

namespace {
constexpr std::array<std::string_view, 2> kAttackTypeNames = {"Physical", "Magical"};

const IHeroRoot* HeroRootOf(const engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<IHeroRoot>() : nullptr;
}

bool IsLocalTeamHero(const engine::GameObject* object) {
    const IHeroRoot* root = HeroRootOf(object);
    return root != nullptr && IsLocalTeam(root->HeroType());
}
}  // namespace

template <>
std::span<const std::string_view> NamesOf<MonsterAttackType>() {
    return kAttackTypeNames;
}

// ---- Life -------------------------------------------------------------------------------------

void MonsterProcessor::Awake() {
    animator = GetComponent<engine::Animator>();
    statusController = GetComponent<StatusEffectController>();
    initialScale = transform().localScale();
    initialRotation = transform().rotation();
    unitStats = game::UnitStats();
}

void MonsterProcessor::OnSpawnFromPool() {
    unitStats.ApplyMonsterStats(monsterLevel, monsterElement, baseMoveSpeed);
    for (std::size_t i = 0; i < resistanceModifiers.size(); ++i) {
        if (resistanceModifiers[i] != 0) unitStats.ElementalResist[i] += resistanceModifiers[i];
    }
    currentHP = unitStats.MaxHP;
    isDead = false;
    attackCooldownTimer = 0.0f;
    target.Reset();
    regenTimer = 0.0f;
    lastKillReward.reset();
    transform().SetLocalScale(initialScale);
    transform().SetRotation(initialRotation);
    if (engine::Animator* a = animator.Get()) {
        a->SetBool(MotionNames::IsDead, false);
        a->SetFloat(MotionNames::MoveSpeed, 0.0f);
        a->Rebind();
        a->Update(0.0f);
    }
    if (ICombatFieldManager* field = ICombatFieldManager::Instance()) field->RegisterMonster(*this);
    behaviourOn = true;
}

void MonsterProcessor::OnReturnToPool() {
    if (ICombatFieldManager* field = ICombatFieldManager::Instance()) field->UnregisterMonster(*this);
    target.Reset();
    localTeamDamage = 0.0f;
    totalDamage = 0.0f;
    // A monster put away alive (a field being cleared) keeps no effect into its next life.
    if (StatusEffectController* effects = statusController.Get()) effects->ClearAllStatusEffects();
    StopAllRoutines();
    behaviourOn = false;
}

engine::Transform& MonsterProcessor::Placement() const { return transform(); }
engine::GameObject& MonsterProcessor::SceneObject() const { return gameObject(); }

bool MonsterProcessor::IsStunned() const {
    const StatusEffectController* effects = statusController.Get();
    return effects != nullptr && effects->IsStunned();
}

float MonsterProcessor::GetHealthPercentage() const {
    return unitStats.MaxHP <= 0 ? 0.0f : static_cast<float>(currentHP) / static_cast<float>(unitStats.MaxHP);
}

void MonsterProcessor::SetMoveSpeed(float speed) {
    if (engine::Animator* a = animator.Get()) a->SetFloat(MotionNames::MoveSpeed, speed);
}

// ---- The frame --------------------------------------------------------------------------------

void MonsterProcessor::Update() {
    if (!behaviourOn || isDead) return;
    if (IsStunned()) {
        SetMoveSpeed(0.0f);
        return;
    }
    const float dt = engine::Time::deltaTime();
    RegenerateHP(dt);
    engine::Animator* a = animator.Get();
    const bool inLocomotion = a == nullptr || a->IsCurrentState(MotionNames::Locomotion);
    if (attackCooldownTimer > 0.0f) attackCooldownTimer -= dt;
    if (inLocomotion) {
        HeroProcessor* t = target.Get();
        if (t == nullptr || t->IsDead() || !t->gameObject().activeInHierarchy()) {
            t = FindNearestHero();
            target = t;
        }
        if (t != nullptr) {
            const engine::Vector3 targetPosition = t->transform().position();
            const float d = engine::Vector3::Distance(transform().position(), targetPosition);
            if (d > attackRange) {
                SetMoveSpeed(1.0f);
                UnitMovement::MoveTowards(transform(), targetPosition, unitStats.MoveSpeed, dt);
                return;
            }
            SetMoveSpeed(0.0f);
            UnitMovement::FaceTowards(transform(), targetPosition);
            if (attackCooldownTimer <= 0.0f) {
                if (a != nullptr) a->SetTrigger(MotionNames::Attacks[0]);
                attackCooldownTimer = CombatCalculator::CalculateAttackCooldown(baseAttackCooldown, unitStats.AttackSpeed);
            }
            return;
        }
    }
    SetMoveSpeed(0.0f);
}

void MonsterProcessor::RegenerateHP(float deltaTime) {
    if (isDead || currentHP >= unitStats.MaxHP) return;
    regenTimer += deltaTime;
    if (regenTimer < regenInterval) return;
    regenTimer = 0.0f;
    currentHP = std::min(currentHP + CombatCalculator::CalculateHPRegen(unitStats.HPRegen), unitStats.MaxHP);
}

HeroProcessor* MonsterProcessor::FindNearestHero() const {
    ICombatFieldManager* field = ICombatFieldManager::Instance();
    if (field == nullptr) return nullptr;
    const engine::Vector3 position = transform().position();
    HeroProcessor* best = nullptr;
    float bestDistance = 0.0f;
    for (const engine::Ref<HeroProcessor>& entry : field->GetAliveHeroes().Entries()) {
        HeroProcessor* hero = entry.Get();
        if (hero == nullptr || hero->IsDead()) continue;
        const float d = engine::Vector3::Distance(position, hero->transform().position());
        if (searchRadius > 0.0f && d > searchRadius) continue;
        if (best == nullptr || d < bestDistance) {
            best = hero;
            bestDistance = d;
        }
    }
    return best;
}

// ---- Attacking --------------------------------------------------------------------------------

bool MonsterProcessor::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName != MotionNames::AttackTimings[0]) return false;
    Attack1TimingOn();
    return true;
}

void MonsterProcessor::Attack1TimingOn() {
    HeroProcessor* t = target.Get();
    if (isDead || t == nullptr || t->IsDead()) return;
    const game::UnitStats* defender = t->GetUnitStats();
    if (defender == nullptr) return;
    engine::Random& random = world().random();
    const int defenderLevel = t->GetEffectiveLevel();
    CombatResult result = attackType == MonsterAttackType::Magical
                              ? CombatCalculator::ResolveMagicalAttack(unitStats, *defender, monsterLevel, defenderLevel, random)
                              : CombatCalculator::ResolvePhysicalAttack(unitStats, *defender, monsterLevel, defenderLevel, random);
    result.Target = &t->gameObject();
    // No attacker: the hero is not told which monster hit it.
    t->TakeDamage(result, nullptr);
    AttackEvent::Get(world()).Raise(*this, *t, result);
}

// ---- Damage -----------------------------------------------------------------------------------

void MonsterProcessor::TakeDamage(const CombatResult& result, engine::GameObject* attacker) {
    if (isDead) return;
    if (result.IsHit) {
        ApplyDamage(result.Damage, attacker, result.IsCritical, result.DamageType, false);
        return;
    }
    if (!IsLocalTeamHero(attacker)) return;
    if (DamageNumberManager* numbers = DamageNumberManager::Instance()) {
        numbers->SpawnText(transform().position(), HeroProcessor::kMissText, game::DamageType::Normal, damageNumberYOffset,
                           attacker);
    }
}

void MonsterProcessor::TakeDamage(int damage, engine::GameObject* attacker, game::DamageType damageType,
                                  bool isCritical, bool isDoT) {
    if (isDead) return;
    ApplyDamage(damage, attacker, isCritical, damageType, isDoT);
}

void MonsterProcessor::ApplyDamage(int damage, engine::GameObject* attacker, bool isCritical,
                                   game::DamageType damageType, bool isDoT) {
    if (isDead) return;
    const bool localTeam = IsLocalTeamHero(attacker);
    if (localTeam) localTeamDamage += static_cast<float>(damage);
    totalDamage += static_cast<float>(damage);
    currentHP -= damage;  // overkill counts fully in both totals
    if (localTeam) {
        if (DamageNumberManager* numbers = DamageNumberManager::Instance()) {
            numbers->SpawnDamage(transform().position(), damage, damageType, damageNumberYOffset, isCritical, isDoT, attacker);
        }
    }
    if (HeroRootOf(attacker) != nullptr) {
        if (CombatSoundManager* sound = CombatSoundManager::Instance()) {
            const HeroProcessor* hero = attacker->GetComponent<HeroProcessor>();
            const std::shared_ptr<HeroData> record = hero != nullptr ? hero->GetHeroData() : nullptr;
            sound->PlayHitSound(transform().position(), record != nullptr ? record->heroUniqueId : 0, isCritical);
        }
    }
    if (currentHP <= 0) {
        currentHP = 0;
        Die(attacker);
    }
}

void MonsterProcessor::ApplyStatusEffect(StatusEffectType effectType, float duration, engine::GameObject* source) {
    if (isDead) return;
    if (StatusEffectController* effects = statusController.Get()) effects->ApplyStatusEffect(effectType, duration, source);
}

// ---- Death and rewards ------------------------------------------------------------------------

void MonsterProcessor::Die(engine::GameObject* killer) {
    isDead = true;
    if (engine::Animator* a = animator.Get()) a->SetBool(MotionNames::IsDead, true);
    if (StatusEffectController* effects = statusController.Get()) effects->ClearAllStatusEffects();
    if (ICombatFieldManager* field = ICombatFieldManager::Instance()) field->UnregisterMonster(*this);
    if (killer != nullptr) GrantKillRewards(killer);
    DiedEvent::Get(world()).Raise(*this, killer);
    StartRoutine(MonsterDespawnDelayRoutine(despawnDelay));
}

MonsterProcessor::KillReward MonsterProcessor::WorkOutKillReward(float localTeamDamage, float totalDamage,
                                                                 bool killerIsLocalTeam, int monsterLevel,
                                                                 int playerLevel) {
    KillReward reward;
    reward.share = totalDamage > 0.0f ? localTeamDamage / totalDamage : 0.0f;
    if (killerIsLocalTeam) {
        reward.rate = 1.0f;
    } else if (reward.share >= 0.7f) {
        reward.rate = 0.8f;
    } else if (reward.share >= 0.5f) {
        reward.rate = 0.6f;
    } else if (reward.share >= 0.3f) {
        reward.rate = 0.4f;
    } else if (reward.share >= 0.1f) {
        reward.rate = 0.25f;
    } else if (reward.share > 0.0f) {
        reward.rate = 0.15f;
    } else {
        return reward;  // no share of the damage: nothing at all
    }
    reward.rewarded = true;
    reward.exp = CombatCalculator::CalculateExpReward(monsterLevel, playerLevel,
                                                      static_cast<std::int64_t>(monsterLevel) * 10 + 50);
    const float paid = reward.rate * static_cast<float>(reward.exp);
    reward.paidExperience = static_cast<std::int64_t>(std::trunc(paid));
    return reward;
}

void MonsterProcessor::GrantKillRewards(engine::GameObject* killer) {
    DataManager* hub = DataManager::Instance();
    const int playerLevel = hub != nullptr ? hub->AccountLevel() : 1;
    const KillReward reward =
        WorkOutKillReward(localTeamDamage, totalDamage, IsLocalTeamHero(killer), monsterLevel, playerLevel);
    lastKillReward = reward;
    if (!reward.rewarded) return;
    if (reward.exp > 0 && hub != nullptr) hub->AddExperience(reward.paidExperience);
    if (IFieldDropSystem* drops = IFieldDropSystem::Instance()) {
        drops->ProcessMonsterDropWithRate(transform().position(), reward.rate);
    }
}

engine::Routine MonsterProcessor::MonsterDespawnDelayRoutine(float delay) {
    co_await engine::WaitSeconds(delay);
    AutoObjectPoolManager::Instance().Despawn(&gameObject());
}

}  // namespace game
