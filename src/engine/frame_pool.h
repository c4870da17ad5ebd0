// Memory for routine frames and their scheduler states, kept by size class on this thread:
// a routine that ends hands its block back and the next routine of that size class takes it, so
// routines started and ended every frame take no memory once the field has settled. Blocks are
// 64-byte aligned and in classes of 64 bytes up to kLargest; larger ones come from the heap.
// Sanitizer builds take every block from the heap, so a frame used after it is freed is caught.
#pragma once

#include <cstddef>

namespace engine::detail {

class FramePool {
public:
    static constexpr std::size_t kAlignment = 64;
    static constexpr std::size_t kLargest = 1024;

    static void* Take(std::size_t size);
    // `size` as it was taken.
    static void Give(void* block, std::size_t size) noexcept;
};

}  // namespace engine::detail
