// Driving and reading screens as a player would, for tests and scripted runs. Paths name objects
// from a root of a loaded scene down ("Canvas/LoginPanel/GoogleButton"); inactive objects are
// found too. Pointer actions go through the current world's event system at the element's centre
// (so a panel on top, a canvas group or a mask stops them as it would stop a finger), and happen
// at once, outside the frame. Every failure throws UiDriverError naming the path and the cause.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/rich_text.h"
#include "engine/vector2.h"

namespace engine::ui {

class EventSystem;

class UiDriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct UiDriver {
    [[nodiscard]] static GameObject* TryFind(std::string_view path);
    [[nodiscard]] static GameObject& Find(std::string_view path);
    // The first component T on the object.
    template <typename T>
    [[nodiscard]] static T& Get(std::string_view path) {
        T* found = Find(path).GetComponent<T>();
        if (found == nullptr) Fail(path, "has no component of the type asked for");
        return *found;
    }
    // "Canvas/Panel/Button" for an object.
    [[nodiscard]] static std::string PathOf(const GameObject& object);

    // The screen point of a point of the element's rectangle (0..1 fractions, centre by default).
    [[nodiscard]] static Vector2 ScreenPointOf(std::string_view path, Vector2 fraction = {0.5f, 0.5f});
    // The object the pointer would hit there, or null.
    [[nodiscard]] static GameObject* HitAt(Vector2 screenPoint);

    // Press and release at the element's centre. Throws when the element is not shown or the
    // point hits something outside it (the tap is then not made).
    static void Click(std::string_view path);
    // Taps the element's centre wherever it lands; false when that is not the element (or inside it).
    static bool TryClick(std::string_view path);
    // Press, then release, separately (a long press steps frames between them).
    static void Press(std::string_view path);
    static void Release(std::string_view path);
    static void ClickAt(Vector2 screenPoint);
    static void PressAt(Vector2 screenPoint);
    static void ReleaseAt(Vector2 screenPoint);
    static void MovePointer(Vector2 screenPoint);
    // Moves the pointer over the element's centre (enter and exit events).
    static void Hover(std::string_view path);
    // Presses at the element's centre, moves to `to` in `steps` moves, and releases there.
    static void Drag(std::string_view path, Vector2 to, int steps = 5);

    // Taps the input field to focus it, then types the text character by character (each
    // character a change). Throws when the field did not take the focus (not interactable).
    static void Type(std::string_view path, std::string_view text);
    // Return on the input field, focusing it first.
    static void Submit(std::string_view path);
    // A key for the selected object (a focused field), not the world's input state.
    static void SendKey(KeyCode key);
    // Taps the dropdown open, then picks the option.
    static void ChooseOption(std::string_view path, int index);

    // The visible text of the Text on the object, else of the first active Text below it.
    [[nodiscard]] static std::string VisibleText(std::string_view path);
    [[nodiscard]] static std::vector<ColoredRun> ColoredRuns(std::string_view path);
    // Active in the hierarchy.
    [[nodiscard]] static bool IsShown(std::string_view path);
    // The Selectable on the object is interactable (own flag and canvas groups).
    [[nodiscard]] static bool IsInteractable(std::string_view path);

    [[noreturn]] static void Fail(std::string_view path, std::string_view why);

private:
    static EventSystem& Events();
};

}  // namespace engine::ui
