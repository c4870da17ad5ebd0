// The headless floating-number display keeps what it showed, recoloured as the game left it.
#include "platform/floating_numbers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// Past kKept a new number takes the oldest's slot: in place when nothing else holds the old one,
// never over a number a caller still holds (it must read as it was shown, recolour and all).
TEST(FloatingNumberDisplay, ANumberStillHeldKeepsItsValuesWhenItsSlotIsTaken) {
    engine::World world;
    engine::WorldScope scope(world);
    auto normal = std::make_shared<FloatingNumberTemplate>(FloatingNumberTemplate{"normal", engine::Color(1, 1, 1, 1), 36.0f, 1.0f});
    auto critical = std::make_shared<FloatingNumberTemplate>(FloatingNumberTemplate{"critical", engine::Color(1, 1, 0, 1), 48.0f, 2.0f});
    FloatingNumberDisplay& display = FloatingNumberDisplay::Current();
    auto held = display.Spawn(critical, {5.0f, 0.0f, 0.0f}, "a text longer than any short string");
    held->SetColor(engine::Color(0, 0, 1, 1));
    const std::size_t kKept = FloatingNumberDisplay::kKept;
    for (std::size_t round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < kKept; ++i) {
            auto shown = display.Spawn(i % 2 == 0 ? normal : critical, {static_cast<float>(i), 0.0f, 0.0f}, static_cast<int>(i));
            if (i % 7 == 0) shown->SetColor(engine::Color(0, 1, 0, 1));  // a recolour must not outlive its number
        }
    }
    EXPECT_EQ(held->text(), "a text longer than any short string");
    EXPECT_EQ(held->number(), std::nullopt);
    EXPECT_EQ(held->prefab().name, "critical");
    EXPECT_EQ(held->color(), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(held->position(), engine::Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(held->id(), 0);
    ASSERT_EQ(display.shown().size(), kKept);
    std::size_t i = 0;
    for (const auto& shown : display.shown()) {
        SCOPED_TRACE(i);
        ASSERT_NE(shown, held);
        EXPECT_EQ(shown->number(), static_cast<int>(i));
        EXPECT_EQ(shown->text(), std::to_string(i));
        EXPECT_EQ(shown->prefab().name, i % 2 == 0 ? "normal" : "critical");
        EXPECT_EQ(shown->color(), i % 7 == 0 ? engine::Color(0, 1, 0, 1) : shown->prefab().color);
        EXPECT_EQ(shown->id(), static_cast<std::int64_t>(2 * kKept + 1 + i));
        ++i;
    }
}

}  // namespace
