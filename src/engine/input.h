// The input state of a world: keys, typed text and one pointer (mouse or first touch), read per
// frame. What the front end (or a test) feeds in takes effect from the next frame the world
// begins, and the "down" and "up" queries are true during exactly that frame:
//
//   engine::Input::TapKey(engine::KeyCode::Escape);
//   world.Step(dt);                 // Update sees Input::GetKeyDown(KeyCode::Escape) == true
//   world.Step(dt);                 // ...and false again here
//
// The phone's back key arrives as KeyCode::Escape. Between frames the queries answer for the
// last frame begun. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/vector2.h"

namespace engine {

class World;

// Stable values: printable keys use their ASCII code.
enum class KeyCode : std::uint16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    KeypadEnter = 256,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// One world's input. Reached through Input (the current world) or InputState::Of(world).
class InputState {
public:
    static InputState& Of(World& world);
    explicit InputState(World& world) : world_(world) {}
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // Queries, for the current frame.
    [[nodiscard]] bool GetKey(KeyCode key);
    [[nodiscard]] bool GetKeyDown(KeyCode key);
    [[nodiscard]] bool GetKeyUp(KeyCode key);
    [[nodiscard]] bool anyKeyDown();
    // The keys that went down this frame, in the order they went down.
    [[nodiscard]] std::vector<KeyCode> KeysDown();
    // The text typed this frame, UTF-8.
    [[nodiscard]] std::string inputString();
    // Screen pixels, origin at the bottom left, y up.
    [[nodiscard]] Vector2 mousePosition();
    // False until a pointer was first reported (headless, there may never be one).
    [[nodiscard]] bool pointerPresent();
    [[nodiscard]] bool GetMouseButton(int button);
    [[nodiscard]] bool GetMouseButtonDown(int button);
    [[nodiscard]] bool GetMouseButtonUp(int button);

    // Feeding: each takes effect from the next frame begun.
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Down and up in the same frame.
    void TapKey(KeyCode key);
    // Typed characters (UTF-8; invalid bytes become U+FFFD). Control characters are not text:
    // feed Return or Backspace as keys.
    void TypeText(std::string_view utf8);
    void MovePointer(Vector2 screenPosition);
    void PressPointer(Vector2 screenPosition, int button = 0);
    void ReleasePointer(Vector2 screenPosition, int button = 0);

private:
    enum class Kind : std::uint8_t { KeyDown, KeyUp, Text, PointerMove, PointerDown, PointerUp };
    struct Pending {
        std::int64_t frame = 0;
        Kind kind = Kind::KeyDown;
        KeyCode key = KeyCode::None;
        int button = 0;
        Vector2 position;
        std::string text;
    };
    struct Edge {
        bool held = false;
        std::int64_t downFrame = -1;
        std::int64_t upFrame = -1;
    };

    // Applies what is due by the current frame; returns that frame.
    std::int64_t Catch();
    void Queue(Pending event);
    void QueueKey(Kind kind, KeyCode key);
    void QueuePointer(Kind kind, Vector2 screenPosition, int button);

    World& world_;
    std::vector<Pending> pending_;
    std::unordered_map<std::uint16_t, Edge> keys_;
    std::unordered_map<int, Edge> buttons_;
    std::vector<KeyCode> keysDown_;
    std::int64_t keysDownFrame_ = -1;
    std::string typed_;
    std::int64_t typedFrame_ = -1;
    Vector2 pointer_;
    bool pointerPresent_ = false;
};

// The current world's input.
struct Input {
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    static std::string inputString();
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void TapKey(KeyCode key);
    static void TypeText(std::string_view utf8);
    static void MovePointer(Vector2 screenPosition);
    static void PressPointer(Vector2 screenPosition, int button = 0);
    static void ReleasePointer(Vector2 screenPosition, int button = 0);
};

}  // namespace engine
