// The hero root: identity, forwarding, the frame order, damage, death and revive.
#include "combat/hero_processor.h"

#include "combat/base_hero_motion.h"
#include "combat/combat_sound_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/field_position_helper.h"
#include "combat/field_services.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_set_effect_controller.h"
#include "combat/hero_skill_controller.h"
#include "combat/hero_stats_controller.h"
#include "combat/hero_status_bar.h"
#include "combat/motion_names.h"
#include "combat/status_effect_controller.h"
#include "engine/animation/animator.h"
#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "persistence/combat_power_calculator.h"
#include "persistence/data_manager.h"
#include "persistence/hero_roster.h"
#include "persistence/party_service.h"
#include "persistence/user_data.h"
#include "rules/combat_calculator.h"
#include "rules/hero_manager.h"

namespace game {

// ---- Siblings ---------------------------------------------------------------------------------

HeroCombatController* HeroProcessor::CombatController() const { return combatController.Get(); }
// The sibling getters give null before Awake and on an object without the component, so the
// callers in this class test the result each time.
HeroSkillController* HeroProcessor::SkillController() const { return skillController.Get(); }
HeroStatsController* HeroProcessor::StatsController() const { return statsController.Get(); }
StatusEffectController* HeroProcessor::StatusEffects() const { return statusEffects.Get(); }
BaseHeroMotion* HeroProcessor::Motion() const { return motion.Get(); }
HeroStatusBar* HeroProcessor::StatusBar() const { return statusBar.Get(); }

engine::Transform& HeroProcessor::Placement() const { return transform(); }
engine::GameObject& HeroProcessor::SceneObject() const { return gameObject(); }

// Accepts null and gives null for an object that is no hero, such as a monster; the damage code
// relies on both to tell hero attackers from the rest.
HeroProcessor* HeroProcessor::HeroOf(engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<HeroProcessor>() : nullptr;
}

// ---- Lifecycle --------------------------------------------------------------------------------

void HeroProcessor::Awake() {
    animator = GetComponent<engine::Animator>();
    motion = GetComponent<BaseHeroMotion>();
    combatController = GetComponent<HeroCombatController>();
    skillController = GetComponent<HeroSkillController>();
    statsController = GetComponent<HeroStatsController>();
    statusEffects = GetComponent<StatusEffectController>();
    isDead = false;
}

void HeroProcessor::OnEnable() { RegisterWithField(); }

void HeroProcessor::OnDisable() { UnregisterFromField(); }

void HeroProcessor::OnDestroy() {
    // The bar is an object of its own, created in CreateStatusBar, so it is destroyed explicitly
    // with its hero.
    if (engine::GameObject* bar = statusBarObject.Get()) engine::Destroy(bar);
    UnregisterFromField();
}

void HeroProcessor::Start() {
    // The bar has to exist before the stats and skill controllers can be handed it below.
    CreateStatusBar();
    if (HeroStatusBar* bar = statusBar.Get()) {
        if (HeroStatsController* stats = StatsController()) stats->SetStatusBar(bar);
        if (HeroSkillController* skills = SkillController()) skills->SetStatusBar(bar);
    }
    // Joins the field if OnEnable found none; after a successful join the flag makes this a no-op.
    RegisterWithField();
    // Heroes of other players wait behind the combat gate, while the local player's hero takes the
    // target lists at once. The choice is made here once, from the type the hero has at this
    // moment.
    if (!game::IsLocalPlayer(heroType)) {
        StartRoutine(RemoteHeroCombatGateRoutine());
    } else if (HeroCombatController* combat = CombatController()) {
        combat->UpdateTargetLists();
    }
    StartRoutine(RefreshNameRoutine());
}

void HeroProcessor::CreateStatusBar() {
    // The hero's own template goes first, then the catalogue's. With neither, the hero has no bar,
    // and the code that updates it skips the work.
    engine::TemplateRef source = statusBarTemplate;
    if (source == nullptr) {
        if (const HeroManager* catalogue = HeroManager::Instance()) source = catalogue->GetStatusBarPrefab();
    }
    if (source == nullptr) return;
    engine::GameObject& bar =
        engine::Instantiate(*source, transform().position() + engine::Vector3::up(), engine::Quaternion::identity());
    statusBarObject = &bar;
    statusBar = bar.GetComponentInChildren<HeroStatusBar>();
    if (HeroStatusBar* b = statusBar.Get()) b->Initialize(this, game::IsLocalPlayer(heroType));
}

// The order matters: a dead hero does nothing, a stunned one only stands still, and otherwise
// regeneration and skills go before the basic attack. Combat and standing still exclude each
// other, so UpdateCombat is left to set the walking speed in frames where it runs.
void HeroProcessor::Update() {
    if (isDead) return;
    if (const StatusEffectController* effects = StatusEffects(); effects != nullptr && effects->IsStunned()) {
        // Frozen: no regeneration, no cooldowns, no fighting.
        SetMoveSpeed(0.0f);
        return;
    }
    // Forgets an attacker whose time is up. Stunned frames return before this line, which is why
    // GetRecentAttacker checks the age as well.
    if (recentAttacker.Get() != nullptr && engine::Time::time() - recentAttackTime > attackerMemory) ClearAttacker();
    if (HeroStatsController* stats = StatsController()) stats->UpdateRegeneration();
    HeroSkillController* skills = SkillController();
    if (skills != nullptr) skills->UpdateSkills();

    // Asked after UpdateSkills, so a cast begun there already holds back the basic attack in this
    // same frame.
    bool canFight = skills == nullptr || !skills->IsCastingSkill();
    if (const engine::Animator* a = animator.Get()) {
        // Outside locomotion, for instance during an attack motion, the combat step is skipped. A
        // hero without an animator is held back by casting alone.
        canFight = canFight && a->IsCurrentState(MotionNames::Locomotion) && !a->IsCurrentState(MotionNames::Stun);
    }
    HeroCombatController* combat = CombatController();
    if (canFight && combat != nullptr) {
        combat->UpdateCombat();
    } else {
        // Clears the speed the last combat step may have left, or the walking motion would go on
        // through the cast or attack.
        SetMoveSpeed(0.0f);
    }
}

void HeroProcessor::SetMoveSpeed(float speed) {
    if (engine::Animator* a = animator.Get()) a->SetFloat(MotionNames::MoveSpeed, speed);
}

void HeroProcessor::SetAnimatorBool(std::string_view name, bool value) {
    if (engine::Animator* a = animator.Get()) a->SetBool(name, value);
}

// ---- The field --------------------------------------------------------------------------------

void HeroProcessor::RegisterWithField() {
    // The flag mirrors membership in the field's list, which makes the call safe to repeat from
    // OnEnable and Start without listing the hero twice.
    if (isRegisteredWithField) return;
    ICombatFieldManager* field = ICombatFieldManager::Instance();
    if (field == nullptr) {
        // One retry at a time: enabling and starting both try.
        if (registrationRetry.IsRunning()) return;
        engine::Log::Warning("hero {}: no field to join yet; trying again", gameObject().name());
        registrationRetry = StartRoutine(RetryFieldRegistrationRoutine());
        return;
    }
    field->RegisterHero(*this);
    isRegisteredWithField = true;
}

void HeroProcessor::UnregisterFromField() {
    if (!isRegisteredWithField) return;
    if (ICombatFieldManager* field = ICombatFieldManager::Instance()) field->UnregisterHero(*this);
    // Cleared even when the field is already gone, so that a later enable registers with the next
    // one.
    isRegisteredWithField = false;
}

engine::Routine HeroProcessor::RetryFieldRegistrationRoutine() {
    float elapsed = 0.0f;
    // Ten tries, one after each half second, as the wait comes before the look.
    while (elapsed < 5.0f) {
        co_await engine::WaitSeconds(0.5f);
        elapsed += 0.5f;
        // OnEnable or Start may have joined the field during the wait; registering again would
        // list the hero twice.
        if (isRegisteredWithField) co_return;
        if (ICombatFieldManager* field = ICombatFieldManager::Instance()) {
            field->RegisterHero(*this);
            isRegisteredWithField = true;
            co_return;
        }
    }
    engine::Log::Error("hero {}: no field appeared within 5 s; it fights unlisted", gameObject().name());
}

engine::Routine HeroProcessor::RemoteHeroCombatGateRoutine() {
    // Switched off before the first wait, so the controller's set-up step is put off until
    // OpenCombatGate.
    if (HeroCombatController* combat = CombatController()) combat->SetEnabled(false);
    float elapsed = 0.0f;
    // Polls for the party group manager every 0.1 s and, once it exists, waits another 0.2 s
    // before opening. If it does not appear, the gate opens after about 2 s anyway, so a hero is
    // not kept shut out by a scene without party groups.
    while (true) {
        if (IPartyGroupManager::Instance() != nullptr) {
            co_await engine::WaitSeconds(0.2f);
            break;
        }
        co_await engine::WaitSeconds(0.1f);
        elapsed += 0.1f;
        if (elapsed >= 2.0f) break;
    }
    OpenCombatGate();
}

void HeroProcessor::OpenCombatGate() {
    HeroCombatController* combat = CombatController();
    if (combat == nullptr) return;
    combat->SetEnabled(true);
    // Taking the lists again does no harm, since the controller fills only those still unset.
    combat->UpdateTargetLists();
}

engine::Routine HeroProcessor::RefreshNameRoutine() {
    // The name may not be available yet when the hero starts, so it is worked out afresh after a
    // short wait.
    co_await engine::WaitSeconds(0.5f);
    RefreshCachedName();
    if (HeroStatusBar* bar = StatusBar()) bar->UpdateNickname();
}

// ---- Identity ---------------------------------------------------------------------------------

void HeroProcessor::SetHeroType(game::HeroType type) {
    heroType = type;
    if (HeroStatusBar* bar = StatusBar()) {
        // The bar was set up for the earlier type and has to be told of the new one. The choice
        // between combat gate and immediate lists is not made again, so the type should be set
        // before Start runs.
        bar->Initialize(this, type == game::HeroType::LocalPlayer);
        bar->UpdateNameColor();
    }
}

std::shared_ptr<HeroData> HeroProcessor::GetLatestHeroData() const {
    // For the local player the roster entry is the current record, so changes such as a new
    // enhance level show at once. Other heroes, a negative index or a missing entry fall back on
    // the record stored in this hero.
    if (game::IsLocalPlayer(heroType) && heroDataIndex >= 0) {
        if (const DataManager* hub = DataManager::Instance()) {
            if (const IHeroRoster* roster = hub->HeroRoster()) {
                if (std::shared_ptr<HeroData> entry = roster->HeroAt(heroDataIndex)) return entry;
            }
        }
    }
    return heroData;
}

int HeroProcessor::GetEnhanceLevel() const {
    const std::shared_ptr<HeroData> record = GetLatestHeroData();
    return record != nullptr ? record->enhanceLevel : 0;
}

int HeroProcessor::GetEffectiveLevel() const {
    // Uses the stored combat power, so the result lags behind stat changes until
    // CalculateCombatPower has run.
    return CombatCalculator::CalculateEffectiveLevel(GetEnhanceLevel(), combatPower);
}

void HeroProcessor::CalculateCombatPower() {
    const std::shared_ptr<HeroData> record = GetLatestHeroData();
    const game::UnitStats* stats = GetUnitStats();
    // Without a record or stats the earlier combat power is kept rather than set to zero.
    if (record == nullptr || stats == nullptr) return;
    combatPower = CombatPowerCalculator::CalculateByHeroData(record.get(), stats);
}

void HeroProcessor::SetNickname(const std::string& name) {
    nickname = name;
    // The name on the bar comes from a cache, which has to be dropped for the new nickname to
    // count.
    RefreshCachedName();
}

std::string HeroProcessor::GetNickname() const {
    // A nickname set on the hero wins over the account's, and the default name is the last resort,
    // so the result is usable as a key in FindFieldHeroByNickname.
    if (!nickname.empty()) return nickname;
    if (game::IsLocalPlayer(heroType)) {
        if (const DataManager* hub = DataManager::Instance()) {
            std::string own = hub->Nickname();
            if (!own.empty()) return own;
        }
    }
    return kDefaultName;
}

std::string HeroProcessor::GetHeroName() {
    // Only a final name is cached. The placeholder below leaves isNameCached false, so the next
    // call looks at the account again.
    if (isNameCached && !cachedName.empty()) return cachedName;
    std::string name;
    if (game::IsLocalPlayer(heroType)) {
        const DataManager* hub = DataManager::Instance();
        if (hub == nullptr || !hub->IsDataLoaded() || hub->Nickname().empty()) {
            cachedName = kPlaceholderName;  // not final: asked again once the record is there
            return cachedName;
        }
        name = hub->Nickname();
    } else if (!nickname.empty()) {
        name = nickname;
    } else {
        const std::string& objectName = gameObject().name();
        const std::string prefix = kObjectNamePrefix;
        // The object name must be longer than the prefix; one equal to the prefix would leave an
        // empty name and gets the fallback instead.
        name = objectName.size() > prefix.size() && objectName.compare(0, prefix.size(), prefix) == 0
                   ? objectName.substr(prefix.size())
                   : kFallbackName;
    }
    cachedName = name;
    isNameCached = true;
    return cachedName;
}

void HeroProcessor::RefreshCachedName() {
    // The flag has to fall before GetHeroName is called, or that would hand back the old name.
    isNameCached = false;
    cachedName = kDefaultName;
    (void)GetHeroName();
    if (HeroStatusBar* bar = StatusBar()) bar->UpdateNickname();
}

// ---- Stats ------------------------------------------------------------------------------------

const game::UnitStats* HeroProcessor::GetUnitStats() {
    HeroStatsController* stats = StatsController();
    return stats != nullptr ? stats->GetBuffedUnitStats() : nullptr;
}

Stats HeroProcessor::GetBaseStats() const {
    const HeroStatsController* stats = StatsController();
    return stats != nullptr ? stats->GetBaseStats() : Stats();
}

Stats HeroProcessor::GetFinalStats() const {
    const HeroStatsController* stats = StatsController();
    return stats != nullptr ? stats->CurrentStats() : Stats();
}

int HeroProcessor::GetCurrentHP() const {
    const HeroStatsController* stats = StatsController();
    // Without a stats controller the hero counts as having 1 of 100 points, so its health ratio is
    // 0.01 and ApplyDamage does not take it for dead.
    return stats != nullptr ? stats->CurrentHP() : 1;
}

int HeroProcessor::GetCurrentMP() const {
    const HeroStatsController* stats = StatsController();
    return stats != nullptr ? stats->CurrentMP() : 1;
}

int HeroProcessor::GetMaxHP() const {
    const HeroStatsController* stats = StatsController();
    return stats != nullptr ? stats->MaxHP() : 100;
}

int HeroProcessor::GetMaxMP() const {
    const HeroStatsController* stats = StatsController();
    return stats != nullptr ? stats->MaxMP() : 100;
}

float HeroProcessor::CurrentHPRatio() const {
    const int max = GetMaxHP();
    // A maximum of zero or less gives 0 instead of a division by zero. The casts keep the
    // fraction: 30 of 120 is 0.25, where integer division would give 0.
    return max <= 0 ? 0.0f : static_cast<float>(GetCurrentHP()) / static_cast<float>(max);
}

float HeroProcessor::CurrentMPRatio() const {
    const int max = GetMaxMP();
    return max <= 0 ? 0.0f : static_cast<float>(GetCurrentMP()) / static_cast<float>(max);
}

HeroClass HeroProcessor::GetHeroClass() const {
    const HeroStatsController* stats = StatsController();
    return stats != nullptr ? stats->HeroClass() : HeroClass::Hunter;
}

HeroRarity HeroProcessor::GetHeroRarity() const {
    const HeroStatsController* stats = StatsController();
    return stats != nullptr ? stats->HeroRarity() : HeroRarity::Common;
}

void HeroProcessor::RecalculateStats() {
    if (HeroStatsController* stats = StatsController()) stats->RecalculateStats();
    // Has to follow the recalculation, as the combat power is worked out from the unit stats.
    CalculateCombatPower();
}

void HeroProcessor::Heal(int amount) {
    if (HeroStatsController* stats = StatsController()) stats->Heal(amount);
}

bool HeroProcessor::UseMP(int amount) {
    HeroStatsController* stats = StatsController();
    // False means nothing was paid, which includes a hero without stats, so callers must check it
    // before granting what the points buy.
    return stats != nullptr && stats->UseMP(amount);
}

void HeroProcessor::RecoverMP(int amount) {
    if (HeroStatsController* stats = StatsController()) stats->RecoverMP(amount);
}

// ---- Other siblings ---------------------------------------------------------------------------

void HeroProcessor::PerformAttack(engine::GameObject* target) {
    if (HeroCombatController* combat = CombatController()) combat->PerformAttack(target);
}

void HeroProcessor::AddSkill(std::shared_ptr<const SkillData> skillData, int level) {
    if (HeroSkillController* skills = SkillController()) skills->AddSkill(std::move(skillData), level);
}

bool HeroProcessor::HasSkill(SkillId skillId) const {
    const HeroSkillController* skills = SkillController();
    return skills != nullptr && skills->HasSkill(skillId);
}

bool HeroProcessor::IsCastingSkill() const {
    const HeroSkillController* skills = SkillController();
    return skills != nullptr && skills->IsCastingSkill();
}

void HeroProcessor::OnSkillUsed(SkillId skillId, const std::string& icon, SkillInstance& skill) {
    if (HeroSkillController* skills = SkillController()) skills->OnSkillUsed(skillId, icon, skill);
}

void HeroProcessor::ApplyStatusEffect(StatusEffectType effectType, float duration, engine::GameObject* source) {
    if (StatusEffectController* effects = StatusEffects()) effects->ApplyStatusEffect(effectType, duration, source);
}

bool HeroProcessor::IsStunned() const {
    const StatusEffectController* effects = StatusEffects();
    return effects != nullptr && effects->IsStunned();
}

// ---- Damage -----------------------------------------------------------------------------------

HeroProcessor* HeroProcessor::GetRecentAttacker() const {
    HeroProcessor* attacker = recentAttacker.Get();
    // The age is tested here too, so an expired attacker is not reported between two updates or
    // during a stun. A hit exactly attackerMemory old still counts.
    if (attacker == nullptr || engine::Time::time() - recentAttackTime > attackerMemory) return nullptr;
    return attacker;
}

void HeroProcessor::ClearAttacker() {
    recentAttacker.Reset();
    recentAttackTime = 0.0f;
}

void HeroProcessor::NoteHeroHit(HeroProcessor& attacker, engine::GameObject* attackerObject, int damage,
                                game::DamageType damageType, bool isCritical, bool isDoT) {
    // Renews the memory with each hit, so the latest hero to hit replaces an earlier one and the
    // time starts over. Damage over time counts as well.
    recentAttacker = &attacker;
    recentAttackTime = engine::Time::time();
    if (const IPartyGroupManager* groups = IPartyGroupManager::Instance()) {
        const PartyGroupBase* group = groups->GetHeroPartyGroup(this);
        HeroProcessor* leader = group != nullptr ? group->leader.Get() : nullptr;
        // A leader that is hit itself needs no call, since its own recentAttacker now names the
        // attacker.
        if (leader != nullptr && leader != this) {
            if (HeroCombatController* leaderCombat = leader->CombatController()) leaderCombat->OnPartyMemberAttacked(attackerObject);
        }
    }
    if (CombatSoundManager* sound = CombatSoundManager::Instance()) {
        const std::shared_ptr<HeroData>& record = attacker.GetHeroData();
        sound->PlayHitSound(transform().position(), record != nullptr ? record->heroUniqueId : 0, isCritical);
    }
    // Numbers appear only for hits dealt by the local team; the sound above plays whoever the
    // attacker is.
    if (IsLocalTeam(attacker.HeroType())) {
        if (DamageNumberManager* numbers = DamageNumberManager::Instance()) {
            numbers->SpawnDamage(transform().position(), damage, damageType, damageNumberYOffset, isCritical, isDoT,
                                 attackerObject);
        }
    }
}

void HeroProcessor::TakeDamage(const CombatResult& result, engine::GameObject* attacker) {
    if (isDead) return;
    // Told before the hit or miss is looked at, so set effects hear of misses too, and before any
    // health is lost. The overload with plain damage does not notify them.
    if (auto* setEffects = GetComponent<HeroSetEffectController>()) setEffects->NotifyDamageTaken(result, attacker);
    HeroProcessor* hero = HeroOf(attacker);
    if (result.IsHit) {
        if (hero != nullptr && hero != this) {
            // Noted before the damage is applied: if the hit kills, Die clears the attacker again.
            // The other way round, a dead hero would keep one. Damage a hero does to itself is not
            // noted, so it does not become its own target.
            NoteHeroHit(*hero, attacker, result.Damage, result.DamageType, result.IsCritical, false);
        }
        ApplyDamage(result.Damage);
        return;
    }
    // A miss shows its text for the local team but is not noted, so it neither marks an attacker
    // nor calls the party leader.
    if (hero != nullptr && IsLocalTeam(hero->HeroType())) {
        if (DamageNumberManager* numbers = DamageNumberManager::Instance()) {
            numbers->SpawnText(transform().position(), kMissText, game::DamageType::Normal, damageNumberYOffset, attacker);
        }
    }
}

void HeroProcessor::TakeDamage(int damage, engine::GameObject* attacker, game::DamageType damageType,
                               bool isCritical, bool isDoT) {
    if (isDead) return;
    if (HeroProcessor* hero = HeroOf(attacker); hero != nullptr && hero != this) {
        NoteHeroHit(*hero, attacker, damage, damageType, isCritical, isDoT);
    }
    ApplyDamage(damage);
}

void HeroProcessor::ApplyDamage(int damage) {
    // Keeps a hero that has already died from running Die, and with it the revive timer, a second
    // time.
    if (isDead) return;
    if (HeroStatsController* stats = StatsController()) stats->TakeDamage(damage);
    const float ratio = static_cast<float>(GetCurrentHP()) / static_cast<float>(GetMaxHP());
    if (ratio > 0.0f && ratio <= heavyHitRatio) {
        // A recovery skill may answer the hit in the same frame.
        if (HeroSkillController* skills = SkillController()) skills->CheckAndUseSkills();
    }
    // Health is read again rather than taken from the ratio, because a skill used just above may
    // have changed it.
    if (GetCurrentHP() <= 0) Die();
}

void HeroProcessor::Die() {
    // Set before the siblings are told, so damage that arrives from their death handling is
    // ignored by TakeDamage instead of starting a second death.
    isDead = true;
    SetAnimatorBool(MotionNames::IsDead, true);
    if (HeroCombatController* combat = CombatController()) combat->OnDeath();
    if (HeroSkillController* skills = SkillController()) skills->OnDeath();
    if (HeroStatsController* stats = StatsController()) stats->OnDeath();
    if (BaseHeroMotion* m = Motion()) m->OnDeath();
    if (StatusEffectController* effects = StatusEffects()) effects->ClearAllStatusEffects();
    ClearAttacker();
    SetMoveSpeed(0.0f);
    SetAnimatorBool(MotionNames::IsStunned, false);
    if (HeroStatusBar* bar = StatusBar()) bar->OnHeroDeath();

    ICombatFieldManager* field = ICombatFieldManager::Instance();
    // Leaving the list takes the hero out of the others' target choice. Clearing the flag is what
    // lets Revive register it again.
    if (field != nullptr && isRegisteredWithField) {
        field->UnregisterHero(*this);
        isRegisteredWithField = false;
    }
    // Nobody keeps chasing a dead hero for revenge.
    if (field != nullptr && CombatController() != nullptr) {
        field->GetAliveHeroes().ForEach([this](HeroProcessor& other) {
            if (other.GetRecentAttacker() == this) other.ClearAttacker();
        });
    }
    StartRoutine(ReviveAfterDelayRoutine());
}

engine::Routine HeroProcessor::ReviveAfterDelayRoutine() {
    co_await engine::WaitSeconds(reviveDelay);
    Revive();
}

void HeroProcessor::Revive() {
    const engine::Vector3 position = GetRespawnPosition();
    // The hero is moved while still marked dead, so it does not come back to life at the place
    // where it fell.
    transform().SetPosition(position);
    isDead = false;
    if (engine::Animator* a = animator.Get()) {
        a->SetBool(MotionNames::IsDead, false);
        a->SetFloat(MotionNames::MoveSpeed, 0.0f);
        a->SetBool(MotionNames::IsStunned, false);
        a->Rebind();
        a->Update(0.0f);
    }
    // Cleared a second time, because ApplyStatusEffect in this class does not ask whether the hero
    // is dead and an effect may have been passed on since Die.
    if (StatusEffectController* effects = StatusEffects()) effects->ClearAllStatusEffects();
    ClearAttacker();
    if (BaseHeroMotion* m = Motion()) m->OnRevive();
    if (HeroStatsController* stats = StatsController()) stats->OnRevive();
    if (HeroCombatController* combat = CombatController()) combat->OnRevive();
    if (HeroStatusBar* bar = StatusBar()) bar->OnHeroRevive();
    // The flag is checked because the hero may have joined again in the meantime, for example by
    // being disabled and enabled.
    if (ICombatFieldManager* field = ICombatFieldManager::Instance(); field != nullptr && !isRegisteredWithField) {
        field->RegisterHero(*this);
        isRegisteredWithField = true;
    }
    // Comes last, when position, stats and field membership are restored, and runs as a routine of
    // this hero.
    if (HeroSkillController* skills = SkillController()) StartRoutine(skills->ForceSkillCheckAfterRevive());
}

HeroProcessor* HeroProcessor::FindFieldHeroByNickname(const std::string& name) const {
    ICombatFieldManager* field = ICombatFieldManager::Instance();
    if (field == nullptr) return nullptr;
    for (const engine::Ref<HeroProcessor>& entry : field->GetAliveHeroes().Entries()) {
        // Entries whose hero is gone read as null and are skipped. The first hero with a matching
        // name is taken.
        HeroProcessor* hero = entry.Get();
        if (hero != nullptr && hero->GetNickname() == name) return hero;
    }
    return nullptr;
}

engine::Vector3 HeroProcessor::GetRespawnPosition() {
    ICombatFieldManager* field = ICombatFieldManager::Instance();
    const std::optional<FieldArea> area = field != nullptr ? field->CurrentFieldArea() : std::nullopt;
    if (!area) {
        engine::Log::Warning("hero {}: no field to revive on; it revives where it fell", gameObject().name());
        return transform().position();
    }
    const std::string name = GetNickname();
    std::string leaderName;
    // The party manager knows the local player's party; heroes outside the local team find their
    // leader's name through the party groups.
    if (IsLocalTeam(heroType)) {
        if (const IPartyManager* party = IPartyManager::Instance(); party != nullptr && party->IsInParty()) {
            leaderName = party->CurrentPartyLeader();
        }
    } else if (const IPartyGroupManager* groups = IPartyGroupManager::Instance()) {
        if (const PartyGroupBase* group = groups->GetHeroPartyGroup(this)) leaderName = group->partyLeaderNickname;
    }
    // A leader, or a hero without a party, skips the search and gets a random place. So does a
    // member whose leader is dead or not on the field, since there is nobody to rejoin.
    if (!leaderName.empty() && leaderName != name) {
        const HeroProcessor* leader = FindFieldHeroByNickname(leaderName);
        if (leader != nullptr && !leader->IsDead()) {
            return FieldPositionHelper::GetNearbyPosition(leader->transform().position(), 2.0f, 5.0f);
        }
    }
    return FieldPositionHelper::GetRandomFieldPosition(area->terrainSize, area->spawnMargin);
}

}  // namespace game
