/*
 * Checks that loans of a scratch vector held at the same time are separate, that a vector handed
 * back is lent again empty but with its storage, and that handing it back destroys its elements.
 */
#include "engine/scratch_vector.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ScratchVectorTest, NestedLendsAreApartAndRoomIsKept) {
    const int* outerRoom = nullptr;
    {
        engine::ScratchVector<int> outer;
        outer->assign({1, 2, 3});
        {
            engine::ScratchVector<int> inner;
            EXPECT_TRUE(inner->empty()) << "a nested call gets a vector of its own";
            inner->assign(100, 7);
        }
        EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3}));
        // The address is read after the reserve, since growing may move the elements and change
        // it.
        outer->reserve(1000);
        outerRoom = outer->data();
    }
    engine::ScratchVector<int> again;
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(again->data(), outerRoom) << "the last one handed back is lent first, with its room";
}

TEST(ScratchVectorTest, ElementsGoWhenHandedBack) {
    auto held = std::make_shared<int>(5);
    {
        engine::ScratchVector<std::shared_ptr<int>> lent;
        lent->push_back(held);
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
