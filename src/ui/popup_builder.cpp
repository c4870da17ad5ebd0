// Building the confirmation popups.
#include "ui/popup_builder.h"

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "ui/base_confirm_popup.h"

namespace game {

namespace {

// Builds the shared frame of a confirmation popup in two steps, with the caller's own work between
// them. BuildPopupFrame makes the switched-off root, the backdrop and the panel and hands them
// back in a PopupFrame; FinishPopupFrame adds the buttons, fills the popup's references and
// switches the root on and off so that Awake finds them set. The Place helpers each create one
// child at a given position for the popup's own content.
constexpr engine::Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Color kPanelColor{0.12f, 0.12f, 0.16f, 0.95f};
constexpr engine::Vector2 kPanelSize{820.0f, 640.0f};
constexpr engine::Vector2 kButtonSize{320.0f, 100.0f};

engine::ui::Button& PlaceButton(std::string name, engine::Transform& parent, engine::Vector2 position) {
    engine::ui::Button& button = engine::ui::CreateButton(std::move(name), parent, "", kButtonSize);
    button.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(position);
    return button;
}

// The lookup runs before FinishPopupFrame switches the root on, so the search has to reach labels
// under an inactive root.
engine::ui::Text* LabelOf(engine::ui::Button& button) {
    return button.gameObject().GetComponentInChildren<engine::ui::Text>(true);
}

}  // namespace

PopupFrame BuildPopupFrame(engine::Transform& parent, std::string name) {
    engine::ui::RectTransform& root = engine::ui::CreateStretched(std::move(name), parent);
    // Switched off before anything is attached: a popup component added under an active root would
    // wake before FinishPopupFrame has set its buttons.
    root.gameObject().SetActive(false);
    PopupFrame frame;
    frame.root = &root.gameObject();
    engine::ui::Image& backdrop = engine::ui::CreateImage("Background", root.transform(), kBackdropColor);
    backdrop.rectTransform().StretchToParent();
    frame.background = &backdrop.gameObject();
    frame.panel = &engine::ui::CreateImage("Panel", root.transform(), kPanelColor, kPanelSize).gameObject();
    return frame;
}

// Needs a frame from BuildPopupFrame and a popup that already exists. Call it once per frame,
// since a second call would add another pair of buttons.
void FinishPopupFrame(const PopupFrame& frame, BaseConfirmPopup& popup) {
    engine::Transform& panel = frame.panel->transform();
    // Offsets are from the panel's centre. Buttons 320 wide at -180 and 180 cover -340 to -20 and
    // 20 to 340, leaving a gap of 40 inside the panel's half width of 410.
    engine::ui::Button& confirm = PlaceButton("ConfirmButton", panel, {-180.0f, -230.0f});
    engine::ui::Button& cancel = PlaceButton("CancelButton", panel, {180.0f, -230.0f});
    popup.background = frame.background;
    popup.popupPanel = frame.panel;
    popup.confirmButton = &confirm;
    popup.cancelButton = &cancel;
    popup.confirmButtonText = LabelOf(confirm);
    popup.cancelButtonText = LabelOf(cancel);
    frame.root->SetActive(true);  // Awake wires the buttons
    frame.root->SetActive(false);
}

engine::GameObject& PlaceElement(std::string name, engine::Transform& parent, engine::Vector2 position,
                                 engine::Vector2 size) {
    engine::ui::RectTransform& element = engine::ui::CreateElement(std::move(name), parent, size);
    element.SetAnchoredPosition(position);
    return element.gameObject();
}

engine::ui::Text& PlaceText(std::string name, engine::Transform& parent, engine::Vector2 position,
                            engine::Vector2 size, int fontSize) {
    engine::ui::Text& text = engine::ui::CreateText(std::move(name), parent, "", fontSize, size);
    text.rectTransform().SetAnchoredPosition(position);
    // A label laid over a button must not take the tap meant for it.
    text.SetRaycastTarget(false);
    return text;
}

engine::ui::Image& PlaceDecoration(std::string name, engine::Transform& parent, const engine::Color& color,
                                   engine::Vector2 size, engine::Vector2 position) {
    engine::ui::Image& image = engine::ui::CreateImage(std::move(name), parent, color, size);
    image.rectTransform().SetAnchoredPosition(position);
    image.SetRaycastTarget(false);
    return image;
}

engine::ui::Image& PlaceIcon(std::string name, engine::Transform& parent, std::string_view sprite,
                             engine::Vector2 position, engine::Vector2 size) {
    // White as the tint leaves the sprite's own colours unchanged.
    engine::ui::Image& icon = engine::ui::CreateImage(std::move(name), parent, engine::Color::white(), size);
    icon.SetSprite(std::string(sprite));
    icon.rectTransform().SetAnchoredPosition(position);
    icon.SetRaycastTarget(false);
    return icon;
}

}  // namespace game
