// The root of a hero object: the hero's identity (kind, record, owner's nickname, PvP flag,
// combat power) and its entry point for everyone else. It drives its siblings once a frame in a
// fixed order (regeneration, skills, combat), takes damage by both paths (basic attacks and
// worked-out damage), dies, and revives itself 5 s later at a respawn point; it keeps itself in
// the field's live-hero list and forwards stats, MP, skill and status requests to the sibling
// that owns them, answering fixed fallbacks when that sibling is missing.
//
// Heroes of other players start with their combat switched off until the field's party groups
// are known; the root is the first component of a hero template, so its start closes that gate
// before the combat component's own start.
#pragma once

#include <memory>
#include <string>

#include "combat/damageable.h"
#include "combat/hero_root.h"
#include "combat/hero_type.h"
#include "combat/status_effect_type.h"
#include "engine/component.h"
#include "engine/object_template.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "persistence/stat_manager.h"
#include "rules/combat_result.h"
#include "rules/skill_caster.h"
#include "rules/stats.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class BaseHeroMotion;
class HeroCombatController;
class HeroSkillController;
class HeroStatsController;
class HeroStatusBar;
class StatusEffectController;
class UnitStats;
struct HeroData;

class HeroProcessor : public engine::Component,
                      public IHeroRoot,
                      public IDamageable,
                      public ISkillCaster,
                      public IFieldHeroUnit {
public:
    static constexpr float attackerMemory = 10.0f;  // seconds a recent attacker is remembered
    static constexpr float reviveDelay = 5.0f;
    static constexpr float heavyHitRatio = 0.7f;  // at or below this share of HP the skills answer at once
    // The spawner names another player's hero object with this prefix and the nickname.
    static constexpr const char* kObjectNamePrefix = "Hero_";
    static constexpr const char* kDefaultName = "Unknown";
    static constexpr const char* kPlaceholderName = "Loading...";
    static constexpr const char* kFallbackName = "Hero";
    static constexpr const char* kMissText = "MISS";

    HeroProcessor() = default;

    // Authored.
    engine::TemplateRef statusBarTemplate;  // none: the catalogue's status bar template
    float damageNumberYOffset = 1.5f;

    // --- Identity and records. ---
    [[nodiscard]] game::HeroType HeroType() const override { return heroType; }
    void SetHeroType(game::HeroType type);
    [[nodiscard]] bool IsLocalPlayer() const override { return game::IsLocalPlayer(heroType); }
    void SetHeroData(std::shared_ptr<HeroData> data) { heroData = std::move(data); }
    [[nodiscard]] const std::shared_ptr<HeroData>& GetHeroData() const { return heroData; }
    void SetHeroDataIndex(int index) { heroDataIndex = index; }
    [[nodiscard]] int GetHeroDataIndex() const { return heroDataIndex; }
    // The local player's roster entry at the hero's index while the roster holds it, else the
    // record the spawner gave.
    [[nodiscard]] std::shared_ptr<HeroData> GetLatestHeroData() const;
    [[nodiscard]] int GetEnhanceLevel() const;
    // The level every attack formula uses.
    [[nodiscard]] int GetEffectiveLevel() const;
    [[nodiscard]] int CombatPower() const { return combatPower; }
    void CalculateCombatPower();
    void SetNickname(const std::string& name);
    // The owner's nickname: the key by which parties and the field find heroes.
    [[nodiscard]] std::string GetNickname() const;
    // The name shown over the hero.
    [[nodiscard]] std::string GetHeroName();
    void RefreshCachedName();
    void SetPvPMode(bool active) { isPvPModeActive = active; }
    [[nodiscard]] bool IsPvPModeActive() const { return isPvPModeActive; }
    [[nodiscard]] HeroStatusBar* StatusBar() const;
    [[nodiscard]] float GetDamageNumberYOffset() const { return damageNumberYOffset; }
    [[nodiscard]] bool IsRegisteredWithField() const { return isRegisteredWithField; }

    // --- Forwarded to the stats component (the fallback when it is missing). ---
    // The buffed stats, rebuilt first when stale (null).
    [[nodiscard]] const game::UnitStats* GetUnitStats() override;
    [[nodiscard]] Stats GetBaseStats() const;   // a new Stats
    [[nodiscard]] Stats GetFinalStats() const;  // a new Stats
    [[nodiscard]] int GetCurrentHP() const;     // 1
    [[nodiscard]] int GetCurrentMP() const override;  // 1
    [[nodiscard]] int GetMaxHP() const;               // 100
    [[nodiscard]] int GetMaxMP() const override;      // 100
    [[nodiscard]] float CurrentHPRatio() const override;
    [[nodiscard]] float CurrentMPRatio() const override;
    [[nodiscard]] HeroClass GetHeroClass() const;    // Hunter
    [[nodiscard]] HeroRarity GetHeroRarity() const;  // Common
    // The stats component's recalculation, then the combat power.
    void RecalculateStats() override;
    void Heal(int amount);
    bool UseMP(int amount);  // false
    void RecoverMP(int amount);

    // --- Forwarded to the other siblings. ---
    void PerformAttack(engine::GameObject* target);
    void AddSkill(std::shared_ptr<const SkillData> skillData, int level);
    [[nodiscard]] bool HasSkill(SkillId skillId) const;  // false
    [[nodiscard]] bool IsCastingSkill() const;           // false
    void OnSkillUsed(SkillId skillId, const std::string& icon, SkillInstance& skill) override;
    void ApplyStatusEffect(StatusEffectType effectType, float duration, engine::GameObject* source);
    [[nodiscard]] bool IsStunned() const;  // false

    [[nodiscard]] HeroCombatController* CombatController() const;
    [[nodiscard]] HeroSkillController* SkillController() const;
    [[nodiscard]] HeroStatsController* StatsController() const;
    [[nodiscard]] StatusEffectController* StatusEffects() const;
    [[nodiscard]] BaseHeroMotion* Motion() const;

    // --- Damage and attackers. ---
    // A basic attack, from a hero or (with no attacker) a monster.
    void TakeDamage(const CombatResult& result, engine::GameObject* attacker);
    // Damage worked out by the caller: skill effects and damage over time.
    void TakeDamage(int damage, engine::GameObject* attacker, game::DamageType damageType, bool isCritical,
                    bool isDoT) override;
    void ApplyDamage(int damage);
    [[nodiscard]] bool IsDead() const override { return isDead; }
    [[nodiscard]] engine::Transform& Placement() const override;
    [[nodiscard]] engine::GameObject& SceneObject() const override;
    // The hero that last hit this one, while that was at most 10 s ago.
    [[nodiscard]] HeroProcessor* GetRecentAttacker() const;
    void ClearAttacker();
    void Revive();
    // Where the hero comes back: near its living party leader, else a random point of the field,
    // else where it stands.
    [[nodiscard]] engine::Vector3 GetRespawnPosition();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RegisterWithField();
    void UnregisterFromField();
    void CreateStatusBar();
    // What a hit by another hero does before the damage: memory, the leader's answer, the hit
    // sound and the local team's number.
    void NoteHeroHit(HeroProcessor& attacker, engine::GameObject* attackerObject, int damage,
                     game::DamageType damageType, bool isCritical, bool isDoT);
    void Die();
    void SetMoveSpeed(float speed);
    void SetAnimatorBool(std::string_view name, bool value);
    [[nodiscard]] HeroProcessor* FindFieldHeroByNickname(const std::string& name) const;
    [[nodiscard]] static HeroProcessor* HeroOf(engine::GameObject* object);

    engine::Routine RetryFieldRegistrationRoutine();
    engine::Routine RemoteHeroCombatGateRoutine();
    engine::Routine RefreshNameRoutine();
    engine::Routine ReviveAfterDelayRoutine();
    void OpenCombatGate();

    engine::Ref<engine::Animator> animator;
    engine::Ref<BaseHeroMotion> motion;
    engine::Ref<HeroCombatController> combatController;
    engine::Ref<HeroSkillController> skillController;
    engine::Ref<HeroStatsController> statsController;
    engine::Ref<StatusEffectController> statusEffects;
    engine::Ref<HeroStatusBar> statusBar;
    engine::Ref<engine::GameObject> statusBarObject;  // the bar's instance, which the root owns
    bool isDead = false;
    bool isRegisteredWithField = false;
    game::HeroType heroType = game::HeroType::OtherPlayer;
    std::shared_ptr<HeroData> heroData;  // shared with the roster for the local player
    int heroDataIndex = -1;
    std::string cachedName = kDefaultName;
    bool isNameCached = false;
    std::string nickname;  // empty until the spawner sets it
    engine::Ref<HeroProcessor> recentAttacker;
    float recentAttackTime = 0.0f;
    bool isPvPModeActive = false;
    int combatPower = 0;
    engine::RoutineHandle registrationRetry;
};

}  // namespace game
