// The headless floating-number display keeps what it showed, recoloured as the game left it.
#include "platform/floating_numbers.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/world.h"

namespace {

using platform::FloatingNumberDisplay;
using platform::FloatingNumberTemplate;

TEST(FloatingNumberDisplay, KeepsWhatItShowedWithItsColourPlaceAndLifetime) {
    engine::World world;
    engine::WorldScope scope(world);
    auto normal = std::make_shared<FloatingNumberTemplate>(FloatingNumberTemplate{"normal", engine::Color(1, 1, 1, 1), 36.0f, 1.0f});
    FloatingNumberDisplay& display = FloatingNumberDisplay::Current();

    auto hit = display.Spawn(normal, {1.0f, 2.0f, 3.0f}, 1234);
    ASSERT_TRUE(hit);
    hit->SetColor(engine::Color(1, 0, 0, 1));
    world.RunFrames(5, 0.1f);
    auto miss = display.Spawn(normal, {0.0f, 1.0f, 0.0f}, "MISS");
    EXPECT_EQ(display.Spawn(nullptr, {}, 5), nullptr) << "no template shows nothing";

    ASSERT_EQ(display.shown().size(), 2u);
    EXPECT_EQ(display.shown()[0]->text(), "1234");
    EXPECT_EQ(display.shown()[0]->number(), 1234);
    EXPECT_EQ(display.shown()[0]->position(), engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(display.shown()[0]->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(miss->number(), std::nullopt);
    EXPECT_EQ(miss->color(), engine::Color(1, 1, 1, 1)) << "the template's own colour until recoloured";
    world.RunFrames(6, 0.1f);
    ASSERT_EQ(display.Visible().size(), 1u) << "the first has outlived its template's lifetime";
    EXPECT_EQ(display.Visible()[0]->text(), "MISS");

    for (int i = 0; i < 1100; ++i) display.Spawn(normal, {}, i);
    EXPECT_EQ(display.shown().size(), FloatingNumberDisplay::kKept);
    EXPECT_EQ(display.shown().back()->text(), "1099");
    EXPECT_EQ(display.spawnCount(), 1102);
}

}  // namespace
