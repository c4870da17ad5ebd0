// EventSystem: routes pointer and key input to UI elements. One per world is current (the first
// enabled); it lives on a scene object, usually with a StandaloneInputModule that feeds it the
// world's input state each frame. Test drivers call the same entry points directly.
//
// Pointer: the element hit is the front-most graphic under the point that takes raycasts (see
// RaycastAll); delivery goes to the nearest handler on the path up from it. A click is a down and
// an up whose handler is the object that took the press. A press also selects the Selectable
// under it (or clears the selection). Keys and typed text go to the selected object.
#pragma once

#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ui/event_data.h"

namespace engine::ui {

class Graphic;

class EventSystem final : public Component {
public:
    EventSystem() = default;

    // The current world's event system, or null: the registered one while it is active and
    // enabled, else the first such one of the loaded scenes.
    [[nodiscard]] static EventSystem* current();
    [[nodiscard]] static EventSystem* Find(World& world);

    [[nodiscard]] GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the old object (OnDeselect) and selects the new one (OnSelect). A call from
    // inside those handlers is refused with a warning.
    void SetSelectedGameObject(GameObject* selected);

    // Pixels a pressed pointer moves before a drag begins.
    [[nodiscard]] float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels < 0.0f ? 0.0f : pixels; }

    // The pointer, as the input module or a driver reports it. Only button 0 presses and clicks;
    // presses of other buttons are ignored.
    void PointerMove(Vector2 position);
    void PointerDown(Vector2 position, int button = 0);
    void PointerUp(Vector2 position, int button = 0);
    [[nodiscard]] bool isPointerPressed() const { return pressed_; }
    [[nodiscard]] const PointerEventData& pointer() const { return pointer_; }

    // Typed text and a key for the selected object.
    void SendText(std::string_view utf8);
    void SendKeyDown(KeyCode key);

    // Every graphic that would take a pointer at the point, front-most first, after the pending
    // layout rebuilds: on screen-space root canvases that have a GraphicRaycaster, in reverse draw
    // order (higher sorting order first, among equal ones the canvas enabled last, then later
    // children before earlier ones and children before their parents), raycast targets only, not under a canvas group that lets the pointer
    // through, and inside every RectMask2D above them.
    [[nodiscard]] static std::vector<Graphic*> RaycastAll(World& world, Vector2 screenPoint);
    // The object of the front-most of them, or null.
    [[nodiscard]] static GameObject* RaycastFirst(World& world, Vector2 screenPoint);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessHover(GameObject* hit);
    void ProcessDrag();
    void Reset();

    Ref<GameObject> selected_;
    PointerEventData pointer_;
    bool pressed_ = false;
    bool selecting_ = false;
    float dragThreshold_ = 10.0f;
};

// Feeds the world's input state to the event system on its object once a frame: the pointer
// (moves, presses and releases of button 0; nothing before a pointer was first reported), then
// the text typed and the keys that went down, for the selected object.
class StandaloneInputModule final : public Component {
public:
    StandaloneInputModule() = default;
    void Process(EventSystem& eventSystem);

private:
    bool seen_ = false;
    Vector2 lastPointer_;
};

}  // namespace engine::ui
