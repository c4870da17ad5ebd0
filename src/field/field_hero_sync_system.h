// Keeps the player's hero on the field in step with its hero record: a skill learned or
// upgraded on the hero management screen reaches the unit, and the hero's enhancement, a change
// of its equipment or the enhancement of an item it wears rebuild the unit's stats at once.
// Changes of other heroes of the roster leave the field alone.
//
// A component on the field manager's object, wired by the manager. It follows four class-wide
// events from wiring until it is destroyed: the roster's skill, enhancement and equipment events
// (only when the roster exists at wiring) and the item enhancement event (always). Main thread
// only.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "field/field_subsystems.h"

namespace game {

class HeroProcessor;
class ItemInstance;
struct EquipmentData;
struct HeroData;

class FieldHeroSyncSystem final : public engine::Component, public IFieldHeroSync {
public:
    FieldHeroSyncSystem() = default;

    // Remembers the manager and subscribes (again: a second call replaces the subscriptions).
    void Initialize(FieldManager& manager) override;

    // Whether `heroRecord` is the record of `hero`: the very record it holds, or the roster's
    // record at its hero index. Records are compared by identity, never by content.
    [[nodiscard]] static bool IsPlayerHeroData(const HeroProcessor* hero, const std::shared_ptr<HeroData>& heroRecord);

    // The events' handlers. A skill of the player's hero at a level above 0 is added to the unit
    // (or takes that level); the hero's enhancement and equipment events give the unit the
    // event's record and rebuild its stats; an item worn at the hero's index rebuilds them too.
    void HandleSkillLevelChanged(const std::shared_ptr<HeroData>& heroRecord, int skillId, int newLevel);
    void HandleHeroEnhanced(const std::shared_ptr<HeroData>& heroRecord, int level);
    void HandleEquipmentChanged(const std::shared_ptr<HeroData>& heroRecord, const std::string& slot,
                                const EquipmentData* equipment);
    void HandleItemEnhanced(const ItemInstance& item);

    // Whether the three roster events are followed (the roster existed at wiring).
    [[nodiscard]] bool FollowsRoster() const { return skillLevelChanged.Active(); }

protected:
    void OnDestroy() override;

private:
    void SubscribeHeroDataEvents();
    void UnsubscribeHeroDataEvents();
    [[nodiscard]] HeroProcessor* PlayerHero() const;
    // The enhancement and equipment events alike: the player's unit takes the event's record and
    // rebuilds its stats (the level, slot and equipment are not needed).
    void TakeRecordAndRebuild(const std::shared_ptr<HeroData>& heroRecord);

    engine::Ref<FieldManager> manager;
    engine::Subscription skillLevelChanged;
    engine::Subscription heroEnhanced;
    engine::Subscription equipmentChanged;
    engine::Subscription itemEnhanced;
};

}  // namespace game
