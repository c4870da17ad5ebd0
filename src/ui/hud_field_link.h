// What the HUD reads of the field session: whether there is a field manager, the field being
// played, the PvP mode, its toggle and its change event. This is the one place the HUD touches
// the field.
//
// The field session is not built yet. Until it is, the HUD sees a field manager with no current
// field: the field name shows the no-field text, PvP is off and the toggle changes nothing, and
// no PvP change is ever announced. When the session comes, these read FieldManager::Instance()
// (CurrentField, IsPvPModeActive, TogglePvPMode, OnPvPModeChanged) and nothing else changes.
#pragma once

#include <functional>

#include "engine/event.h"
#include "ui/field_names.h"

namespace game::hud_field {

// A field manager exists (taken when the HUD starts).
[[nodiscard]] bool HasFieldManager();
// The field being played, or null.
[[nodiscard]] const FieldNames* CurrentField();
[[nodiscard]] bool IsPvPModeActive();
void TogglePvPMode();
// Calls `handler` with the new mode on every change of the PvP mode.
[[nodiscard]] engine::Subscription SubscribePvPModeChanged(std::function<void(bool)> handler);

}  // namespace game::hud_field
