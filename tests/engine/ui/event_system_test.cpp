// Routing pointer input: what is hit, which handler gets it, clicks, hover, drags and the input
// module.
#include "engine/ui/event_system.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "support/ui_world.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::PointerEventData;
using engine::ui::RectTransform;
using engine::ui::UiDriver;
using testing_support::UiWorld;

// Records every pointer event it gets as "name.Event", with the object that was hit for clicks.
class PointerLog final : public engine::Component,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerUpHandler,
                         public engine::ui::IPointerClickHandler,
                         public engine::ui::IPointerEnterHandler,
                         public engine::ui::IPointerExitHandler {
public:
    // The logs of a test append to one shared vector, so its order also shows the order of events
    // between different objects.
    explicit PointerLog(std::vector<std::string>& log) : log_(log) {}
    // Optional extra reaction to a click; empty unless a test sets it, so it is tested before the
    // call.
    std::function<void(PointerEventData&)> onClick;

    void OnPointerDown(PointerEventData&) override { Add("Down"); }
    void OnPointerUp(PointerEventData&) override { Add("Up"); }
    // Logs the object under the pointer next to the one that handles the click, as the two differ
    // when a child without a working handler was hit: "Row.Click@Icon". The entry is written
    // before onClick runs, because that callback may destroy this very object.
    void OnPointerClick(PointerEventData& e) override {
        GameObject* hit = e.pointerCurrentRaycast.Get();
        Add("Click@" + (hit != nullptr ? hit->name() : std::string("none")));
        if (onClick) onClick(e);
    }
    void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(PointerEventData&) override { Add("Exit"); }

private:
    void Add(const std::string& what) { log_.push_back(name() + "." + what); }
    std::vector<std::string>& log_;
};

// The UiWorld base is built before the members, so root() can already be used to create the panel.
// The panel is 600 x 600 in the middle of a 1080 x 1920 screen, which leaves room around it for
// clicks that miss it.
struct Screen : UiWorld {
    std::vector<std::string> log;
    Image& panel = engine::ui::CreateImage("Panel", root(), engine::Color::white(), {600, 600});

    // Adds an image under the given parent, with the position taken relative to that parent.
    // Images made later lie in front of earlier siblings, so tests that overlap boxes depend on
    // the order of their calls.
    Image& Box(const char* name, engine::Transform& parent, Vector2 position, Vector2 size = {100, 100}) {
        Image& image = engine::ui::CreateImage(name, parent, engine::Color::white(), size);
        image.rectTransform().SetAnchoredPosition(position);
        return image;
    }
};

TEST(EventSystem, EventsGoToTheNearestAncestorThatHandlesThem) {
    Screen s;
    Image& row = s.Box("Row", s.panel.gameObject().transform(), {0, 0}, {300, 100});
    row.gameObject().AddComponent<PointerLog>(s.log);
    // The icon lies wholly within the row: x from -125 to -75 in a row that spans -150 to 150.
    Image& icon = s.Box("Icon", row.gameObject().transform(), {-100, 0}, {50, 50});
    // A handler that is switched off does not count: the row still takes the events.
    icon.gameObject().AddComponent<PointerLog>(s.log).SetEnabled(false);

    UiDriver::Click("Canvas/Panel/Row/Icon");
    // The icon is what the pointer hits, as the click entry shows, but the search for a handler
    // climbs to the row. Enter comes first because the click moves the pointer there.
    EXPECT_EQ(s.log, (std::vector<std::string>{"Row.Enter", "Row.Down", "Row.Up", "Row.Click@Icon"}));
}

TEST(EventSystem, AClickNeedsTheDownAndTheUpOnTheSameElement) {
    Screen s;
    s.Box("A", s.panel.gameObject().transform(), {-150, 0}).gameObject().AddComponent<PointerLog>(s.log);
    s.Box("B", s.panel.gameObject().transform(), {150, 0}).gameObject().AddComponent<PointerLog>(s.log);
    UiDriver::Press("Canvas/Panel/A");
    UiDriver::Release("Canvas/Panel/B");
    // Moving to B for the release swaps the hover first. The up event then goes to A, which got
    // the down, and not to B; as the two differ, neither gets a click.
    EXPECT_EQ(s.log, (std::vector<std::string>{"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.Up"}));
}

TEST(EventSystem, HoverSendsExitsAndEntersOnlyBelowTheCommonAncestor) {
    Screen s;
    Image& row = s.Box("Row", s.panel.gameObject().transform(), {0, 0}, {400, 100});
    row.gameObject().AddComponent<PointerLog>(s.log);
    s.Box("Left", row.gameObject().transform(), {-100, 0}).gameObject().AddComponent<PointerLog>(s.log);
    s.Box("Right", row.gameObject().transform(), {100, 0}).gameObject().AddComponent<PointerLog>(s.log);
    UiDriver::Hover("Canvas/Panel/Row/Left");
    UiDriver::Hover("Canvas/Panel/Row/Right");
    UiDriver::MovePointer({5, 5});
    // Entering runs from the inner object outwards: Left, then Row. Going from Left to Right
    // leaves Row out, since it is an ancestor of both and stays hovered. The point (5, 5) is off
    // the panel, so Right and Row are left, again from the inside out.
    EXPECT_EQ(s.log, (std::vector<std::string>{"Left.Enter", "Row.Enter", "Left.Exit", "Right.Enter", "Right.Exit",
                                               "Row.Exit"}));
}

// One way to arrange the screen before a single click on the OK button's position, with what must
// come of it.
struct ButtonRow {
    const char* name;
    std::function<void(Screen&, Button&)> arrange;
    int buttonClicks;
    // Holds the panel's own events too, since panel and backdrop write to the same log; the prefix
    // tells them apart.
    std::vector<std::string> backdropEvents;  // what the handler behind the panel got
};

TEST(EventSystem, ButtonsClickOnlyWhenInteractableAndReachable) {
    // Two cases look alike but end differently. A button that is not interactable still takes the
    // event and does nothing with it, so the panel gets none. A button that is switched off is no
    // handler any more, so the event climbs to the panel, while the object hit is still OK.
    const std::vector<ButtonRow> rows = {
        {"interactable", [](Screen&, Button&) {}, 1, {}},
        {"not interactable: swallowed, nothing behind gets it",
         [](Screen&, Button& b) { b.SetInteractable(false); }, 0, {}},
        {"button switched off: the click goes on up to the panel",
         [](Screen&, Button& b) { b.SetEnabled(false); }, 0, {"Panel.Down", "Panel.Up", "Panel.Click@OK"}},
        {"a canvas group that forbids interaction", [](Screen& s, Button&) {
             // The group sits on the panel and reaches down to the button, which then acts like
             // one that is not interactable itself.
             s.panel.gameObject().AddComponent<engine::ui::CanvasGroup>().SetInteractable(false);
         }, 0, {}},
        {"a canvas group that lets the pointer through: the backdrop gets it", [](Screen& s, Button&) {
             // This takes the panel and the button below it out of hit testing, so the click lands
             // on the backdrop behind them.
             s.panel.gameObject().AddComponent<engine::ui::CanvasGroup>().SetBlocksRaycasts(false);
         }, 0, {"Backdrop.Down", "Backdrop.Up", "Backdrop.Click@Backdrop"}},
        {"a nested group that ignores its parent's", [](Screen& s, Button& b) {
             s.panel.gameObject().AddComponent<engine::ui::CanvasGroup>().SetInteractable(false);
             // Cuts the button off from the panel's group, whose ban on interaction would
             // otherwise hold for it as well.
             b.gameObject().AddComponent<engine::ui::CanvasGroup>().SetIgnoreParentGroups(true);
         }, 1, {}},
        {"covered by a blocker on top", [](Screen& s, Button&) {
             // Created last under the root, so it lies in front. A fully transparent colour does
             // not stop it from being hit, and it has no handler. The backdrop gets nothing
             // either: it is a sibling of the blocker, not an ancestor, and events climb only
             // through ancestors.
             engine::ui::CreateImage("Blocker", s.root(), engine::Color::clear(), {1080, 1920});
         }, 0, {}},
        {"covered by a graphic that takes no raycasts: still reached", [](Screen& s, Button&) {
             engine::ui::CreateImage("Glass", s.root(), engine::Color::clear(), {1080, 1920}).SetRaycastTarget(false);
         }, 1, {}},
        {"a canvas above with a higher sorting order covers it", [](Screen&, Button&) {
             // Between canvases the sorting order decides, here 5 against the lower one of the
             // main canvas.
             GameObject& top = engine::ui::CreateCanvas("Top", 5);
             engine::ui::CreateImage("Cover", top.transform(), engine::Color::clear(), {1080, 1920});
         }, 0, {}},
        {"a canvas above without a raycaster lets it through", [](Screen&, Button&) {
             GameObject& top = engine::ui::CreateCanvas("Top", 5);
             // Without its raycaster the canvas takes no part in hit testing, however high it is
             // sorted.
             top.GetComponent<engine::ui::GraphicRaycaster>()->SetEnabled(false);
             engine::ui::CreateImage("Cover", top.transform(), engine::Color::clear(), {1080, 1920});
         }, 1, {}},
    };
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.name);
        Screen s;
        // Behind everything, a full-screen backdrop with a handler.
        Image& backdrop = engine::ui::CreateImage("Backdrop", s.root(), engine::Color::black(), {1080, 1920});
        backdrop.gameObject().AddComponent<PointerLog>(s.log);
        // The panel already exists, so the backdrop would otherwise lie in front of it and take
        // the clicks meant for the button.
        backdrop.gameObject().transform().SetAsFirstSibling();
        s.panel.gameObject().AddComponent<PointerLog>(s.log);
        Button& button = engine::ui::CreateButton("OK", s.panel.gameObject().transform(), "OK");
        int clicks = 0;
        auto counted = button.onClick().Subscribe([&] { ++clicks; });
        row.arrange(s, button);
        // Drops whatever the set-up has logged, so that the list covers the click alone.
        s.log.clear();
        // Clicks a point rather than a named object, so that whatever is in front at that spot
        // gets the click, as the covering rows need.
        UiDriver::ClickAt(UiDriver::ScreenPointOf("Canvas/Panel/OK"));
        EXPECT_EQ(clicks, row.buttonClicks);
        std::vector<std::string> pointerEvents;
        for (const std::string& e : s.log) {
            // Hover events are left out because they reach ancestors even when the button takes
            // the click: the panel is entered in the plain "interactable" row, which expects an
            // empty list.
            if (e.find(".Enter") == std::string::npos && e.find(".Exit") == std::string::npos) pointerEvents.push_back(e);
        }
        EXPECT_EQ(pointerEvents, row.backdropEvents);
    }
}

TEST(EventSystem, MasksClipAndTheFrontMostGraphicWins) {
    Screen s;
    Image& viewport = s.Box("Viewport", s.panel.gameObject().transform(), {0, 0}, {200, 200});
    viewport.gameObject().AddComponent<engine::ui::RectMask2D>();
    Image& inside = s.Box("Row", viewport.gameObject().transform(), {0, 0}, {200, 50});
    // Spans y from -175 to -125, while the viewport ends at -100, so the mask hides it completely.
    // The panel reaches down to -300 and is therefore hit in its place.
    Image& below = s.Box("Row2", viewport.gameObject().transform(), {0, -150}, {200, 50});
    Image& over = s.Box("Badge", inside.gameObject().transform(), {0, 0}, {20, 20});
    (void)over;
    const Vector2 centre = UiDriver::ScreenPointOf("Canvas/Panel/Viewport");
    // A child lies in front of its parent, so the badge wins over the row that holds it.
    EXPECT_EQ(UiDriver::HitAt(centre)->name(), "Badge");
    // The badge reaches 10 to each side and the row 100, so 50 to the right is past the one and
    // still on the other.
    EXPECT_EQ(UiDriver::HitAt(centre + Vector2(50, 0))->name(), "Row");
    // Row2 lies outside the viewport: the point hits what is behind the mask.
    EXPECT_EQ(UiDriver::HitAt(UiDriver::ScreenPointOf("Canvas/Panel/Viewport/Row2"))->name(), "Panel");
    // The same local placement under the panel, outside the mask: now the image itself is hit.
    below.gameObject().transform().SetParent(&s.panel.gameObject().transform(), false);
    EXPECT_EQ(UiDriver::HitAt(UiDriver::ScreenPointOf("Canvas/Panel/Row2"))->name(), "Row2");
}

TEST(EventSystem, ADragTakesThePressOverFromAButtonInsideAScrollView) {
    Screen s;
    engine::ui::ScrollRect& scroll = engine::ui::CreateScrollView("List", s.panel.gameObject().transform(), {300, 200});
    RectTransform& content = *scroll.content();
    Button& first = engine::ui::CreateButton("First", content.gameObject().transform(), "1", {300, 100});
    for (int i = 0; i < 5; ++i) engine::ui::CreateButton("More", content.gameObject().transform(), "...", {300, 100});
    int clicks = 0;
    auto counted = first.onClick().Subscribe([&] { ++clicks; });
    // Lays out the content now; its height and the buttons' positions are read below without a
    // frame in between.
    engine::ui::Canvas::ForceUpdateCanvases();
    // 1 is the top of the list and 0 the bottom. The position is checked before any dragging
    // because the later numbers count from the top.
    ASSERT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);

    // A small wobble is still a tap.
    const Vector2 at = UiDriver::ScreenPointOf("Canvas/Panel/List/Viewport/Content/First");
    UiDriver::PressAt(at);
    UiDriver::MovePointer(at + Vector2(0, 5));
    UiDriver::ReleaseAt(at + Vector2(0, 5));
    EXPECT_EQ(clicks, 1);

    // Past the threshold the scroll view drags and the button gets no click.
    UiDriver::Drag("Canvas/Panel/List/Viewport/Content/First", at + Vector2(0, 200));
    // Still the one click from the tap: once the scroll view has the drag, releasing does not
    // count as a click on the button.
    EXPECT_EQ(clicks, 1);
    // The content moves by the full 200 from the press point, so the stretch up to the threshold
    // is not lost.
    EXPECT_EQ(content.anchoredPosition().y, 200.0f);
    // Six buttons of 100 make 600 of content in a view of 200, which hides 400. Scrolled by 200,
    // that gives 1 - 200 / 400 = 0.5.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-5f);  // 400 of content hidden
    // The button has to be released from its pressed state when the drag takes over, or it would
    // stay down.
    EXPECT_FALSE(first.isPointerDown());
}

TEST(EventSystem, APressSelectsTheControlAndElsewhereClearsIt) {
    Screen s;
    engine::ui::InputField& field = engine::ui::CreateInputField("Name", s.panel.gameObject().transform());
    auto* es = engine::ui::EventSystem::current();
    UiDriver::Click("Canvas/Panel/Name");
    EXPECT_EQ(es->currentSelectedGameObject(), &field.gameObject());
    EXPECT_TRUE(field.isFocused());
    // The corner lies off the panel, where there is no control to select.
    UiDriver::ClickAt({5, 5});
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(field.isFocused());
}

TEST(StandaloneInputModule, FeedsTheWorldsInputToTheEventSystemEachFrame) {
    Screen s;
    Button& button = engine::ui::CreateButton("OK", s.panel.gameObject().transform(), "OK");
    engine::ui::InputField& field = engine::ui::CreateInputField("Chat", s.panel.gameObject().transform());
    // Moves the field up so that it does not cover the button.
    field.rectTransform().SetAnchoredPosition({0, 200});
    int clicks = 0;
    auto counted = button.onClick().Subscribe([&] { ++clicks; });
    std::vector<std::string> submitted;
    auto onSubmit = field.onSubmit().Subscribe([&](const std::string& t) { submitted.push_back(t); });

    const Vector2 at = UiDriver::ScreenPointOf("Canvas/Panel/OK");
    engine::Input::PressPointer(at);
    // Press and release are queued within the same frame; the next step must handle both, in
    // order, for a click to come out.
    engine::Input::ReleasePointer(at);
    EXPECT_EQ(clicks, 0);  // input waits for the next frame
    s.world.Step(0.1f);
    EXPECT_EQ(clicks, 1);

    const Vector2 chat = UiDriver::ScreenPointOf("Canvas/Panel/Chat");
    engine::Input::PressPointer(chat);
    engine::Input::ReleasePointer(chat);
    // The field has to gain the focus in this step, because the text typed next goes to the
    // focused field.
    s.world.Step(0.1f);
    engine::Input::TypeText("hi");
    // Called between the two texts on purpose. Handled in the order of the calls, it would remove
    // the "i" and leave "ho!".
    engine::Input::TapKey(engine::KeyCode::Backspace);
    engine::Input::TypeText("o!");
    s.world.Step(0.1f);
    // Text first, then keys: "hio!" less its last character.
    EXPECT_EQ(field.text(), "hio");
    engine::Input::TapKey(engine::KeyCode::Return);
    s.world.Step(0.1f);
    EXPECT_EQ(submitted, std::vector<std::string>{"hio"});
    // Submitting also ends the editing, so the focus is gone.
    EXPECT_FALSE(field.isFocused());
}

TEST(EventSystem, AHandlerMayDestroyOrHideWhatItClicked) {
    Screen s;
    Image& popup = s.Box("Popup", s.panel.gameObject().transform(), {0, 0}, {300, 300});
    PointerLog& log = popup.gameObject().AddComponent<PointerLog>(s.log);
    // Destroys the object from inside its own click callback, while the event is still being
    // delivered.
    log.onClick = [&](PointerEventData&) { engine::Destroy(popup.gameObject()); };
    Button& close = engine::ui::CreateButton("Close", s.panel.gameObject().transform(), "x");
    // The popup spans y from -150 to 150, so the close button at 250 is clear of it and can be
    // clicked.
    close.rectTransform().SetAnchoredPosition({0, 250});
    auto hide = close.onClick().Subscribe([&] { close.gameObject().SetActive(false); });

    UiDriver::Click("Canvas/Panel/Popup");
    // There is no step between the clicks, so the pointer moves on from an object that has just
    // been passed to Destroy.
    UiDriver::Click("Canvas/Panel/Close");
    // Hiding shows at once, before the step; the destroyed popup is looked up only after it.
    EXPECT_FALSE(UiDriver::IsShown("Canvas/Panel/Close"));
    s.world.Step(0.1f);
    EXPECT_EQ(UiDriver::TryFind("Canvas/Panel/Popup"), nullptr);
    // The popup used to cover this point; with it gone, hit testing finds the panel again.
    EXPECT_EQ(UiDriver::HitAt(UiDriver::ScreenPointOf("Canvas/Panel"))->name(), "Panel");
}

}  // namespace

namespace {

// Logs the press and the stages of a drag with the pointer's x position. The y position is left
// out, as the test moves sideways. It does not handle the pointer's up event, so a release shows
// up as the end of the drag alone.
class DragLog final : public engine::Component,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler {
public:
    explicit DragLog(std::vector<std::string>& log) : log_(log) {}
    void OnPointerDown(PointerEventData&) override { log_.push_back("Down"); }
    void OnBeginDrag(PointerEventData& e) override { log_.push_back(fmt::format("BeginDrag@{}", e.position.x)); }
    void OnDrag(PointerEventData& e) override { log_.push_back(fmt::format("Drag@{}", e.position.x)); }
    void OnEndDrag(PointerEventData& e) override { log_.push_back(fmt::format("EndDrag@{}", e.position.x)); }

private:
    std::vector<std::string>& log_;
};

TEST(EventSystem, DragsBeginPastTheThresholdAndEndAtTheRelease) {
    Screen s;
    Image& handle = s.Box("Handle", s.panel.gameObject().transform(), {0, 0});
    handle.gameObject().AddComponent<DragLog>(s.log);
    const Vector2 at = UiDriver::ScreenPointOf("Canvas/Panel/Handle");
    UiDriver::PressAt(at);
    // 9 is still within the threshold, so this move leaves no entry.
    UiDriver::MovePointer(at + Vector2(9, 0));
    UiDriver::MovePointer(at + Vector2(12, 0));
    UiDriver::MovePointer(at + Vector2(400, 0));  // off the handle: the drag stays with it
    UiDriver::ReleaseAt(at + Vector2(400, 0));
    // The press is at x = 540, the middle of the 1080 wide screen. The move to 552 both begins the
    // drag and counts as its first step. The release happens where the pointer already is, at 940,
    // so it adds EndDrag without another Drag.
    EXPECT_EQ(s.log, (std::vector<std::string>{"Down", "BeginDrag@552", "Drag@552", "Drag@940", "EndDrag@940"}));
}

}  // namespace
