// The shared part of drawn elements.
#include "engine/ui/graphic.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Gives drawn elements access to their rectangle and canvas, tests pointer hits against that
// rectangle, and requests a layout rebuild whenever the element is enabled or disabled.
RectTransform& Graphic::rectTransform() const { return RequireRectTransform(gameObject()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

bool Graphic::Raycast(Vector2 screenPoint) const {
    // These checks come first, so a disabled or dying graphic takes no hit wherever the point
    // lies.
    if (!raycastTarget_ || !isActiveAndEnabled() || IsBeingDestroyed()) return false;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

void Graphic::Awake() { RequireRectTransform(gameObject()); }
void Graphic::OnEnable() { SetLayoutDirty(); }
void Graphic::OnDisable() { SetLayoutDirty(); }

void Graphic::SetLayoutDirty() {
    // An element without a RectTransform just skips the request.
    if (RectTransform* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

}  // namespace engine::ui
