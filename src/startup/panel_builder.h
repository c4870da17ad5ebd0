// The pieces the start-up's scenes build their panels from, standing in for the editor's layout:
// a full-screen input blocker, and the notice panel whose only button quits.
#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

// A full-screen transparent image that swallows every tap; active as built.
engine::GameObject& BuildBlocker(engine::Transform& parent, std::string name);

struct NoticePanelParts {
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Button> closeButton;
};

// "<name>" (a full-screen dimming blocker) holding "Box" with "NoticeText" and "CloseButton";
// active as built.
NoticePanelParts BuildNoticePanel(engine::Transform& parent, std::string name);

}  // namespace game
