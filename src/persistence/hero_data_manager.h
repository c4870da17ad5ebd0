// The player's roster of heroes inside the loaded record: adding, removing, selling and locking
// heroes, the current hero, enhancement at the risk of a lost level or a seal, the heroes' worn
// equipment records, learned skills and their upgrades, automatic skill use, and the last HP/MP
// ratios and skill cool-downs. Every change goes to the record first and then to the database,
// at once or through the write queue; most changes announce themselves afterwards.
//
// A hero is addressed by its index in the roster everywhere (the record, the database paths,
// the items it wears). Removing a hero shifts every later hero down by one, and everything that
// holds a hero index follows: the stored hero nodes are rewritten whole from the shifted list
// (queued writes under them dropped first: the rewrite carries their values), the current-hero
// index stays on its hero, and the items worn by later heroes follow theirs (those of the
// removed hero come off). Records are shared: one a hero unit holds stays valid while the
// roster changes.
//
// A sub-manager on the user-data hub's object. Main thread only; events are raised
// synchronously after the write has been handed to the database layer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/class_event.h"
#include "engine/event.h"
#include "persistence/equipment_link.h"
#include "persistence/hero_roster.h"
#include "persistence/hub_sub_manager.h"
#include "persistence/update_map.h"
#include "persistence/user_data.h"
#include "rules/game_constants.h"

namespace game {

class HeroInfo;
class LearnableSkill;

class HeroDataManager final : public HubSubManager, public IHeroRoster, public EquipmentLink::Announcer {
    using HeroPtr = std::shared_ptr<HeroData>;
    struct AddedTag;
    struct RemovedTag;
    struct ChangedTag;
    struct EquipmentChangedTag;
    struct SkillLevelChangedTag;
    struct EnhancedTag;
    struct SealedTag;
    struct SoldTag;
    using HeroAddedEvent = engine::ClassEvent<AddedTag, const HeroPtr&>;
    using HeroRemovedEvent = engine::ClassEvent<RemovedTag, const HeroPtr&>;
    using HeroChangedEvent = engine::ClassEvent<ChangedTag, int>;
    using EquipmentChangedEvent =
        engine::ClassEvent<EquipmentChangedTag, const HeroPtr&, const std::string&, const EquipmentData*>;
    using SkillLevelChangedEvent = engine::ClassEvent<SkillLevelChangedTag, const HeroPtr&, int, int>;
    using HeroEnhancedEvent = engine::ClassEvent<EnhancedTag, const HeroPtr&, int>;
    using HeroSealedEvent = engine::ClassEvent<SealedTag, const HeroPtr&>;
    using HeroSoldEvent = engine::ClassEvent<SoldTag, const HeroPtr&, std::int64_t>;

public:
    // What one skill-upgrade call did.
    enum class SkillUpgradeOutcome : std::uint8_t {
        Refused,  // no attempt: nothing taken, nothing changed
        Failed,   // paid; the level stayed or dropped
        Raised,   // paid; the level rose by one
    };

    // --- Class-wide events. ---
    // The new hero, after it was saved.
    static engine::Listenable<const HeroPtr&>& OnHeroAdded() { return HeroAddedEvent::Get(); }
    // The removed hero, after the roster, the current index and the worn items followed.
    static engine::Listenable<const HeroPtr&>& OnHeroRemoved() { return HeroRemovedEvent::Get(); }
    // The new current-hero index.
    static engine::Listenable<int>& OnHeroChanged() { return HeroChangedEvent::Get(); }
    // The hero, the slot name and the new entry (null: the slot was cleared). The entry lives
    // only during the call.
    static engine::Listenable<const HeroPtr&, const std::string&, const EquipmentData*>& OnEquipmentChanged() {
        return EquipmentChangedEvent::Get();
    }
    // The hero, the skill id and its new level.
    static engine::Listenable<const HeroPtr&, int, int>& OnSkillLevelChanged() { return SkillLevelChangedEvent::Get(); }
    // The hero and its new enhancement level (on success and on a lost level).
    static engine::Listenable<const HeroPtr&, int>& OnHeroEnhanced() { return HeroEnhancedEvent::Get(); }
    static engine::Listenable<const HeroPtr&>& OnHeroSealed() { return HeroSealedEvent::Get(); }
    // The sold hero and the gold paid for it.
    static engine::Listenable<const HeroPtr&, std::int64_t>& OnHeroSold() { return HeroSoldEvent::Get(); }

    // --- The roster. ---
    // The record's list; without a record a throwaway empty list (what is added to it is lost).
    [[nodiscard]] std::vector<HeroPtr>& Heroes();
    [[nodiscard]] int HeroCount() const;
    [[nodiscard]] int MaxHeroCount() const;  // the record's slot count, 3 without a record
    [[nodiscard]] static int MaxPossibleHeroCount() { return GameConstants::Hero::MAX_POSSIBLE_HERO_COUNT; }
    [[nodiscard]] std::int32_t LastUsedHeroIndex() const override;
    [[nodiscard]] HeroPtr CurrentHero() const override;
    // The hero at `index`, or null outside the roster.
    [[nodiscard]] HeroPtr HeroAt(int index) const override;

    // --- Set-up. ---
    void SetUserData(std::shared_ptr<UserData> userData);
    void ClearData() { record.reset(); }
    [[nodiscard]] const std::shared_ptr<UserData>& UserDataRecord() const { return record; }
    // Sets the slot count in memory (no write); nothing without a record.
    void UpdateHeroSlotCount(int newCount);

    // --- Operations. Every index is checked against the roster first: outside it the call is
    // refused (false, 0) with no write and no event. ---
    // A new hero of catalogue kind `heroUniqueId`; refused when the roster is full. `source`
    // names how it was obtained (the acquisition log of a Legendary or Mythic hero).
    bool AddHero(int heroUniqueId, const std::string& source);
    // Refused for the only hero or a locked one.
    bool RemoveHero(int index);
    void SetLastUsedHero(int index);
    // Removes the hero and then pays its price, so the gold is paid only for a removal that is on
    // its way to the database; refused when CanSellHero is false.
    bool SellHero(int index);
    // In range, not the only hero, not locked, not the current hero.
    [[nodiscard]] bool CanSellHero(int index) const;
    // True only when the level rose; a failed attempt may lose a level or seal the hero.
    bool EnhanceHero(int index);
    // The last HP and MP ratios (clamped to 0..1, two decimals).
    void SaveHeroHPMP(int heroIndex, float hpRatio, float mpRatio);
    // The skills still on cool-down (seconds above 0, one decimal).
    void SaveHeroSkillCooldowns(int heroIndex, const std::map<int, float>& cooldowns);
    void SetHeroSkillAutoUse(int heroIndex, int skillId, bool autoUse);
    void SetHeroLocked(int index, bool isLocked);
    // Stores `equipment` in the slot (null clears it), writes at once and announces it
    // (through the EquipmentLink, which keeps which hero wears what).
    void SetEquipment(int heroIndex, const std::string& slotType, const EquipmentData* equipment);
    // The roster side of a worn-item change: OnEquipmentChanged for a slot that was set or cleared.
    void AnnounceEquipmentChange(const EquipmentLink::Change& change) override;
    // Level 1 of a skill the hero has not learned; takes no gold.
    bool LearnSkill(int heroIndex, int skillId);
    // True only when the level rose (UpgradeSkillAttempt tells a refusal from a failed roll).
    bool UpgradeSkill(int heroIndex, int skillId, int maxLevel);
    SkillUpgradeOutcome UpgradeSkillAttempt(int heroIndex, int skillId, int maxLevel);
    // 0 outside the roster or for a skill not learned.
    [[nodiscard]] int GetSkillLevel(int heroIndex, int skillId) const;
    // The roster rating of the hero at `heroIndex` (the index passed on unchecked).
    [[nodiscard]] std::int32_t CalculateHeroCombatPower(std::int32_t heroIndex) const override;

    // --- Building blocks. ---
    [[nodiscard]] static HeroPtr CreateHeroData(int heroUniqueId);
    // Writes hero `index`'s whole node at once.
    void SaveHeroAt(int index, const HeroData& hero);
    // Rewrites the whole roster branch at once from the list (nodes beyond the list go).
    void SaveAllHeroes();
    // The price of selling `hero`; 100 without a catalogue entry.
    [[nodiscard]] static std::int64_t GetHeroSellPrice(const HeroData& hero);

protected:
    void ReceiveUserData(const std::shared_ptr<UserData>& userData) override { SetUserData(userData); }
    void ForgetUserData() override { ClearData(); }

private:
    [[nodiscard]] bool InRange(int index) const { return index >= 0 && index < HeroCount(); }
    // The link on the record. REQUIRES: a record.
    [[nodiscard]] EquipmentLink Link() const;
    // Each change to its side: slot changes to this, the items' to the inventory.
    void Announce(const EquipmentLink::Changes& changes);
    // Writes `updates` (paths below the user node) at once or queued; nothing without a database
    // service or without a record.
    void WriteNow(const UpdateMap& updates) const;
    void WriteQueued(const UpdateMap& updates) const;
    [[nodiscard]] static const HeroInfo* CatalogueEntry(int heroUniqueId);

    std::shared_ptr<UserData> record;
    std::vector<HeroPtr> detachedHeroes;  // what Heroes() hands out without a record
};

}  // namespace game
