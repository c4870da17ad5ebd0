// The base of the layout groups: a group places its active children (those that do not ask to
// be ignored) inside its own rectangle less its padding, and reports the size it needs for them
// as its own layout sizes. Placing a child sets its anchors to the group's upper-left corner.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/object_table.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

class RectTransform;

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    [[nodiscard]] const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& value);
    [[nodiscard]] TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor value);

    void CalculateLayoutInputHorizontal() override;
    [[nodiscard]] float minWidth() const override { return totalMin_[0]; }
    [[nodiscard]] float preferredWidth() const override { return totalPreferred_[0]; }
    [[nodiscard]] float flexibleWidth() const override { return totalFlexible_[0]; }
    [[nodiscard]] float minHeight() const override { return totalMin_[1]; }
    [[nodiscard]] float preferredHeight() const override { return totalPreferred_[1]; }
    [[nodiscard]] float flexibleHeight() const override { return totalFlexible_[1]; }

    [[nodiscard]] RectTransform& rectTransform() const;
    // True (once) when the children it would place changed since the last look: the canvas
    // update uses it to catch reordering and re-parenting.
    bool TakeChildrenChanged();

protected:
    LayoutGroup() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The children placed, as collected by the last CalculateLayoutInputHorizontal.
    [[nodiscard]] const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Where content of `requiredSpace` (padding not included) starts along an axis, measured from
    // the left edge (axis 0) or down from the top edge (axis 1), as the alignment puts it.
    [[nodiscard]] float GetStartOffset(int axis, float requiredSpace) const;
    // Places a child `position` in from the left or down from the top; with a size, sizes it too.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position);
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    void SetDirty();

private:
    void CollectChildren(std::vector<RectTransform*>& children) const;
    void ActiveChildren(std::vector<ObjectId>& seen) const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
    std::vector<ObjectId> lastSeen_;
    // The hierarchy version the two lists were collected at.
    static constexpr std::uint64_t kNotCollected = ~std::uint64_t{0};
    std::uint64_t childrenVersion_ = kNotCollected;
    float totalMin_[2] = {0.0f, 0.0f};
    float totalPreferred_[2] = {0.0f, 0.0f};
    float totalFlexible_[2] = {0.0f, 0.0f};
};

// Stacks its children along one axis: HorizontalLayoutGroup left to right, VerticalLayoutGroup
// top to bottom, `spacing` between them. Along the stacking axis spare space goes to children
// with a flexible size; when none has one the row as a whole is placed by the alignment.
//
// A child's size is its own unless the group controls that axis (childControlWidth/Height): it
// then gets a size between its minimum and preferred, plus its share of spare space.
// childForceExpandWidth/Height give every child a flexible share of at least 1. All four are off
// in a new group: it only places children at their own sizes.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    [[nodiscard]] float spacing() const { return spacing_; }
    void SetSpacing(float value);
    [[nodiscard]] bool childControlWidth() const { return controlSize_[0]; }
    [[nodiscard]] bool childControlHeight() const { return controlSize_[1]; }
    [[nodiscard]] bool childForceExpandWidth() const { return forceExpand_[0]; }
    [[nodiscard]] bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildControlWidth(bool value);
    void SetChildControlHeight(bool value);
    void SetChildForceExpandWidth(bool value);
    void SetChildForceExpandHeight(bool value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

    struct ChildSizes {
        float min;
        float preferred;
        float flexible;
    };
    [[nodiscard]] ChildSizes SizesOf(const RectTransform& child, int axis) const;

    bool vertical_;
    float spacing_ = 0.0f;
    bool controlSize_[2] = {false, false};
    bool forceExpand_[2] = {false, false};
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine::ui
