// Overrides the layout sizes of its element (a negative value leaves that size to the element's
// other components), or takes the element out of its parent's group with `ignoreLayout`.
#pragma once

#include "engine/component.h"
#include "engine/ui/layout.h"

namespace engine::ui {

class LayoutElement final : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    LayoutElement() = default;

    [[nodiscard]] bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value);
    [[nodiscard]] float minWidth() const override { return values_[0]; }
    [[nodiscard]] float preferredWidth() const override { return values_[1]; }
    [[nodiscard]] float flexibleWidth() const override { return values_[2]; }
    [[nodiscard]] float minHeight() const override { return values_[3]; }
    [[nodiscard]] float preferredHeight() const override { return values_[4]; }
    [[nodiscard]] float flexibleHeight() const override { return values_[5]; }
    void SetMinWidth(float v) { Set(0, v); }
    void SetPreferredWidth(float v) { Set(1, v); }
    void SetFlexibleWidth(float v) { Set(2, v); }
    void SetMinHeight(float v) { Set(3, v); }
    void SetPreferredHeight(float v) { Set(4, v); }
    void SetFlexibleHeight(float v) { Set(5, v); }
    [[nodiscard]] int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int value);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void Set(int index, float value);
    void SetDirty();

    bool ignoreLayout_ = false;
    float values_[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    int layoutPriority_ = 1;
};

}  // namespace engine::ui
