// What a completed task resumes, as plain data kept in the task's state: an awaiting task
// coroutine (its frame), an awaiting routine (by id and wait serial, so a routine stopped or
// resumed otherwise meanwhile is left alone), or one of the task's ContinueWith callbacks (by
// its index in the state).
#pragma once

#include <cstdint>

namespace engine::detail {

class Scheduler;

struct Continuation {
    enum class Kind : std::uint8_t { Frame, Routine, Callback };
    Kind kind = Kind::Frame;
    std::uint32_t serial = 0;  // Routine: the wait serial; Callback: the callback's index
    std::uint32_t slot = 0;    // Routine: its id
    std::uint32_t generation = 0;
    void* target = nullptr;  // Frame: the coroutine's address; Routine: its scheduler

    static Continuation OfFrame(void* frame) { return Continuation{Kind::Frame, 0, 0, 0, frame}; }
};

}  // namespace engine::detail
