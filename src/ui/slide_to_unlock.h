// The idle overlay's exit: a handle the player slides along a track. Reaching the threshold while
// dragging, or releasing beyond it, completes the slide (`OnUnlockSuccess`, once per slide);
// releasing short of it springs the handle back on real time, so the return runs alike at any
// frame rate and time scale. Drags are ignored during the return and after an unlock, until the
// control is enabled again (the overlay shown).
//
// The component sits on the track, so drags on the handle reach it too.
#pragma once

#include "engine/color.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/vector2.h"

namespace game {

class SlideToUnlock final : public engine::Component,
                            public engine::ui::IBeginDragHandler,
                            public engine::ui::IDragHandler,
                            public engine::ui::IEndDragHandler {
public:
    static constexpr float kReturnDuration = 0.3f;  // seconds of real time

    // Set by the builder; each may be missing.
    engine::Ref<engine::ui::RectTransform> slideTrack;   // pointer positions are taken in its local space
    engine::Ref<engine::ui::RectTransform> slideHandle;  // moved along the track's x axis
    engine::Ref<engine::ui::Image> slideHandleImage;
    engine::Ref<engine::ui::Text> hintText;
    float handleStartX = 50.0f;
    float handleEndX = 550.0f;
    float unlockThreshold = 500.0f;
    engine::Color handleNormalColor{0.227f, 0.227f, 0.227f, 1.0f};
    engine::Color handleDragColor{0.29f, 0.29f, 0.29f, 1.0f};
    engine::Color handleSuccessColor{0.353f, 0.353f, 0.353f, 1.0f};

    // Raised once per completed slide.
    engine::Listenable<>& OnUnlockSuccess() { return unlockSuccess; }

    // Back to rest: not dragging, returning or unlocked; the handle at the start, scale 1.
    void ResetHandle();

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    [[nodiscard]] bool IsDragging() const { return dragging; }
    [[nodiscard]] bool IsReturning() const { return returning; }
    [[nodiscard]] bool IsUnlocked() const { return unlocked; }
    // The handle's x on the track; the start when there is no handle.
    [[nodiscard]] float HandleX() const;

    // 0 at 0, 1 at 1, else 2^(-10 t) sin((t - 0.075) 2 pi / 0.3) + 1 (it overshoots 1).
    [[nodiscard]] static float EaseOutElastic(float t);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void PlaceHandle(float x);
    void Tint(const engine::Color& color);
    void CompleteUnlock();
    engine::Routine ReturnHandleRoutine();

    engine::Vector2 startPosition;
    bool dragging = false;
    bool returning = false;
    bool unlocked = false;
    engine::RoutineHandle returnRoutine;
    engine::Event<> unlockSuccess;
};

}  // namespace game
