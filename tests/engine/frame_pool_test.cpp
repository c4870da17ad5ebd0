#include "engine/frame_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

}  // namespace
