// Reading the authored fields of UI components from templates.
#include "engine/ui/ui_readers.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/component_readers.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

namespace {

// Calls set(value) when the key is present.
template <typename T, typename Set>
void Field(const TemplateFields& f, std::string_view key, T current, Set&& set) {
    // An absent key leaves the component untouched, so a template states only what differs from
    // its defaults.
    if (!f.Has(key)) return;
    // The current value arrives as a copy: it fixes the type to read and gives Read a starting
    // value, and the component changes only through the setter.
    f.Read(key, current);
    set(current);
}

// Takes no current value, unlike Field, because both numbers have to be given: there is no way to
// set only x or only y.
template <typename Set>
void Vector(const TemplateFields& f, std::string_view key, Set&& set) {
    if (!f.Has(key)) return;
    std::vector<float> values;
    f.Read(key, values);
    // The count is checked before the two elements are indexed, which relies on Fail not
    // returning. A list of three numbers is reported as "expected [x, y], got 3 numbers".
    if (values.size() != 2) f.Fail(key, fmt::format("expected [x, y], got {} numbers", values.size()));
    set(Vector2(values[0], values[1]));
}

// Takes the shared base class, so the stacked layouts and the grid accept the same key in the same
// form.
void Padding(const TemplateFields& f, LayoutGroup& g) {
    if (!f.Has("padding")) return;
    std::vector<float> v;
    f.Read("padding", v);
    if (v.size() != 4) f.Fail("padding", fmt::format("expected [left, right, top, bottom], got {} numbers", v.size()));
    // The order is left, right, top, bottom, so [10, 20, 5, 0] pads the left by 10 and the bottom
    // by nothing.
    g.SetPadding({v[0], v[1], v[2], v[3]});
}

// T has to be written out at the call, as in Reference<Graphic>, because it can't be deduced from
// a lambda through std::function.
template <typename T>
void Reference(const TemplateFields& f, std::string_view key, const std::function<void(T*)>& set) {
    if (!f.Has(key)) return;
    Ref<T> ref;
    // The reference is resolved at once and the setter is given the plain pointer, so the object
    // it names has to be resolvable when the reader runs. The result isn't checked here: a null is
    // passed on as it is.
    f.Read(key, ref);
    set(ref.Get());
}

void ReadGraphic(Graphic& g, const TemplateFields& f) {
    // The lambdas in these readers capture by reference. That holds because Field, Vector and
    // Reference call them before returning and keep no copy.
    Field(f, "color", g.color(), [&](Color c) { g.SetColor(c); });
    Field(f, "raycastTarget", g.raycastTarget(), [&](bool v) { g.SetRaycastTarget(v); });
}

// Common to the button, toggle, slider, dropdown and input field readers, which call it before
// reading their own keys. A key added here becomes available to all five.
void ReadSelectable(Selectable& s, const TemplateFields& f) {
    Field(f, "interactable", s.interactable(), [&](bool v) { s.SetInteractable(v); });
    Field(f, "transition", s.transition(), [&](Selectable::Transition v) { s.SetTransition(v); });
    Reference<Graphic>(f, "targetGraphic", [&](Graphic* g) { s.SetTargetGraphic(g); });
}

// Written against the common base so that one function serves as the reader of both the vertical
// and the horizontal group.
void ReadStack(HorizontalOrVerticalLayoutGroup& g, const TemplateFields& f) {
    Padding(f, g);
    Field(f, "childAlignment", g.childAlignment(), [&](TextAnchor v) { g.SetChildAlignment(v); });
    Field(f, "spacing", g.spacing(), [&](float v) { g.SetSpacing(v); });
    Field(f, "childControlWidth", g.childControlWidth(), [&](bool v) { g.SetChildControlWidth(v); });
    Field(f, "childControlHeight", g.childControlHeight(), [&](bool v) { g.SetChildControlHeight(v); });
    Field(f, "childForceExpandWidth", g.childForceExpandWidth(), [&](bool v) { g.SetChildForceExpandWidth(v); });
    Field(f, "childForceExpandHeight", g.childForceExpandHeight(), [&](bool v) { g.SetChildForceExpandHeight(v); });
}

}  // namespace

void RegisterUiComponentReaders(World& world) {
    // The readers belong to one world, so each world needs its own call, made before templates
    // that use these component names are read into it.
    ComponentReaders& readers = ComponentReaders::Of(world);

    readers.Register<RectTransform>("RectTransform", [](RectTransform& r, const TemplateFields& f) {
        Vector(f, "anchorMin", [&](Vector2 v) { r.SetAnchorMin(v); });
        Vector(f, "anchorMax", [&](Vector2 v) { r.SetAnchorMax(v); });
        Vector(f, "pivot", [&](Vector2 v) { r.SetPivot(v); });
        Vector(f, "anchoredPosition", [&](Vector2 v) { r.SetAnchoredPosition(v); });
        // What the size means depends on the anchors: with anchorMin [0, 0] and anchorMax [1, 0],
        // a sizeDelta of [-20, 50] makes the element 20 narrower than its parent and 50 high.
        Vector(f, "sizeDelta", [&](Vector2 v) { r.SetSizeDelta(v); });
    });
    readers.Register<Canvas>("Canvas", [](Canvas& c, const TemplateFields& f) {
        Field(f, "renderMode", c.renderMode(), [&](RenderMode v) { c.SetRenderMode(v); });
        Field(f, "scaleFactor", c.scaleFactor(), [&](float v) { c.SetScaleFactor(v); });
        Field(f, "sortingOrder", c.sortingOrder(), [&](int v) { c.SetSortingOrder(v); });
        float match = 0.0f;
        // Read ahead of the resolution because one setter takes both. The match is applied only
        // along with referenceResolution; given alone, it changes nothing.
        f.Read("matchWidthOrHeight", match);
        Vector(f, "referenceResolution", [&](Vector2 v) { c.SetReferenceResolution(v, match); });
    });
    // Registered without a function because no fields are read for it; the name alone is enough
    // for a template to ask for the component.
    readers.Register<GraphicRaycaster>("GraphicRaycaster");
    readers.Register<RectMask2D>("RectMask2D");
    readers.Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const TemplateFields& f) {
        Field(f, "alpha", g.alpha(), [&](float v) { g.SetAlpha(v); });
        Field(f, "interactable", g.interactable(), [&](bool v) { g.SetInteractable(v); });
        Field(f, "blocksRaycasts", g.blocksRaycasts(), [&](bool v) { g.SetBlocksRaycasts(v); });
        Field(f, "ignoreParentGroups", g.ignoreParentGroups(), [&](bool v) { g.SetIgnoreParentGroups(v); });
    });

    readers.Register<Image>("Image", [](Image& i, const TemplateFields& f) {
        ReadGraphic(i, f);
        // The string comes in by value and is moved on, so the setter gets its own text without a
        // second copy.
        Field(f, "sprite", i.sprite(), [&](std::string v) { i.SetSprite(std::move(v)); });
        Field(f, "type", i.type(), [&](Image::Type v) { i.SetType(v); });
        Field(f, "fillAmount", i.fillAmount(), [&](float v) { i.SetFillAmount(v); });
    });
    readers.Register<Text>("Text", [](Text& t, const TemplateFields& f) {
        // The keys shared with Image come from the same helper, so color and raycastTarget behave
        // alike in both.
        ReadGraphic(t, f);
        Field(f, "text", t.text(), [&](std::string v) { t.SetText(std::move(v)); });
        Field(f, "fontSize", t.fontSize(), [&](int v) { t.SetFontSize(v); });
        Field(f, "font", t.font(), [&](std::string v) { t.SetFont(std::move(v)); });
        Field(f, "alignment", t.alignment(), [&](TextAnchor v) { t.SetAlignment(v); });
        Field(f, "supportRichText", t.supportRichText(), [&](bool v) { t.SetSupportRichText(v); });
        Field(f, "lineSpacing", t.lineSpacing(), [&](float v) { t.SetLineSpacing(v); });
        Field(f, "horizontalOverflow", t.horizontalOverflow(), [&](HorizontalWrapMode v) { t.SetHorizontalOverflow(v); });
    });

    readers.Register<Button>("Button", [](Button& b, const TemplateFields& f) { ReadSelectable(b, f); });
    readers.Register<Toggle>("Toggle", [](Toggle& t, const TemplateFields& f) {
        ReadSelectable(t, f);
        Reference<Graphic>(f, "graphic", [&](Graphic* g) { t.SetGraphic(g); });
        // Comes after the graphic, so the checkmark is already in place when the state is set.
        // Setting it without notifying keeps the loading of a template from running change
        // handlers as if a player had tapped.
        Field(f, "isOn", t.isOn(), [&](bool v) { t.SetIsOnWithoutNotify(v); });
    });
    readers.Register<Slider>("Slider", [](Slider& s, const TemplateFields& f) {
        ReadSelectable(s, f);
        Reference<RectTransform>(f, "fillRect", [&](RectTransform* r) { s.SetFillRect(r); });
        Reference<RectTransform>(f, "handleRect", [&](RectTransform* r) { s.SetHandleRect(r); });
        Field(f, "direction", s.direction(), [&](Slider::Direction v) { s.SetDirection(v); });
        // The range and the whole-number rule come before the value, so that the value is judged
        // by the template's own limits. With a range of 0 to 10, a value of 7 set while the
        // maximum was still 1 could be cut to 1.
        Field(f, "minValue", s.minValue(), [&](float v) { s.SetMinValue(v); });
        Field(f, "maxValue", s.maxValue(), [&](float v) { s.SetMaxValue(v); });
        Field(f, "wholeNumbers", s.wholeNumbers(), [&](bool v) { s.SetWholeNumbers(v); });
        Field(f, "value", s.value(), [&](float v) { s.SetValueWithoutNotify(v); });
    });
    readers.Register<Dropdown>("Dropdown", [](Dropdown& d, const TemplateFields& f) {
        ReadSelectable(d, f);
        Reference<Text>(f, "captionText", [&](Text* t) { d.SetCaptionText(t); });
        Reference<Image>(f, "captionImage", [&](Image* i) { d.SetCaptionImage(i); });
        // The empty list only fixes the type to read; the dropdown's present options aren't
        // consulted.
        Field(f, "options", std::vector<std::string>(), [&](const std::vector<std::string>& v) {
            // Cleared first, so the template's list replaces the old options and isn't appended to
            // them. An empty list therefore leaves no options, while a missing key keeps those
            // already there.
            d.ClearOptions();
            d.AddOptions(v);
        });
        // The value is an index into the options, so it has to follow them: with three options
        // from the template, 2 selects the last. Read earlier, it would refer to the previous
        // list.
        Field(f, "value", d.value(), [&](int v) { d.SetValueWithoutNotify(v); });
    });
    readers.Register<InputField>("InputField", [](InputField& i, const TemplateFields& f) {
        ReadSelectable(i, f);
        Reference<Text>(f, "textComponent", [&](Text* t) { i.SetTextComponent(t); });
        Reference<Graphic>(f, "placeholder", [&](Graphic* g) { i.SetPlaceholder(g); });
        Field(f, "characterLimit", i.characterLimit(), [&](int v) { i.SetCharacterLimit(v); });
        // Set last, when the text component that shows it and the character limit are both in
        // place, and without notifying, so that initial text isn't reported as typing.
        Field(f, "text", i.text(), [&](std::string v) { i.SetTextWithoutNotify(std::move(v)); });
    });
    readers.Register<ScrollRect>("ScrollRect", [](ScrollRect& s, const TemplateFields& f) {
        // ScrollRect has no call to ReadSelectable, so keys such as interactable aren't read for
        // it.
        Reference<RectTransform>(f, "content", [&](RectTransform* r) { s.SetContent(r); });
        Reference<RectTransform>(f, "viewport", [&](RectTransform* r) { s.SetViewport(r); });
        Field(f, "horizontal", s.horizontal(), [&](bool v) { s.SetHorizontal(v); });
        Field(f, "vertical", s.vertical(), [&](bool v) { s.SetVertical(v); });
        Field(f, "movementType", s.movementType(), [&](ScrollRect::MovementType v) { s.SetMovementType(v); });
    });

    // Passed directly as the reader: the function takes the base class, and a reference to either
    // group converts to it.
    readers.Register<VerticalLayoutGroup>("VerticalLayoutGroup", ReadStack);
    readers.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", ReadStack);
    readers.Register<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& g, const TemplateFields& f) {
        Padding(f, g);
        Field(f, "childAlignment", g.childAlignment(), [&](TextAnchor v) { g.SetChildAlignment(v); });
        Vector(f, "cellSize", [&](Vector2 v) { g.SetCellSize(v); });
        // The key has the same name as in the stacked groups but a different shape: there it is
        // one number, here a pair for the two axes. A list with a single number fails with
        // "expected [x, y], got 1 numbers".
        Vector(f, "spacing", [&](Vector2 v) { g.SetSpacing(v); });
        Field(f, "constraint", g.constraint(), [&](GridLayoutGroup::Constraint v) { g.SetConstraint(v); });
        Field(f, "constraintCount", g.constraintCount(), [&](int v) { g.SetConstraintCount(v); });
    });
    readers.Register<ContentSizeFitter>("ContentSizeFitter", [](ContentSizeFitter& c, const TemplateFields& f) {
        // The two axes are separate keys, so a template can fit the height to the content and
        // leave the width as it was.
        Field(f, "horizontalFit", c.horizontalFit(), [&](ContentSizeFitter::FitMode v) { c.SetHorizontalFit(v); });
        Field(f, "verticalFit", c.verticalFit(), [&](ContentSizeFitter::FitMode v) { c.SetVerticalFit(v); });
    });
    readers.Register<LayoutElement>("LayoutElement", [](LayoutElement& e, const TemplateFields& f) {
        Field(f, "ignoreLayout", e.ignoreLayout(), [&](bool v) { e.SetIgnoreLayout(v); });
        // Each size is optional by itself: a template that gives only preferredHeight leaves the
        // other sizes at the component's defaults.
        Field(f, "minWidth", e.minWidth(), [&](float v) { e.SetMinWidth(v); });
        Field(f, "minHeight", e.minHeight(), [&](float v) { e.SetMinHeight(v); });
        Field(f, "preferredWidth", e.preferredWidth(), [&](float v) { e.SetPreferredWidth(v); });
        Field(f, "preferredHeight", e.preferredHeight(), [&](float v) { e.SetPreferredHeight(v); });
        Field(f, "flexibleWidth", e.flexibleWidth(), [&](float v) { e.SetFlexibleWidth(v); });
        Field(f, "flexibleHeight", e.flexibleHeight(), [&](float v) { e.SetFlexibleHeight(v); });
        Field(f, "layoutPriority", e.layoutPriority(), [&](int v) { e.SetLayoutPriority(v); });
    });

    readers.Register<EventSystem>("EventSystem", [](EventSystem& e, const TemplateFields& f) {
        Field(f, "pixelDragThreshold", e.pixelDragThreshold(), [&](float v) { e.SetPixelDragThreshold(v); });
    });
    readers.Register<StandaloneInputModule>("StandaloneInputModule");
}

}  // namespace engine::ui
