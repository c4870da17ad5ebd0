// Rectangles relative to the parent's, and their placement in the Transform.
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "engine/game_object.h"
#include "engine/scratch_vector.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine::ui {

namespace {
// Turns anchors, pivot, offset and size delta into a rectangle, and that rectangle into the
// Transform's local position. Reading goes up: rect() recurses through the parents and writes
// nothing. Placing goes down: SyncTransform runs SyncSelf from the topmost element to this one,
// and each step hands its rectangle to the next. A setter ends in Changed, which places this
// element alone and marks the layout, so descendants keep their old places until they are synced
// themselves. World corners and screen point queries sync the whole chain first for that reason.
Vector2 ScreenSize(const Component& c) {
    const ScreenState& s = ScreenState::Of(c.world());
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}
}  // namespace

RectTransform& RequireRectTransform(GameObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

void RectTransform::StretchToParent() {
    anchorMin_ = Vector2::zero();
    anchorMax_ = Vector2::one();
    sizeDelta_ = Vector2::zero();
    anchoredPosition_ = Vector2::zero();
    Changed(true);
}

// Solves size = parent size * anchor span + delta for the delta. With a parent 200 wide and
// anchors at 0.25 and 0.75, asking for 150 stores 150 - 100 = 50. Without a parent element the
// parent size counts as 0, as in RectIn, and the delta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = parentRect();
    const float parentSize = parent != nullptr ? parent->rect().size()[axis] : 0.0f;
    Vector2 delta = sizeDelta_;
    delta[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(delta);
}

// Looks one level up only: a plain object between two elements ends the chain, and the lower
// element is then handled as a root.
RectTransform* RectTransform::parentRect() const {
    Transform* parent = gameObject().transform().parent();
    return parent != nullptr ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(true); }

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c != nullptr ? &c->rootCanvas() : nullptr;
}

Rect RectTransform::RectIn(const Rect* parentRect) const { return RectIn(parentRect, GetComponent<Canvas>()); }

Rect RectTransform::RectIn(const Rect* parentRect, const Canvas* own) const {
    Vector2 size;
    if (own != nullptr && own->coversScreen()) {
        // Canvas units, not pixels: a 1920 pixel screen at scale factor 2 gives 960. SyncSelf
        // writes the same factor as local scale, which brings it back to pixels.
        size = ScreenSize(*this) / own->scaleFactor();
    } else if (parentRect != nullptr) {
        size = Vector2::Scale(parentRect->size(), anchorMax_ - anchorMin_) + sizeDelta_;
    } else {
        size = sizeDelta_;
    }
    // Puts the pivot at the local origin: size (100, 40) with pivot (0.5, 0) spans x -50 to 50 and
    // y 0 to 40.
    return Rect(-Vector2::Scale(pivot_, size), size);
}

Rect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    if (parent == nullptr) return RectIn(nullptr);
    const Rect p = parent->rect();
    return RectIn(&p);
}

Rect RectTransform::SyncSelf(const Rect* parentRect) { return SyncSelf(parentRect, GetComponent<Canvas>()); }

Rect RectTransform::SyncSelf(const Rect* parentRect, const Canvas* canvas) {
    const bool screen = canvas != nullptr && canvas->coversScreen();
    if (parentRect != nullptr && !screen) return SyncInParent(*parentRect);
    // A root canvas follows the screen; any other root stays where it is.
    const Rect own = RectIn(parentRect, canvas);
    if (!screen) return own;
    Transform& t = gameObject().transform();
    // In pixels, since position is not affected by the element's own scale: pivot (0.5, 0.5) on
    // 1920 x 1080 gives (960, 540), which puts the lower-left corner at the parent's origin.
    const Vector2 driven = Vector2::Scale(pivot_, ScreenSize(*this));
    const float s = canvas->scaleFactor();
    if (t.localScale() != Vector3(s, s, s)) t.SetLocalScale({s, s, s});
    const Vector3 now = t.localPosition();
    if (now.x != driven.x || now.y != driven.y) t.SetLocalPosition({driven.x, driven.y, now.z});
    return own;
}

// Uses the parent's computed rectangle but does not place the parent, so world positions are
// current only if the ancestors were synced too.
Rect RectTransform::SyncSelf() {
    const RectTransform* parent = parentRect();
    if (parent == nullptr) return SyncSelf(nullptr);
    const Rect p = parent->rect();
    return SyncSelf(&p);
}

Rect RectTransform::SyncTransform() {
    // Top down, so every rectangle is computed once.
    ScratchVector<RectTransform*> chain;
    chain->push_back(this);
    while (RectTransform* up = chain->back()->parentRect()) chain->push_back(up);
    Rect parent;
    const Rect* given = nullptr;
    for (auto it = chain->rbegin(); it != chain->rend(); ++it) {
        // `given` points at `parent`, which this assignment overwrites; the call has finished
        // reading the old value by then. The first step, at the root, gets null.
        parent = (*it)->SyncSelf(given);
        given = &parent;
    }
    return parent;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // The corners go through every ancestor's Transform, so the chain must be placed first. This
    // const query can therefore write Transforms.
    const Rect r = const_cast<RectTransform*>(this)->SyncTransform();
    std::array<Vector3, 4> corners = {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
                                      Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
    const Transform& t = gameObject().transform();
    for (Vector3& c : corners) c = t.TransformPoint(c);
    return corners;
}

void RectTransform::Changed(bool layoutToo) {
    // A rebuild places everything it sets once it is done.
    if (CanvasUpdateRegistry::Of(world()).rebuilding()) return;
    SyncSelf();
    if (layoutToo) LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::OnEnable() {
    SyncSelf();
    LayoutRebuilder::MarkLayoutForRebuild(*this);
}

// Marks the parent, because it is the layout around this element that has to close up or make
// room; a root has nothing above it to mark.
void RectTransform::OnDisable() {
    if (RectTransform* parent = parentRect()) LayoutRebuilder::MarkLayoutForRebuild(*parent);
}

namespace {
// Meets a ray from (x, y, 0) along the z axis with the element's plane. For an unrotated element
// at z = 5, facing is 1 and the distance 5. The distance may be negative, so a plane behind the
// start point is hit as well.
bool OnPlane(const Transform& t, Vector2 screenPoint, Vector3& world) {
    const Vector3 normal = t.rotation() * Vector3::forward();
    const Vector3 direction = Vector3::forward();
    const float facing = Vector3::Dot(normal, direction);
    // Nearly edge-on, the division below would give a huge or infinite distance; `world` is left
    // untouched.
    if (std::fabs(facing) < 1e-6f) return false;
    const Vector3 origin(screenPoint.x, screenPoint.y, 0.0f);
    const float distance = Vector3::Dot(t.position() - origin, normal) / facing;
    world = origin + direction * distance;
    return true;
}
}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector3& world) {
    const_cast<RectTransform&>(rect).SyncTransform();
    return OnPlane(rect.gameObject().transform(), screenPoint, world);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
    local = Vector2(rect.gameObject().transform().InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    const Rect r = const_cast<RectTransform&>(rect).SyncTransform();
    const Transform& t = rect.gameObject().transform();
    Vector3 world;
    if (!OnPlane(t, screenPoint, world)) return false;
    // Testing in local space lets the plain rectangle test hold for rotated and scaled elements
    // too.
    return r.Contains(Vector2(t.InverseTransformPoint(world)));
}

}  // namespace engine::ui
