// Auto-combat: targets, the chase, attack starts and the hit.
#include "combat/hero_combat_controller.h"

#include "combat/base_hero_motion.h"
#include "combat/combat_effect_manager.h"
#include "combat/combat_sound_manager.h"
#include "combat/field_services.h"
#include "combat/hero_formation_controller.h"
#include "combat/hero_processor.h"
#include "combat/hero_set_effect_controller.h"
#include "combat/hero_skill_controller.h"
#include "combat/hero_status_bar.h"
#include "combat/monster_processor.h"
#include "combat/motion_names.h"
#include "combat/unit_movement.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "persistence/party_service.h"
#include "persistence/user_data.h"
#include "rules/combat_calculator.h"
#include "rules/hero_manager.h"
#include "rules/unit_stats.h"

namespace game {

namespace {

// Fights for one hero: UpdateCombat settles the target, walks towards it and, once in reach, asks
// the motion for an attack. A leader or solo hero searches for itself, while a party member copies
// its leader's target. Damage is dealt separately in PerformAttack, which resolves the hit and
// passes the result to sounds, effects and listeners. The target and its two flags, hero or not
// and chasing or not, are shared with the answers to attacks, PvP changes, death and revival. The
// searches read lists that UpdateTargetLists must have fetched before.
HeroProcessor* HeroOf(const engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<HeroProcessor>() : nullptr;
}

MonsterProcessor* MonsterOf(const engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<MonsterProcessor>() : nullptr;
}

// Accepts null; a hero whose object is switched off counts as gone even when it is not dead.
bool IsAliveAndActive(const HeroProcessor* h) {
    return h != nullptr && !h->IsDead() && h->gameObject().activeInHierarchy();
}

}  // namespace

// ---- Set-up -----------------------------------------------------------------------------------

void HeroCombatController::Awake() {
    hero = GetComponent<HeroProcessor>();
    animator = GetComponent<engine::Animator>();
    motion = GetComponent<BaseHeroMotion>();
    skillController = GetComponent<HeroSkillController>();
}

// Forgets any target and sets the moment combat begins, with separate delays for the local
// player's hero and the others.
void HeroCombatController::Start() {
    InitializeCombatBehavior();
    formation = GetComponent<HeroFormationController>();
    currentTarget.Reset();
    const HeroProcessor* h = hero.Get();
    const bool local = h != nullptr && h->IsLocalPlayer();
    // Until this time UpdateCombat keeps the hero standing; the party's wait in
    // SelectTargetAsLeader is counted from it too.
    combatStartTime = engine::Time::time() + (local ? localStartDelay : remoteStartDelay);
    isTargetingHero = false;
}

// Goes from the hero's record to its catalogue entry by heroUniqueId. When a link of that chain is
// missing, combatBehavior stays empty and AttackRange answers with the default.
void HeroCombatController::InitializeCombatBehavior() {
    combatBehavior.reset();
    const HeroProcessor* h = hero.Get();
    const std::shared_ptr<HeroData> record = h != nullptr ? h->GetHeroData() : nullptr;
    const HeroManager* catalogue = HeroManager::Instance();
    if (record == nullptr || catalogue == nullptr) return;
    const HeroInfo* entry = catalogue->GetHeroData(record->heroUniqueId);
    if (entry != nullptr && entry->CombatBehavior() != nullptr) combatBehavior = *entry->CombatBehavior();
}

// Fetches the field's lists once and keeps the pointers, which works because each list is one
// object for the field's life. Later calls change nothing until the field is replaced; without a
// field they do nothing.
void HeroCombatController::UpdateTargetLists() {
    ICombatFieldManager* field = ICombatFieldManager::Instance();
    if (field == nullptr) return;
    if (!listOwner) {
        // Lists of a field that is gone are let go first.
        monsterList = nullptr;
        heroList = nullptr;
        listOwner = field;
    }
    if (monsterList == nullptr) monsterList = &field->GetAliveMonsters();
    if (heroList == nullptr) heroList = &field->GetAliveHeroes();
}

// Null once the field is gone, so that no caller gets a pointer into a destroyed field.
FieldUnitList<HeroProcessor>* HeroCombatController::GetHeroListReference() const {
    return listOwner ? heroList : nullptr;
}

FieldUnitList<MonsterProcessor>* HeroCombatController::GetMonsterListReference() const {
    return listOwner ? monsterList : nullptr;
}

// A hero without a motion or motion configuration counts as having one attack motion; the skill
// count below follows the same rule.
int HeroCombatController::AttackMotionCount() const {
    const BaseHeroMotion* m = motion.Get();
    return m != nullptr && m->MotionConfig() ? m->MotionConfig()->attackMotionCount : 1;
}

int HeroCombatController::SkillMotionCount() const {
    const BaseHeroMotion* m = motion.Get();
    return m != nullptr && m->MotionConfig() ? m->MotionConfig()->skillMotionCount : 1;
}

float HeroCombatController::AttackRange() const {
    return combatBehavior ? combatBehavior->soloAttackRange : HeroCombatBehavior::kDefaultAttackRange;
}

// A cast sets the same clock as a basic attack, so TryAttack keeps minAttackGap after either.
void HeroCombatController::NoteCastStarted() { lastAttackTime = engine::Time::time(); }

// ---- Tests --------------------------------------------------------------------------------------

bool HeroCombatController::IsTargetAlive(const engine::GameObject* target) const {
    // A switched-off object counts as dead, and so does one that is neither hero nor monster.
    if (target == nullptr || !target->activeInHierarchy()) return false;
    if (const HeroProcessor* h = HeroOf(target)) return !h->IsDead();
    if (const MonsterProcessor* m = MonsterOf(target)) return !m->IsDead();
    return false;
}

// A new target starts with isChasing off, so its distance is first judged by the attack threshold;
// setting the same target again leaves a chase running. isTargetingHero is not touched here, so
// callers have to set it themselves.
void HeroCombatController::SetTarget(engine::GameObject* target) {
    if (target == currentTarget.Get()) return;
    currentTarget = target;
    isChasing = false;
}

// Without party groups, or outside of one, the hero counts as solo. A member whose leader is off
// the field is neither leader nor solo and goes through FollowLeaderTarget.
bool HeroCombatController::IsLeaderOrSolo() const {
    const IPartyGroupManager* groups = IPartyGroupManager::Instance();
    if (groups == nullptr) return true;
    const PartyGroupBase* group = groups->GetHeroPartyGroup(hero.Get());
    return group == nullptr || group->leader.Get() == hero.Get();
}

// Null both for a hero without a group and for a group whose leader is not on the field;
// IsLeaderOrSolo tells the two apart.
HeroProcessor* HeroCombatController::GetPartyLeader() const {
    const IPartyGroupManager* groups = IPartyGroupManager::Instance();
    const PartyGroupBase* group = groups != nullptr ? groups->GetHeroPartyGroup(hero.Get()) : nullptr;
    return group != nullptr ? group->leader.Get() : nullptr;
}

// A party member goes by its leader's PvP mode and falls back on its own when the leader is
// absent. The local player's mode is read from the field, that of other heroes from the hero.
bool HeroCombatController::IsPvPTargeting() const {
    const HeroProcessor* h = hero.Get();
    if (h == nullptr) return false;
    if (!IsLeaderOrSolo()) {
        if (const HeroProcessor* leader = GetPartyLeader()) return leader->IsPvPModeActive();
    }
    if (!h->IsLocalPlayer()) return h->IsPvPModeActive();
    const ICombatFieldManager* field = ICombatFieldManager::Instance();
    return field != nullptr && field->IsPvPModeActive();
}

float HeroCombatController::DistanceTo(const engine::Vector3& point) const {
    return engine::Vector3::Distance(transform().position(), point);
}

// Feeds the animator only, 1 for walking and 0 for standing; the movement itself is done in
// ChaseTarget.
void HeroCombatController::SetMoveSpeed(float speed) {
    if (engine::Animator* a = animator.Get()) a->SetFloat(MotionNames::MoveSpeed, speed);
}

// ---- The step ---------------------------------------------------------------------------------

void HeroCombatController::UpdateCombat() {
    // The steps below use the hero without testing it again.
    if (hero.Get() == nullptr) return;
    const float now = engine::Time::time();
    if (now < combatStartTime) {
        SetMoveSpeed(0.0f);
        return;
    }
    // Runs down during a chase too, so a hero that arrives after a long walk can strike at once.
    // It may end slightly below 0, which counts as ready.
    if (attackCooldownRemaining > 0.0f) attackCooldownRemaining -= engine::Time::deltaTime();
    // Comes before the choice of target, so the bar reflects the target left by the previous step.
    UpdateHostileHighlight();
    if (IsLeaderOrSolo()) {
        SelectTargetAsLeader();
    } else {
        FollowLeaderTarget();
    }
    // ChaseTarget and TryAttack both use the target without a null test and rely on this return.
    if (currentTarget.Get() == nullptr) {
        SetMoveSpeed(0.0f);
        return;
    }
    // ChaseTarget returns true while the hero is still walking, so a step either moves or tries to
    // attack.
    if (!ChaseTarget()) TryAttack();
}

// Marks the status bar of other players' heroes, other party members and bots as hostile while
// they target a hero, and for a while afterwards.
void HeroCombatController::UpdateHostileHighlight() {
    HeroProcessor* h = hero.Get();
    const game::HeroType type = h->HeroType();
    if (type != game::HeroType::OtherPlayer && type != game::HeroType::OtherPartyMember && type != game::HeroType::Bot) {
        return;
    }
    HeroStatusBar* bar = h->StatusBar();
    if (bar == nullptr) return;
    const float now = engine::Time::time();
    bool hostile = false;
    if (HeroOf(currentTarget.Get()) != nullptr) {
        hostile = true;
        lastHeroTargetTime = now;
    } else {
        // Keeps the mark through short gaps between hero targets: with a hold of 2 seconds and a
        // hero last targeted at 10, it goes out at 12.
        hostile = now - lastHeroTargetTime < hostileHoldTime;
    }
    bar->SetHostile(hostile);
}

// Tries in order: answer an attacker, keep a living target, wait if the local player is in a
// party, then search.
void HeroCombatController::SelectTargetAsLeader() {
    HeroProcessor* h = hero.Get();
    HeroProcessor* attacker = h->GetRecentAttacker();
    // An attacker displaces a monster target at once, but not a hero target, so a second attacker
    // does not make the hero switch back and forth.
    if (IsAliveAndActive(attacker) && !isTargetingHero) {
        SetTarget(&attacker->gameObject());
        isTargetingHero = true;
        // Needed for an attacker that was already the target: SetTarget then returns before it
        // resets the chase.
        isChasing = false;
        return;
    }
    if (currentTarget.Get() != nullptr && IsTargetAlive()) return;
    if (h->IsLocalPlayer()) {
        const IPartyManager* party = IPartyManager::Instance();
        // Holds back only the search, since attackers were answered above. With combat starting at
        // 10 and a delay of 3, the first search comes at 13.
        if (party != nullptr && party->IsInParty() && engine::Time::time() < combatStartTime + partyLocalChoiceDelay) return;
    }
    engine::GameObject* t = FindNearestTarget();
    // The search may return the current target or null; a null here lets go of a dead target.
    if (t != currentTarget.Get()) {
        SetTarget(t);
        isTargetingHero = HeroOf(t) != nullptr;
        isChasing = false;
    }
}

// With a living leader the member's target mirrors the leader's. Without one the member searches
// for itself, but only once its own target is dead or gone.
void HeroCombatController::FollowLeaderTarget() {
    HeroProcessor* leader = GetPartyLeader();
    if (leader == nullptr || leader->IsDead()) {
        if (currentTarget.Get() == nullptr || !IsTargetAlive()) {
            engine::GameObject* t = FindNearestTarget();
            if (t != currentTarget.Get()) {
                SetTarget(t);
                isTargetingHero = HeroOf(t) != nullptr;
            }
        }
        return;
    }
    const HeroCombatController* leaderCombat = leader->CombatController();
    // A leader without a combat controller gives no lead: the member keeps what it has.
    if (leaderCombat == nullptr) return;
    engine::GameObject* leaderTarget = leaderCombat->CurrentTarget();
    if (leaderTarget != nullptr && IsTargetAlive(leaderTarget)) {
        if (leaderTarget != currentTarget.Get()) {
            SetTarget(leaderTarget);
            isTargetingHero = HeroOf(leaderTarget) != nullptr;
        }
    } else if (currentTarget.Get() != nullptr) {
        // The leader has no living target, so the member drops its own, even one that still lives.
        SetTarget(nullptr);
        isTargetingHero = false;
    }
    if (currentTarget.Get() != nullptr && !IsTargetAlive()) {
        SetTarget(nullptr);
        isTargetingHero = false;
    }
}

// Picks by rank before distance: a living hero target already held, then the attacker, then in PvP
// the nearest hero, and last the nearest monster. It also sets isTargetingHero, so a call is more
// than a query.
engine::GameObject* HeroCombatController::FindNearestTarget() {
    HeroProcessor* self = hero.Get();
    // A member with a living leader finds nothing by itself; its target comes from
    // FollowLeaderTarget.
    if (!IsLeaderOrSolo()) {
        const HeroProcessor* leader = GetPartyLeader();
        if (leader != nullptr && !leader->IsDead()) return nullptr;
    }
    if (isTargetingHero && currentTarget.Get() != nullptr && IsTargetAlive()) return currentTarget.Get();

    const bool pvp = IsPvPTargeting();
    const IPartyGroupManager* groups = IPartyGroupManager::Instance();
    HeroProcessor* attacker = self->GetRecentAttacker();
    engine::GameObject* candidate = nullptr;
    bool candidateIsHero = false;
    const engine::Vector3 position = transform().position();

    // An attacker is answered at whatever distance and also outside PvP mode. One from the same
    // party still takes this branch, which leaves out the search for heroes.
    if (IsAliveAndActive(attacker)) {
        // A party mate's stray hit is not answered; the monster search follows.
        if (groups == nullptr || !groups->AreInSameParty(self, attacker)) {
            candidate = &attacker->gameObject();
            candidateIsHero = true;
        }
    } else if (pvp && heroList != nullptr && listOwner) {
        float best = 0.0f;
        for (const engine::Ref<HeroProcessor>& entry : heroList->Entries()) {
            HeroProcessor* other = entry.Get();
            if (other == nullptr || other->IsDead() || other == self) continue;
            if (groups != nullptr && groups->AreInSameParty(self, other)) continue;
            const float d = engine::Vector3::Distance(position, other->transform().position());
            // The radius limits heroes only; the monster search below has no limit.
            if (d > pvpSearchRadius) continue;
            // The null test lets the first hero in, so the starting 0 in `best` is never compared.
            // Of two at the same distance the earlier in the list stays.
            if (candidate == nullptr || d < best) {
                candidate = &other->gameObject();
                best = d;
            }
        }
        candidateIsHero = candidate != nullptr;
    }
    // Reached only when no hero was picked: a hero within the radius wins over a nearer monster.
    if (!candidateIsHero && monsterList != nullptr && listOwner) {
        float best = 0.0f;
        for (const engine::Ref<MonsterProcessor>& entry : monsterList->Entries()) {
            MonsterProcessor* monster = entry.Get();
            if (monster == nullptr || monster->IsDead()) continue;
            const float d = engine::Vector3::Distance(position, monster->transform().position());
            if (candidate == nullptr || d < best) {
                candidate = &monster->gameObject();
                best = d;
            }
        }
    }
    // Written on an empty result as well, which clears the flag left by a former hero target.
    isTargetingHero = candidateIsHero;
    return candidate;
}

// Moves one step towards the target and returns true, or stops the hero and returns false when the
// target is in reach. The caller makes sure there is a target.
bool HeroCombatController::ChaseTarget() {
    engine::GameObject* target = currentTarget.Get();
    const engine::Vector3 targetPosition = target->transform().position();
    const float d = DistanceTo(targetPosition);
    const float range = AttackRange();
    // Two limits keep the hero from wavering at the edge. With a range of 2, a chase multiplier of
    // 0.9 and an attack multiplier of 1.1, a standing hero sets off beyond 2.2 and walks until it
    // is within 1.8.
    const float limit = range * (isChasing ? chaseThresholdMultiplier : attackThresholdMultiplier);
    if (d > limit) {
        isChasing = true;
        SetMoveSpeed(1.0f);
        // The formation is asked for a spot at the very distance at which the chase ends; without
        // a formation the hero heads straight for the target.
        HeroFormationController* f = formation.Get();
        const engine::Vector3 point =
            f != nullptr ? f->GetOptimalAttackPosition(targetPosition, range * chaseThresholdMultiplier) : targetPosition;
        const game::UnitStats* stats = hero->GetUnitStats();
        // A hero without stats has speed 0: it stays in the chase but does not move.
        UnitMovement::MoveTowards(transform(), point, stats != nullptr ? stats->MoveSpeed : 0.0f,
                                  engine::Time::deltaTime());
        return true;
    }
    isChasing = false;
    SetMoveSpeed(0.0f);
    return false;
}

// Ready means no skill being cast and the animator settled in its locomotion state; a blend into
// or out of it does not count. Without an animator only the cast matters.
bool HeroCombatController::IsAttackReadyState() const {
    const HeroSkillController* skills = skillController.Get();
    if (skills != nullptr && skills->IsCastingSkill()) return false;
    const engine::Animator* a = animator.Get();
    if (a == nullptr) return true;
    if (!a->IsCurrentState(MotionNames::Locomotion) || a->IsInTransition()) return false;
    for (std::string_view name : MotionNames::Skills) {
        if (a->IsCurrentState(name)) return false;
    }
    for (std::string_view name : MotionNames::Attacks) {
        if (a->IsCurrentState(name)) return false;
    }
    return true;
}

void HeroCombatController::TryAttack() {
    engine::GameObject* target = currentTarget.Get();
    // Turns before the cooldown is looked at, so the hero keeps facing a moving target between
    // blows.
    UnitMovement::FaceTowards(transform(), target->transform().position());
    if (attackCooldownRemaining > 0.0f || !IsAttackReadyState()) return;
    const float now = engine::Time::time();
    HeroSkillController* skills = skillController.Get();
    // No skill component, no basic attack: every hero object has one.
    if (skills == nullptr) return;
    // A skill that is ready goes before the basic attack. The gap also counts from the start of a
    // cast and holds even when the attack cooldown is shorter.
    if (now - lastAttackTime < minAttackGap || skills->HasAvailableSkill()) return;
    // A dead target can get this far, for instance while a local hero in a party is still held
    // back from searching.
    if (!IsTargetAlive(target)) {
        SetTarget(nullptr);
        return;
    }
    // This only asks for the swing; the damage belongs to PerformAttack.
    if (BaseHeroMotion* m = motion.Get()) m->RequestAttack(target);
    const game::UnitStats* stats = hero->GetUnitStats();
    // Set as soon as the attack is asked for, whether or not it lands; missing stats count as
    // attack speed 1.
    attackCooldownRemaining =
        CombatCalculator::CalculateAttackCooldown(baseAttackCooldown, stats != nullptr ? stats->AttackSpeed : 1.0f);
    lastAttackTime = now;
}

// ---- The hit ----------------------------------------------------------------------------------

void HeroCombatController::PerformAttack(engine::GameObject* target) {
    // Everything is looked up again for the target passed in, which need not be currentTarget any
    // more.
    HeroProcessor* self = hero.Get();
    if (target == nullptr || self == nullptr) return;
    HeroProcessor* targetHero = HeroOf(target);
    MonsterProcessor* targetMonster = targetHero == nullptr ? MonsterOf(target) : nullptr;
    if (targetHero == nullptr && targetMonster == nullptr) return;
    // The target may have died between the request and the blow; the blow then has no effect,
    // sound or event.
    if ((targetHero != nullptr && targetHero->IsDead()) || (targetMonster != nullptr && targetMonster->IsDead())) return;

    const game::UnitStats* attacker = self->GetUnitStats();
    // A hero may have no stats yet, so its pointer is tested below; a monster hands out a
    // reference.
    const game::UnitStats* defender = targetHero != nullptr ? targetHero->GetUnitStats() : &targetMonster->GetUnitStats();
    if (attacker == nullptr || defender == nullptr) return;
    const int attackerLevel = self->GetEffectiveLevel();
    const int defenderLevel = targetHero != nullptr ? targetHero->GetEffectiveLevel() : targetMonster->Level();
    engine::Random& random = world().random();
    // The higher attack value decides the kind of blow, and a tie goes to magic: 120 physical
    // against 120 magical resolves as magical.
    CombatResult result = attacker->PhysicalAttack > attacker->MagicalAttack
                              ? CombatCalculator::ResolvePhysicalAttack(*attacker, *defender, attackerLevel, defenderLevel, random)
                              : CombatCalculator::ResolveMagicalAttack(*attacker, *defender, attackerLevel, defenderLevel, random);
    result.Target = target;

    // Taking damage can destroy the target's object. This reference then reads as none, and the
    // steps that use the object test it first.
    const engine::Ref<engine::GameObject> targetRef = target;
    bool killed = false;
    if (targetHero != nullptr) {
        targetHero->TakeDamage(result, &gameObject());
        // Since a dead target was turned away above, being dead now means that this blow killed
        // it.
        killed = targetHero->IsDead();
    } else {
        targetMonster->TakeDamage(result, &gameObject());
        killed = targetMonster->IsDead();
    }
    auto* setEffects = GetComponent<HeroSetEffectController>();
    // The kill is reported before the result of the blow that caused it.
    if (killed && setEffects != nullptr) setEffects->NotifyEnemyKilled(target);

    const std::shared_ptr<HeroData> record = self->GetHeroData();
    if (CombatSoundManager* sound = CombatSoundManager::Instance()) {
        // Plays for a miss as well; a hero without a record sounds under id 0.
        sound->PlayAttackSound(transform().position(), record != nullptr ? record->heroUniqueId : 0, result.IsCritical);
    }
    // The hit effect needs a blow that landed, a catalogue entry and a target that still exists.
    if (result.IsHit && record != nullptr) {
        const HeroManager* catalogue = HeroManager::Instance();
        const HeroInfo* entry = catalogue != nullptr ? catalogue->GetHeroData(record->heroUniqueId) : nullptr;
        CombatEffectManager* effects = CombatEffectManager::Instance();
        if (entry != nullptr && effects != nullptr && targetRef) {
            effects->PlayHitEffect(entry->HitEffectIndex(), target->transform().position(), result.IsCritical,
                                   entry->HitEffectYOffset());
        }
    }
    if (setEffects != nullptr) setEffects->NotifyCombatResult(result, target);
    // Listeners get the target by reference, so no event is raised once its object is gone.
    if (targetRef) BasicAttackEvent::Get(world()).Raise(*self, *targetRef.Get(), result);
}

// ---- Answers ----------------------------------------------------------------------------------

void HeroCombatController::OnPartyMemberAttacked(engine::GameObject* attacker) {
    // Only a leader or solo hero answers, since members take over the leader's target in their
    // next step. Attackers that are not living heroes are ignored.
    if (!IsLeaderOrSolo() || attacker == nullptr || !attacker->activeInHierarchy()) return;
    HeroProcessor* h = HeroOf(attacker);
    if (h == nullptr || h->IsDead()) return;
    // A living hero target is kept; a monster target gives way to the attacker.
    const bool hasLiveHeroTarget = isTargetingHero && currentTarget.Get() != nullptr && IsTargetAlive();
    if (hasLiveHeroTarget) return;
    SetTarget(attacker);
    isTargetingHero = true;
}

void HeroCombatController::OnPvPModeChanged(bool isPvPMode) {
    engine::GameObject* target = currentTarget.Get();
    if (target == nullptr) return;
    const bool targetIsHero = HeroOf(target) != nullptr;
    if (isPvPMode) {
        // Entering PvP drops a monster target, so the next search can weigh heroes first.
        if (!targetIsHero) SetTarget(nullptr);
    } else if (targetIsHero && hero.Get() != nullptr && hero->GetRecentAttacker() == nullptr) {
        // Leaving PvP ends a fight with a hero, unless this hero still has a recent attacker to
        // answer.
        SetTarget(nullptr);
        isTargetingHero = false;
    }
}

// Drops the target and the cooldown, so that neither is carried into the next life.
void HeroCombatController::OnDeath() {
    SetTarget(nullptr);
    isTargetingHero = false;
    attackCooldownRemaining = 0.0f;
}

void HeroCombatController::OnRevive() {
    currentTarget.Reset();
    // Reuses the opening delay, so UpdateCombat keeps the revived hero standing until then; the
    // party wait for the local player starts over with it.
    combatStartTime = engine::Time::time() + reviveRetargetDelay;
    isTargetingHero = false;
    isChasing = false;
    attackCooldownRemaining = 0.0f;
    // Zeroing both clocks forgets the last blow and the last hero target, so the attack gap and
    // the hostile mark do not carry on from before the death.
    lastAttackTime = 0.0f;
    lastHeroTargetTime = 0.0f;
    SetMoveSpeed(0.0f);
}

}  // namespace game
