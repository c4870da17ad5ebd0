// CanvasGroup: settings for a whole subtree. `alpha` fades it (drawing only); `interactable`
// false makes every control below non-interactable; `blocksRaycasts` false lets the pointer go
// through its graphics to what lies behind. Groups above count too, up to one that ignores its
// parent groups.
#pragma once

#include "engine/component.h"

namespace engine::ui {

class CanvasGroup final : public Component {
public:
    CanvasGroup() = default;

    [[nodiscard]] float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float value);
    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    [[nodiscard]] bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    [[nodiscard]] bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // Whether the groups on and above `object` let its controls be used / its graphics be hit.
    [[nodiscard]] static bool AllowsInteraction(const GameObject& object);
    [[nodiscard]] static bool AllowsRaycasts(const GameObject& object);
    // The product of the alphas on and above `object`.
    [[nodiscard]] static float EffectiveAlpha(const GameObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// Clips pointer input of everything below it to its own rectangle (a scroll view's viewport):
// a graphic hit only where it shows.
class RectMask2D final : public Component {
public:
    RectMask2D() = default;
};

}  // namespace engine::ui
