// Canvas: the root of a UI tree. A root canvas in a screen-space mode covers the screen: its
// rectangle is the screen size divided by the scale factor, with its lower-left corner at the
// screen's, so its world space is screen pixels. A world-space canvas keeps the size and placement
// its RectTransform and Transform give it (a hero's floating bar); it is drawn by the front end
// from the camera it names and takes no pointer input. A canvas below another is part of the
// outer one's tree.
//
// Pointer input reaches a canvas's elements only when the canvas object has a GraphicRaycaster.
#pragma once

#include <cstdint>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector2.h"

namespace engine::ui {

class RectTransform;

enum class RenderMode : std::uint8_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Component {
public:
    Canvas() = default;

    [[nodiscard]] RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);

    // UI units to screen pixels. With a reference resolution it follows the screen: the ratio of
    // screen to reference width and of height, blended geometrically by `matchWidthOrHeight`
    // (0 width only, 1 height only).
    [[nodiscard]] float scaleFactor() const;
    // A value of 0 or less is taken as 1.
    void SetScaleFactor(float scale);
    void SetReferenceResolution(Vector2 referenceResolution, float matchWidthOrHeight);
    void ClearReferenceResolution();

    // Root canvases draw in ascending order (ties in the order they were enabled): a higher one
    // is on top.
    [[nodiscard]] int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The camera a world-space (or camera-space) canvas is drawn from; null when none is named
    // or it is gone.
    [[nodiscard]] Camera* worldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

    [[nodiscard]] bool isRootCanvas() const;
    [[nodiscard]] Canvas& rootCanvas();
    // A root canvas that covers the screen.
    [[nodiscard]] bool coversScreen() const;
    [[nodiscard]] RectTransform& rectTransform() const;

    // Runs the pending layout rebuilds of every canvas of the current world now, as the canvas
    // update at the end of each frame does.
    static void ForceUpdateCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_;
    float match_ = 0.0f;
    int sortingOrder_ = 0;
    Ref<Camera> worldCamera_;
};

// Lets pointer input reach the elements of the canvas on its object.
class GraphicRaycaster final : public Component {
public:
    GraphicRaycaster() = default;
};

}  // namespace engine::ui
