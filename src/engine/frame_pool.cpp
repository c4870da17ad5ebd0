// The size-classed free lists of routine frames.
#include "engine/frame_pool.h"

#include <array>
#include <new>

namespace engine::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kClasses = FramePool::kLargest / FramePool::kAlignment;

struct FreeBlock {
    FreeBlock* next;
};

// Blocks are never given back to the heap while the thread lives: the lists hold the most
// routine frames alive at once, a few kilobytes on the field.
struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    ~FreeLists() {
        for (FreeBlock*& head : heads) {
            while (head != nullptr) {
                FreeBlock* next = head->next;
                ::operator delete(static_cast<void*>(head), std::align_val_t{FramePool::kAlignment});
                head = next;
            }
        }
    }
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / FramePool::kAlignment; }

}  // namespace

void* FramePool::Take(std::size_t size) {
    if (kPooled && size <= kLargest) {
        FreeBlock*& head = Lists().heads[ClassOf(size)];
        if (head != nullptr) {
            FreeBlock* block = head;
            head = block->next;
            return block;
        }
        return ::operator new((ClassOf(size) + 1) * kAlignment, std::align_val_t{kAlignment});
    }
    return ::operator new(size, std::align_val_t{kAlignment});
}

void FramePool::Give(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (kPooled && size <= kLargest) {
        FreeBlock*& head = Lists().heads[ClassOf(size)];
        head = ::new (block) FreeBlock{head};
        return;
    }
    ::operator delete(block, std::align_val_t{kAlignment});
}

}  // namespace engine::detail
