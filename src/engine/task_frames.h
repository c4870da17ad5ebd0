// The task coroutines of a world that are still suspended somewhere, as a list threaded through
// their promises: registering a task takes no memory, and a world destroyed with tasks still
// suspended destroys their frames.
#pragma once

namespace engine::detail {

class TaskFrameLink {
public:
    TaskFrameLink() = default;
    TaskFrameLink(const TaskFrameLink&) = delete;
    TaskFrameLink& operator=(const TaskFrameLink&) = delete;
    ~TaskFrameLink() { Unlink(); }

    // Joins the list whose head is `head`, last.
    void LinkBefore(TaskFrameLink& head) noexcept {
        Unlink();
        previous = head.previous;
        next = &head;
        previous->next = this;
        head.previous = this;
    }
    // Leaves its list; a link in none stays in none.
    void Unlink() noexcept {
        previous->next = next;
        next->previous = previous;
        previous = this;
        next = this;
    }
    [[nodiscard]] bool Alone() const noexcept { return next == this; }
    [[nodiscard]] TaskFrameLink* Next() const noexcept { return next; }

    void* frame = nullptr;  // the coroutine's address

private:
    TaskFrameLink* previous = this;
    TaskFrameLink* next = this;
};

}  // namespace engine::detail
