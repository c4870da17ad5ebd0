// What a suspended routine or task waits for; built by the awaitables, kept by the scheduler.
#pragma once

#include <cstdint>
#include <functional>

namespace engine::detail {

enum class WaitKind : std::uint8_t {
    Frames,           // `frames` frames later, at the routine step
    ScaledSeconds,    // the first frame whose game time reaches now + `seconds`
    UnscaledSeconds,  // the same on the unscaled clock
    Until,            // the first later frame on which `until` holds
    EndOfFrame,       // the end-of-frame step of this frame (or the next, when already past it)
};

struct WaitRequest {
    WaitKind kind = WaitKind::Frames;
    std::int64_t frames = 1;
    double seconds = 0.0;
    std::function<bool()> until;
};

}  // namespace engine::detail
