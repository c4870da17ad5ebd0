// What the event system hands to handlers, and the handler interfaces. A component receives an
// event by implementing the interface; the event system delivers it to the nearest object on the
// path from the element under the pointer up to the root that has an enabled component
// implementing it (enter and exit go to every object on the changed part of that path).
//
// Handlers run on the main thread, inside the event system's frame step or inside a test
// driver's call. A handler may deactivate or Destroy anything (DestroyImmediate of its own object
// is refused by the engine while it runs); the event system re-checks every object before the
// next delivery.
#pragma once

#include <string_view>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ref.h"
#include "engine/vector2.h"

namespace engine::ui {

class EventSystem;

struct BaseEventData {
    EventSystem* eventSystem = nullptr;
};

struct PointerEventData : BaseEventData {
    int button = 0;
    Vector2 position;       // screen pixels, origin bottom left
    Vector2 delta;          // since the previous pointer event
    Vector2 pressPosition;  // where the current press began
    // The object of the front-most graphic under the pointer, or none.
    Ref<GameObject> pointerCurrentRaycast;
    // The object that got the enter event; the one that got the press (down, or the click
    // handler when no object took the down); the graphic's object under the press; the object
    // that takes drag events.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    // Cleared when a drag takes the press over: the release then is no click.
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// Down and up on the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
// A drag begins once a pressed pointer has moved the event system's drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
// Typed text and keys, for the selected object (a focused input field).
class IKeyInputHandler {
public:
    virtual ~IKeyInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKeyDown(KeyCode key) = 0;
};

}  // namespace engine::ui
