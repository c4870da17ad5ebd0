// The HUD's view of the field session.
#include "ui/hud_field_link.h"

#include <utility>

#include "field/field_manager.h"

namespace game::hud_field {

// Each query and the toggle look up the FieldManager singleton afresh and keep no pointer between
// calls, so a manager that comes or goes is noticed at the next call. Subscribing goes through a
// static event and needs no instance.
bool HasFieldManager() { return FieldManager::Instance() != nullptr; }

const BattleFieldInfo* CurrentField() {
    const FieldManager* field = FieldManager::Instance();
    return field != nullptr ? field->CurrentField() : nullptr;
}

bool IsPvPModeActive() {
    const FieldManager* field = FieldManager::Instance();
    return field != nullptr && field->IsPvPModeActive();
}

void TogglePvPMode() {
    if (FieldManager* field = FieldManager::Instance()) field->TogglePvPMode();
}

engine::Subscription SubscribePvPModeChanged(std::function<void(bool)> handler) {
    return FieldManager::OnPvPModeChanged().Subscribe(std::move(handler));
}

}  // namespace game::hud_field
