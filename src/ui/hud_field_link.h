// What the HUD reads of the field session: whether there is a field manager, the field being
// played, the PvP mode, its toggle and its change event. This is the one place the HUD touches
// the field.
#pragma once

#include <functional>

#include "engine/event.h"
#include "field/battle_field_info.h"

namespace game::hud_field {

// A field manager exists (taken when the HUD starts).
[[nodiscard]] bool HasFieldManager();
// The field being played, or null (also without a field manager).
[[nodiscard]] const BattleFieldInfo* CurrentField();
// False without a field manager.
[[nodiscard]] bool IsPvPModeActive();
// Nothing without a field manager.
void TogglePvPMode();
// Calls `handler` with the new mode on every change of the PvP mode.
[[nodiscard]] engine::Subscription SubscribePvPModeChanged(std::function<void(bool)> handler);

}  // namespace game::hud_field
