// Elements and controls built in code.
#include "engine/ui/ui_factory.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

// Makes the object whose transform is handed to the other builders as their parent. It's created
// without a parent itself, so it is a root and its name is the first part of a UiDriver path.
GameObject& CreateCanvas(std::string name, int sortingOrder) {
    GameObject& object = GameObject::Create(std::move(name));
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    object.AddComponent<GraphicRaycaster>();
    return object;
}

// UiDriver's pointer and key calls throw when no event system is current, so a screen built in
// code needs one before it can be driven.
GameObject& CreateEventSystem(std::string name) {
    GameObject& object = GameObject::Create(std::move(name));
    object.AddComponent<EventSystem>();
    object.AddComponent<StandaloneInputModule>();
    return object;
}

RectTransform& CreateElement(std::string name, Transform& parent, Vector2 size) {
    GameObject& object = GameObject::Create(std::move(name), &parent);
    RectTransform& rt = object.AddComponent<RectTransform>();
    // The size delta equals the real size only while the two anchors coincide. Once the anchors
    // are spread it is added to the parent's extent, which is why callers that stretch an element
    // set any delta afterwards.
    rt.SetSizeDelta(size);
    return rt;
}

RectTransform& CreateStretched(std::string name, Transform& parent) {
    RectTransform& rt = CreateElement(std::move(name), parent);
    rt.StretchToParent();
    return rt;
}

Image& CreateImage(std::string name, Transform& parent, const Color& color, Vector2 size) {
    RectTransform& rt = CreateElement(std::move(name), parent, size);
    Image& image = rt.gameObject().AddComponent<Image>();
    image.SetColor(color);
    return image;
}

HorizontalLayoutGroup& CreateRow(std::string name, Transform& parent, Vector2 size, float spacing) {
    RectTransform& rt = CreateElement(std::move(name), parent, size);
    auto& layout = rt.gameObject().AddComponent<HorizontalLayoutGroup>();
    layout.SetSpacing(spacing);
    layout.SetChildAlignment(TextAnchor::MiddleLeft);
    return layout;
}

Text& CreateText(std::string name, Transform& parent, std::string_view text, int fontSize, Vector2 size) {
    RectTransform& rt = CreateElement(std::move(name), parent, size);
    Text& label = rt.gameObject().AddComponent<Text>();
    // Copied into a string of its own, so the caller's view only has to last for the call.
    label.SetText(std::string(text));
    label.SetFontSize(fontSize);
    label.SetColor(Color::black());
    return label;
}

namespace {
Text& StretchedLabel(std::string name, Transform& parent, std::string_view text) {
    Text& label = CreateText(std::move(name), parent, text);
    label.rectTransform().StretchToParent();
    label.SetAlignment(TextAnchor::MiddleCenter);
    // The label covers the whole control, so it gives up pointer hits and lets them fall to the
    // background image beneath.
    label.SetRaycastTarget(false);
    return label;
}
}  // namespace

Button& CreateButton(std::string name, Transform& parent, std::string_view label, Vector2 size) {
    // The name goes to the background object, which also carries the Button, so a path to that
    // name finds the component directly.
    Image& background = CreateImage(std::move(name), parent, Color::white(), size);
    Button& button = background.gameObject().AddComponent<Button>();
    button.SetTargetGraphic(&background);
    StretchedLabel("Text", background.gameObject().transform(), label);
    return button;
}

Toggle& CreateToggle(std::string name, Transform& parent, std::string_view label, Vector2 size) {
    RectTransform& root = CreateElement(std::move(name), parent, size);
    Transform& t = root.gameObject().transform();
    // A square as high as the toggle: 20 by 20 at the default size of 160 by 20.
    Image& background = CreateImage("Background", t, Color::white(), {size.y, size.y});
    background.rectTransform().SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    // The position is that of the box's centre, so moving it right by half its width puts its left
    // edge on the toggle's left edge: 10 units for a 20-unit box.
    background.rectTransform().SetAnchoredPosition({size.y / 2.0f, 0.0f});
    Image& check = CreateImage("Checkmark", background.gameObject().transform(), Color::black(), {size.y, size.y});
    check.SetRaycastTarget(false);
    // Not made with StretchedLabel, so raycasts aren't turned off: the toggle's root has no
    // graphic of its own, and at the default size its centre, 80 units in, lies over this label
    // and not over the box.
    Text& text = CreateText("Label", t, label, 14, size);
    text.rectTransform().StretchToParent();
    // Has to follow the stretch, since the delta is now relative to the parent. At 160 by 20 it is
    // -25, giving a width of 135, and the 12.5 shift below makes the label span 25 to 160: the
    // box, a gap of 5, then text.
    text.rectTransform().SetSizeDelta({-size.y - 5.0f, 0.0f});
    text.rectTransform().SetAnchoredPosition({(size.y + 5.0f) / 2.0f, 0.0f});
    Toggle& toggle = root.gameObject().AddComponent<Toggle>();
    toggle.SetTargetGraphic(&background);
    toggle.SetGraphic(&check);
    return toggle;
}

Slider& CreateSlider(std::string name, Transform& parent, Vector2 size) {
    RectTransform& root = CreateElement(std::move(name), parent, size);
    Transform& t = root.gameObject().transform();
    Image& background = CreateImage("Background", t, Color::gray());
    background.rectTransform().StretchToParent();
    // The fill and the handle each get an area spanning the slider, so their anchors are fractions
    // of its full length.
    RectTransform& fillArea = CreateStretched("Fill Area", t);
    Image& fill = CreateImage("Fill", fillArea.gameObject().transform(), Color::white());
    fill.rectTransform().StretchToParent();
    RectTransform& handleArea = CreateStretched("Handle Slide Area", t);
    Image& handle = CreateImage("Handle", handleArea.gameObject().transform(), Color::white(), {size.y, 0.0f});
    // The anchors are spread vertically and joined horizontally, so the size (size.y, 0) means a
    // fixed width of size.y and the full height of the area. A height of 0 here doesn't flatten
    // the handle.
    handle.rectTransform().SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    Slider& slider = root.gameObject().AddComponent<Slider>();
    slider.SetTargetGraphic(&handle);
    slider.SetFillRect(&fill.rectTransform());
    slider.SetHandleRect(&handle.rectTransform());
    return slider;
}

Dropdown& CreateDropdown(std::string name, Transform& parent, Vector2 size) {
    Image& background = CreateImage(std::move(name), parent, Color::white(), size);
    Text& caption = StretchedLabel("Label", background.gameObject().transform(), "");
    // Overrides the centring done by StretchedLabel. The caption starts empty and no options are
    // added here, so the caller supplies them.
    caption.SetAlignment(TextAnchor::MiddleLeft);
    Dropdown& dropdown = background.gameObject().AddComponent<Dropdown>();
    dropdown.SetTargetGraphic(&background);
    dropdown.SetCaptionText(&caption);
    return dropdown;
}

InputField& CreateInputField(std::string name, Transform& parent, std::string_view placeholder, Vector2 size) {
    Image& background = CreateImage(std::move(name), parent, Color::white(), size);
    Transform& t = background.gameObject().transform();
    // The hint and the typed text fill the same area, with the hint created first so that the text
    // is the later sibling. Both ignore raycasts, so a tap anywhere on the field reaches the
    // background that carries the InputField.
    Text& hint = StretchedLabel("Placeholder", t, placeholder);
    hint.SetAlignment(TextAnchor::MiddleLeft);
    hint.SetColor(Color::gray());
    Text& typed = StretchedLabel("Text", t, "");
    typed.SetAlignment(TextAnchor::MiddleLeft);
    InputField& field = background.gameObject().AddComponent<InputField>();
    field.SetTargetGraphic(&background);
    field.SetTextComponent(&typed);
    field.SetPlaceholder(&hint);
    return field;
}

ScrollRect& CreateScrollView(std::string name, Transform& parent, Vector2 size) {
    Image& background = CreateImage(std::move(name), parent, Color(1.0f, 1.0f, 1.0f, 0.4f), size);
    Transform& t = background.gameObject().transform();
    Image& viewport = CreateImage("Viewport", t, Color(1.0f, 1.0f, 1.0f, 0.01f));
    viewport.rectTransform().StretchToParent();
    // Clips the content to the viewport's rectangle, so rows scrolled out of it aren't drawn over
    // the rest of the screen.
    viewport.gameObject().AddComponent<RectMask2D>();
    RectTransform& content = CreateElement("Content", viewport.gameObject().transform(), {0.0f, 0.0f});
    // Both anchors sit on the top edge and span its width, so the zero width delta makes the
    // content exactly as wide as the viewport.
    content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // With the pivot at the top, growth in height goes downwards. A centred pivot would push half
    // of it above the viewport.
    content.SetPivot({0.5f, 1.0f});
    auto& layout = content.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.SetChildControlWidth(true);
    layout.SetChildForceExpandWidth(true);
    // The content starts with height 0, and this raises it to what the layout asks for. Six
    // children 40 high, without spacing or padding, make 240, which leaves 40 to scroll in a
    // 200-high view.
    content.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    ScrollRect& scroll = background.gameObject().AddComponent<ScrollRect>();
    scroll.SetViewport(&viewport.rectTransform());
    scroll.SetContent(&content);
    // The content is as wide as the viewport, so there is nothing to scroll sideways.
    scroll.SetHorizontal(false);
    return scroll;
}

}  // namespace engine::ui
