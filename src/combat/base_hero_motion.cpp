// The animation drivers.
#include "combat/base_hero_motion.h"

#include "combat/hero_processor.h"
#include "combat/motion_names.h"
#include "combat/skill_manager.h"
#include "combat/unit_movement.h"
#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace game {

// ---- BaseHeroMotion ---------------------------------------------------------------------------

void BaseHeroMotion::Awake() {
    // Later steps test both references before use: without an animator no trigger is set or reset,
    // and without a hero HeroAlive() answers false, which stops attacks and casts.
    animator = GetComponent<engine::Animator>();
    hero = GetComponent<HeroProcessor>();
}

// Keeps its own copy, so later steps never read the caller's object. A null config switches the
// driver back to its fixed triggers. The attack cycle's position is left as it is.
void BaseHeroMotion::SetMotionConfig(const HeroMotionConfig* config) {
    if (config == nullptr) {
        motionConfig.reset();
        return;
    }
    motionConfig = *config;
    motionConfig->Validate();
}

// Returns the current motion's name and then advances the index, so a count of 3 gives motions 0,
// 1, 2, 0. With no configuration or a count of 0 or less, the first attack name is returned and
// the index stays put; this guard also keeps the modulo from dividing by zero.
std::string BaseHeroMotion::NextAttackAnimation() {
    if (!motionConfig || motionConfig->attackMotionCount <= 0) return std::string(MotionNames::Attacks[0]);
    std::string name = motionConfig->GetAttackAnimation(attackMotionIndex);
    attackMotionIndex = (attackMotionIndex + 1) % motionConfig->attackMotionCount;
    return name;
}

// The result tells whether the function name was recognised, not whether a hit or cast followed: a
// known event for a dead hero still returns true.
bool BaseHeroMotion::OnAnimationEvent(const engine::AnimationEvent& event) {
    for (int i = 0; i < MotionNames::kMaxAttackMotions; ++i) {
        if (event.functionName != MotionNames::AttackTimings[static_cast<std::size_t>(i)]) continue;
        // An event without an integer counts as the motion's hit 0. In a two-hit motion that keeps
        // the target pending, since 0 < 2 - 1.
        const int idx = event.intParameter.value_or(0);
        switch (i) {
            case 0: Attack1TimingOn(idx); break;
            case 1: Attack2TimingOn(idx); break;
            case 2: Attack3TimingOn(idx); break;
            case 3: Attack4TimingOn(idx); break;
            default: Attack5TimingOn(idx); break;
        }
        return true;
    }
    if (event.functionName == MotionNames::CastSkillTiming) {
        CastSkillTimingOn();
        return true;
    }
    return false;
}

// ---- The shared steps -------------------------------------------------------------------------

bool HeroMotionDriver::HeroAlive() const {
    // A hero that is missing or gone counts as dead, so callers may use `hero` once this returned
    // true.
    const HeroProcessor* h = hero.Get();
    return h != nullptr && !h->IsDead();
}

bool HeroMotionDriver::TargetActive() const {
    const engine::GameObject* target = pendingTarget.Get();
    return target != nullptr && target->activeInHierarchy();
}

// The views do not own their text, so the list is for immediate use and must not be kept across a
// change of motionConfig.
std::vector<std::string_view> HeroMotionDriver::SkillTriggers() const {
    std::vector<std::string_view> names;
    if (motionConfig) {
        for (const std::string& name : motionConfig->SkillAnimationNames()) names.emplace_back(name);
        return names;
    }
    for (FixedTrigger t : fixedTriggers) {
        if (t == FixedTrigger::FirstSkill) names.push_back(MotionNames::Skills[0]);
        if (t == FixedTrigger::SecondSkill) names.push_back(MotionNames::Skills[1]);
    }
    return names;
}

void HeroMotionDriver::ResetAllTriggers() {
    engine::Animator* a = animator.Get();
    if (a == nullptr) return;
    if (motionConfig) {
        const std::vector<std::string>& attacks = motionConfig->AttackAnimationNames();
        // The count is clamped before the cast because a negative int would turn into a huge
        // size_t. The loop then stops at the smaller of count and list size: a count of 2 with 5
        // names resets the first two.
        const std::size_t count = static_cast<std::size_t>(std::max(0, motionConfig->attackMotionCount));
        for (std::size_t i = 0; i < count && i < attacks.size(); ++i) a->ResetTrigger(attacks[i]);
        for (const std::string& name : motionConfig->SkillAnimationNames()) a->ResetTrigger(name);
        return;
    }
    for (FixedTrigger t : fixedTriggers) {
        switch (t) {
            case FixedTrigger::FirstAttack: a->ResetTrigger(MotionNames::Attacks[0]); break;
            case FixedTrigger::SecondAttack: a->ResetTrigger(MotionNames::Attacks[1]); break;
            case FixedTrigger::FirstSkill: a->ResetTrigger(MotionNames::Skills[0]); break;
            case FixedTrigger::SecondSkill: a->ResetTrigger(MotionNames::Skills[1]); break;
        }
    }
}

// The triggers are cleared before the new one is set; the other way round, the reset would wipe
// out the request just made. A newer request replaces a target still waiting.
void HeroMotionDriver::RequestAttack(engine::GameObject* target) {
    if (target == nullptr || !HeroAlive()) return;
    const std::string trigger = NextAttackAnimation();
    ResetAllTriggers();
    if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
    pendingTarget = target;
}

// Letting the target go makes a repeated event harmless: the second one finds nothing pending. An
// inactive target is dropped without a hit, while a dead hero's target is left for OnDeath or
// OnRevive to clear.
void HeroMotionDriver::PerformPendingHit() {
    if (!pendingTarget || !HeroAlive()) return;
    if (TargetActive()) hero->PerformAttack(pendingTarget.Get());
    pendingTarget.Reset();
}

// With a hit count of 3, hits 0 and 1 keep the target and hit 2 releases it. A target that became
// inactive between hits is released at once, so the motion's remaining hits do nothing.
void HeroMotionDriver::PerformMultiHit(int motion, int idx) {
    if (!pendingTarget || !HeroAlive()) return;
    if (TargetActive()) {
        hero->PerformAttack(pendingTarget.Get());
        if (idx < GetHitCount(motion) - 1) return;  // the motion's next hit takes the same target
    }
    pendingTarget.Reset();
}

void HeroMotionDriver::OnAttackEvent(int motion, int idx) {
    // `motion` comes from the five AttackNTimingOn overrides as 0 to 4, which is what keeps this
    // index inside the array.
    if (steps[static_cast<std::size_t>(motion)] == HitStep::Multi) {
        PerformMultiHit(motion, idx);
    } else {
        PerformPendingHit();
    }
}

bool HeroMotionDriver::PendingSkillUnreachable() const {
    // Must be tested first: during the frame before SkillCastRoutine sets its trigger, the hero
    // can stand in locomotion with no trigger set, which would look like a lost cast.
    if (castRoutine.IsRunning()) return false;
    const engine::Animator* a = animator.Get();
    if (a == nullptr) return true;  // nothing will ever call the moment
    for (std::string_view trigger : SkillTriggers()) {
        if (a->IsTriggerSet(trigger)) return false;
    }
    return a->IsCurrentState(MotionNames::Locomotion) && !a->IsInTransition();
}

bool HeroMotionDriver::RequestSkillCast(SkillInstance* skill, engine::GameObject* target, int motionIndex) {
    if (skill == nullptr || !HeroAlive()) return false;
    if (pendingSkill != nullptr) {
        if (!PendingSkillUnreachable()) return false;
        // Given up: its moment cannot come any more, and it must not block every later cast.
        pendingSkill = nullptr;
        pendingTarget.Reset();
    }
    // A skill cast on the hero itself has no direction to face, so the hero keeps its rotation.
    if (target != nullptr && target != &gameObject()) UnitMovement::FaceTowards(transform(), target->transform().position());
    pendingSkill = skill;
    pendingTarget = target;
    // Without a configuration `motionIndex` is ignored and the first skill trigger is used.
    std::string trigger = motionConfig ? motionConfig->GetSkillAnimation(motionIndex) : std::string(MotionNames::Skills[0]);
    castRoutine = StartRoutine(SkillCastRoutine(std::move(trigger)));
    return true;
}

// The trigger is taken by value because the coroutine resumes a frame after RequestSkillCast has
// returned; a reference to the caller's string would dangle.
engine::Routine HeroMotionDriver::SkillCastRoutine(std::string trigger) {
    ResetAllTriggers();
    co_await engine::NextFrame();
    // Checked again after the wait, since the hero may have died or the pending skill been cleared
    // during that frame.
    if (pendingSkill != nullptr && HeroAlive()) {
        if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
    }
}

void HeroMotionDriver::CastSkillTimingOn() {
    // Both are copied to locals because the members are cleared before the skill runs. The target
    // may be null here, and is passed on as such.
    SkillInstance* skill = pendingSkill;
    engine::GameObject* target = pendingTarget.Get();
    const bool cast = skill != nullptr && HeroAlive();
    // Released first, so that a cast the skill itself requests is not wiped out.
    pendingSkill = nullptr;
    pendingTarget.Reset();
    if (!cast) return;
    if (SkillManager* skills = SkillManager::Instance()) skills->ExecuteSkill(hero.Get(), skill, target);
}

void HeroMotionDriver::OnDeath() {
    pendingSkill = nullptr;
    pendingTarget.Reset();
    // Ends a cast still waiting for its next frame, so it cannot set a skill trigger on the dead
    // hero.
    StopAllRoutines();
}

void HeroMotionDriver::OnRevive() {
    pendingSkill = nullptr;
    pendingTarget.Reset();
    // Clears triggers left set from before the death, so that an old attack or cast does not start
    // on revival.
    ResetAllTriggers();
}

// ---- The nine drivers -------------------------------------------------------------------------

namespace {
using Step = HeroMotionDriver::HitStep;
using Fixed = HeroMotionDriver::FixedTrigger;
constexpr std::array<Step, 5> kAllSingle = {Step::Single, Step::Single, Step::Single, Step::Single, Step::Single};
// The position in the array is the attack motion: 0 and 1 go through PerformMultiHit, 2 to 4
// through PerformPendingHit.
constexpr std::array<Step, 5> kFirstTwoMulti = {Step::Multi, Step::Multi, Step::Single, Step::Single, Step::Single};
const std::vector<Fixed> kAllFixed = {Fixed::FirstAttack, Fixed::SecondAttack, Fixed::FirstSkill, Fixed::SecondSkill};
const std::vector<Fixed> kAttackAndSkills = {Fixed::FirstAttack, Fixed::FirstSkill, Fixed::SecondSkill};
}  // namespace

SingleHitMotionA::SingleHitMotionA() : HeroMotionDriver(kAllSingle, kAttackAndSkills) {}
SingleHitMotionC::SingleHitMotionC() : HeroMotionDriver(kAllSingle, kAttackAndSkills) {}
SingleHitMotionD::SingleHitMotionD() : HeroMotionDriver(kAllSingle, kAttackAndSkills) {}
SingleHitMotionE::SingleHitMotionE() : HeroMotionDriver(kAllSingle, kAttackAndSkills) {}
// The second skill trigger is left out, so without a configuration neither ResetAllTriggers nor
// PendingSkillUnreachable looks at it.
SingleHitMotionB::SingleHitMotionB() : HeroMotionDriver(kAllSingle, {Fixed::FirstAttack, Fixed::FirstSkill}) {}
SingleHitMotionF::SingleHitMotionF() : HeroMotionDriver(kAllSingle, kAllFixed) {}
DoubleHitMotionA::DoubleHitMotionA() : HeroMotionDriver(kFirstTwoMulti, kAllFixed) {}
DoubleHitMotionB::DoubleHitMotionB() : HeroMotionDriver(kFirstTwoMulti, kAllFixed) {}
// Shares its table with the double-hit drivers; only GetHitCount sets it apart. Its second motion
// counts 1 hit, so hit 0 fails 0 < 0 and releases the target straight away.
TripleHitMotion::TripleHitMotion() : HeroMotionDriver(kFirstTwoMulti, kAllFixed) {}

}  // namespace game
