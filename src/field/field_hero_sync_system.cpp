// The player's hero kept in step with its record.
#include "field/field_hero_sync_system.h"

#include "combat/hero_processor.h"
#include "combat/skill_manager.h"
#include "field/field_manager.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/item_manager.h"

namespace game {

namespace {

HeroDataManager* Roster() {
    DataManager* hub = DataManager::Instance();
    return hub != nullptr ? hub->HeroDataManager() : nullptr;
}

}  // namespace

void FieldHeroSyncSystem::Initialize(FieldManager& fieldManager) {
    manager = &fieldManager;
    // Comes after `manager` is set, because the handlers reach the player's hero through it.
    SubscribeHeroDataEvents();
}

// The handlers capture `this`, so the subscriptions must end with the component.
void FieldHeroSyncSystem::OnDestroy() { UnsubscribeHeroDataEvents(); }

void FieldHeroSyncSystem::SubscribeHeroDataEvents() {
    // Dropping the old subscriptions first keeps a second wiring from handling an event twice. It
    // also leaves the roster events unfollowed when the roster has gone since the last wiring.
    UnsubscribeHeroDataEvents();
    if (Roster() != nullptr) {
        skillLevelChanged = HeroDataManager::OnSkillLevelChanged().Subscribe(
            [this](const std::shared_ptr<HeroData>& hero, int skillId, int level) { HandleSkillLevelChanged(hero, skillId, level); });
        heroEnhanced = HeroDataManager::OnHeroEnhanced().Subscribe(
            [this](const std::shared_ptr<HeroData>& hero, int level) { HandleHeroEnhanced(hero, level); });
        equipmentChanged = HeroDataManager::OnEquipmentChanged().Subscribe(
            [this](const std::shared_ptr<HeroData>& hero, const std::string& slot, const EquipmentData* equipment) {
                HandleEquipmentChanged(hero, slot, equipment);
            });
    }
    // Stands outside the roster test because HandleItemEnhanced looks the roster up itself and can
    // rebuild the stats without one.
    itemEnhanced = ItemManager::OnItemEnhanced().Subscribe([this](const ItemInstance& item) { HandleItemEnhanced(item); });
}

void FieldHeroSyncSystem::UnsubscribeHeroDataEvents() {
    skillLevelChanged.Unsubscribe();
    heroEnhanced.Unsubscribe();
    equipmentChanged.Unsubscribe();
    itemEnhanced.Unsubscribe();
}

// Looked up at each event and not kept, because the manager replaces the hero object on a hero
// change. Null when the manager or its hero is gone.
HeroProcessor* FieldHeroSyncSystem::PlayerHero() const {
    FieldManager* field = manager.Get();
    return field != nullptr ? field->GetPlayerHero() : nullptr;
}

bool FieldHeroSyncSystem::IsPlayerHeroData(const HeroProcessor* hero, const std::shared_ptr<HeroData>& heroRecord) {
    if (hero == nullptr || heroRecord == nullptr) return false;
    if (hero->GetHeroData() == heroRecord) return true;
    // The unit may hold another object than the roster's, so its index is tried next. With three
    // heroes in the roster the indices 0 to 2 are looked up; -1 or 3 is no match.
    const int index = hero->GetHeroDataIndex();
    HeroDataManager* roster = Roster();
    if (index < 0 || roster == nullptr || index >= roster->HeroCount()) return false;
    return roster->Heroes()[static_cast<std::size_t>(index)] == heroRecord;
}

void FieldHeroSyncSystem::HandleSkillLevelChanged(const std::shared_ptr<HeroData>& heroRecord, int skillId, int newLevel) {
    HeroProcessor* hero = PlayerHero();
    if (hero == nullptr || !IsPlayerHeroData(hero, heroRecord)) return;
    SkillManager* skills = SkillManager::Instance();
    std::shared_ptr<const SkillData> skill = skills != nullptr ? skills->GetSkillData(static_cast<SkillId>(skillId)) : nullptr;
    // Level 0 or a skill without data leaves the unit as it is.
    if (newLevel > 0 && skill != nullptr) hero->AddSkill(std::move(skill), newLevel);
}

void FieldHeroSyncSystem::HandleHeroEnhanced(const std::shared_ptr<HeroData>& heroRecord, int) {
    TakeRecordAndRebuild(heroRecord);
}

void FieldHeroSyncSystem::HandleEquipmentChanged(const std::shared_ptr<HeroData>& heroRecord, const std::string&,
                                                 const EquipmentData*) {
    TakeRecordAndRebuild(heroRecord);
}

void FieldHeroSyncSystem::TakeRecordAndRebuild(const std::shared_ptr<HeroData>& heroRecord) {
    HeroProcessor* hero = PlayerHero();
    if (hero == nullptr || !IsPlayerHeroData(hero, heroRecord)) return;
    // The record goes in before the rebuild, so that the stats come from the event's record and
    // not from the one held before.
    hero->SetHeroData(heroRecord);
    hero->RecalculateStats();
}

void FieldHeroSyncSystem::HandleItemEnhanced(const ItemInstance& item) {
    HeroProcessor* hero = PlayerHero();
    if (!item.IsEquipped() || hero == nullptr) return;
    const int index = hero->GetHeroDataIndex();
    // An item worn by hero 2 does nothing while hero 1 is on the field. The negative test comes
    // first, or two unset negative indices could count as equal.
    if (index < 0 || index != item.equippedHeroIndex) return;
    if (HeroDataManager* roster = Roster(); roster != nullptr && index < roster->HeroCount()) {
        // Takes the roster's current record at that index. Without a roster, or with the index
        // past its end, the stats are rebuilt from the record the unit already holds.
        hero->SetHeroData(roster->Heroes()[static_cast<std::size_t>(index)]);
    }
    hero->RecalculateStats();
}

}  // namespace game
