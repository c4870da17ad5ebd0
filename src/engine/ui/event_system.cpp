// Hit-testing, pointer routing, selection and key delivery.
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace engine::ui {

namespace {

// The first object on the path from `start` up to the root with an enabled component that
// implements I.
template <typename I>
GameObject* HandlerOf(GameObject* start) {
    for (GameObject* o = start; o != nullptr;
         o = o->transform().parent() != nullptr ? &o->transform().parent()->gameObject() : nullptr) {
        // An object being destroyed is passed over, but the walk goes on to its parents, so one of
        // them can still take the event.
        if (o->IsBeingDestroyed()) continue;
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Component& c = o->componentAt(i);
            if (As<I>(c) != nullptr && c.isActiveAndEnabled()) return o;
        }
    }
    return nullptr;
}

// Delivers to every enabled component of `target` that implements I, re-checking each one
// before its call (an earlier handler may have disabled or destroyed it).
template <typename I, typename F>
void Execute(GameObject* target, F&& call) {
    if (target == nullptr) return;
    Ref<GameObject> hold(target);
    std::vector<Ref<Component>> handlers;
    for (std::size_t i = 0; i < target->componentCount(); ++i) {
        Component& c = target->componentAt(i);
        // Handlers are gathered before the first call, because a handler may add or remove
        // components and shift the indexes of a live loop.
        if (As<I>(c) != nullptr) handlers.emplace_back(&c);
    }
    for (const Ref<Component>& h : handlers) {
        Component* c = h.Get();
        if (c == nullptr || !c->isActiveAndEnabled() || c->IsBeingDestroyed()) continue;
        c->world().objects().Call(*c, "a UI event handler", [&] { call(*As<I>(*c)); });
    }
}

GameObject* ParentOf(GameObject* o) {
    Transform* p = o != nullptr ? o->transform().parent() : nullptr;
    return p != nullptr ? &p->gameObject() : nullptr;
}

// Climbs from the object itself to the root, and one enabled mask that misses the point is enough
// to reject it. A mask on an object without a RectTransform clips nothing.
bool InsideMasks(const GameObject& object, Vector2 point) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        for (RectMask2D* mask : o.GetComponents<RectMask2D>()) {
            if (!mask->enabled()) continue;
            const RectTransform* rt = o.GetComponent<RectTransform>();
            if (rt != nullptr && !RectTransformUtility::RectangleContainsScreenPoint(*rt, point)) return false;
        }
    }
    return true;
}

// Collects in draw order: an object's own graphics, then its children by index, so later entries
// lie in front. An inactive object drops its whole subtree. Disabled graphics are still collected
// here and are turned down later by Graphic::Raycast.
void CollectGraphics(GameObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy() || object.IsBeingDestroyed()) return;
    for (Graphic* g : object.GetComponents<Graphic>()) out.push_back(g);
    Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) CollectGraphics(t.GetChild(i).gameObject(), out);
}

}  // namespace

EventSystem* EventSystem::current() { return Find(World::Current()); }

EventSystem* EventSystem::Find(World& world) {
    if (EventSystem* es = Service<EventSystem>::Find(world); es != nullptr && es->isActiveAndEnabled()) return es;
    for (EventSystem* es : world.objects().FindAllOfType<EventSystem>(false)) {
        if (es->isActiveAndEnabled()) {
            // The system found by the search is registered, so the next lookup can return it
            // without searching again.
            Service<EventSystem>::Register(*es);
            return es;
        }
    }
    return nullptr;
}

void EventSystem::OnEnable() { Service<EventSystem>::Register(*this); }

void EventSystem::OnDisable() {
    Reset();
    Service<EventSystem>::Release(*this);
}

// Forgets hover, press and drag without delivering exit, up or end-drag events. The selection is
// not touched.
void EventSystem::Reset() {
    pointer_ = PointerEventData{};
    pressed_ = false;
}

void EventSystem::Update() {
    if (auto* module = GetComponent<StandaloneInputModule>(); module != nullptr && module->enabled()) {
        module->Process(*this);
    }
}

namespace {

std::vector<Graphic*> Raycast(World& world, Vector2 screenPoint, bool firstOnly) {
    CanvasUpdateRegistry& registry = CanvasUpdateRegistry::Of(world);
    // Pending layout work is done first, so that the hit tests below use current rectangles.
    registry.PerformUpdate();
    std::vector<Canvas*> roots;
    for (Canvas* c : registry.Canvases()) {
        if (!c->isActiveAndEnabled() || !c->coversScreen()) continue;
        auto* raycaster = c->GetComponent<GraphicRaycaster>();
        if (raycaster == nullptr || !raycaster->enabled()) continue;
        roots.push_back(c);
    }
    // Sorted ascending and then walked backwards. The sort has to be stable so that, among equal
    // orders, the canvas listed later is tested first: A(0), B(5), C(5) are visited as C, B, A.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    std::vector<Graphic*> hits;
    for (auto canvas = roots.rbegin(); canvas != roots.rend(); ++canvas) {
        std::vector<Graphic*> drawn;
        CollectGraphics((*canvas)->gameObject(), drawn);
        for (auto g = drawn.rbegin(); g != drawn.rend(); ++g) {
            Graphic& graphic = **g;
            if (!graphic.Raycast(screenPoint)) continue;
            if (!CanvasGroup::AllowsRaycasts(graphic.gameObject())) continue;
            if (!InsideMasks(graphic.gameObject(), screenPoint)) continue;
            hits.push_back(&graphic);
            // The walk runs front to back, so the first graphic to pass all the filters is the
            // front-most and the rest need no test.
            if (firstOnly) return hits;
        }
    }
    return hits;
}

}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(World& world, Vector2 screenPoint) {
    return Raycast(world, screenPoint, false);
}

GameObject* EventSystem::RaycastFirst(World& world, Vector2 screenPoint) {
    std::vector<Graphic*> hits = Raycast(world, screenPoint, true);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // Covers both deliveries below; without it a handler that selects something would re-enter
    // this method halfway through a change.
    if (selecting_) {
        Log::Warning("a selection change from inside a select or deselect handler is ignored");
        return;
    }
    if (selected_.Get() == selected) return;
    selecting_ = true;
    BaseEventData data{this};
    GameObject* old = selected_.Get();
    // Stored before the handlers run, so OnDeselect already sees the new object as the current
    // selection.
    selected_ = selected;
    Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Read again from the reference, because a deselect handler may have destroyed the new object;
    // Execute does nothing for null.
    Execute<ISelectHandler>(selected_.Get(), [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

void EventSystem::ProcessHover(GameObject* hit) {
    GameObject* old = pointer_.pointerEnter.Get();
    // Moving within the same object sends no enter or exit events.
    if (old == hit) return;
    // The part of the old path below the common ancestor gets exits, the new part enters.
    std::vector<GameObject*> oldPath;
    for (GameObject* o = old; o != nullptr; o = ParentOf(o)) oldPath.push_back(o);
    std::vector<GameObject*> newPath;
    for (GameObject* o = hit; o != nullptr; o = ParentOf(o)) newPath.push_back(o);
    // Both paths run from the object upwards, so the first shared entry is the nearest common
    // ancestor. Going from root/panel/a to root/panel/b gives panel: only a exits and only b
    // enters. With nothing shared it stays null, and both whole paths are notified.
    GameObject* common = nullptr;
    for (GameObject* o : newPath) {
        if (std::find(oldPath.begin(), oldPath.end(), o) != oldPath.end()) {
            common = o;
            break;
        }
    }
    // Both lists are completed before any delivery and hold references, since a handler may
    // destroy or reparent objects on these paths.
    std::vector<Ref<GameObject>> exits;
    for (GameObject* o : oldPath) {
        if (o == common) break;
        exits.emplace_back(o);
    }
    std::vector<Ref<GameObject>> enters;
    for (GameObject* o : newPath) {
        if (o == common) break;
        enters.emplace_back(o);
    }
    // Updated before delivery, so exit handlers already see the new hover target. Exits then go
    // out before enters, each list starting at the deepest object.
    pointer_.pointerEnter = hit;
    for (const Ref<GameObject>& o : exits) {
        Execute<IPointerExitHandler>(o.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    }
    for (const Ref<GameObject>& o : enters) {
        Execute<IPointerEnterHandler>(o.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
    }
}

void EventSystem::PointerMove(Vector2 position) {
    pointer_.eventSystem = this;
    // Has to be computed before the position is overwritten.
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    GameObject* hit = RaycastFirst(world(), position);
    pointer_.pointerCurrentRaycast = hit;
    ProcessHover(hit);
    // PointerDown and PointerUp also pass through here, so the check for a zero delta keeps a
    // press or release on the spot from producing a drag event.
    if (pressed_ && pointer_.delta != Vector2::zero()) ProcessDrag();
}

void EventSystem::ProcessDrag() {
    GameObject* drag = pointer_.pointerDrag.Get();
    if (drag == nullptr) return;
    if (!pointer_.dragging) {
        const Vector2 moved = pointer_.position - pointer_.pressPosition;
        // Distance is measured from the press, not from the last move, so slow drags add up.
        // Squares are compared to avoid a root: at the default threshold of 10, a move of (6, 8)
        // gives 100 and starts the drag, while (6, 7) gives 85 and does not.
        if (moved.sqrMagnitude() < dragThreshold_ * dragThreshold_) return;
        pointer_.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        // The drag takes the press over from another object: that one gets its up, no click.
        GameObject* press = pointer_.pointerPress.Get();
        // When the same object took the press and the drag, it keeps the press and can still be
        // clicked on release.
        if (press != nullptr && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.pointerPress.Reset();
            pointer_.rawPointerPress.Reset();
            pointer_.eligibleForClick = false;
        }
        // The handlers just called may have destroyed the drag target, so it is read again. If it
        // survives, the move that begins the drag also delivers the first OnDrag.
        drag = pointer_.pointerDrag.Get();
        if (drag == nullptr) return;
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::PointerDown(Vector2 position, int button) {
    // Brings hover and the raycast result up to date before the press uses them. This happens for
    // other buttons too, although their press is then ignored.
    PointerMove(position);
    if (button != 0 || pressed_) return;
    pressed_ = true;
    pointer_.button = button;
    pointer_.pressPosition = position;
    // The move above left its own delta behind; a press reports none.
    pointer_.delta = Vector2::zero();
    pointer_.dragging = false;
    pointer_.eligibleForClick = true;
    GameObject* hit = pointer_.pointerCurrentRaycast.Get();

    // Pressing inside the selected object keeps the selection. Anything else clears it before the
    // down handlers run, so a selection made by one of them is not wiped afterwards.
    if (HandlerOf<ISelectHandler>(hit) != selected_.Get()) SetSelectedGameObject(nullptr);

    GameObject* press = HandlerOf<IPointerDownHandler>(hit);
    pointer_.rawPointerPress = hit;
    // Recorded before OnPointerDown is delivered, so that handler can already see which object
    // would receive a drag.
    pointer_.pointerDrag = HandlerOf<IDragHandler>(hit);
    if (press != nullptr) {
        pointer_.pointerPress = press;
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    } else {
        // Without a down handler, the click handler is remembered as the pressed object, so the
        // release has something to compare with.
        pointer_.pointerPress = HandlerOf<IPointerClickHandler>(hit);
    }
}

void EventSystem::PointerUp(Vector2 position, int button) {
    // This last move may itself start a drag and cancel the click, so it has to come before the
    // checks below.
    PointerMove(position);
    if (button != 0 || !pressed_) return;
    GameObject* hit = pointer_.pointerCurrentRaycast.Get();
    GameObject* press = pointer_.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    // Read again because the up handler may have destroyed the pressed object.
    press = pointer_.pointerPress.Get();
    // Handlers are compared, not the graphics hit: pressing a button's label and releasing over
    // its icon still clicks, as both lead up to the same button.
    if (press != nullptr && pointer_.eligibleForClick && HandlerOf<IPointerClickHandler>(hit) == press) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    if (pointer_.dragging) {
        Execute<IEndDragHandler>(pointer_.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    }
    // The press state is cleared only after up, click and end-drag, so those handlers still see it
    // in the event data.
    pressed_ = false;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pointer_.pointerPress.Reset();
    pointer_.rawPointerPress.Reset();
    pointer_.pointerDrag.Reset();
}

void EventSystem::SendText(std::string_view utf8) {
    Execute<IKeyInputHandler>(selected_.Get(), [&](IKeyInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::SendKeyDown(KeyCode key) {
    Execute<IKeyInputHandler>(selected_.Get(), [&](IKeyInputHandler& h) { h.OnKeyDown(key); });
}

void StandaloneInputModule::Process(EventSystem& eventSystem) {
    InputState& input = InputState::Of(world());
    if (input.pointerPresent()) {
        const Vector2 position = input.mousePosition();
        // A resting pointer is not reported again. The seen_ flag lets the first position through
        // even when it equals the initial lastPointer_.
        if (!seen_ || position != lastPointer_) {
            seen_ = true;
            lastPointer_ = position;
            eventSystem.PointerMove(position);
        }
        // Down goes before up, so a press and release that arrive in the same frame still make a
        // full click.
        if (input.GetMouseButtonDown(0)) eventSystem.PointerDown(position);
        if (input.GetMouseButtonUp(0)) eventSystem.PointerUp(position);
    }
    // Keys follow the pointer, so a click that changes the selection in this frame also redirects
    // the text and keys typed in it.
    const std::string typed = input.inputString();
    if (!typed.empty()) eventSystem.SendText(typed);
    for (KeyCode key : input.KeysDown()) eventSystem.SendKeyDown(key);
}

}  // namespace engine::ui
