// Graphic: the base of what a canvas draws (Image, Text). It has a colour and may take pointer
// input (`raycastTarget`): the event system hits graphics, never bare rectangles, so a button
// needs a graphic (often a transparent image) to be pressed. Alpha does not matter for hits.
#pragma once

#include "engine/color.h"
#include "engine/component.h"
#include "engine/vector2.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    [[nodiscard]] const Color& color() const { return color_; }
    virtual void SetColor(const Color& value) { color_ = value; }
    [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    [[nodiscard]] RectTransform& rectTransform() const;
    // The nearest canvas above (or on) this element.
    [[nodiscard]] Canvas* canvas() const;

    // True when this graphic, as it stands, would take a pointer at the screen point: enabled on
    // an active object, a raycast target, the point inside its rectangle. Masks and canvas groups
    // above are the event system's to check.
    [[nodiscard]] bool Raycast(Vector2 screenPoint) const;

protected:
    Graphic() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Asks for a layout rebuild of the element (its sizes changed).
    void SetLayoutDirty();

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
