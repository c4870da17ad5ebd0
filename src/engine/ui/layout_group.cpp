// Layout groups: collecting children, and stacking them along one axis.
#include "engine/ui/layout_group.h"

#include "engine/game_object.h"
#include "engine/mathf.h"
#include "engine/object_store.h"
#include "engine/world.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Keeps a list of the children to place, turns their sizes into the group's own totals, and later
// places them from those totals. The horizontal input pass collects the list that the other passes
// read, so it has to run first, and each axis needs its totals before its placement. Two lists are
// kept: `rectChildren_` holds what is placed, `lastSeen_` the ids of the active children for the
// change check. The setters mark the layout for a rebuild only when a value really changes.
RectTransform& LayoutGroup::rectTransform() const { return RequireRectTransform(gameObject()); }

void LayoutGroup::SetPadding(const RectOffset& value) {
    if (ChangeValue(padding_, value)) SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor value) {
    if (ChangeValue(childAlignment_, value)) SetDirty();
}

void LayoutGroup::Awake() { RequireRectTransform(gameObject()); }

void LayoutGroup::OnEnable() {
    CanvasUpdateRegistry::Of(world()).AddGroup(*this);
    lastSeen_.clear();
    // Matches no collected version, so the next rebuild collects anew even if the hierarchy stood
    // still while the group was disabled.
    childrenVersion_ = kNotCollected;
    SetDirty();
}

void LayoutGroup::OnDisable() {
    CanvasUpdateRegistry::Of(world()).RemoveGroup(*this);
    SetDirty();
}

void LayoutGroup::SetDirty() {
    if (RectTransform* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// Keeps hierarchy order, which is the placing order. Inactive, dying and ignored children and
// those without a RectTransform are left out.
void LayoutGroup::CollectChildren(std::vector<RectTransform*>& children) const {
    children.clear();
    const Transform& t = gameObject().transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i).gameObject();
        if (!child.activeInHierarchy() || child.IsBeingDestroyed()) continue;
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (rt == nullptr || LayoutUtility::IsIgnored(*rt)) continue;
        children.push_back(rt);
    }
}

// Must filter exactly as TakeChildrenChanged does, or that check would report a change on every
// look. Ignored children are therefore listed too.
void LayoutGroup::ActiveChildren(std::vector<ObjectId>& seen) const {
    // Cheap enough for every frame: which children are there, in which order, and active.
    seen.clear();
    const Transform& t = gameObject().transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i).gameObject();
        if (child.activeInHierarchy()) seen.push_back(child.instanceId());
    }
}

bool LayoutGroup::TakeChildrenChanged() {
    // Compared where they lie, so a frame where nothing changed takes no memory.
    const Transform& t = gameObject().transform();
    std::size_t matched = 0;
    bool same = true;
    for (std::size_t i = 0; i < t.childCount() && same; ++i) {
        const GameObject& child = t.GetChild(i).gameObject();
        if (!child.activeInHierarchy()) continue;
        // Compares position by position: after A, B, C, a look that finds A, C fails at C against
        // B.
        same = matched < lastSeen_.size() && lastSeen_[matched] == child.instanceId();
        ++matched;
    }
    // The count catches children lost from the end: A, B after A, B, C matches throughout, but 2
    // is not 3.
    if (same && matched == lastSeen_.size()) return false;
    ActiveChildren(lastSeen_);
    return true;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The lists of the last rebuild stand while the hierarchy has not changed since (the
    // per-frame check then finds the children it saw, so it leaves them too).
    const std::uint64_t version = world().objects().hierarchyVersion();
    // Only the collecting is skipped; a derived group still computes its totals after this call.
    if (version == childrenVersion_) return;
    // Into the lists kept from the last rebuild: no allocation once they are large enough.
    CollectChildren(rectChildren_);
    ActiveChildren(lastSeen_);
    childrenVersion_ = version;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// With size 200, padding 10 on both sides, content 100 and a fraction of 0.5, the surplus is 80
// and the start 10 + 40 = 50. Content that is too large makes the surplus negative, so any
// fraction above 0 moves the start back before the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const {
    const float padded = requiredSpace + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float available = rectTransform().rect().size()[axis];
    const float surplus = available - padded;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentFraction(childAlignment_, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
    SetChildAlongAxis(child, axis, position, child.sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    // With both anchors on the upper-left corner, sizeDelta is the child's size itself and
    // anchoredPosition is measured from that corner.
    child.SetAnchors(Vector2::up(), Vector2::up());
    Vector2 delta = child.sizeDelta();
    delta[axis] = size;
    child.SetSizeDelta(delta);
    Vector2 placed = child.anchoredPosition();
    // The position set is that of the pivot, and y grows upwards. At position 10 and size 40, a
    // pivot of 0.5 gives x = 30 and y = -30.
    placed[axis] = axis == 0 ? position + size * child.pivot().x : -position - size * (1.0f - child.pivot().y);
    child.SetAnchoredPosition(placed);
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float value) {
    if (ChangeValue(spacing_, value)) SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool value) {
    if (ChangeValue(controlSize_[0], value)) SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool value) {
    if (ChangeValue(controlSize_[1], value)) SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool value) {
    if (ChangeValue(forceExpand_[0], value)) SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool value) {
    if (ChangeValue(forceExpand_[1], value)) SetDirty();
}

// On an axis the group does not control, minimum and preferred are both the child's current size,
// so its slot never shrinks below it.
HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(const RectTransform& child,
                                                                                     int axis) const {
    ChildSizes s{};
    if (controlSize_[axis]) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        s.min = child.sizeDelta()[axis];
        s.preferred = s.min;
        s.flexible = 0.0f;
    }
    // Raises smaller shares only: 0 becomes 1, 3 stays 3. It holds for uncontrolled children too,
    // whose slot grows while their size stays.
    if (forceExpand_[axis] && s.flexible < 1.0f) s.flexible = 1.0f;
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float pad = axis == 0 ? padding().horizontal() : padding().vertical();
    // True for axis 1 of a vertical group and axis 0 of a horizontal one. Sizes add up along this
    // axis; across it the largest child counts.
    const bool stacking = (axis == 1) == vertical_;
    float totalMin = 0.0f;
    float totalPreferred = 0.0f;
    float totalFlexible = 0.0f;
    for (const RectTransform* child : rectChildren()) {
        const ChildSizes s = SizesOf(*child, axis);
        if (stacking) {
            totalMin += s.min;
            totalPreferred += s.preferred;
            totalFlexible += s.flexible;
        } else {
            totalMin = Mathf::Max(totalMin, s.min);
            totalPreferred = Mathf::Max(totalPreferred, s.preferred);
            totalFlexible = Mathf::Max(totalFlexible, s.flexible);
        }
    }
    // Gaps lie only between children: three of 50 with spacing 10 need 150 + 20 = 170. The size
    // check also keeps the unsigned `size() - 1` from wrapping when there are none.
    if (stacking && rectChildren().size() > 1) {
        const float gaps = spacing_ * static_cast<float>(rectChildren().size() - 1);
        totalMin += gaps;
        totalPreferred += gaps;
    }
    totalMin += pad;
    totalPreferred = Mathf::Max(totalMin, totalPreferred + pad);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const float size = rectTransform().rect().size()[axis];
    const float pad = axis == 0 ? padding().horizontal() : padding().vertical();
    const float alignment = AlignmentFraction(childAlignment(), axis);
    const bool control = controlSize_[axis];
    const bool stacking = (axis == 1) == vertical_;

    if (!stacking) {
        const float inner = size - pad;
        for (RectTransform* child : rectChildren()) {
            const ChildSizes s = SizesOf(*child, axis);
            const float most = s.flexible > 0.0f ? inner : s.preferred;
            // With 180 inside, a child of minimum 20 and preferred 100 gets 100, or all 180 if
            // flexible. With 10 inside it still gets 20 and overflows. The inner Max keeps the
            // upper bound from falling below the lower one.
            const float space = Mathf::Clamp(inner, s.min, Mathf::Max(s.min, most));
            const float start = GetStartOffset(axis, space);
            if (control) {
                SetChildAlongAxis(*child, axis, start, space);
            } else {
                // The child keeps its size and is aligned within its space: 100 in 180 at a
                // fraction of 0.5 starts 40 further in.
                SetChildAlongAxis(*child, axis, start + (space - child->sizeDelta()[axis]) * alignment);
            }
        }
        return;
    }

    // These are the totals of the last CalcAlongAxis for this axis, with padding and gaps
    // included.
    const float totalMin = axis == 0 ? minWidth() : minHeight();
    const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    float position = axis == 0 ? padding().left : padding().top;
    float flexibleShare = 0.0f;
    const float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        if (totalFlexible > 0.0f) {
            // Spare space per unit of flexible size: 100 left over for shares 1 and 3 is 25 a
            // unit, so 25 and 75.
            flexibleShare = surplus / totalFlexible;
        } else {
            // GetStartOffset adds the padding itself, so it is taken off the total here.
            position = GetStartOffset(axis, totalPreferred - pad);
        }
    }
    // Between the minimum and the preferred sizes when the space lies between their totals.
    float toPreferred = 1.0f;
    // Totals of 100 and 200 in a size of 150 give 0.5, so a child of 20 to 60 gets 40. Below the
    // minimum total the factor is 0 and the children overflow at their minimums. Equal totals skip
    // the division by zero.
    if (totalPreferred > totalMin) toPreferred = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* child : rectChildren()) {
        const ChildSizes s = SizesOf(*child, axis);
        const float slot = Mathf::LerpUnclamped(s.min, s.preferred, toPreferred) + s.flexible * flexibleShare;
        if (control) {
            SetChildAlongAxis(*child, axis, position, slot);
        } else {
            SetChildAlongAxis(*child, axis, position + (slot - child->sizeDelta()[axis]) * alignment);
        }
        // Advances by the slot, not the child's own size, so an uncontrolled child in a wider slot
        // does not pull the next one closer.
        position += slot + spacing_;
    }
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Collects the children first; the totals below are computed from that list.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}

}  // namespace engine::ui
