// Input events queued for the next frame and read back per frame.
#include "engine/input.h"

#include "engine/text.h"
#include "engine/world.h"

namespace engine {

// Keeps a world's input as a queue of events stamped with the next frame's number and applies them
// lazily. Every query first calls Catch, which moves the due events into the key, button, text and
// pointer state, and the per-frame queries then compare a stored frame number with the current
// one. So nothing has to be reset when a frame ends: an edge goes stale once the frame count moves
// on. The static Input functions forward to the InputState of the current world, which Of creates
// on first use.
InputState& InputState::Of(World& world) {
    if (InputState* found = world.registry().Find<InputState>()) return *found;
    return world.registry().Emplace<InputState>(world);
}

std::int64_t InputState::Catch() {
    const std::int64_t frame = world_.time().frameCount;
    std::size_t applied = 0;
    // Events are appended with the frame count plus one, so while that count does not go back the
    // queue is in frame order and the loop can stop at the first event not yet due. Several frames
    // may be caught up at once, each event keeping its own number: a press due in frame 5 but
    // first asked about in frame 7 leaves the key held, yet GetKeyDown is false because 5 is not
    // 7.
    for (; applied < pending_.size() && pending_[applied].frame <= frame; ++applied) {
        Pending& e = pending_[applied];
        switch (e.kind) {
            case Kind::KeyDown: {
                Edge& k = keys_[static_cast<std::uint16_t>(e.key)];
                k.held = true;
                k.downFrame = e.frame;
                // The list holds the keys of one frame only; the first press of a later frame
                // empties it. A key pressed twice within a frame is listed twice.
                if (keysDownFrame_ != e.frame) {
                    keysDown_.clear();
                    keysDownFrame_ = e.frame;
                }
                keysDown_.push_back(e.key);
                break;
            }
            case Kind::KeyUp: {
                Edge& k = keys_[static_cast<std::uint16_t>(e.key)];
                // The downFrame is left alone, so a key tapped within one frame answers true to
                // both GetKeyDown and GetKeyUp while GetKey is already false.
                k.held = false;
                k.upFrame = e.frame;
                break;
            }
            case Kind::Text:
                // Texts due in the same frame are joined in queue order: "ab" then "c" reads back
                // as "abc".
                if (typedFrame_ != e.frame) {
                    typed_.clear();
                    typedFrame_ = e.frame;
                }
                typed_ += e.text;
                break;
            case Kind::PointerMove:
                pointer_ = e.position;
                pointerPresent_ = true;
                break;
            case Kind::PointerDown: {
                pointer_ = e.position;
                pointerPresent_ = true;
                // The entry is created at a button's first event; the queries use find instead, so
                // asking about an unknown button adds nothing.
                Edge& b = buttons_[e.button];
                b.held = true;
                b.downFrame = e.frame;
                break;
            }
            case Kind::PointerUp: {
                pointer_ = e.position;
                pointerPresent_ = true;
                Edge& b = buttons_[e.button];
                b.held = false;
                b.upFrame = e.frame;
                break;
            }
        }
    }
    // Erased in one go after the loop, since the loop works on references into this vector. Events
    // for a later frame stay queued.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
    return frame;
}

void InputState::Queue(Pending event) {
    // An event queued during frame 7 is stamped 8, so the rest of frame 7 does not see it,
    // whichever query runs next.
    event.frame = world_.time().frameCount + 1;
    pending_.push_back(std::move(event));
}

bool InputState::GetKey(KeyCode key) {
    Catch();
    auto it = keys_.find(static_cast<std::uint16_t>(key));
    return it != keys_.end() && it->second.held;
}

bool InputState::GetKeyDown(KeyCode key) {
    const std::int64_t frame = Catch();
    auto it = keys_.find(static_cast<std::uint16_t>(key));
    return it != keys_.end() && it->second.downFrame == frame;
}

bool InputState::GetKeyUp(KeyCode key) {
    const std::int64_t frame = Catch();
    auto it = keys_.find(static_cast<std::uint16_t>(key));
    return it != keys_.end() && it->second.upFrame == frame;
}

bool InputState::anyKeyDown() {
    const std::int64_t frame = Catch();
    // Pointer buttons count as well as keys, hence the second look through buttons_.
    if (keysDownFrame_ == frame && !keysDown_.empty()) return true;
    for (const auto& [button, edge] : buttons_) {
        if (edge.downFrame == frame) return true;
    }
    return false;
}

std::vector<KeyCode> InputState::KeysDown() {
    const std::int64_t frame = Catch();
    // The list may still hold an earlier frame's keys, as only a new press clears it; the frame
    // comparison hides them.
    return keysDownFrame_ == frame ? keysDown_ : std::vector<KeyCode>{};
}

std::string InputState::inputString() {
    const std::int64_t frame = Catch();
    return typedFrame_ == frame ? typed_ : std::string();
}

Vector2 InputState::mousePosition() {
    Catch();
    // The position carries no frame number: it stays at the last reported place until another
    // pointer event is applied.
    return pointer_;
}

bool InputState::pointerPresent() {
    Catch();
    return pointerPresent_;
}

bool InputState::GetMouseButton(int button) {
    Catch();
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.held;
}

bool InputState::GetMouseButtonDown(int button) {
    const std::int64_t frame = Catch();
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.downFrame == frame;
}

bool InputState::GetMouseButtonUp(int button) {
    const std::int64_t frame = Catch();
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.upFrame == frame;
}

void InputState::QueueKey(Kind kind, KeyCode key) {
    Pending e{};
    e.kind = kind;
    e.key = key;
    Queue(std::move(e));
}

void InputState::PressKey(KeyCode key) { QueueKey(Kind::KeyDown, key); }
void InputState::ReleaseKey(KeyCode key) { QueueKey(Kind::KeyUp, key); }

void InputState::TapKey(KeyCode key) {
    // The order matters: both events get the same frame number and are applied in turn, so the
    // release comes last and the key does not stay held.
    PressKey(key);
    ReleaseKey(key);
}

void InputState::TypeText(std::string_view utf8) {
    std::string kept;
    for (char32_t c : text::ToCodePoints(utf8)) {
        // Line breaks, tabs and the delete character are dropped one by one and the rest is kept:
        // "a", newline, "b" is queued as "ab". If nothing remains, no event is queued.
        if (c < 0x20 || c == 0x7F) continue;
        text::AppendUtf8(kept, c);
    }
    if (kept.empty()) return;
    Pending e{};
    e.kind = Kind::Text;
    e.text = std::move(kept);
    Queue(std::move(e));
}

void InputState::QueuePointer(Kind kind, Vector2 screenPosition, int button) {
    Pending e{};
    e.kind = kind;
    e.position = screenPosition;
    e.button = button;
    Queue(std::move(e));
}

// The button number is a filler here, as Catch does not read it for a move.
void InputState::MovePointer(Vector2 screenPosition) { QueuePointer(Kind::PointerMove, screenPosition, 0); }
void InputState::PressPointer(Vector2 screenPosition, int button) {
    QueuePointer(Kind::PointerDown, screenPosition, button);
}
void InputState::ReleasePointer(Vector2 screenPosition, int button) {
    QueuePointer(Kind::PointerUp, screenPosition, button);
}

namespace {
// Looked up anew on each call, so the static functions follow a change of the current world.
InputState& Current() { return InputState::Of(World::Current()); }
}  // namespace

bool Input::GetKey(KeyCode key) { return Current().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Current().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Current().GetKeyUp(key); }
bool Input::anyKeyDown() { return Current().anyKeyDown(); }
std::string Input::inputString() { return Current().inputString(); }
Vector2 Input::mousePosition() { return Current().mousePosition(); }
bool Input::GetMouseButton(int button) { return Current().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Current().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Current().GetMouseButtonUp(button); }
void Input::PressKey(KeyCode key) { Current().PressKey(key); }
void Input::ReleaseKey(KeyCode key) { Current().ReleaseKey(key); }
void Input::TapKey(KeyCode key) { Current().TapKey(key); }
void Input::TypeText(std::string_view utf8) { Current().TypeText(utf8); }
void Input::MovePointer(Vector2 screenPosition) { Current().MovePointer(screenPosition); }
void Input::PressPointer(Vector2 screenPosition, int button) { Current().PressPointer(screenPosition, button); }
void Input::ReleasePointer(Vector2 screenPosition, int button) { Current().ReleasePointer(screenPosition, button); }

}  // namespace engine
