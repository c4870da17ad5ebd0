// Stacking along one axis: inactive children, spacing, alignment, controlled and flexible sizes.
#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "layout_test_helpers.h"
#include "support/ui_world.h"

namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using engine::ui::TextAnchor;
using engine::ui::VerticalLayoutGroup;
using testing_support::UiWorld;
using ui_test::OffsetFromParentTopLeft;

// Checks where layout groups put their children and which sizes they give them, mostly by
// comparing exact offsets from the parent's top-left corner. The vertical stacking tests start
// from this fixture, a 300 x 400 list with a group on it; the horizontal and wrapped-text tests
// build their own trees. Each test sets up the group and its children, runs a layout by a world
// step, a forced rebuild or a forced canvas update, and only then reads rectangles. The members
// must stay in this order, since the list is created under the world's root and the group is added
// to the list. The items vector keeps creation order, so an index still names the same child after
// siblings are reordered.
struct Column {
    UiWorld ui;
    RectTransform& list = engine::ui::CreateElement("List", ui.root(), {300, 400});
    VerticalLayoutGroup& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    std::vector<RectTransform*> items;

    RectTransform& Add(Vector2 size) {
        items.push_back(&engine::ui::CreateElement("Item", list.gameObject().transform(), size));
        return *items.back();
    }
};

// Padding here reads left, right, top, bottom, so the first child sits at (4, 5). With the 40-high
// child inactive, the third follows at 5 + 30 + 10 = 45: the hidden one costs neither its height
// nor a second spacing.
TEST(VerticalLayoutGroup, StacksActiveChildrenAndSkipsInactiveOnes) {
    Column c;
    c.group.SetSpacing(10);
    c.group.SetPadding({4, 0, 5, 0});
    c.Add({100, 30});
    RectTransform& hidden = c.Add({100, 40});
    c.Add({120, 50});
    hidden.gameObject().SetActive(false);
    c.ui.world.Step(0.1f);
    EXPECT_EQ(OffsetFromParentTopLeft(*c.items[0]), Vector2(4, 5));
    EXPECT_EQ(OffsetFromParentTopLeft(*c.items[2]), Vector2(4, 45));
    EXPECT_EQ(c.group.preferredHeight(), 5 + 30 + 10 + 50.0f);

    // Activation alone must bring the child back into the stack: it takes the place at 45 and
    // pushes the last one to 45 + 40 + 10 = 95.
    hidden.gameObject().SetActive(true);
    c.ui.world.Step(0.1f);
    EXPECT_EQ(OffsetFromParentTopLeft(*c.items[1]), Vector2(4, 45));
    EXPECT_EQ(OffsetFromParentTopLeft(*c.items[2]), Vector2(4, 95));

    // A reordering alone is caught at the next canvas update.
    c.items[2]->gameObject().transform().SetAsFirstSibling();
    c.ui.world.Step(0.1f);
    EXPECT_EQ(OffsetFromParentTopLeft(*c.items[2]), Vector2(4, 5));
    // The moved child is 50 high, so the next one starts at 5 + 50 + 10 = 65.
    EXPECT_EQ(OffsetFromParentTopLeft(*c.items[0]), Vector2(4, 65));
}

struct StackRow {
    const char* name;
    TextAnchor alignment;
    // Control lets the group set the child's width; expansion then decides whether that is the
    // full width or just the preferred one.
    bool controlWidth, forceExpandWidth;
    Vector2 first, second;        // offsets of the two children
    float firstWidth;
};

TEST(VerticalLayoutGroup, AlignmentAndControlOfTheCrossAxis) {
    // The two children are 100 and 200 wide and 30 high each, in a 300 x 400 list. Centred, the
    // 60-high stack starts at (400 - 60) / 2 = 170, while each child is centred across by itself:
    // (300 - 100) / 2 = 100 and (300 - 200) / 2 = 50. At the lower right the stack starts at 400 -
    // 60 = 340.
    const StackRow rows[] = {
        {"own sizes, upper left", TextAnchor::UpperLeft, false, false, {0, 0}, {0, 30}, 100},
        {"own sizes, centred", TextAnchor::MiddleCenter, false, false, {100, 170}, {50, 200}, 100},
        {"own sizes, lower right", TextAnchor::LowerRight, false, false, {200, 340}, {100, 370}, 100},
        {"controlled width, expanded: full width", TextAnchor::UpperLeft, true, true, {0, 0}, {0, 30}, 300},
        {"controlled width without expansion: the preferred width (none)", TextAnchor::UpperLeft, true, false, {0, 0},
         {0, 30}, 0},
    };
    for (const StackRow& row : rows) {
        SCOPED_TRACE(row.name);
        Column c;
        c.group.SetChildAlignment(row.alignment);
        c.group.SetChildControlWidth(row.controlWidth);
        c.group.SetChildForceExpandWidth(row.forceExpandWidth);
        c.Add({100, 30});
        c.Add({200, 30});
        // Lays the list out at once, so no world step is needed before the offsets are read.
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(c.list);
        EXPECT_EQ(OffsetFromParentTopLeft(*c.items[0]), row.first);
        EXPECT_EQ(OffsetFromParentTopLeft(*c.items[1]), row.second);
        EXPECT_EQ(c.items[0]->rect().width, row.firstWidth);
    }
}

TEST(HorizontalLayoutGroup, SpareSpaceGoesToFlexibleChildrenInProportion) {
    UiWorld ui;
    RectTransform& row = engine::ui::CreateElement("Row", ui.root(), {440, 50});
    auto& group = row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    group.SetChildControlWidth(true);
    group.SetSpacing(10);
    group.SetPadding({15, 15, 0, 0});
    // Created with no width, so the 100 checked below can only come from the preferred width. It
    // sets no flexible width and takes no part of the spare space.
    RectTransform& fixed = engine::ui::CreateElement("Fixed", row.gameObject().transform(), {0, 50});
    fixed.gameObject().AddComponent<engine::ui::LayoutElement>().SetPreferredWidth(100);
    RectTransform& one = engine::ui::CreateElement("One", row.gameObject().transform(), {0, 50});
    one.gameObject().AddComponent<engine::ui::LayoutElement>().SetFlexibleWidth(1);
    RectTransform& three = engine::ui::CreateElement("Three", row.gameObject().transform(), {0, 50});
    three.gameObject().AddComponent<engine::ui::LayoutElement>().SetFlexibleWidth(3);
    // The group must skip this child entirely: it gets no share, adds no third spacing and keeps
    // its odd width of 77.
    RectTransform& ignored = engine::ui::CreateElement("Ignored", row.gameObject().transform(), {77, 50});
    ignored.gameObject().AddComponent<engine::ui::LayoutElement>().SetIgnoreLayout(true);

    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // 440 - 30 padding - 20 spacing - 100 fixed = 290 spare: 72.5 and 217.5.
    EXPECT_EQ(fixed.rect().width, 100.0f);
    EXPECT_EQ(one.rect().width, 72.5f);
    EXPECT_EQ(three.rect().width, 217.5f);
    EXPECT_EQ(OffsetFromParentTopLeft(three).x, 15 + 100 + 10 + 72.5f + 10);
    EXPECT_EQ(ignored.rect().width, 77.0f);
    EXPECT_EQ(ignored.anchorMin(), Vector2(0.5f, 0.5f));  // left alone
}

// Heights depend on widths here: a text can tell how many lines it needs only once the group has
// given it the full 200. The fitter then takes the content's height from the sum of its children.
TEST(VerticalLayoutGroup, WrappedTextsTakeTheirHeightAtTheWidthTheyGet) {
    UiWorld ui;
    RectTransform& content = engine::ui::CreateElement("Content", ui.root(), {200, 0});
    auto& group = content.gameObject().AddComponent<VerticalLayoutGroup>();
    group.SetChildControlWidth(true);
    group.SetChildControlHeight(true);
    group.SetChildForceExpandWidth(true);
    content.gameObject().AddComponent<engine::ui::ContentSizeFitter>().SetVerticalFit(
        engine::ui::ContentSizeFitter::FitMode::PreferredSize);
    // 20-pixel characters are 10 wide: twenty to a 200-wide line.
    auto& longLine = engine::ui::CreateText("Line", content.gameObject().transform(),
                                            "the quick brown fox jumps over the lazy dog", 20);
    // The markup must not count towards wrapping: the visible text has two characters and fits one
    // line, while the raw string of 25 would need two.
    auto& shortLine = engine::ui::CreateText("Line", content.gameObject().transform(), "<color=#FF0000>hi</color>", 20);
    engine::ui::Canvas::ForceUpdateCanvases();
    // The 43 characters break into "the quick brown fox", "jumps over the lazy" and "dog", so
    // three lines of 20.
    EXPECT_EQ(longLine.rectTransform().rect().size(), Vector2(200, 60));
    EXPECT_EQ(shortLine.rectTransform().rect().size(), Vector2(200, 20));
    EXPECT_EQ(OffsetFromParentTopLeft(shortLine.rectTransform()).y, 60.0f);
    EXPECT_EQ(content.rect().height, 80.0f);

    shortLine.SetText("a longer line than twenty characters");
    ui.world.Step(0.1f);
    // The new text takes two lines, broken before "twenty", so the content grows to 60 + 40.
    // Setting the text has to be enough to get the layout redone in the next step.
    EXPECT_EQ(content.rect().height, 100.0f);
}

}  // namespace
