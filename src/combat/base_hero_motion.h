// The hero's animation driver. Basic attacks and skill casts land at a moment chosen by the
// animation: the combat component asks the driver to start an attack, the skill component to
// start a cast; the driver sets the animation trigger and remembers the target, and the
// animation calls it back at its hit frames (Attack1TimingOn .. Attack5TimingOn, with the hit's
// index in the motion) and at its skill moment (CastSkillTimingOn). The driver then deals the hit
// through the hero root or executes the skill.
//
// Each hero template carries one of the nine drivers below; they differ only in how many hits
// each attack motion deals and in which fixed triggers they reset when the hero has no motion
// configuration.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "rules/hero_motion_config.h"
#include "rules/skill_instance.h"

namespace engine {
class GameObject;
}

namespace game {

class HeroProcessor;

class BaseHeroMotion : public engine::Component, public engine::AnimationEventReceiver {
public:
    BaseHeroMotion() = default;

    // The hero's motion counts from its catalogue entry (none: the driver's fixed triggers).
    virtual void SetMotionConfig(const HeroMotionConfig* config);
    // Starts the next attack motion against `target`; nothing without a target or when dead.
    virtual void RequestAttack(engine::GameObject* target) = 0;
    // Starts the cast motion `motionIndex` of `skill` against `target`; false when the request
    // was not taken (no skill, the hero dead, or another skill still waiting for its moment).
    virtual bool RequestSkillCast(SkillInstance* skill, engine::GameObject* target, int motionIndex) = 0;
    // The hit frames of attack motions 0..4; `idx` is the hit's index within the motion.
    virtual void Attack1TimingOn(int idx) { (void)idx; }
    virtual void Attack2TimingOn(int idx) { (void)idx; }
    virtual void Attack3TimingOn(int idx) { (void)idx; }
    virtual void Attack4TimingOn(int idx) { (void)idx; }
    virtual void Attack5TimingOn(int idx) { (void)idx; }
    // The skill moment of a cast motion.
    virtual void CastSkillTimingOn() {}
    virtual void OnDeath() {}
    virtual void OnRevive() {}

    // The trigger of the next attack motion; with a configuration the motions cycle in order.
    [[nodiscard]] std::string NextAttackAnimation();

    [[nodiscard]] const std::optional<HeroMotionConfig>& MotionConfig() const { return motionConfig; }
    [[nodiscard]] int AttackMotionIndex() const { return attackMotionIndex; }

    // The clips' events, by function name.
    bool OnAnimationEvent(const engine::AnimationEvent& event) override;

protected:
    void Awake() override;
    // Hits dealt by one attack motion.
    [[nodiscard]] virtual int GetHitCount(int motionIndex) const {
        (void)motionIndex;
        return 1;
    }

    int attackMotionIndex = 0;  // never reset, so the cycle goes on across deaths
    std::optional<HeroMotionConfig> motionConfig;
    engine::Ref<engine::Animator> animator;
    engine::Ref<HeroProcessor> hero;
};

// The steps every driver shares: triggers, the pending target and skill, single and multi-hit.
class HeroMotionDriver : public BaseHeroMotion {
public:
    // How one attack event is dealt: one hit, or several hits of the same motion.
    enum class HitStep { Single, Multi };
    // The fixed triggers (without a configuration) a driver may reset.
    enum class FixedTrigger { FirstAttack, SecondAttack, FirstSkill, SecondSkill };

    void RequestAttack(engine::GameObject* target) override;
    bool RequestSkillCast(SkillInstance* skill, engine::GameObject* target, int motionIndex) override;
    void Attack1TimingOn(int idx) override { OnAttackEvent(0, idx); }
    void Attack2TimingOn(int idx) override { OnAttackEvent(1, idx); }
    void Attack3TimingOn(int idx) override { OnAttackEvent(2, idx); }
    void Attack4TimingOn(int idx) override { OnAttackEvent(3, idx); }
    void Attack5TimingOn(int idx) override { OnAttackEvent(4, idx); }
    void CastSkillTimingOn() override;
    void OnDeath() override;
    void OnRevive() override;

    [[nodiscard]] engine::GameObject* PendingTarget() const { return pendingTarget.Get(); }
    [[nodiscard]] SkillInstance* PendingSkill() const { return pendingSkill; }

protected:
    HeroMotionDriver(std::array<HitStep, 5> steps, std::vector<FixedTrigger> fixedTriggers)
        : steps(steps), fixedTriggers(std::move(fixedTriggers)) {}

    // Resets the triggers this driver may have set.
    void ResetAllTriggers();
    // One complete basic attack on the pending target, which is then let go.
    void PerformPendingHit();
    // Hit `idx` of attack motion `motion`; the target stays pending for the motion's next hit.
    void PerformMultiHit(int motion, int idx);

private:
    void OnAttackEvent(int motion, int idx);
    [[nodiscard]] bool HeroAlive() const;
    [[nodiscard]] bool TargetActive() const;
    // A waiting skill whose moment can no longer come: its cast routine has ended, no skill
    // trigger is set and the animation is back in locomotion outside a transition (a stun or
    // another interruption took the cast motion's place).
    [[nodiscard]] bool PendingSkillUnreachable() const;
    [[nodiscard]] std::vector<std::string_view> SkillTriggers() const;
    engine::Routine SkillCastRoutine(std::string trigger);

    std::array<HitStep, 5> steps;
    std::vector<FixedTrigger> fixedTriggers;
    engine::Ref<engine::GameObject> pendingTarget;  // one target for attacks and skills
    SkillInstance* pendingSkill = nullptr;          // owned by the hero's skill component
    engine::RoutineHandle castRoutine;
};

// One hit per attack motion; reset the first attack and both skill triggers.
class SingleHitMotionA : public HeroMotionDriver {
public:
    SingleHitMotionA();
};
class SingleHitMotionC : public HeroMotionDriver {
public:
    SingleHitMotionC();
};
class SingleHitMotionD : public HeroMotionDriver {
public:
    SingleHitMotionD();
};
class SingleHitMotionE : public HeroMotionDriver {
public:
    SingleHitMotionE();
};
// One hit per attack motion; resets the first attack and the first skill trigger.
class SingleHitMotionB : public HeroMotionDriver {
public:
    SingleHitMotionB();
};
// One hit per attack motion as dealt (its second motion counts two hits, which no step reads);
// resets all four fixed triggers.
class SingleHitMotionF : public HeroMotionDriver {
public:
    SingleHitMotionF();

protected:
    [[nodiscard]] int GetHitCount(int motionIndex) const override { return motionIndex == 1 ? 2 : 1; }
};
// Two hits in each of the first two attack motions.
class DoubleHitMotionA : public HeroMotionDriver {
public:
    DoubleHitMotionA();

protected:
    [[nodiscard]] int GetHitCount(int motionIndex) const override { return motionIndex <= 1 ? 2 : 1; }
};
class DoubleHitMotionB : public HeroMotionDriver {
public:
    DoubleHitMotionB();

protected:
    [[nodiscard]] int GetHitCount(int motionIndex) const override { return motionIndex <= 1 ? 2 : 1; }
};
// Three hits in the first attack motion; the second takes the multi-hit step with one hit.
class TripleHitMotion : public HeroMotionDriver {
public:
    TripleHitMotion();

protected:
    [[nodiscard]] int GetHitCount(int motionIndex) const override { return motionIndex == 0 ? 3 : 1; }
};

}  // namespace game
