// The hero the player has summoned onto the field (its class, catalogue id and roster index)
// and that hero's derived combat stats, recomputed when it is enhanced, when the field's local
// hero unit is asked to recalculate its own too. Also the account level as the hub reports it.
//
// One per world: the first to awake registers, a duplicate destroys its object; Instance()
// creates one on an object of its own when none exists, except once the world quits.
// Main thread only.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/event.h"
#include "rules/fwd.h"
#include "rules/unit_stats.h"

namespace game {

struct HeroData;

// A hero unit on the field as the stat manager sees it; the combat runtime's hero implements it.
class IFieldHeroUnit {
public:
    [[nodiscard]] virtual bool IsLocalPlayer() const = 0;
    // Rebuilds the unit's stats from its record, equipment and passives.
    virtual void RecalculateStats() = 0;

protected:
    ~IFieldHeroUnit() = default;
};

class StatManager final : public engine::Component {
public:
    static constexpr const char* kObjectName = "StatManager";

    [[nodiscard]] static StatManager* Instance();

    [[nodiscard]] HeroClass CurrentHeroClass() const { return currentHeroClass; }
    [[nodiscard]] int CurrentHeroId() const { return currentHeroId; }
    // The summoned hero's roster index; -1 before a summon, and once that hero left the roster.
    [[nodiscard]] int CurrentHeroIndex() const { return currentHeroIndex; }
    [[nodiscard]] const UnitStats& CurrentHeroStats() const { return currentHeroStats; }
    // The hub's account level; 1 without a hub.
    [[nodiscard]] int AccountLevel() const;

    // Remembers the hero and computes its stats from the roster record at `heroIndex`; outside
    // the roster only the three values change (logged).
    void SummonHero(HeroClass heroClass, int heroId, int heroIndex);
    // For the summoned hero's index: its stats again, and the local hero unit recalculates.
    void OnHeroEnhanced(int heroIndex);
    void OnAccountLevelUp(int newLevel);

protected:
    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // The summoned record's place after the roster changed.
    void FollowRoster();

    HeroClass currentHeroClass = HeroClass::Assassin;
    int currentHeroId = 0;
    int currentHeroIndex = -1;
    UnitStats currentHeroStats;
    std::weak_ptr<HeroData> summoned;
    engine::Subscription enhancedSubscription;
    engine::Subscription sealedSubscription;
    engine::Subscription removedSubscription;
};

}  // namespace game
