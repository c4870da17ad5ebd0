// The learned skills and their automatic casting.
#include "combat/hero_skill_controller.h"

#include <cmath>
#include <utility>

#include "combat/base_hero_motion.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "combat/hero_status_bar.h"
#include "combat/motion_names.h"
#include "combat/skill_manager.h"
#include "engine/animation/animator.h"
#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/user_data.h"
#include "rules/hero_manager.h"
#include "rules/hero_skill_data.h"
#include "rules/skill_activation_condition.h"

namespace game {

namespace {

// An entry without skill data matches no id, so callers can walk the list without testing for null
// themselves.
bool IsSkill(const SkillInstance& skill, SkillId skillId) {
    return skill.skillData != nullptr && skill.skillData->skillId == skillId;
}

// A skill's auto-use entry: one without an entry counts as switched on.
bool IsSwitchedOn(const HeroData* record, SkillId skillId) {
    // With no record there is nothing to have switched the skill off, so it counts as on, just as
    // a missing entry does below.
    if (record == nullptr) return true;
    const auto it = record->skillAutoUse.find(static_cast<std::int32_t>(skillId));
    return it == record->skillAutoUse.end() || it->second;
}

bool ConditionsMet(const SkillData& skill, const HeroProcessor& hero) {
    // All conditions must hold; the first that fails ends the loop, and a skill with an empty list
    // passes.
    for (const SkillActivationCondition& condition : skill.activationConditions) {
        if (!condition.IsMet(hero)) return false;
    }
    return true;
}

}  // namespace

// ---- Set-up -----------------------------------------------------------------------------------

void HeroSkillController::Awake() {
    // The siblings are looked up once and kept as references that may be empty, which is why the
    // methods below test each one before using it.
    hero = GetComponent<HeroProcessor>();
    motion = GetComponent<BaseHeroMotion>();
    combatController = GetComponent<HeroCombatController>();
    animator = GetComponent<engine::Animator>();
}

void HeroSkillController::Start() {
    // The list comes first because the icon routine waits for it to be filled. The warm-up is only
    // set here; UpdateSkills counts it down.
    BuildSkillInstances();
    initialDelayRemaining = initialSkillCheckDelay;
    StartRoutine(InitCooldownIconsRoutine());
}

void HeroSkillController::BuildSkillInstances() {
    // The lock goes before the list is cleared: castingSkill is an index into `skills`, and one
    // kept across a rebuild could name a different skill.
    StopCastLock();
    skills.clear();
    HeroProcessor* h = hero.Get();
    const std::shared_ptr<HeroData> record = h != nullptr ? h->GetLatestHeroData() : nullptr;
    if (record == nullptr || record->skills.empty()) return;
    SkillManager* catalogue = SkillManager::Instance();
    if (catalogue == nullptr) return;
    for (const auto& [id, level] : record->skills) {
        std::shared_ptr<const SkillData> data = catalogue->GetSkillData(static_cast<SkillId>(id));
        // A learned id the catalogue does not know is left out of the list; the record itself is
        // not changed.
        if (data == nullptr) continue;
        SkillInstance& skill = skills.emplace_back(std::move(data), level);
        // The cool-down left when the hero last left a field.
        if (const auto saved = record->skillCooldowns.find(id); saved != record->skillCooldowns.end() && saved->second > 0.0f) {
            skill.StartCooldown(saved->second);
        }
    }
}

// ---- The automatic check ----------------------------------------------------------------------

void HeroSkillController::UpdateSkills() {
    const float dt = engine::Time::deltaTime();
    // Cool-downs tick before the warm-up test, so the first second on the field already shortens
    // them.
    for (SkillInstance& skill : skills) skill.UpdateCooldown(dt);
    if (initialDelayRemaining > 0.0f) {
        // The frame that uses up the delay returns as well, so the check timer starts on the next
        // one and the first periodic check comes at least 1.0 + 0.1 s of updates after the start.
        initialDelayRemaining -= dt;
        return;
    }
    skillCheckTimer += dt;
    if (skillCheckTimer >= skillCheckInterval) {
        // The surplus is dropped and a long frame gives one check, not several. With frames of
        // 0.06 s the timer reads 0.06, then 0.12, so checks run every 0.12 s.
        skillCheckTimer = 0.0f;
        CheckAndUseSkills();
    }
}

bool HeroSkillController::IsCastReadyState() const {
    const engine::Animator* a = animator.Get();
    // Without an animator there is no motion to wait for, so the cast is allowed.
    if (a == nullptr) return true;
    if (a->IsInTransition() || a->IsCurrentState(MotionNames::Stun)) return false;
    // A skill or attack motion that is still playing is left to finish; the periodic check simply
    // tries again 0.1 s or so later.
    for (std::string_view name : MotionNames::FixedSkillStates) {
        if (a->IsCurrentState(name)) return false;
    }
    for (std::string_view name : MotionNames::Attacks) {
        if (a->IsCurrentState(name)) return false;
    }
    return true;
}

void HeroSkillController::CheckAndUseSkills() {
    const HeroProcessor* h = hero.Get();
    // The cast flag is tested here, ahead of CastSkill, so the automatic path does not cut short a
    // cast whose lock is still running.
    if (isCastingSkill || h == nullptr || h->IsDead() || !IsCastReadyState()) return;
    if (SkillInstance* best = ChooseSkill()) CastSkill(best);
}

SkillInstance* HeroSkillController::ChooseSkill() const {
    HeroProcessor* h = hero.Get();
    if (h == nullptr) return nullptr;
    // The record is fetched anew for each choice, so a change to the automatic-use switches counts
    // from the next check on.
    const std::shared_ptr<HeroData> record = h->GetLatestHeroData();
    const SkillInstance* casting = CastingSkill();
    SkillInstance* best = nullptr;
    float bestPriority = 0.0f;
    for (const SkillInstance& skill : skills) {
        // The skill being cast is passed over explicitly because its cool-down starts only at the
        // motion's skill moment; until then it could still look ready.
        if (&skill == casting || skill.skillData == nullptr || !skill.CanUse(*h)) continue;
        const SkillData& data = *skill.skillData;
        if (data.skillType != SkillType::Active || !ConditionsMet(data, *h) || !IsSwitchedOn(record.get(), data.skillId)) {
            continue;
        }
        // Strictly higher: priority 0 or below is never chosen, and the earlier of equals wins.
        if (data.aiPriority > bestPriority) {
            // The method is const for HasAvailableSkill's sake, while CastSkill needs a skill it
            // can change. The element belongs to this controller's own non-const list.
            best = const_cast<SkillInstance*>(&skill);
            bestPriority = data.aiPriority;
        }
    }
    return best;
}

bool HeroSkillController::HasAvailableSkill() const {
    const HeroProcessor* h = hero.Get();
    if (isCastingSkill || h == nullptr || h->IsDead()) return false;
    // Stricter than IsCastReadyState: the hero has to be in locomotion, not merely outside stun,
    // skill and attack states. A missing animator passes in both.
    if (const engine::Animator* a = animator.Get(); a != nullptr && (a->IsInTransition() || !a->IsCurrentState(MotionNames::Locomotion))) {
        return false;
    }
    // Only a skill the choice would cast now holds the basic attack back: one that has no target
    // within its range would leave the hero doing nothing.
    const SkillInstance* best = ChooseSkill();
    // Only the best skill's target is looked at. With priority 5 at range 3, priority 2 at range
    // 10 and the enemy 6 away, the result is false, and CheckAndUseSkills casts nothing either.
    return best != nullptr && TargetFor(*best) != nullptr;
}

engine::GameObject* HeroSkillController::TargetFor(const SkillInstance& skill) const {
    // A Self skill needs no enemy and skips the range test, so it can be cast with no current
    // target.
    if (skill.skillData->targetType == SkillTargetType::Self) return &gameObject();
    const HeroCombatController* combat = combatController.Get();
    engine::GameObject* target = combat != nullptr ? combat->CurrentTarget() : nullptr;
    if (target == nullptr) return nullptr;
    const float distance = engine::Vector3::Distance(transform().position(), target->transform().position());
    // The limit is inclusive: a target at exactly `range` can still be hit with the skill.
    return distance > skill.skillData->range ? nullptr : target;
}

// ---- The cast ---------------------------------------------------------------------------------

bool HeroSkillController::CastSkill(SkillInstance* skill) {
    HeroProcessor* h = hero.Get();
    if (skill == nullptr || h == nullptr || !skill->CanUse(*h)) return false;
    // A running lock is released to make way for the new cast. The flag without a running lock
    // routine means a cast is still being set up, and that one is refused.
    if (castLockRoutine.IsRunning()) {
        StopCastLock();
    } else if (isCastingSkill) {
        return false;
    }
    HeroCombatController* combat = combatController.Get();
    const float now = engine::Time::time();
    // Keeps a cast from following a basic attack too closely. A refusal here has paid nothing, and
    // a later check can try again.
    if (combat != nullptr && now - combat->LastAttackTime() < HeroCombatController::minAttackGap) return false;
    engine::GameObject* target = TargetFor(*skill);
    if (target == nullptr) return false;
    BaseHeroMotion* m = motion.Get();
    const int motionIndex = GetSkillMotionIndex(skill->skillData->skillId);
    // A request the driver does not take costs nothing: no lock, no MP, no gap.
    if (m == nullptr || !m->RequestSkillCast(skill, target, motionIndex)) return false;
    if (combat != nullptr) combat->NoteCastStarted();
    // The place is found by address. A skill that is not an element of `skills` leaves -1, so
    // CastingSkill returns null although the hero is locked.
    castingSkill = -1;
    for (std::size_t i = 0; i < skills.size(); ++i) {
        if (&skills[i] == skill) castingSkill = static_cast<int>(i);
    }
    isCastingSkill = true;
    // The cost is worked out once, before MP is taken, so the amount paid and the amount announced
    // are the same number.
    const int cost = skill->skillData->CalculateMPCost(skill->skillLevel, h);
    h->UseMP(cost);
    // The lock is timed from here: a castTime of 1.2 s holds it for 1.7 s.
    castLockRoutine = StartRoutine(CastLockRoutine(skill->skillData->castTime));
    // Raised last, so listeners find the controller already locked and the MP already requested
    // from the hero.
    CastStartedEvent::Get().Raise(*h, *skill, cost);
    return true;
}

engine::Routine HeroSkillController::CastLockRoutine(float castTime) {
    co_await engine::WaitSeconds(castTime + castLockMargin);
    // Natural end of the lock. It clears the same three members as StopCastLock but does not stop
    // the routine, since this is the routine itself.
    isCastingSkill = false;
    castingSkill = -1;
    castLockRoutine.Reset();
}

void HeroSkillController::StopCastLock() {
    // The routine must be stopped while its handle is still held; left running, it would wake
    // later and clear the lock of a newer cast.
    if (castLockRoutine.IsRunning()) StopRoutine(castLockRoutine);
    castLockRoutine.Reset();
    castingSkill = -1;
    isCastingSkill = false;
}

const SkillInstance* HeroSkillController::CastingSkill() const {
    // The bounds test turns both -1 and an index past the end into null.
    return castingSkill >= 0 && castingSkill < static_cast<int>(skills.size()) ? &skills[static_cast<std::size_t>(castingSkill)]
                                                                                : nullptr;
}

int HeroSkillController::GetSkillMotionIndex(SkillId skillId) {
    // The hero's skill data is looked up on first need and then kept. A failed lookup leaves it
    // null, so the next cast tries again; meanwhile the motion index is 0.
    if (heroSkillData == nullptr) {
        const HeroProcessor* h = hero.Get();
        const std::shared_ptr<HeroData> record = h != nullptr ? h->GetLatestHeroData() : nullptr;
        const HeroManager* heroes = HeroManager::Instance();
        const HeroInfo* entry = record != nullptr && heroes != nullptr ? heroes->GetHeroData(record->heroUniqueId) : nullptr;
        if (entry != nullptr) heroSkillData = entry->skillData;
    }
    if (heroSkillData == nullptr) return 0;
    const LearnableSkill* learnable = heroSkillData->GetLearnableSkill(skillId);
    return learnable != nullptr ? learnable->skillMotionIndex : 0;
}

// ---- The list ---------------------------------------------------------------------------------

void HeroSkillController::AddSkill(std::shared_ptr<const SkillData> skillData, int level) {
    if (skillData == nullptr) return;
    // The id is copied out first because skillData is moved into the list further down and is
    // empty after that.
    const SkillId id = skillData->skillId;
    for (SkillInstance& skill : skills) {
        if (!IsSkill(skill, id)) continue;
        // An unchanged level returns before the roster is touched, so repeating the same call does
        // not trigger upgrade attempts.
        if (skill.skillLevel == level) return;
        skill.skillLevel = level;
        SyncSkillLevelToHeroData(id, level);
        return;
    }
    // Appending keeps the index in castingSkill valid, so a skill can be added in the middle of a
    // cast.
    skills.emplace_back(std::move(skillData), level);
    SyncSkillLevelToHeroData(id, level);
}

void HeroSkillController::SyncSkillLevelToHeroData(SkillId skillId, int level) {
    const HeroProcessor* h = hero.Get();
    const DataManager* hub = DataManager::Instance();
    HeroDataManager* roster = hub != nullptr ? hub->HeroDataManager() : nullptr;
    // A hero without a place in the roster has a negative index; its skill changes stay in this
    // controller.
    if (h == nullptr || roster == nullptr || h->GetHeroDataIndex() < 0) return;
    const int index = h->GetHeroDataIndex();
    const int id = static_cast<int>(skillId);
    // The roster's own level decides the number of steps: learned 2 and level 5 give three
    // attempts, while a level at or below the learned one gives none.
    const int learned = roster->GetSkillLevel(index, id);
    if (learned == 0) {
        roster->LearnSkill(index, id);
        return;
    }
    // Each step is a paid upgrade attempt with its own roll.
    for (int step = learned; step < level; ++step) roster->UpgradeSkill(index, id, syncedMaxSkillLevel);
}

bool HeroSkillController::HasSkill(SkillId skillId) const {
    for (const SkillInstance& skill : skills) {
        if (IsSkill(skill, skillId)) return true;
    }
    return false;
}

// ---- Icons, death and revive ------------------------------------------------------------------

void HeroSkillController::OnSkillUsed(SkillId skillId, const std::string& icon, SkillInstance& skill) {
    if (HeroStatusBar* bar = statusBar.Get()) bar->AddOrUpdateSkillCooldown(static_cast<int>(skillId), icon, skill);
}

void HeroSkillController::SetStatusBar(HeroStatusBar* bar) { statusBar = bar; }

engine::Routine HeroSkillController::InitCooldownIconsRoutine() {
    // Lets the other components finish their own start before the first look at the bar and the
    // list.
    co_await engine::NextFrame();
    co_await engine::EndOfFrame{};
    const float from = engine::Time::time();
    // Both a bar and at least one skill are needed. A hero with no skills runs into the 2 s limit,
    // which is why ShowRunningCooldowns tests the bar again.
    while (!(statusBar.Get() != nullptr && !skills.empty()) && engine::Time::time() - from < iconWaitLimit) {
        co_await engine::NextFrame();
    }
    ShowRunningCooldowns();
}

void HeroSkillController::ShowRunningCooldowns() {
    if (statusBar.Get() == nullptr || hero.Get() == nullptr) return;
    for (SkillInstance& skill : skills) {
        if (skill.isOnCooldown && skill.cooldownTimer > 0.0f && skill.skillData != nullptr) {
            OnSkillUsed(skill.skillData->skillId, skill.skillData->icon, skill);
        }
    }
}

void HeroSkillController::OnDeath() {
    // A hero that dies in mid-cast would otherwise still be locked on revival. Cool-downs are left
    // as they stand.
    StopCastLock();
    skillCheckTimer = 0.0f;
}

engine::Routine HeroSkillController::ForceSkillCheckAfterRevive() {
    StopCastLock();
    skillCheckTimer = 0.0f;
    float elapsed = 0.0f;
    for (;;) {
        // The animator is read again on each pass because frames go by between them. Without one
        // the loop cannot end early and runs to its 2 s limit.
        const engine::Animator* a = animator.Get();
        if (a != nullptr && !a->IsInTransition() && a->IsCurrentState(MotionNames::Locomotion)) break;
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        if (elapsed >= reviveLocomotionWait) break;
    }
    co_await engine::WaitSeconds(reviveCheckDelay);
    // The hero may have died again during the waits, so its state is read afresh here.
    const HeroProcessor* h = hero.Get();
    if (h != nullptr && !h->IsDead()) {
        CheckAndUseSkills();
        // Starts a full interval, so that the periodic check does not follow directly on this one.
        skillCheckTimer = 0.0f;
    }
}

}  // namespace game
