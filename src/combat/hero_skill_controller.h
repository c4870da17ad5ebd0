// A hero's learned skills, active and passive, and the automatic casting of the active ones.
// The list is built from the hero's record at start (cool-downs saved at the last field exit
// restored); cool-downs count down every frame the root calls UpdateSkills (alive, not stunned);
// after a warm-up of one second, ten times a second the ready active skill of highest priority
// whose conditions hold, switched on for automatic use and (an Enemy skill) with the current
// target within its range is cast: the animation driver is asked to play its motion and, when it
// takes the request, the MP is paid and the hero is locked for castTime + 0.5 s. The skill takes
// effect at the motion's skill moment (the skill catalogue's ExecuteSkill, which also starts the
// cool-down). A skill that would be cast now holds back basic attacks.
//
// Passive skills sit in the same list; they are never cast (the stats component applies them).
#pragma once

#include <memory>
#include <string>
#include <deque>
#include <vector>

#include "engine/class_event.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "rules/skill_data.h"
#include "rules/skill_instance.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class BaseHeroMotion;
class HeroCombatController;
class HeroProcessor;
class HeroSkillData;
class HeroStatusBar;

class HeroSkillController : public engine::Component {
    struct CastStartedTag;
    using CastStartedEvent = engine::ClassEvent<CastStartedTag, const HeroProcessor&, const SkillInstance&, int>;

public:
    // A cast started (the driver took it), with the hero, the skill and the MP it paid.
    static engine::Listenable<const HeroProcessor&, const SkillInstance&, int>& OnCastStarted() {
        return CastStartedEvent::Get();
    }

    static constexpr float skillCheckInterval = 0.1f;
    static constexpr float initialSkillCheckDelay = 1.0f;
    static constexpr float castLockMargin = 0.5f;        // the lock outlasts the skill's castTime by this
    static constexpr float reviveLocomotionWait = 2.0f;  // the revive re-check waits at most this for locomotion
    static constexpr float reviveCheckDelay = 0.2f;
    static constexpr int syncedMaxSkillLevel = 10;       // the cap the roster's upgrade is given
    static constexpr float iconWaitLimit = 2.0f;         // the start's icons wait at most this for a bar and skills

    HeroSkillController() = default;

    // Cool-downs and the automatic check; the root calls it every frame the hero is alive and
    // not stunned.
    virtual void UpdateSkills();
    // Chooses and casts one skill now (the periodic check, the root after a heavy hit, revive).
    virtual void CheckAndUseSkills();
    // Whether the automatic choice would start a cast now: basic attacks wait while it is.
    [[nodiscard]] virtual bool HasAvailableSkill() const;
    // Adds the skill, or sets the level of the one already learned; the local player's roster
    // follows.
    virtual void AddSkill(std::shared_ptr<const SkillData> skillData, int level);
    [[nodiscard]] bool HasSkill(SkillId skillId) const;
    // A skill's cool-down started: its icon goes on the status bar.
    virtual void OnSkillUsed(SkillId skillId, const std::string& icon, SkillInstance& skill);
    // Releases the cast lock.
    virtual void OnDeath();
    // The re-check after a revive, run by the root.
    virtual engine::Routine ForceSkillCheckAfterRevive();
    void SetStatusBar(HeroStatusBar* bar);

    [[nodiscard]] const std::deque<SkillInstance>& Skills() const { return skills; }
    [[nodiscard]] std::deque<SkillInstance>& Skills() { return skills; }
    [[nodiscard]] bool IsCastingSkill() const { return isCastingSkill; }
    // The skill being cast, or null.
    [[nodiscard]] const SkillInstance* CastingSkill() const;
    [[nodiscard]] float InitialDelayRemaining() const { return initialDelayRemaining; }

protected:
    void Awake() override;
    void Start() override;

    // The list from the latest record, with the saved cool-downs.
    void BuildSkillInstances();
    // The skill the automatic choice picks now, or null: ready, Active, conditions met, switched
    // on, priority above 0, the highest (the earlier of equal ones). Its target is not looked at.
    [[nodiscard]] SkillInstance* ChooseSkill() const;
    // The target `skill` would be cast at now: the hero itself, or the current enemy within
    // range; null when there is none.
    [[nodiscard]] engine::GameObject* TargetFor(const SkillInstance& skill) const;
    // Starts the cast of `skill`; false when it did not start.
    bool CastSkill(SkillInstance* skill);
    [[nodiscard]] int GetSkillMotionIndex(SkillId skillId);
    void SyncSkillLevelToHeroData(SkillId skillId, int level);
    void StopCastLock();
    void ShowRunningCooldowns();
    // Whether the hero's animation is where a cast may start.
    [[nodiscard]] bool IsCastReadyState() const;
    engine::Routine CastLockRoutine(float castTime);
    engine::Routine InitCooldownIconsRoutine();
    engine::Routine ForceSkillCheckRoutine();

    engine::Ref<HeroProcessor> hero;
    std::shared_ptr<const HeroSkillData> heroSkillData;
    engine::Ref<BaseHeroMotion> motion;
    engine::Ref<HeroStatusBar> statusBar;
    engine::Ref<HeroCombatController> combatController;
    engine::Ref<engine::Animator> animator;
    // A deque: adding a skill leaves the others where they are, since the status bar's cooldown
    // icons hold them by address.
    std::deque<SkillInstance> skills;
    float skillCheckTimer = 0.0f;
    bool isCastingSkill = false;
    // The skill being cast, as its place in `skills` (which only grows while it is set); -1 none.
    int castingSkill = -1;
    float initialDelayRemaining = 0.0f;
    engine::RoutineHandle castLockRoutine;
};

}  // namespace game
