// Finding, tapping, typing into and reading UI elements.
#include "engine/ui/ui_driver.h"

#include <fmt/format.h>

#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace engine::ui {

// Doesn't return, so callers use a pointer straight after their null check with no else branch.
// The reason is written as a predicate: path "Canvas/Ok" with "does not exist" reads "UI element
// 'Canvas/Ok' does not exist".
void UiDriver::Fail(std::string_view path, std::string_view why) {
    throw UiDriverError(fmt::format("UI element '{}' {}", path, why));
}

GameObject* UiDriver::TryFind(std::string_view path) {
    // "Canvas/Panel/Ok" splits into root "Canvas" and rest "Panel/Ok". With no slash the whole
    // path is the root name and the rest is empty, which selects the root itself.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // The search goes on past a root that has the right name but not the rest of the path, so with
    // two roots called "Canvas" the first one that holds the whole path wins.
    for (Scene* scene : World::Current().scenes().LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name() != rootName || root->IsBeingDestroyed()) continue;
            Transform* t = rest.empty() ? &root->transform() : root->transform().Find(rest);
            // The end of the path is checked on its own, since it can be on its way out while its
            // root stays.
            if (t != nullptr && !t->gameObject().IsBeingDestroyed()) return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject& UiDriver::Find(std::string_view path) {
    GameObject* found = TryFind(path);
    if (found == nullptr) Fail(path, "does not exist");
    return *found;
}

std::string UiDriver::PathOf(const GameObject& object) {
    std::vector<std::string_view> names;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) names.push_back(t->gameObject().name());
    std::string path;
    // Names were gathered from the leaf up, so they are joined in reverse. The separator goes in
    // only once the path has text, which keeps a slash off the front.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
    }
    return path;
}

EventSystem& UiDriver::Events() {
    // Looked up on each call, because the driver keeps no state between calls. No element is at
    // fault here, so the error is thrown without going through Fail.
    EventSystem* es = EventSystem::current();
    if (es == nullptr) throw UiDriverError("no enabled EventSystem in the current world: create one (CreateEventSystem)");
    return *es;
}

Vector2 UiDriver::ScreenPointOf(std::string_view path, Vector2 fraction) {
    GameObject& object = Find(path);
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (rt == nullptr) Fail(path, "has no RectTransform");
    // Brings pending layout up to date before the rectangle is read; otherwise an element built or
    // resized just now could be measured at its old size.
    Canvas::ForceUpdateCanvases();
    const Rect r = rt->rect();
    // For a rectangle from (-80, -15) with size (160, 30), fraction (0.5, 0.5) gives (0, 0) and
    // (0, 1) gives the corner (-80, 15). The fraction isn't clamped here, so values outside 0..1
    // give points outside the element.
    const Vector2 local = r.min() + Vector2::Scale(r.size(), fraction);
    return RectTransformUtility::WorldToScreenPoint(object.transform().TransformPoint(local.ToVector3()));
}

GameObject* UiDriver::HitAt(Vector2 screenPoint) { return EventSystem::RaycastFirst(World::Current(), screenPoint); }

namespace {
// A hit on something nested in the target, such as an image inside a control, counts as reaching
// the target. A null hit never does.
bool Within(const GameObject* hit, const GameObject& target) {
    return hit != nullptr && hit->transform().IsChildOf(target.transform());
}
}  // namespace

void UiDriver::Click(std::string_view path) {
    GameObject& target = Find(path);
    if (!target.activeInHierarchy()) Fail(path, "is not shown");
    const Vector2 point = ScreenPointOf(path);
    EventSystem& es = Events();
    // The hit test comes before any event is sent, so a refused tap leaves no press behind.
    GameObject* hit = HitAt(point);
    if (!Within(hit, target)) {
        Fail(path, hit != nullptr ? fmt::format("is covered by '{}'", PathOf(*hit)) : "takes no pointer (no raycast target)");
    }
    es.PointerDown(point);
    es.PointerUp(point);
}

bool UiDriver::TryClick(std::string_view path) {
    GameObject& target = Find(path);
    const Vector2 point = ScreenPointOf(path);
    EventSystem& es = Events();
    // Worked out before the tap, since the handlers it sets off may hide or change the target. The
    // tap is sent whatever the answer, but a missing element, RectTransform or event system still
    // throws.
    const bool reaches = target.activeInHierarchy() && Within(HitAt(point), target);
    es.PointerDown(point);
    es.PointerUp(point);
    return reaches;
}

// Makes the same checks as Click but leaves the pointer down, so the caller has to follow it with
// a release.
void UiDriver::Press(std::string_view path) {
    GameObject& target = Find(path);
    if (!target.activeInHierarchy()) Fail(path, "is not shown");
    const Vector2 point = ScreenPointOf(path);
    GameObject* hit = HitAt(point);
    if (!Within(hit, target)) Fail(path, hit != nullptr ? fmt::format("is covered by '{}'", PathOf(*hit)) : "takes no pointer");
    Events().PointerDown(point);
}

// The point is computed afresh, so if the element has moved since Press the release lands at its
// new centre. Neither visibility nor cover is checked.
void UiDriver::Release(std::string_view path) { Events().PointerUp(ScreenPointOf(path)); }
void UiDriver::ClickAt(Vector2 screenPoint) {
    EventSystem& es = Events();
    es.PointerDown(screenPoint);
    es.PointerUp(screenPoint);
}
void UiDriver::PressAt(Vector2 screenPoint) { Events().PointerDown(screenPoint); }
void UiDriver::ReleaseAt(Vector2 screenPoint) { Events().PointerUp(screenPoint); }
void UiDriver::MovePointer(Vector2 screenPoint) { Events().PointerMove(screenPoint); }
void UiDriver::Hover(std::string_view path) { Events().PointerMove(ScreenPointOf(path)); }

void UiDriver::Drag(std::string_view path, Vector2 to, int steps) {
    Press(path);
    EventSystem& es = Events();
    // The start is the pointer position that Press left behind, so the path begins where the press
    // was made.
    const Vector2 from = es.pointer().position;
    steps = steps < 1 ? 1 : steps;
    // Starts at 1 because the press already covers the start point. From (0, 0) to (100, 0) in 5
    // steps the moves go to x = 20, 40, 60, 80 and 100, so the last one is at the target before
    // the release.
    for (int i = 1; i <= steps; ++i) {
        es.PointerMove(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    }
    es.PointerUp(to);
}

namespace {
// Typed input goes to the selected object: the field must be focused and selected.
void Focus(std::string_view path, InputField& field, EventSystem& es) {
    // A field that is already focused and selected isn't tapped again, so calls to Type in a row
    // carry on in the same field.
    if (!field.isFocused() || es.currentSelectedGameObject() != &field.gameObject()) UiDriver::Click(path);
    if (!field.isFocused()) UiDriver::Fail(path, "did not take the focus (not interactable?)");
}
}  // namespace

void UiDriver::Type(std::string_view path, std::string_view typed) {
    InputField& field = Get<InputField>(path);
    EventSystem& es = Events();
    Focus(path, field, es);
    // Split by code point, not by byte, so a character that takes several UTF-8 bytes is sent
    // whole: "añb" is four bytes but three SendText calls.
    for (char32_t c : text::ToCodePoints(typed)) {
        std::string one;
        text::AppendUtf8(one, c);
        es.SendText(one);
    }
}

void UiDriver::Submit(std::string_view path) {
    InputField& field = Get<InputField>(path);
    EventSystem& es = Events();
    Focus(path, field, es);
    es.SendKeyDown(KeyCode::Return);
}

void UiDriver::SendKey(KeyCode key) { Events().SendKeyDown(key); }

void UiDriver::ChooseOption(std::string_view path, int index) {
    Dropdown& dropdown = Get<Dropdown>(path);
    Click(path);
    if (!dropdown.isExpanded()) Fail(path, "did not open (not interactable?)");
    // Valid indices run from 0 to the count less one: with three options, 3 is refused as "has no
    // option 3 (it has 3)".
    if (index < 0 || index >= static_cast<int>(dropdown.options().size())) {
        Fail(path, fmt::format("has no option {} (it has {})", index, dropdown.options().size()));
    }
    dropdown.Pick(index);
}

namespace {
Text* TextOf(GameObject& object) {
    if (Text* own = object.GetComponent<Text>()) return own;
    // The argument asks for inactive children too. Below an inactive object nothing is active in
    // the hierarchy, so they have to be included there; below an active one, hidden labels are
    // passed over.
    return object.GetComponentInChildren<Text>(!object.activeInHierarchy());
}
}  // namespace

std::string UiDriver::VisibleText(std::string_view path) {
    Text* label = TextOf(Find(path));
    if (label == nullptr) Fail(path, "has no text");
    return label->visibleText();
}

std::vector<ColoredRun> UiDriver::ColoredRuns(std::string_view path) {
    Text* label = TextOf(Find(path));
    if (label == nullptr) Fail(path, "has no text");
    return label->coloredRuns();
}

bool UiDriver::IsShown(std::string_view path) { return Find(path).activeInHierarchy(); }

bool UiDriver::IsInteractable(std::string_view path) { return Get<Selectable>(path).IsInteractable(); }

}  // namespace engine::ui
