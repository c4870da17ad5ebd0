#include "engine/frame_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using engine::detail::FramePool;

// Live blocks of every size class and beyond are aligned, whole and apart, handed back and taken
// again.
TEST(FramePoolTest, BlocksAreAlignedWholeAndApart) {
    const std::size_t sizes[] = {1, 63, 64, 65, 200, 1023, 1024, 1025, 5000};
    for (int round = 0; round < 2; ++round) {
        std::vector<std::pair<unsigned char*, std::size_t>> live;
        for (std::size_t size : sizes) {
            for (int copy = 0; copy < 3; ++copy) {
                auto* block = static_cast<unsigned char*>(FramePool::Take(size));
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % FramePool::kAlignment, 0u) << size;
                std::memset(block, static_cast<int>(live.size()), size);
                live.emplace_back(block, size);
            }
        }
        for (std::size_t i = 0; i < live.size(); ++i) {
            const auto [block, size] = live[i];
            for (std::size_t b = 0; b < size; ++b) {
                if (block[b] != static_cast<unsigned char>(i)) {
                    ADD_FAILURE() << "block of " << size << " overwritten at " << b;
                    break;
                }
            }
        }
        for (const auto& [block, size] : live) FramePool::Give(block, size);
    }
}

// A block may come back on another thread than the one that took it (a task's state whose last
// holder is a job's thread): it serves that thread's next take of its class, the taking thread's
// lists are left as they were, and a thread given more than it keeps hands the rest to the heap.
TEST(FramePoolTest, BlocksGivenOnAnotherThreadServeItWithoutPilingUp) {
    if (!FramePool::Keeps()) GTEST_SKIP() << "this build keeps no blocks";
    for (std::size_t size : {std::size_t{40}, std::size_t{200}, std::size_t{1024}}) {
        SCOPED_TRACE(size);
        const std::size_t classBytes = (size + FramePool::kAlignment - 1) / FramePool::kAlignment * FramePool::kAlignment;
        const std::size_t most = FramePool::kKeptBytes / classBytes;
        std::vector<void*> taken(most + 50);
        for (void*& block : taken) block = FramePool::Take(size);
        const std::size_t keptHere = FramePool::KeptOnThisThread(size);
        std::thread other([&] {
            EXPECT_EQ(FramePool::KeptOnThisThread(size), 0u);
            for (void* block : taken) FramePool::Give(block, size);
            EXPECT_EQ(FramePool::KeptOnThisThread(size), most);
            void* again = FramePool::Take(size);
            EXPECT_EQ(again, taken[most - 1]) << "the last block kept is taken first";
            FramePool::Give(again, size);
        });
        other.join();
        EXPECT_EQ(FramePool::KeptOnThisThread(size), keptHere);
    }
}

}  // namespace
