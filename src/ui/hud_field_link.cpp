// The HUD's view of the field session, while the field scene has none: a field manager with no
// current field and PvP off.
#include "ui/hud_field_link.h"

namespace game::hud_field {

bool HasFieldManager() { return true; }

const FieldNames* CurrentField() { return nullptr; }

bool IsPvPModeActive() { return false; }

void TogglePvPMode() {}

engine::Subscription SubscribePvPModeChanged(std::function<void(bool)> handler) {
    (void)handler;
    return {};
}

}  // namespace game::hud_field
