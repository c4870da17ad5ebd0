// The hero roster: its changes, their database writes and their announcements.
#include "persistence/hero_data_manager.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/world.h"
#include "persistence/combat_power_calculator.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/database_value.h"
#include "persistence/heroes_codec.h"
#include "persistence/resource_manager.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "rules/hero_rarity_rules.h"
#include "rules/hero_skill_data.h"
#include "rules/skill_types.h"

namespace game {

namespace {

}  // namespace

// ---- The roster ----------------------------------------------------------------------------

std::vector<HeroDataManager::HeroPtr>& HeroDataManager::Heroes() {
    // The reference is to the record's own vector, so a push_back through it, as in AddHero,
    // changes the loaded roster itself.
    if (record) return record->heroes;
    // Emptied on each call, so heroes pushed into the throwaway list by one caller do not show up
    // as a roster for the next.
    detachedHeroes.clear();
    return detachedHeroes;
}

// A missing record counts as zero heroes, which makes InRange false for every index. The methods
// below rely on this: once InRange has passed, they dereference the record without a null test of
// their own.
int HeroDataManager::HeroCount() const { return record ? static_cast<int>(record->heroes.size()) : 0; }

int HeroDataManager::MaxHeroCount() const { return record ? record->heroSlotCount : GameConstants::Hero::DEFAULT_MAX_HERO_COUNT; }

// The stored value as it is, which may lie outside the roster. Code that needs a hero should call
// CurrentHero, which copes with that.
std::int32_t HeroDataManager::LastUsedHeroIndex() const { return record ? record->lastUsedHeroIndex : 0; }

HeroDataManager::HeroPtr HeroDataManager::CurrentHero() const {
    // Covers both a missing record and an empty list, so neither the record access nor front()
    // below can fail.
    if (HeroCount() == 0) return nullptr;
    const int index = record->lastUsedHeroIndex;
    return InRange(index) ? record->heroes[static_cast<std::size_t>(index)] : record->heroes.front();
}

HeroDataManager::HeroPtr HeroDataManager::HeroAt(int index) const {
    return InRange(index) ? record->heroes[static_cast<std::size_t>(index)] : nullptr;
}

// The record is shared, not copied: changes made here are seen by everyone who holds the same
// UserData.
void HeroDataManager::SetUserData(std::shared_ptr<UserData> userData) { record = std::move(userData); }

void HeroDataManager::UpdateHeroSlotCount(int newCount) {
    if (record) record->heroSlotCount = newCount;
}

// Null means the kind is unknown, and each caller has its own answer: a sale falls back to a fixed
// price, enhancement and skill upgrades are refused before any payment, and a new hero is added
// without an acquisition log.
const HeroInfo* HeroDataManager::CatalogueEntry(int heroUniqueId) {
    const HeroManager* catalogue = HeroManager::Instance();
    return catalogue != nullptr ? catalogue->GetHeroData(heroUniqueId) : nullptr;
}

// ---- Writes --------------------------------------------------------------------------------

// Without a record the database paths would name positions of a roster that is not loaded:
// nothing is written then.
void HeroDataManager::WriteNow(const UpdateMap& updates) const {
    // An empty batch is dropped here. The last argument below is what separates this from
    // WriteQueued: true sends at once, false leaves the batch in the queue.
    game::DatabaseService* database = Database();
    if (database == nullptr || !record || updates.empty()) return;
    database->UpdateMultipleData(HubUserId(), updates, true);
}

// Used for the small toggles, automatic skill use and the lock. Their paths contain the hero's
// index, so they are only right while the roster keeps its order; RemoveHero discards them for
// that reason.
void HeroDataManager::WriteQueued(const UpdateMap& updates) const {
    game::DatabaseService* database = Database();
    if (database == nullptr || !record) return;
    database->UpdateMultipleData(HubUserId(), updates, false);
}

// The position comes from `index` alone and is not compared with the roster, so the caller must
// pass the hero that really stands there.
void HeroDataManager::SaveHeroAt(int index, const HeroData& hero) { WriteNow(HeroesCodec::Hero(index, hero)); }

void HeroDataManager::SaveAllHeroes() {
    // WriteNow makes the same test, but too late: its argument already dereferences the record.
    if (!record) return;
    WriteNow(HeroesCodec::Heroes(record->heroes));
}

// ---- Adding, removing, selling -------------------------------------------------------------

HeroDataManager::HeroPtr HeroDataManager::CreateHeroData(int heroUniqueId) {
    auto hero = std::make_shared<HeroData>();
    hero->heroUniqueId = heroUniqueId;
    hero->originalHeroId = heroUniqueId;
    // Gives the hero an empty list of learned skills instead of an absent one. LearnSkill still
    // handles the absent case, since not every record need come from here.
    hero->originalSkills.emplace();
    return hero;
}

bool HeroDataManager::AddHero(int heroUniqueId, const std::string& source) {
    // Checked before anything is created, so a full roster leaves no trace: with 3 slots and 3
    // heroes the call ends here.
    if (HeroCount() >= MaxHeroCount()) return false;
    std::vector<HeroPtr>& heroes = Heroes();
    HeroPtr hero = CreateHeroData(heroUniqueId);
    heroes.push_back(hero);
    // The new hero was appended, so its index is the new size less one: the third hero is written
    // at index 2. No other hero moves, and one node is enough.
    SaveHeroAt(static_cast<int>(heroes.size()) - 1, *hero);

    const HeroInfo* kind = CatalogueEntry(heroUniqueId);
    game::DatabaseService* database = Database();
    if (kind != nullptr && database != nullptr &&
        (kind->heroRarity == HeroRarity::Legendary || kind->heroRarity == HeroRarity::Mythic)) {
        // The task is not awaited, so the hero is announced and the call succeeds whatever becomes
        // of the log entry.
        const engine::Task<void> log = database->SaveHeroAcquisitionLog(kind->displayName, source);
        (void)log;
    }
    HeroAddedEvent::Get().Raise(hero);
    return true;
}

// The steps depend on their order: the list shrinks first, then the stored roster is rewritten
// from it, then the current index and the worn items are moved to the new positions, and listeners
// hear of it last.
bool HeroDataManager::RemoveHero(int index) {
    if (!InRange(index) || HeroCount() <= 1) return false;
    std::vector<HeroPtr>& heroes = record->heroes;
    // Holds a share of the hero, because the erase below drops the roster's own and the event at
    // the end still needs it.
    const HeroPtr removed = heroes[static_cast<std::size_t>(index)];
    if (removed->isLocked) return false;
    // Read before the erase, as the comparison with `index` further down is between positions in
    // the old list.
    const int current = record->lastUsedHeroIndex;
    heroes.erase(heroes.begin() + index);

    // The queued writes below the roster name the old positions; the rewrite carries their values.
    if (game::DatabaseService* database = Database()) database->DiscardPendingUpdates(HubUserId(), HeroesCodec::Key());
    SaveAllHeroes();

    // The current hero keeps its place; a removed current hero gives its place to the next one.
    int followed = current > index ? current - 1 : current;
    // Applies when the current hero was last and is removed: with four heroes and current 3,
    // removing 3 leaves three heroes, so 3 becomes 2. Removing 1 instead has already turned 3 into
    // 2 above.
    if (followed >= HeroCount()) followed = HeroCount() - 1;
    // When the current hero itself goes, the number may stay the same while another hero now
    // stands there: removing 1 of three with current 1 keeps 1. The second test makes sure that
    // this is announced too.
    if (followed != current || current == index) SetLastUsedHero(followed);

    // The worn items follow their heroes; the inventory announces and saves what moved.
    Announce(Link().FollowHeroRemoval(index));
    HeroRemovedEvent::Get().Raise(removed);
    return true;
}

// The change in memory and the event happen even when there is no database service; only the write
// is left out. The event is also raised when `index` was already current.
void HeroDataManager::SetLastUsedHero(int index) {
    if (!InRange(index)) return;
    record->lastUsedHeroIndex = index;
    if (Database() != nullptr) {
        WriteNow(HeroesCodec::LastUsedHeroIndex(index));
    } else {
        engine::Log::Warning("the current hero {} is not saved: no database service", index);
    }
    HeroChangedEvent::Get().Raise(index);
}

bool HeroDataManager::CanSellHero(int index) const {
    // The range test must come first, since the lock test indexes the list. The current hero can
    // be removed by RemoveHero but not sold.
    return InRange(index) && HeroCount() >= 2 && !record->heroes[static_cast<std::size_t>(index)]->isLocked &&
           index != LastUsedHeroIndex();
}

std::int64_t HeroDataManager::GetHeroSellPrice(const HeroData& hero) {
    const HeroInfo* kind = CatalogueEntry(hero.heroUniqueId);
    if (kind == nullptr) return 100;
    // Enhancement and the seal both enter the price, so it has to be taken from the hero's state
    // at the moment of sale.
    return HeroRarityRules::GetSellPrice(kind->heroRarity, hero.enhanceLevel, hero.isSealed);
}

bool HeroDataManager::SellHero(int index) {
    if (!CanSellHero(index)) return false;
    // Kept for the price and for the event after the removal, when this index already belongs to
    // the next hero or to none.
    const HeroPtr hero = record->heroes[static_cast<std::size_t>(index)];
    const std::int64_t price = GetHeroSellPrice(*hero);
    if (!RemoveHero(index)) return false;
    if (DataManager* hub = Hub()) {
        if (game::ResourceManager* resources = hub->ResourceManager()) resources->AddGold(price);
    }
    HeroSoldEvent::Get().Raise(hero, price);
    return true;
}

// ---- Enhancement ---------------------------------------------------------------------------

bool HeroDataManager::EnhanceHero(int index) {
    if (!InRange(index)) return false;
    const HeroPtr hero = record->heroes[static_cast<std::size_t>(index)];
    // Nothing in this class lifts a seal, so a sealed hero is refused here on every later attempt.
    if (hero->isSealed || hero->enhanceLevel >= GameConstants::Hero::MAX_ENHANCE_LEVEL) return false;
    const HeroInfo* kind = CatalogueEntry(hero->heroUniqueId);
    if (kind == nullptr) return false;
    const HeroRarity rarity = kind->heroRarity;
    // The level before the attempt. Cost, success rate, kind of failure and the new level are all
    // worked out from this one value.
    const int level = hero->enhanceLevel;
    const std::int64_t cost = HeroRarityRules::GetEnhanceCost(rarity, level);
    DataManager* hub = Hub();
    game::ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    // The last gate, and the only one that takes gold. Every refusal above costs nothing; from
    // here on the attempt counts.
    if (resources == nullptr || !resources->TryPurchase(cost, 0)) return false;

    // Added before the roll, so a failed attempt counts in the totals just like a successful one.
    hero->totalEnhanceCost += cost;
    hero->totalEnhanceAttempts += 1;
    engine::Random& random = world().random();
    // The rate is a fraction, not a percentage: HeroRosterService multiplies the same value by 100
    // for display. Skill upgrades below roll on a scale of 0 to 100 instead.
    if (random.value() < HeroRarityRules::GetEnhanceSuccessRate(rarity, level)) {
        hero->enhanceLevel = level + 1;
        WriteNow(HeroesCodec::Enhancement(index, *hero, false));
        HeroEnhancedEvent::Get().Raise(hero, hero->enhanceLevel);
        return true;
    }
    // Reached only after a failed roll. The kind of failure is drawn from the same random source,
    // after the success roll.
    switch (HeroRarityRules::GetEnhanceFailureType(rarity, level, random)) {
        case HeroRarityRules::EnhanceFailureType::Seal:
            hero->isSealed = true;
            // A seal also wipes the enhancement, so a hero at level 7 ends at 0. Only the sealed
            // event is raised, so a listener that shows levels has to handle that event as well.
            hero->enhanceLevel = 0;
            WriteNow(HeroesCodec::Enhancement(index, *hero, true));
            HeroSealedEvent::Get().Raise(hero);
            break;
        case HeroRarityRules::EnhanceFailureType::Decrease:
            // Level 5 becomes 4, while level 0 stays 0 instead of going negative. The event is
            // raised in both cases.
            hero->enhanceLevel = std::max(0, level - 1);
            WriteNow(HeroesCodec::Enhancement(index, *hero, false));
            HeroEnhancedEvent::Get().Raise(hero, hero->enhanceLevel);
            break;
        case HeroRarityRules::EnhanceFailureType::Maintain: break;
    }
    return false;
}

// ---- Equipment, state and flags ------------------------------------------------------------

void HeroDataManager::SetEquipment(int heroIndex, const std::string& slotType, const EquipmentData* equipment) {
    if (!InRange(heroIndex)) return;
    // The link does the storing and the writing; an empty result means there is no slot change to
    // announce.
    if (std::optional<EquipmentLink::Change> change = Link().SetHeroSlot(heroIndex, slotType, equipment)) {
        AnnounceEquipmentChange(*change);
    }
}

// Dereferences the record unchecked. SetEquipment and RemoveHero both pass InRange first, which
// proves that there is one. The link is built afresh for each use, so it always works on the
// record loaded at that time.
EquipmentLink HeroDataManager::Link() const { return EquipmentLink(*record, Database(), HubUserId()); }

void HeroDataManager::Announce(const EquipmentLink::Changes& changes) {
    DataManager* hub = Hub();
    // The inventory is looked up through the announcer interface, so this class does not depend on
    // its concrete type. Without a hub the pointer is null.
    auto* inventory = hub != nullptr ? hub->SubManagerAs<EquipmentLink::Announcer>(SubManagerSlot::Inventory) : nullptr;
    EquipmentLink::Announce(changes, this, inventory);
}

void HeroDataManager::AnnounceEquipmentChange(const EquipmentLink::Change& change) {
    // Changes of any other kind are not the roster's to announce and are ignored here.
    if (change.kind != EquipmentLink::Change::Kind::HeroSlot) return;
    const EquipmentData* equipment = change.equipment ? &*change.equipment : nullptr;
    EquipmentChangedEvent::Get().Raise(change.hero, change.slot, equipment);
}

void HeroDataManager::SaveHeroHPMP(int heroIndex, float hpRatio, float mpRatio) {
    if (!InRange(heroIndex)) return;
    HeroData& hero = *record->heroes[static_cast<std::size_t>(heroIndex)];
    // The record itself keeps the clamped and shortened ratio, and the write is built from it
    // afterwards. A ratio of 1.2 is stored as 1, and -0.1 as 0.
    hero.lastHP = static_cast<float>(DatabaseValue::WithDecimals(std::clamp(hpRatio, 0.0f, 1.0f), 2));
    hero.lastMP = static_cast<float>(DatabaseValue::WithDecimals(std::clamp(mpRatio, 0.0f, 1.0f), 2));
    WriteNow(HeroesCodec::HpMp(heroIndex, hero));
}

void HeroDataManager::SaveHeroSkillCooldowns(int heroIndex, const std::map<int, float>& cooldowns) {
    if (!InRange(heroIndex)) return;
    HeroData& hero = *record->heroes[static_cast<std::size_t>(heroIndex)];
    // The map passed in replaces the old one completely. Given 3 seconds for one skill and 0 for
    // another, only the first is kept; an empty map clears all cool-downs.
    hero.skillCooldowns.clear();
    for (const auto& [skillId, seconds] : cooldowns) {
        if (seconds > 0.0f) hero.skillCooldowns[skillId] = static_cast<float>(DatabaseValue::WithDecimals(seconds, 1));
    }
    WriteNow(HeroesCodec::SkillCooldowns(heroIndex, hero));
}

void HeroDataManager::SetHeroSkillAutoUse(int heroIndex, int skillId, bool autoUse) {
    if (!InRange(heroIndex)) return;
    record->heroes[static_cast<std::size_t>(heroIndex)]->skillAutoUse[skillId] = autoUse;
    WriteQueued(HeroesCodec::SkillAutoUse(heroIndex, skillId, autoUse));
}

void HeroDataManager::SetHeroLocked(int index, bool isLocked) {
    if (!InRange(index)) return;
    // The lock has its effect in RemoveHero and CanSellHero, which both refuse a locked hero.
    // Enhancement and skills are not affected by it.
    record->heroes[static_cast<std::size_t>(index)]->isLocked = isLocked;
    WriteQueued(HeroesCodec::Locked(index, isLocked));
}

// ---- Skills --------------------------------------------------------------------------------

bool HeroDataManager::LearnSkill(int heroIndex, int skillId) {
    if (!InRange(heroIndex)) return false;
    const HeroPtr hero = record->heroes[static_cast<std::size_t>(heroIndex)];
    // A known skill is refused, so learning can never reset a higher level to 1. HeroRosterService
    // relies on the false result to give the gold back.
    if (hero->skills.contains(skillId)) return false;
    hero->skills[skillId] = 1;
    if (!hero->originalSkills) hero->originalSkills.emplace();
    std::vector<std::int32_t>& learned = *hero->originalSkills;
    // The list may already name the skill although it has no level, so it is searched first to
    // avoid a duplicate.
    if (std::find(learned.begin(), learned.end(), skillId) == learned.end()) learned.push_back(skillId);
    // A new skill starts with automatic use switched on; SetHeroSkillAutoUse changes that later.
    hero->skillAutoUse[skillId] = true;
    WriteNow(HeroesCodec::LearnedSkill(heroIndex, *hero, skillId));
    SkillLevelChangedEvent::Get().Raise(hero, skillId, 1);
    return true;
}

bool HeroDataManager::UpgradeSkill(int heroIndex, int skillId, int maxLevel) {
    // Folds refusal and failed roll into one false, so a caller cannot tell from it whether gold
    // was spent.
    return UpgradeSkillAttempt(heroIndex, skillId, maxLevel) == SkillUpgradeOutcome::Raised;
}

HeroDataManager::SkillUpgradeOutcome HeroDataManager::UpgradeSkillAttempt(int heroIndex, int skillId, int maxLevel) {
    if (!InRange(heroIndex)) return SkillUpgradeOutcome::Refused;
    const HeroPtr hero = record->heroes[static_cast<std::size_t>(heroIndex)];
    const auto learned = hero->skills.find(skillId);
    if (learned == hero->skills.end() || learned->second >= maxLevel) return SkillUpgradeOutcome::Refused;
    // A copy, since the entry itself is overwritten after the roll while cost, rate and the
    // announced level are based on the old value.
    const int level = learned->second;

    const HeroInfo* kind = CatalogueEntry(hero->heroUniqueId);
    if (kind == nullptr) {
        engine::Log::Warning("cannot upgrade a skill of hero {}: it is not in the hero catalogue", hero->heroUniqueId);
        return SkillUpgradeOutcome::Refused;
    }
    const LearnableSkill* skill =
        kind->SkillData() != nullptr ? kind->SkillData()->GetLearnableSkill(static_cast<SkillId>(skillId)) : nullptr;
    if (skill == nullptr) {
        engine::Log::Warning("cannot upgrade skill {}: hero {} cannot learn it", skillId, hero->heroUniqueId);
        return SkillUpgradeOutcome::Refused;
    }
    // The price grows with the present level: at 100 gold per level, going from 3 to 4 costs 300.
    // Widening before the multiplication keeps a large product from overflowing 32 bits.
    const std::int64_t cost = std::int64_t{skill->goldPerLevel} * level;
    DataManager* hub = Hub();
    game::ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    if (resources == nullptr || !resources->TryPurchase(cost, 0)) {
        engine::Log::Warning("cannot upgrade skill {}: {} gold could not be paid", skillId, cost);
        return SkillUpgradeOutcome::Refused;
    }

    // Both maps are optional and are created at the first paid attempt; a skill's entry then
    // starts from zero.
    if (!hero->skillEnhanceCosts) hero->skillEnhanceCosts.emplace();
    if (!hero->skillEnhanceAttempts) hero->skillEnhanceAttempts.emplace();
    (*hero->skillEnhanceCosts)[skillId] += cost;
    (*hero->skillEnhanceAttempts)[skillId] += 1;

    // The rate is in percent here: with a rate of 40, a draw of 39.9 succeeds and a draw of 40
    // fails.
    if (world().random().Range(0.0f, 100.0f) < skill->GetUpgradeSuccessRate(level)) {
        learned->second = level + 1;
        WriteNow(HeroesCodec::SkillUpgrade(heroIndex, *hero, skillId));
        SkillLevelChangedEvent::Get().Raise(hero, skillId, level + 1);
        return SkillUpgradeOutcome::Raised;
    }
    // A failure costs one level but never the skill itself: level 3 drops to 2, while level 1
    // stays at 1 and raises no event.
    if (level >= 2) {
        learned->second = level - 1;
        WriteNow(HeroesCodec::SkillUpgrade(heroIndex, *hero, skillId));
        SkillLevelChangedEvent::Get().Raise(hero, skillId, level - 1);
    }
    return SkillUpgradeOutcome::Failed;
}

int HeroDataManager::GetSkillLevel(int heroIndex, int skillId) const {
    if (!InRange(heroIndex)) return 0;
    const auto& skills = record->heroes[static_cast<std::size_t>(heroIndex)]->skills;
    const auto it = skills.find(skillId);
    // Learned skills start at level 1, so 0 can be read as not learned.
    return it != skills.end() ? it->second : 0;
}

std::int32_t HeroDataManager::CalculateHeroCombatPower(std::int32_t heroIndex) const {
    // The calculator receives only the index, not this object's record.
    return CombatPowerCalculator::CalculateByHeroIndex(heroIndex);
}

}  // namespace game
