// Makes a hero fight on its own: targets, chasing, basic attacks, party and PvP rules. What the
// hero root calls of it and the field's lists it searches. The fighting itself comes with the
// hero auto-combat; until then a hero takes its lists and stands still.
#pragma once

#include "combat/field_units.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}

namespace game {

class ICombatFieldManager;

class HeroCombatController : public engine::Component {
public:
    HeroCombatController() = default;

    // The root's per-frame step while the hero is alive, not stunned, not casting and in its
    // locomotion state.
    virtual void UpdateCombat() {}
    // The hit frame of a basic attack.
    virtual void PerformAttack(engine::GameObject*) {}
    // A member of this leader's party was hit by `attacker`, a hero.
    virtual void OnPartyMemberAttacked(engine::GameObject*) {}
    virtual void OnPvPModeChanged(bool) {}
    virtual void OnDeath() {}
    virtual void OnRevive() {}
    // Takes the field's live lists, each only while still unset (the same list objects for the
    // field's life, so later joins and leaves show in them).
    void UpdateTargetLists();

    [[nodiscard]] engine::GameObject* CurrentTarget() const { return currentTarget.Get(); }
    // The field's lists once taken; null before, and once the field that holds them is gone.
    [[nodiscard]] FieldUnitList<HeroProcessor>* GetHeroListReference() const;
    [[nodiscard]] FieldUnitList<MonsterProcessor>* GetMonsterListReference() const;

protected:
    engine::Ref<engine::GameObject> currentTarget;
    // The field's own lists, valid while the field manager that holds them exists.
    engine::Ref<ICombatFieldManager> listOwner;
    FieldUnitList<MonsterProcessor>* monsterList = nullptr;
    FieldUnitList<HeroProcessor>* heroList = nullptr;
};

}  // namespace game
