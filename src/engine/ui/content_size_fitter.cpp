// Sizing an element to its own content.
#include "engine/ui/content_size_fitter.h"

#include "engine/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    // Index 0 is the horizontal axis and 1 the vertical, matching the axis passed to Fit.
    if (ChangeValue(fit_[0], mode)) SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (ChangeValue(fit_[1], mode)) SetDirty();
}

void ContentSizeFitter::Awake() { RequireRectTransform(gameObject()); }
void ContentSizeFitter::OnEnable() { SetDirty(); }
void ContentSizeFitter::OnDisable() { SetDirty(); }

void ContentSizeFitter::SetDirty() {
    // The mark climbs through directly enclosing parents with active layout groups, so they are
    // laid out again as well. During a rebuild it is ignored.
    if (RectTransform* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::Fit(int axis) {
    // An unconstrained axis keeps the size it already has.
    if (fit_[axis] == FitMode::Unconstrained) return;
    RectTransform& rt = RequireRectTransform(gameObject());
    const float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                      : LayoutUtility::GetPreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine::ui
