// The pieces the confirmation popups are built from, standing in for the editor's layout: a
// stretched root holding the dimming "Background" and the centred "Panel" with the confirm and
// cancel buttons at its foot, and small placing helpers. Built under an inactive root; the
// finish wires the buttons, wakes the popup and hides it.
#pragma once

#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vector2.h"

namespace game {

class BaseConfirmPopup;

inline constexpr std::string_view kGoldIconSprite = "icon_gold";
inline constexpr std::string_view kCashIconSprite = "icon_cash";

struct PopupFrame {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> background;
    engine::Ref<engine::GameObject> panel;
};

// "<name>" under `parent`, inactive, with "Background" (no button of its own: the popup adds
// one) and "Panel".
PopupFrame BuildPopupFrame(engine::Transform& parent, std::string name);
// Adds "ConfirmButton" and "CancelButton" to the panel, sets the popup's base references, wakes
// it and hides it.
void FinishPopupFrame(const PopupFrame& frame, BaseConfirmPopup& popup);

// An element, a text or an icon at `position` from the parent's centre.
engine::GameObject& PlaceElement(std::string name, engine::Transform& parent, engine::Vector2 position,
                                 engine::Vector2 size);
engine::ui::Text& PlaceText(std::string name, engine::Transform& parent, engine::Vector2 position,
                            engine::Vector2 size, int fontSize);
// An image that takes no taps (a border, a mark), tinted `color`.
engine::ui::Image& PlaceDecoration(std::string name, engine::Transform& parent, const engine::Color& color,
                                   engine::Vector2 size, engine::Vector2 position = {});
engine::ui::Image& PlaceIcon(std::string name, engine::Transform& parent, std::string_view sprite,
                             engine::Vector2 position, engine::Vector2 size = {60.0f, 60.0f});

}  // namespace game
