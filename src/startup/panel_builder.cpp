// Panel pieces of the start-up's scenes.
#include "startup/panel_builder.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "startup/localized_label.h"
#include "startup/startup_texts.h"

namespace game {

// Builds start-up panel pieces under a given parent, each rooted in an image stretched over that
// parent. Only looks and layout are settled here: filling in the notice text and connecting its
// button are left to the caller, through the returned references.
engine::GameObject& BuildBlocker(engine::Transform& parent, std::string name) {
    engine::ui::Image& blocker = engine::ui::CreateImage(std::move(name), parent, engine::Color(0, 0, 0, 0));
    blocker.rectTransform().StretchToParent();
    return blocker.gameObject();
}

NoticePanelParts BuildNoticePanel(engine::Transform& parent, std::string name, NoticeCover cover) {
    using namespace engine::ui;
    const bool wholeScreen = cover == NoticeCover::WholeScreen;
    // With BoxOnly this image still serves as the parent of the box, but it is fully transparent
    // and takes no raycasts, so taps beside the box reach the controls underneath.
    Image& dim = CreateImage(std::move(name), parent, engine::Color(0, 0, 0, wholeScreen ? 0.6f : 0.0f));
    dim.rectTransform().StretchToParent();
    dim.SetRaycastTarget(wholeScreen);
    Image& boxImage = CreateImage("Box", dim.transform(), engine::Color(0.1f, 0.1f, 0.15f, 0.95f), {900, 560});
    // Clear of the panels in the middle of the screen and of the start prompt below them.
    if (!wholeScreen) boxImage.rectTransform().SetAnchoredPosition({0, 640});
    engine::Transform& box = boxImage.transform();
    Text& text = CreateText("NoticeText", box, "", 40, {820, 360});
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.rectTransform().SetAnchoredPosition({0, 60});
    Button& close = CreateButton("CloseButton", box, "", {320, 110});
    // Inactive objects are searched too, because the panel may be built under a root that is still
    // switched off, as NoticeManager::Build does.
    if (Text* label = close.GetComponentInChildren<Text>(/*includeInactive=*/true)) {
        LocalizedLabel::Attach(*label, texts::LabelQuit);
    }
    close.rectTransform().SetAnchoredPosition({0, -190});
    return {&dim.gameObject(), &text, &close};
}

}  // namespace game
