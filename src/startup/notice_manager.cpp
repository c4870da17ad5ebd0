// The field scene's notice panel.
#include "startup/notice_manager.h"

#include "engine/game_object.h"
#include "engine/service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "startup/application.h"
#include "startup/panel_builder.h"

namespace game {

// Shows a single message in the field scene and quits the application from its button. Build
// creates the object, hands it its parts and wakes it; Awake then registers it, connects the
// button and hides the panel until ShowNotice. A second instance destroys itself.
NoticeManager* NoticeManager::Instance() { return engine::Service<NoticeManager>::FindInScenes(); }

NoticeManager& NoticeManager::Build(engine::Transform& canvas) {
    engine::ui::RectTransform& root = engine::ui::CreateStretched("Notice", canvas);
    // Switched off before the component is added, so that Awake waits for the activation below.
    // Run earlier, it would find no button to subscribe to and no panel to hide.
    root.gameObject().SetActive(false);
    NoticeManager& self = root.gameObject().AddComponent<NoticeManager>();
    const NoticePanelParts parts = BuildNoticePanel(root.transform(), "NoticePanel");
    self.noticeCanvas = parts.panel;
    self.noticeText = parts.text;
    self.noticeCloseButton = parts.closeButton;
    root.gameObject().SetActive(true);
    return self;
}

void NoticeManager::Awake() {
    if (!engine::Service<NoticeManager>::Register(*this)) {
        // Tells OnDestroy to leave the registration alone, since it belongs to the other instance.
        duplicate = true;
        engine::Destroy(gameObject());
        return;
    }
    if (engine::ui::Button* close = noticeCloseButton.Get()) {
        closeClicked = close->onClick().Subscribe([this] { QuitApp(); });
    }
    // The panel comes out of the builder active, so it is hidden here.
    if (engine::GameObject* panel = noticeCanvas.Get()) panel->SetActive(false);
}

void NoticeManager::OnDestroy() {
    if (duplicate) return;
    engine::Service<NoticeManager>::Release(*this);
    if (engine::ui::Button* close = noticeCloseButton.Get()) close->onClick().Clear();
}

bool NoticeManager::IsShowing() const {
    const engine::GameObject* panel = noticeCanvas.Get();
    return panel != nullptr && panel->activeSelf();
}

void NoticeManager::ShowNotice(const std::string& message) {
    engine::GameObject* panel = noticeCanvas.Get();
    engine::ui::Text* text = noticeText.Get();
    // The panel's own active flag is the showing state. A message that comes while it is up is
    // neither displayed nor reported.
    if (panel == nullptr || text == nullptr || panel->activeSelf()) return;
    text->SetText(message);
    panel->SetActive(true);
    Application::Current().ReportNotice(message);
}

void NoticeManager::QuitApp() { Application::Current().Quit(); }

}  // namespace game
