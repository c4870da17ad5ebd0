// Rectangles from anchors, placement in the Transform, corners and screen conversions.
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "support/ui_world.h"

namespace {

using engine::Vector2;
using engine::ui::Rect;
using engine::ui::RectTransform;
using testing_support::UiWorld;

// Checks the rectangle arithmetic of UI elements on a 1080 x 1920 screen: local rectangles, world
// corners, canvas scale and the way back from a screen point to a local one. Local sizes are
// mostly compared exactly, whereas values that pass through transforms go through this helper with
// a tolerance of a thousandth. Elements hang from the centre of the root unless a test moves them,
// so expected corners are counted from (540, 960).
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// One child placement with its expected results. Where the anchors coincide on an axis, sizeDelta
// is the size itself; where they are apart, it is added to the span between them, so -20 on a
// 400-wide parent gives 380.
struct PlacementRow {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;             // in local space
    Vector2 lowerLeft;     // on the screen
};

// A 400 x 200 parent centred on the 1080 x 1920 screen: its lower-left corner is at (340, 860).
const PlacementRow kRows[] = {
    {"centred, fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {490, 935}},
    {"anchored top left, pivot top left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {0, -50, 100, 50}, {350, 990}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {350, 880}},
    {"stretched across, fixed height at the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {-200, 0, 400, 30}, {340, 865}},
    {"anchors apart and a pivot off centre", {0.25f, 0.5f}, {0.75f, 0.5f}, {1, 0}, {0, 0}, {0, 40}, {-200, 0, 200, 40}, {440, 960}},
};

// Traced for the last row: the anchors span 0.25 to 0.75 of 400, so the child is 200 wide. With
// the pivot at its right end, the pivot lies 300 into the parent and the left edge at 340 + 300 -
// 200 = 440.
TEST(RectTransform, RectAndPlacementFollowAnchorsPivotAndParent) {
    for (const PlacementRow& row : kRows) {
        SCOPED_TRACE(row.name);
        UiWorld ui;
        RectTransform& parent = engine::ui::CreateElement("Parent", ui.root(), {400, 200});
        RectTransform& child = engine::ui::CreateElement("Child", parent.gameObject().transform());
        child.SetAnchors(row.anchorMin, row.anchorMax);
        child.SetPivot(row.pivot);
        child.SetAnchoredPosition(row.anchoredPosition);
        child.SetSizeDelta(row.sizeDelta);
        EXPECT_EQ(child.rect(), row.rect);
        const auto corners = child.GetWorldCorners();
        ExpectNear(Vector2(corners[0]), row.lowerLeft);
        // Corner 0 is the lower left and corner 2 the one diagonally opposite, so their difference
        // is the rectangle's size.
        ExpectNear(Vector2(corners[2]), row.lowerLeft + row.rect.size());
        // The Transform carries the pivot's place in the parent's space.
        const Vector2 pivotInParent = Vector2(child.gameObject().transform().localPosition());
        // The parent's pivot is its centre, (200, 100) from its lower-left corner, and local
        // positions count from there. For the top-left row this gives (10, 130) - (200, 100) - (0,
        // -50) = (-190, 80).
        ExpectNear(pivotInParent, row.lowerLeft - Vector2(340, 860) - Vector2(200, 100) - row.rect.min());
    }
}

TEST(RectTransform, StretchedChildFollowsItsParentsResize) {
    UiWorld ui;
    RectTransform& parent = engine::ui::CreateElement("Parent", ui.root(), {400, 200});
    RectTransform& child = engine::ui::CreateStretched("Child", parent.gameObject().transform());
    parent.SetSizeDelta({600, 100});
    EXPECT_EQ(child.rect().size(), Vector2(600, 100));
    // The resized parent stays centred, so its left edge is 540 - 300 = 240 and its bottom 960 -
    // 50 = 910.
    ExpectNear(Vector2(child.GetWorldCorners()[0]), {240, 910});
}

TEST(Canvas, RootCanvasCoversTheScreenAtItsScale) {
    UiWorld ui;
    auto& canvas = *ui.canvas.GetComponent<engine::ui::Canvas>();
    RectTransform& rt = canvas.rectTransform();
    EXPECT_EQ(rt.rect().size(), Vector2(1080, 1920));

    canvas.SetScaleFactor(2.0f);
    // The canvas still covers the same pixels, so its size in its own units is halved.
    EXPECT_EQ(rt.rect().size(), Vector2(540, 960));
    RectTransform& box = engine::ui::CreateElement("Box", ui.root(), {100, 100});
    const auto corners = box.GetWorldCorners();
    ExpectNear(Vector2(corners[0]), {440, 860});  // 100 canvas units are 200 pixels
    ExpectNear(Vector2(corners[2]), {640, 1060});

    engine::Screen::SetResolution(720, 1280, true);
    // Width and height both shrink to two thirds of the reference, so the blend between them
    // cannot affect the result, and the canvas measures 1080 x 1920 units again.
    canvas.SetReferenceResolution({1080, 1920}, 0.5f);
    EXPECT_NEAR(canvas.scaleFactor(), 720.0f / 1080.0f, 1e-5f);
    ExpectNear(rt.rect().size(), {1080, 1920});
}

TEST(RectTransformUtility, ScreenPointToLocalPointAndContainment) {
    UiWorld ui;
    RectTransform& box = engine::ui::CreateElement("Box", ui.root(), {200, 100});
    box.SetAnchoredPosition({100, 0});
    Vector2 local;
    // The box is centred at (640, 960), so the point lies 10 right of and 10 above its pivot.
    ASSERT_TRUE(engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {650, 970}, local));
    ExpectNear(local, {10, 10});
    // The box spans 540 to 740 across and 910 to 1010 upwards. Its upper-right corner still counts
    // as inside; one pixel further right does not.
    EXPECT_TRUE(engine::ui::RectTransformUtility::RectangleContainsScreenPoint(box, {740, 1010}));
    EXPECT_FALSE(engine::ui::RectTransformUtility::RectangleContainsScreenPoint(box, {741, 960}));

    // Seen edge-on the plane has no point under the pointer.
    box.gameObject().transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {650, 970}, local));
}

}  // namespace
