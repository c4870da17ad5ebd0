// A hero's stats, HP, MP and regeneration.
#include "combat/hero_stats_controller.h"

#include <algorithm>

#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "combat/hero_set_effect_controller.h"
#include "combat/hero_skill_controller.h"
#include "combat/hero_status_bar.h"
#include "combat/status_effect_controller.h"
#include "engine/mathf.h"
#include "engine/time.h"
#include "persistence/equipment_stat_totals.h"
#include "persistence/item_manager.h"
#include "persistence/user_data.h"
#include "rules/combat_calculator.h"
#include "rules/hero_manager.h"
#include "rules/item_instance.h"
#include "rules/passive_skill.h"
#include "rules/skill_data.h"

namespace game {

namespace {

// Lower AC is the better defence in this code: equipment pushes it down to this floor at most, and
// the defence debuff pushes it up towards kMaxBuffedAC.
constexpr int kMinAC = -200;
constexpr int kMaxBuffedAC = 50;

}  // namespace

void HeroStatsController::Awake() {
    hero = GetComponent<HeroProcessor>();
    combatController = GetComponent<HeroCombatController>();
    statusEffects = GetComponent<StatusEffectController>();
    // Gives the hero usable stats, HP and MP before any record is read; RecalculateStats replaces
    // them later.
    InitializeDefaultStats();
    // Both item events end in the same handler, since putting on and taking off call for the same
    // recalculation. The lambdas hold `this`, so the subscriptions must not outlive the component.
    equippedSubscription = ItemManager::OnItemEquippedWithHero().Subscribe(
        [this](const ItemInstance& item, int heroIndex, const std::string&) { HandleItemEquipped(item, heroIndex); });
    unequippedSubscription = ItemManager::OnItemUnequippedWithHero().Subscribe(
        [this](const ItemInstance& item, int heroIndex) { HandleItemEquipped(item, heroIndex); });
}

void HeroStatsController::OnDestroy() {
    // Ends the calls into this object before it goes away.
    equippedSubscription.Unsubscribe();
    unequippedSubscription.Unsubscribe();
}

void HeroStatsController::InitializeDefaultStats() {
    unitStats.emplace();
    currentAttributes = Stats();
    unitStats->ApplyHeroStats(currentAttributes, heroClass, heroRarity, 0);
    currentHP = unitStats->MaxHP;
    currentMP = unitStats->MaxMP;
}

bool HeroStatsController::IsDead() const {
    // The root owns the dead state, not currentHP: HP can be 0 while this is still false. Without
    // a root the hero counts as alive.
    const HeroProcessor* root = hero.Get();
    return root != nullptr && root->IsDead();
}

void HeroStatsController::UpdateBars() {
    if (HeroStatusBar* bar = statusBar.Get()) bar->UpdateBars();
}

void HeroStatsController::SetStatusBar(HeroStatusBar* bar) { statusBar = bar; }

// Catalogue attributes for the hero's enhance level alone, without equipment; currentAttributes
// holds the sum with equipment. A missing record or catalogue yields default Stats.
Stats HeroStatsController::GetBaseStats() const {
    const HeroProcessor* root = hero.Get();
    const std::shared_ptr<HeroData> record = root != nullptr ? root->GetLatestHeroData() : nullptr;
    if (record == nullptr) return Stats();
    const HeroManager* catalogue = HeroManager::Instance();
    if (catalogue == nullptr) return Stats();
    return catalogue->GetHeroStatsAtEnhanceLevel(record->heroUniqueId, record->enhanceLevel);
}

// Rebuilds everything from the record in a fixed order: attributes, equipment, passives, HP and
// MP, limits, set effects. Without a root or record it returns early and the previous stats, as
// well as a pending preserveHPMP, stay as they are.
void HeroStatsController::RecalculateStats() {
    HeroProcessor* root = hero.Get();
    if (root == nullptr) return;
    const std::shared_ptr<HeroData> record = root->GetLatestHeroData();
    if (record == nullptr) return;

    Stats attributes;
    ElementType element = ElementType::None;
    // Without a catalogue the attributes start from defaults, while heroClass and heroRarity keep
    // the values of the last successful lookup.
    if (const HeroManager* catalogue = HeroManager::Instance()) {
        attributes = catalogue->GetHeroStatsAtEnhanceLevel(record->heroUniqueId, record->enhanceLevel);
        element = catalogue->GetHeroElement(record->heroUniqueId);
        if (const HeroInfo* entry = catalogue->GetHeroData(record->heroUniqueId)) {
            heroClass = entry->heroClass;
            heroRarity = entry->heroRarity;
        }
    }

    // Starts from a fresh object because the steps below add onto it; reusing the old one would
    // count equipment and passives again on each call.
    unitStats.emplace();
    if (const ItemManager* items = ItemManager::Instance()) {
        const EquipmentStatTotals totals = items->CalculateAllEquipmentStatsFromDictionary(&record->equipments);
        // The attribute points of the equipment go in before ApplyHeroStats, so that whatever it
        // derives from attributes includes them. The flat attack and defence values are added to
        // its result afterwards.
        attributes.STR += totals.BaseStats.STR;
        attributes.DEX += totals.BaseStats.DEX;
        attributes.CON += totals.BaseStats.CON;
        attributes.INT += totals.BaseStats.INT;
        attributes.WIS += totals.BaseStats.WIS;
        currentAttributes = attributes;
        unitStats->ApplyHeroStats(attributes, heroClass, heroRarity, element, record->enhanceLevel);
        AddEquipmentCombatValues(*unitStats, totals);
        unitStats->ApplySpecialStats(totals.SpecialStats);
    } else {
        currentAttributes = attributes;
        unitStats->ApplyHeroStats(attributes, heroClass, heroRarity, element, record->enhanceLevel);
    }

    // Passives come after the equipment and before HP and MP are restored, so any change they make
    // to the maxima is already in MaxHP and MaxMP.
    ApplyPassiveSkills();

    const HPMP restored = RestoredHPMP(root->IsLocalPlayer(), preserveHPMP, record->lastHP, record->lastMP,
                                       unitStats->MaxHP, unitStats->MaxMP, currentHP, currentMP);
    currentHP = restored.hp;
    currentMP = restored.mp;

    // The limits are applied once all contributions above are in; clamping earlier would let a
    // later addition pass them.
    ClampStats(*unitStats);
    ApplyItemSetBonuses();

    // The buffed copy was made from the old stats; the flag makes the next GetBuffedUnitStats
    // rebuild it.
    buffedStatsDirty = true;
    // The request to keep HP and MP holds for one recalculation; the next one goes back to the
    // record unless the flag is set again.
    preserveHPMP = false;
    UpdateBars();
}

void HeroStatsController::AddEquipmentCombatValues(game::UnitStats& stats, const EquipmentStatTotals& totals) {
    stats.PhysicalAttack += totals.PhysicalAttack;
    stats.MagicalAttack += totals.MagicalAttack;
    // Ten points of physical defence lower AC by one, in whole-number division: AC 10 with 57
    // defence becomes 10 - 5 = 5. The result stops at -200.
    stats.AC = std::max(stats.AC - totals.PhysicalDefense / 10, kMinAC);
    stats.MR += totals.MagicResist;
}

void HeroStatsController::ApplyPassiveSkills() {
    const HeroProcessor* root = hero.Get();
    // Reads the list the skill controller builds in its Start. A recalculation that runs before
    // then finds it empty and applies no passives.
    const HeroSkillController* skills = root != nullptr ? root->SkillController() : GetComponent<HeroSkillController>();
    if (skills == nullptr) return;
    for (const SkillInstance& skill : skills->Skills()) {
        const SkillData* data = skill.skillData.get();
        if (data == nullptr || data->skillType != SkillType::Passive || data->passiveSkill == nullptr) continue;
        data->passiveSkill->ApplyEffect(*unitStats, skill.skillLevel);
    }
}

HeroStatsController::HPMP HeroStatsController::RestoredHPMP(bool isLocalPlayer, bool preserveHPMP, float lastHP,
                                                            float lastMP, int maxHP, int maxMP, int currentHP,
                                                            int currentMP) {
    // Heroes that are not the local player's have no use for the saved values here: each
    // recalculation fills them to their maxima.
    if (!isLocalPlayer) return {maxHP, maxMP};
    if (preserveHPMP) {
        // Keeps the present amounts but fits them to the new maxima: 150 HP with a new maximum of
        // 120 becomes 120, and 80 stays 80. The floor is 1, not 0.
        return {std::max(1, std::min(currentHP, maxHP)), std::max(1, std::min(currentMP, maxMP))};
    }
    // The saved values are fractions of the maximum, not points: 0.35 with a maximum of 200 gives
    // 70. Zero or less counts as full, and a tiny fraction still gives at least 1.
    const float hpRatio = lastHP > 0.0f ? lastHP : 1.0f;
    const float mpRatio = lastMP > 0.0f ? lastMP : 1.0f;
    return {std::max(1, engine::Mathf::RoundToInt(hpRatio * static_cast<float>(maxHP))),
            std::max(1, engine::Mathf::RoundToInt(mpRatio * static_cast<float>(maxMP)))};
}

// Brings each listed stat back into its range, e.g. a CooldownReduction of 0.95 becomes 0.8 and an
// MR of 120 becomes 95. Buffs are added later, on the copy, and do not pass through here.
void HeroStatsController::ClampStats(game::UnitStats& stats) {
    stats.CriticalChance = std::max(stats.CriticalChance, 0.0f);
    stats.CriticalDamage = std::max(stats.CriticalDamage, 1.01f);
    stats.CooldownReduction = std::clamp(stats.CooldownReduction, 0.0f, 0.8f);
    stats.DamageReduction = std::clamp(stats.DamageReduction, 0.0f, 0.95f);
    stats.PenetrationRate = std::max(stats.PenetrationRate, 0.0f);
    stats.MR = std::clamp(stats.MR, 0, 95);
    for (int& resist : stats.ElementalResist) resist = std::clamp(resist, 0, 95);
    stats.Evasion = std::max(stats.Evasion, 0.0f);
    stats.AttackSpeed = std::max(stats.AttackSpeed, 0.5f);
}

void HeroStatsController::ApplyItemSetBonuses() {
    auto* setEffects = GetComponent<HeroSetEffectController>();
    if (setEffects == nullptr) return;
    // Clearing comes before the early return below, so effects of pieces no longer worn go away
    // even when no new ones can be worked out.
    setEffects->ClearAllSetEffects();
    const HeroProcessor* root = hero.Get();
    const std::shared_ptr<HeroData> record = root != nullptr ? root->GetLatestHeroData() : nullptr;
    const ItemManager* items = ItemManager::Instance();
    if (record == nullptr || items == nullptr) return;
    // First the worn pieces are counted per set, then each set's bonuses are compared with its
    // count; doing both in one loop would see unfinished counts.
    SetPieceCounts counts;
    for (const auto& [slot, equipment] : record->equipments) {
        const ItemData* data = items->GetItemData(equipment.itemUniqueId);
        if (data == nullptr) continue;
        counts.Add(items->GetItemDataSetType(data));
    }
    for (const auto& [setType, count] : counts.Entries()) {
        const ItemSetData* set = items->GetItemSetData(setType);
        if (set == nullptr) continue;
        for (const ItemSetBonus& bonus : set->setBonuses) {
            // Tiers add up: with four pieces worn, the bonuses for two and for four both switch
            // on. Each effect is given the worn count, 4, rather than the tier's requirement, so
            // an effect listed in both tiers has one key and is active once.
            if (bonus.requiredPieces > count) continue;
            for (const auto& effect : bonus.setEffects) {
                if (effect != nullptr) setEffects->AddSetEffect(effect, count);
            }
        }
    }
}

void HeroStatsController::HandleItemEquipped(const ItemInstance& item, int heroIndex) {
    const HeroProcessor* root = hero.Get();
    // The item events are static and reach every hero's controller, so anything that does not
    // concern this local hero is filtered out here.
    if (root == nullptr || !root->IsLocalPlayer() || root->GetHeroData() == nullptr) return;
    if (heroIndex != root->GetHeroDataIndex()) return;
    const ItemManager* items = ItemManager::Instance();
    const ItemData* data = items != nullptr ? items->GetItemData(item.itemUniqueId) : nullptr;
    if (data == nullptr) return;
    // Whether the item can move the HP or MP maximum; the same test serves for equipping and
    // unequipping.
    const bool changesMaxima = data->maxHPBonus > 0 || data->maxHPPercent > 0.0f || data->maxMPBonus > 0 ||
                               data->maxMPPercent > 0.0f;
    // Must be set before RecalculateStats, which reads and clears it. Otherwise HP and MP would be
    // taken from the record's last saved fractions instead of the current amounts.
    if (changesMaxima) preserveHPMP = true;
    // An item with neither a bonus to the maxima nor a set does not start a recalculation from
    // here.
    if (changesMaxima || items->GetItemDataSetType(data) != ItemSetType::None) RecalculateStats();
}

// Builds the buffed stats only when asked and reuses them until the flag is set, so a changed buff
// shows only after a rebuild. The pointer leads to a member whose contents the next rebuild
// overwrites; null means no stats exist yet.
const game::UnitStats* HeroStatsController::GetBuffedUnitStats() {
    if (!buffedStats || buffedStatsDirty) RebuildBuffedStats();
    return buffedStats ? &*buffedStats : nullptr;
}

void HeroStatsController::RebuildBuffedStats() {
    if (!unitStats) return;
    // A whole copy: the buffed stats are the unbuffed ones with the three buff values on top.
    buffedStats = *unitStats;
    // Without a status effect component the copy stays equal to the unbuffed stats and still
    // counts as up to date.
    if (const StatusEffectController* effects = statusEffects.Get()) {
        ApplyBuffs(*buffedStats, effects->GetActiveEvasionBuff(), effects->GetActiveAttackSpeedBuff(),
                   effects->GetActiveDefenseReductionDebuff());
    }
    buffedStatsDirty = false;
}

void HeroStatsController::ApplyBuffs(game::UnitStats& stats, float evasionBuff, float attackSpeedBuff,
                                     float defenseReductionDebuff) {
    // Evasion is raised by points, attack speed by percent: 1.2 with a buff of 25 becomes 1.5.
    // Zero or negative values change nothing.
    if (evasionBuff > 0.0f) stats.Evasion += evasionBuff;
    if (attackSpeedBuff > 0.0f) stats.AttackSpeed *= 1.0f + attackSpeedBuff / 100.0f;
    if (defenseReductionDebuff > 0.0f) {
        // The debuff raises AC, up to the cap: 45 with a debuff of 12 would be 57 and becomes 50.
        stats.AC = std::min(stats.AC + engine::Mathf::RoundToInt(defenseReductionDebuff), kMaxBuffedAC);
    }
}

void HeroStatsController::UpdateRegeneration() {
    // The timer stands still while the hero is dead, and the time counted before death is kept.
    if (IsDead()) return;
    regenTimer += engine::Time::deltaTime();
    if (regenTimer < regenInterval) return;
    regenTimer = 0.0f;  // the surplus over the interval is dropped
    const game::UnitStats* stats = UnitStats();
    if (stats != nullptr) {
        // HP and MP are handled separately, and each gain is cut at its maximum: 195 of 200 with a
        // gain of 10 ends at 200.
        if (currentHP < MaxHP()) currentHP = std::min(currentHP + CombatCalculator::CalculateHPRegen(stats->HPRegen), MaxHP());
        if (currentMP < MaxMP()) currentMP = std::min(currentMP + CombatCalculator::CalculateMPRegen(stats->MPRegen), MaxMP());
    }
    UpdateBars();
}

// Stops HP at 0 but does not declare death; that state belongs to the root, which IsDead asks.
void HeroStatsController::TakeDamage(int damage) {
    // A negative amount is no damage: damage never raises HP.
    currentHP = std::max(0, currentHP - std::max(0, damage));
    UpdateBars();
}

void HeroStatsController::Heal(int amount) {
    // A dead hero is not healed, so HP cannot climb while the root still reports death; OnRevive
    // is the way back.
    if (IsDead() || amount <= 0) return;
    currentHP = std::min(currentHP + amount, MaxHP());
    UpdateBars();
}

bool HeroStatsController::UseMP(int amount) {
    // All or nothing: with 30 MP a cost of 40 returns false and takes nothing, while a cost of 30
    // is paid and leaves 0.
    if (currentMP < amount) return false;
    currentMP = std::max(0, currentMP - amount);
    UpdateBars();
    return true;
}

void HeroStatsController::RecoverMP(int amount) {
    // Unlike Heal, this does not ask whether the hero is dead.
    if (amount <= 0) return;
    currentMP = std::min(currentMP + amount, MaxMP());
    UpdateBars();
}

void HeroStatsController::SetCurrentHP(int hp) {
    // Once stats exist the value is held between 0 and the maximum; before that there is no
    // maximum to compare with and it is stored as given. SetCurrentMP follows the same rule.
    currentHP = unitStats ? std::max(0, std::min(hp, unitStats->MaxHP)) : hp;
    UpdateBars();
}

void HeroStatsController::SetCurrentMP(int mp) {
    currentMP = unitStats ? std::max(0, std::min(mp, unitStats->MaxMP)) : mp;
    UpdateBars();
}

void HeroStatsController::OnDeath() { currentHP = 0; }

void HeroStatsController::OnRevive() {
    // Writes the maxima directly instead of going through Heal, which would refuse as long as the
    // root still reports the hero dead.
    currentHP = MaxHP();
    currentMP = MaxMP();
    UpdateBars();
}

}  // namespace game
