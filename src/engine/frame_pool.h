// Memory for coroutine frames (routines and tasks) and the states beside them (a routine's
// scheduler state, a task's shared state), kept by size class on this thread: a frame that ends
// hands its block back and the next of that size class takes it, so work started and ended every
// frame takes no memory once the field has settled. Blocks are 64-byte aligned and in classes of
// 64 bytes up to kLargest; larger ones come from the heap.
// A block may be given back on another thread than the one that took it (a task's state whose
// last holder is a job's thread): it joins that thread's list of its class. Each list keeps at
// most kKeptBytes; what is given beyond goes back to the heap, so blocks taken on one thread and
// given on another never pile up there.
// Sanitizer builds take every block from the heap, so a frame used after it is freed is caught.
#pragma once

#include <cstddef>

namespace engine::detail {

class FramePool {
public:
    static constexpr std::size_t kAlignment = 64;
    static constexpr std::size_t kLargest = 1024;
    static constexpr std::size_t kKeptBytes = 256 * 1024;

    static void* Take(std::size_t size);
    // `size` as it was taken.
    static void Give(void* block, std::size_t size) noexcept;

    // Whether blocks are kept at all (not in sanitizer builds).
    static bool Keeps();
    // The blocks of `size`'s class this thread keeps now.
    static std::size_t KeptOnThisThread(std::size_t size);
};

// An allocator over the pool, for the shared states of tasks (std::allocate_shared).
template <typename T>
struct FramePoolAllocator {
    using value_type = T;
    FramePoolAllocator() = default;
    template <typename U>
    FramePoolAllocator(const FramePoolAllocator<U>&) noexcept {}
    static_assert(alignof(T) <= FramePool::kAlignment);
    T* allocate(std::size_t n) { return static_cast<T*>(FramePool::Take(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { FramePool::Give(block, n * sizeof(T)); }
    template <typename U>
    friend bool operator==(const FramePoolAllocator&, const FramePoolAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace engine::detail
