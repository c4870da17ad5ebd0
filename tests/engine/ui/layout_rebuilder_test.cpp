// A rebuild keeps what it gathered of a subtree between rebuilds: after each kind of hierarchy
// change it must place everything as a rebuild that gathers afresh does.
#include "engine/ui/layout_rebuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/object_store.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "layout_test_helpers.h"
#include "support/ui_world.h"

namespace {

using engine::Transform;
using engine::Vector2;
using engine::ui::ContentSizeFitter;
using engine::ui::CreateElement;
using engine::ui::HorizontalLayoutGroup;
using engine::ui::LayoutElement;
using engine::ui::LayoutRebuilder;
using engine::ui::Rect;
using engine::ui::RectTransform;
using engine::ui::VerticalLayoutGroup;
using testing_support::UiWorld;

// A list stacking rows of set heights (one inactive, one with a child of its own) and a row
// laying out two boxes, whose size fitter starts disabled.
struct Screen {
    UiWorld ui;
    RectTransform* list;
    RectTransform *a, *b, *bInner, *c, *d, *row, *r1, *r2;
    LayoutElement* cElement;
    ContentSizeFitter* rowFitter;

    static LayoutElement& Height(RectTransform& rect, float height) {
        auto& e = rect.gameObject().AddComponent<LayoutElement>();
        e.SetPreferredHeight(height);
        return e;
    }

    Screen() {
        list = &CreateElement("List", ui.root(), {300, 0});
        auto& stack = list->gameObject().AddComponent<VerticalLayoutGroup>();
        stack.SetSpacing(10);
        stack.SetChildControlHeight(true);
        list->gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        Transform& at = list->gameObject().transform();
        a = &CreateElement("A", at, {300, 1});
        Height(*a, 50);
        b = &CreateElement("B", at, {300, 1});
        Height(*b, 60);
        bInner = &CreateElement("Inner", b->gameObject().transform(), {20, 20});
        bInner->SetAnchoredPosition({5, 5});
        c = &CreateElement("C", at, {300, 1});
        cElement = &Height(*c, 70);
        d = &CreateElement("D", at, {300, 1});
        Height(*d, 40);
        d->gameObject().SetActive(false);
        row = &CreateElement("Row", at, {300, 1});
        Height(*row, 40);
        row->gameObject().AddComponent<HorizontalLayoutGroup>().SetSpacing(5);
        rowFitter = &row->gameObject().AddComponent<ContentSizeFitter>();
        rowFitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
        rowFitter->SetEnabled(false);
        r1 = &CreateElement("R1", row->gameObject().transform(), {40, 40});
        r2 = &CreateElement("R2", row->gameObject().transform(), {60, 40});
    }

    // Every element under the list, depth first, with where it sits and its rectangle.
    struct Placed {
        engine::Vector3 position;
        Rect rect;
        bool operator==(const Placed&) const = default;
    };
    std::vector<Placed> Placements() const {
        std::vector<Placed> out;
        std::function<void(const Transform&)> walk = [&](const Transform& t) {
            if (const RectTransform* r = t.gameObject().GetComponent<RectTransform>()) {
                out.push_back({t.localPosition(), r->rect()});
            }
            for (std::size_t i = 0; i < t.childCount(); ++i) walk(t.GetChild(i));
        };
        walk(list->gameObject().transform());
        return out;
    }
};

struct ChangeRow {
    const char* name;
    std::function<void(Screen&)> change;
};

TEST(LayoutRebuilder, AfterEachHierarchyChangeARebuildPlacesAsOneGatheringAfresh) {
    const std::vector<ChangeRow> rows = {
        {"a child moved first", [](Screen& s) { s.c->gameObject().transform().SetSiblingIndex(0); }},
        {"a child moved into the row", [](Screen& s) { s.a->gameObject().transform().SetParent(&s.row->gameObject().transform(), false); }},
        {"a child of the row moved into the list", [](Screen& s) { s.r2->gameObject().transform().SetParent(&s.list->gameObject().transform(), false); }},
        {"a child deactivated", [](Screen& s) { s.b->gameObject().SetActive(false); }},
        {"an inactive child activated", [](Screen& s) { s.d->gameObject().SetActive(true); }},
        {"a child created", [](Screen& s) { Screen::Height(CreateElement("E", s.list->gameObject().transform(), {300, 1}), 30); }},
        {"a group added to a child", [](Screen& s) { s.b->gameObject().AddComponent<VerticalLayoutGroup>(); }},
        {"a disabled fitter enabled", [](Screen& s) { s.rowFitter->SetEnabled(true); }},
        {"a child's layout element disabled", [](Screen& s) { s.cElement->SetEnabled(false); }},
        {"a child ignored by the group", [](Screen& s) { s.cElement->SetIgnoreLayout(true); }},
        {"a child destroyed at the end of the frame", [](Screen& s) { engine::Destroy(s.b->gameObject()); }},
        {"a child destroyed at once", [](Screen& s) { engine::DestroyImmediate(s.a->gameObject()); }},
        {"a component of a child destroyed at once", [](Screen& s) { engine::DestroyImmediate(*s.cElement); }},
    };
    for (const ChangeRow& row : rows) {
        SCOPED_TRACE(row.name);
        Screen kept;
        Screen fresh;
        LayoutRebuilder::ForceRebuildLayoutImmediate(*kept.list);
        LayoutRebuilder::ForceRebuildLayoutImmediate(*fresh.list);
        const auto before = fresh.Placements();
        ASSERT_EQ(kept.Placements(), before);

        {
            engine::WorldScope in(kept.ui.world);
            row.change(kept);
            LayoutRebuilder::ForceRebuildLayoutImmediate(*kept.list);
        }
        row.change(fresh);
        // Whatever was kept is stale for this one.
        fresh.ui.world.objects().NoteHierarchyChange();
        LayoutRebuilder::ForceRebuildLayoutImmediate(*fresh.list);
        const auto after = fresh.Placements();
        EXPECT_NE(after, before) << "the change moves nothing, so it shows nothing";
        EXPECT_EQ(kept.Placements(), after);
    }
}

// Roots rebuilt in turn each keep their own lists: neither takes the other's.
TEST(LayoutRebuilder, RootsRebuiltInTurnKeepTheirOwnLists) {
    Screen s;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*s.list);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*s.row);
    s.r1->SetSizeDelta({50, 40});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*s.row);
    EXPECT_EQ(ui_test::OffsetFromParentTopLeft(*s.r2), Vector2(55, 0));
    s.a->gameObject().GetComponent<LayoutElement>()->SetPreferredHeight(80);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*s.list);
    EXPECT_EQ(ui_test::OffsetFromParentTopLeft(*s.c), Vector2(0, 80 + 10 + 60 + 10));
}

}  // namespace

// A layout marked any number of times in a frame is rebuilt at the frame's update, and marked
// again after it, is rebuilt again; a marked layout destroyed before the update is skipped.
TEST(LayoutRebuilder, AMarkedLayoutIsRebuiltAtTheNextUpdateAndAgainOnceMarkedAgain) {
    struct Frame {
        std::vector<float> heights;  // the row C's preferred height, set in turn (each marks it)
        bool destroyRowFirst = false;  // the last row, marked, destroyed at once before the update
    };
    const Frame frames[] = {{{80}}, {{90, 100, 100}}, {{}}, {{110}}, {{120}, true}, {{130, 140}}};
    Screen s;
    engine::WorldScope in(s.ui.world);
    auto& registry = engine::ui::CanvasUpdateRegistry::Of(s.ui.world);
    registry.PerformUpdate();
    float height = 70;
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        for (float h : frames[i].heights) {
            s.cElement->SetPreferredHeight(h);
            height = h;
        }
        if (frames[i].destroyRowFirst) {
            LayoutRebuilder::MarkLayoutForRebuild(*s.r1);
            engine::DestroyImmediate(s.row->gameObject());
        }
        registry.PerformUpdate();
        EXPECT_EQ(s.c->rect().height, height);
    }
}
