// Normalized scroll positions of content in a viewport.
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/ui_world.h"

namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;
using testing_support::UiWorld;

// Checks how a normalized vertical position maps to the content's offset, which is (1 - position)
// times the height of content less the height of view. The fixture is a 300 x 150 scroll view that
// records each reported position. Its UiWorld base is built before the members, so the root exists
// when the view is created. The subscription comes after the vector it writes to, and so is
// destroyed before it.
struct Log : UiWorld {
    ScrollRect& scroll = engine::ui::CreateScrollView("Log", root(), {300, 150});
    RectTransform& content = *scroll.content();
    std::vector<Vector2> moves;
    engine::Subscription watch = scroll.onValueChanged().Subscribe([this](Vector2 p) { moves.push_back(p); });

    void Lines(int n) {
        for (int i = 0; i < n; ++i) engine::ui::CreateImage("Line", content.gameObject().transform(), engine::Color::white(), {300, 50});
        // The content's height follows from its lines, so the layout has to run before a test
        // reads or sets a position.
        engine::ui::Canvas::ForceUpdateCanvases();
    }
};

TEST(ScrollRect, ZeroIsTheBottomAndOneTheTop) {
    Log log;
    log.Lines(5);  // 250 of content in 150 of view: 100 hidden
    EXPECT_EQ(log.content.rect().height, 250.0f);
    EXPECT_FLOAT_EQ(log.scroll.verticalNormalizedPosition(), 1.0f);
    log.scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_EQ(log.content.anchoredPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(log.scroll.verticalNormalizedPosition(), 0.0f);
    // (1 - 0.25) * 100 hidden gives an offset of 75.
    log.scroll.SetVerticalNormalizedPosition(0.25f);
    EXPECT_EQ(log.content.anchoredPosition().y, 75.0f);
    // Just the two moves made here are recorded; laying out the lines reported none.
    ASSERT_EQ(log.moves.size(), 2u);
    EXPECT_FLOAT_EQ(log.moves.back().y, 0.25f);
    // Setting the same position again moves nothing and says nothing.
    log.scroll.SetVerticalNormalizedPosition(0.25f);
    EXPECT_EQ(log.moves.size(), 2u);
}

TEST(ScrollRect, ClampedMovementStaysWithinTheContentAndUnrestrictedDoesNot) {
    Log log;
    log.Lines(5);
    log.scroll.SetMovementType(ScrollRect::MovementType::Clamped);
    log.scroll.SetVerticalNormalizedPosition(-1.0f);
    EXPECT_FLOAT_EQ(log.scroll.verticalNormalizedPosition(), 0.0f);
    log.scroll.SetMovementType(ScrollRect::MovementType::Unrestricted);
    // The same call that was held at the bottom now goes a whole hidden height past it: (1 + 1) *
    // 100 = 200.
    log.scroll.SetVerticalNormalizedPosition(-1.0f);
    EXPECT_FLOAT_EQ(log.scroll.verticalNormalizedPosition(), -1.0f);
    EXPECT_EQ(log.content.anchoredPosition().y, 200.0f);
}

// Content less view is negative here, 100 - 150 = -50, so position 0 moves the content down
// instead of up.
TEST(ScrollRect, ShortContentMovesBetweenTopAndBottomAlignment) {
    Log log;
    log.Lines(2);  // 100 of content in 150 of view
    log.scroll.SetVerticalNormalizedPosition(0.0f);
    // Its bottom edge on the viewport's: 50 below the top.
    EXPECT_EQ(log.content.anchoredPosition().y, -50.0f);
    log.scroll.SetVerticalNormalizedPosition(1.0f);
    EXPECT_EQ(log.content.anchoredPosition().y, 0.0f);
}

// With no content, setting a position does nothing and reading it gives 0. With no viewport set,
// the view is the element's own rectangle.
TEST(ScrollRect, SafeWithoutContent) {
    UiWorld ui;
    auto& scroll = ui.canvas.AddComponent<ScrollRect>();
    scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_EQ(scroll.verticalNormalizedPosition(), 0.0f);
    EXPECT_EQ(scroll.viewRect(), ui.canvas.GetComponent<RectTransform>());
}

}  // namespace
