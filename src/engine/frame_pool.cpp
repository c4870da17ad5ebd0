// The size-classed free lists of coroutine frames and task states.
#include "engine/frame_pool.h"

#include <array>
#include <new>

namespace engine::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Recycles small blocks through per-thread free lists, one for each 64-byte size class. Take pops
// a block or allocates one of the full class size; Give pushes it back until the class is full,
// then frees it. Both derive the class from the size, so a caller must give a block back with the
// size it took. When kPooled is false, both go straight to the heap.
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

// 1024 / 64 gives 16 classes, indexed 0 to 15.
constexpr std::size_t kClasses = FramePool::kLargest / FramePool::kAlignment;

// The link is written into the free block itself, so the lists need no memory of their own, and a
// block's first bytes are overwritten once it is given back.
struct FreeBlock {
    FreeBlock* next;
};

// The lists hold the most frames alive at once (a few kilobytes on the field), up to kKeptBytes
// a class; the rest goes back to the heap when the thread ends.
struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> counts{};
    ~FreeLists() {
        for (FreeBlock*& head : heads) {
            while (head != nullptr) {
                // Read before the delete, since the link lies inside the block being freed.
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

// Sizes 1 to 64 give class 0, 65 gives 1 and 1024 gives 15; subtracting one keeps exact multiples
// in the lower class. Zero is handled apart because the unsigned subtraction would wrap.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / FramePool::kAlignment; }

// Class 0 keeps up to 262144 / 64 = 4096 blocks, class 15 up to 262144 / 1024 = 256.
std::size_t MostKept(std::size_t sizeClass) { return FramePool::kKeptBytes / ((sizeClass + 1) * FramePool::kAlignment); }

}  // namespace

void* FramePool::Take(std::size_t size) {
    if (kPooled && size <= kLargest) {
        FreeLists& lists = Lists();
        const std::size_t sizeClass = ClassOf(size);
        FreeBlock*& head = lists.heads[sizeClass];
        if (head != nullptr) {
            FreeBlock* block = head;
            head = block->next;
            --lists.counts[sizeClass];
            return block;
        }
        // Rounded up to the whole class, so 100 bytes take 128 and the block can later serve any
        // size of that class.
        return ::operator new((ClassOf(size) + 1) * kAlignment, std::align_val_t{kAlignment});
    }
    return ::operator new(size, std::align_val_t{kAlignment});
}

void FramePool::Give(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (kPooled && size <= kLargest) {
        FreeLists& lists = Lists();
        const std::size_t sizeClass = ClassOf(size);
        if (lists.counts[sizeClass] < MostKept(sizeClass)) {
            FreeBlock*& head = lists.heads[sizeClass];
            // The old head is read into the new link before head is assigned.
            head = ::new (block) FreeBlock{head};
            ++lists.counts[sizeClass];
            return;
        }
    }
    ::operator delete(block, std::align_val_t{kAlignment});
}

bool FramePool::Keeps() { return kPooled; }

std::size_t FramePool::KeptOnThisThread(std::size_t size) {
    // Larger sizes have no class: 1025 would index entry 16, past the end of counts.
    if (!kPooled || size > kLargest) return 0;
    return Lists().counts[ClassOf(size)];
}

}  // namespace engine::detail
