// The combat component's lists.
#include "combat/hero_combat_controller.h"

#include "combat/field_services.h"

namespace game {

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

FieldUnitList<HeroProcessor>* HeroCombatController::GetHeroListReference() const {
    return listOwner ? heroList : nullptr;
}

FieldUnitList<MonsterProcessor>* HeroCombatController::GetMonsterListReference() const {
    return listOwner ? monsterList : nullptr;
}

}  // namespace game
