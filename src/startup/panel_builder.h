// The pieces the start-up's scenes build their panels from, standing in for the editor's layout:
// a full-screen input blocker, and the notice panel whose only button quits.
#pragma once

#include <cstdint>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

// A full-screen transparent image that swallows every tap; active as built.
engine::GameObject& BuildBlocker(engine::Transform& parent, std::string name);

// What a notice panel stops while it is up.
enum class NoticeCover : std::uint8_t {
    WholeScreen,  // it dims the screen and swallows every tap around its box
    BoxOnly,      // only its box, at the top of the screen: the controls under the rest stay usable
};

struct NoticePanelParts {
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Button> closeButton;
};

// "<name>" (full-screen) holding "Box" with "NoticeText" and "CloseButton"; active as built.
NoticePanelParts BuildNoticePanel(engine::Transform& parent, std::string name,
                                  NoticeCover cover = NoticeCover::WholeScreen);

}  // namespace game
