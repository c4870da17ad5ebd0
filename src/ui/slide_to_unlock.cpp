// The idle overlay's slide control.
#include "ui/slide_to_unlock.h"

#include <algorithm>

#include "engine/awaitables.h"
#include "engine/mathf.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace game {

// The sine term swings around 1 while the power of two damps it. At t = 0.15 it is 2^-1.5 times
// sin(pi / 2), which gives about 1.354. The case for 1 is needed because the formula ends near
// 1.0005 there, not at exactly 1.
float SlideToUnlock::EaseOutElastic(float t) {
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    constexpr float kPeriod = 0.3f;
    return engine::Mathf::Pow(2.0f, -10.0f * t) * engine::Mathf::Sin((t - 0.075f) * 2.0f * engine::Mathf::PI / kPeriod) +
           1.0f;
}

void SlideToUnlock::Awake() {
    startPosition = {handleStartX, 0.0f};
    PlaceHandle(startPosition.x);
    Tint(handleNormalColor);
}

void SlideToUnlock::OnEnable() { ResetHandle(); }

void SlideToUnlock::ResetHandle() {
    // A return that is still running would go on moving the handle in later frames, so it is
    // stopped before the flags and the position are reset.
    if (returnRoutine.IsRunning()) StopRoutine(returnRoutine);
    returnRoutine.Reset();
    unlocked = false;
    dragging = false;
    returning = false;
    PlaceHandle(startPosition.x);
    if (engine::ui::RectTransform* handle = slideHandle.Get()) handle->transform().SetLocalScale(engine::Vector3::one());
    Tint(handleNormalColor);
    if (engine::ui::Text* hint = hintText.Get()) {
        engine::Color color = hint->color();
        color.a = 0.8f;
        hint->SetColor(color);
    }
}

float SlideToUnlock::HandleX() const {
    const engine::ui::RectTransform* handle = slideHandle.Get();
    return handle != nullptr ? handle->anchoredPosition().x : startPosition.x;
}

void SlideToUnlock::PlaceHandle(float x) {
    if (engine::ui::RectTransform* handle = slideHandle.Get()) handle->SetAnchoredPosition({x, 0.0f});
}

void SlideToUnlock::Tint(const engine::Color& color) {
    if (engine::ui::Image* image = slideHandleImage.Get()) image->SetColor(color);
}

void SlideToUnlock::OnBeginDrag(engine::ui::PointerEventData&) {
    // A refused press leaves `dragging` false, so OnDrag and OnEndDrag ignore the rest of that
    // gesture too.
    if (unlocked || returning) return;
    dragging = true;
    Tint(handleDragColor);
}

void SlideToUnlock::OnDrag(engine::ui::PointerEventData& eventData) {
    if (!dragging || unlocked) return;
    const engine::ui::RectTransform* track = slideTrack.Get();
    engine::Vector2 local;
    if (track == nullptr ||
        !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position, local)) {
        return;
    }
    // With the default range a pointer at 700 puts the handle at 550, past the threshold of 500,
    // and one at 20 keeps it at 50.
    const float x = std::clamp(local.x, handleStartX, handleEndX);
    PlaceHandle(x);
    if (x >= unlockThreshold) CompleteUnlock();
}

void SlideToUnlock::OnEndDrag(engine::ui::PointerEventData&) {
    if (!dragging) return;
    dragging = false;
    if (unlocked) return;
    if (HandleX() >= unlockThreshold) {
        CompleteUnlock();
        return;
    }
    returnRoutine = StartRoutine(ReturnHandleRoutine());
}

void SlideToUnlock::CompleteUnlock() {
    if (unlocked) return;
    dragging = false;
    unlocked = true;
    Tint(handleSuccessColor);
    // Raised last, after the flags are set: a listener sees IsUnlocked() as true, and one that
    // calls ResetHandle is not overwritten afterwards.
    unlockSuccess.Raise();
}

engine::Routine SlideToUnlock::ReturnHandleRoutine() {
    returning = true;
    const float from = HandleX();
    float elapsed = 0.0f;
    Tint(handleNormalColor);
    for (;;) {
        // Checked before the step, so the exact rest position is set one pass after the time runs
        // out. Frames of 0.125 s bring `elapsed` to 0.125, 0.25 and 0.375, and the fourth pass
        // ends the return.
        if (elapsed >= kReturnDuration) {
            PlaceHandle(startPosition.x);
            returning = false;
            co_return;
        }
        elapsed += engine::Time::unscaledDeltaTime();
        // The clamp cuts off the overshoot. From 300, an ease of 1.354 would carry the handle to
        // -38.5, while the clamped 1 stops it at the start, 50.
        const float eased = std::clamp(EaseOutElastic(elapsed / kReturnDuration), 0.0f, 1.0f);
        PlaceHandle(from + eased * (handleStartX - from));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
