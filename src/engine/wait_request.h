// What a suspended routine or task waits for; built by the awaitables, kept by the scheduler.
#pragma once

#include <cstdint>
#include <memory>

namespace engine::detail {

enum class WaitKind : std::uint8_t {
    Frames,           // `frames` frames later, at the routine step
    ScaledSeconds,    // the first frame whose game time reaches now + `seconds`
    UnscaledSeconds,  // the same on the unscaled clock
    Until,            // the first later frame on which `until` holds
    EndOfFrame,       // the end-of-frame step of this frame (or the next, when already past it)
};

// A condition checked once a frame: `check(context)`. The context lives in the waiting
// coroutine's frame (its awaiter, or a local the awaiter names), which outlives the wait, or is
// held by `WaitRequest::keep`.
struct WaitCondition {
    bool (*check)(const void* context) = nullptr;
    const void* context = nullptr;

    [[nodiscard]] bool operator()() const { return check(context); }
};

struct WaitRequest {
    WaitKind kind = WaitKind::Frames;
    std::int64_t frames = 1;
    double seconds = 0.0;
    WaitCondition until;
    // Kept alive for as long as the wait is listed: what `until` reads when nothing else holds it.
    std::shared_ptr<const void> keep;
};

}  // namespace engine::detail
