// The field scene's notice panel: it shows one message, and its only button quits. While a
// notice is up, further notices change nothing: the first message stays. One per scene.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class NoticeManager final : public engine::Component {
public:
    // Set by the scene.
    engine::Ref<engine::GameObject> noticeCanvas;
    engine::Ref<engine::ui::Text> noticeText;
    engine::Ref<engine::ui::Button> noticeCloseButton;

    // The registered panel, else the first one in the loaded scenes (then registered).
    static NoticeManager* Instance();

    // Builds the panel ("Notice/NoticePanel/Box/...") under `canvas` and wakes it, hidden.
    static NoticeManager& Build(engine::Transform& canvas);

    void ShowNotice(const std::string& message);
    [[nodiscard]] bool IsShowing() const;
    void QuitApp();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription closeClicked;
    bool duplicate = false;
};

}  // namespace game
