// Root canvases and their scale.
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace engine::ui {

void Canvas::SetRenderMode(RenderMode mode) {
    if (renderMode_ == mode) return;
    renderMode_ = mode;
    // Places the rectangle for the new mode at once; MarkCanvas below only queues a layout
    // rebuild.
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->SyncTransform();
    CanvasUpdateRegistry::Of(world()).MarkCanvas(*this);
}

float Canvas::scaleFactor() const {
    // Without a positive reference on both axes the fixed factor applies, which also keeps zero
    // out of the divisions below.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f) return scaleFactor_;
    const ScreenState& s = ScreenState::Of(world());
    const double w = std::log2(static_cast<double>(s.width) / static_cast<double>(referenceResolution_.x));
    const double h = std::log2(static_cast<double>(s.height) / static_cast<double>(referenceResolution_.y));
    const double m = static_cast<double>(match_);
    // Blending the logarithms makes the mix geometric: a 3840x1080 screen against 1920x1080 gives
    // w = 1 and h = 0, so match 0 yields 2, match 1 yields 1 and match 0.5 about 1.41.
    return static_cast<float>(std::exp2(w + (h - w) * m));
}

void Canvas::SetScaleFactor(float scale) {
    // NaN fails the comparison too and becomes 1. The value is stored but not used while a
    // reference resolution is set.
    scaleFactor_ = scale > 0.0f ? scale : 1.0f;
    CanvasUpdateRegistry::Of(world()).MarkCanvas(*this);
}

void Canvas::SetReferenceResolution(Vector2 referenceResolution, float matchWidthOrHeight) {
    referenceResolution_ = referenceResolution;
    match_ = matchWidthOrHeight < 0.0f ? 0.0f : (matchWidthOrHeight > 1.0f ? 1.0f : matchWidthOrHeight);
    CanvasUpdateRegistry::Of(world()).MarkCanvas(*this);
}

void Canvas::ClearReferenceResolution() {
    // A zero reference sends scaleFactor() back to the stored fixed factor.
    referenceResolution_ = Vector2::zero();
    CanvasUpdateRegistry::Of(world()).MarkCanvas(*this);
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = gameObject().transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    // Walks to the top without stopping, so the last canvas found is the outermost; with none
    // above, the result is this one.
    for (Transform* t = gameObject().transform().parent(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return *root;
}

bool Canvas::coversScreen() const { return renderMode_ != RenderMode::WorldSpace && isRootCanvas(); }

RectTransform& Canvas::rectTransform() const { return RequireRectTransform(gameObject()); }

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::Of(World::Current()).PerformUpdate(); }

void Canvas::Awake() { RequireRectTransform(gameObject()); }

void Canvas::OnEnable() {
    // Records the current size, which each later update compares with the new one to notice a
    // resize. Adding a canvas twice has no effect.
    CanvasUpdateRegistry::Of(world()).AddCanvas(*this);
    rectTransform().SyncTransform();
}

void Canvas::OnDisable() { CanvasUpdateRegistry::Of(world()).RemoveCanvas(*this); }

}  // namespace engine::ui
