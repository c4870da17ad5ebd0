// Sizes its own element to the minimum or preferred size that the element's layout components
// report (a text's size, a group's content), per axis, keeping the anchors.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/ui/layout.h"

namespace engine::ui {

class ContentSizeFitter final : public Component, public ILayoutSelfController {
public:
    enum class FitMode : std::uint8_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    ContentSizeFitter() = default;

    [[nodiscard]] FitMode horizontalFit() const { return fit_[0]; }
    [[nodiscard]] FitMode verticalFit() const { return fit_[1]; }
    void SetHorizontalFit(FitMode mode);
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    void SetDirty();

    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine::ui
