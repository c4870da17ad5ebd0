// The on-screen keyboard and its desktop stand-in.
#include "engine/ui/touch_screen_keyboard.h"

#include <utility>

#include "engine/input.h"
#include "engine/text.h"
#include "engine/world.h"

namespace engine::ui {

namespace {

// Open creates a keyboard, hands it to the world's host and returns it for the caller to poll. The
// desktop host is made on first use and feeds the frame's key input to the latest keyboard through
// a service pump. It holds that keyboard weakly, so the caller must keep the returned pointer for
// input to arrive. Once a keyboard leaves Visible, its text and status no longer change.
struct HostChoice {
    std::shared_ptr<ITouchKeyboardHost> host;
};

// Cleans the text before cutting it, so the cut works on valid UTF-8. A limit of 0 or less leaves
// the length alone.
std::string Limited(std::string text, int limit) {
    text = text::SanitizeUtf8(text);
    if (limit > 0) text = text::TruncateUtf16(text, static_cast<std::size_t>(limit));
    return text;
}

}  // namespace

TouchScreenKeyboard::TouchScreenKeyboard(TouchKeyboardOptions options) : options_(std::move(options)) {
    // Reads options_, since the parameter has been moved from.
    text_ = Limited(options_.text, options_.characterLimit);
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(TouchKeyboardOptions options) {
    auto keyboard = std::make_shared<TouchScreenKeyboard>(std::move(options));
    TouchKeyboardHosts::Of(World::Current()).Opened(keyboard);
    return keyboard;
}

void TouchScreenKeyboard::SetText(std::string_view text) {
    if (!active()) return;
    text_ = Limited(std::string(text), options_.characterLimit);
}

void TouchScreenKeyboard::Type(std::string_view utf8) {
    if (!active()) return;
    for (char32_t c : text::ToCodePoints(utf8)) {
        const bool newLine = c == U'\n' && options_.multiline;
        // Drops control characters; a newline passes only in a multiline keyboard.
        if (!newLine && (c < 0x20 || c == 0x7F)) continue;
        std::string next = text_;
        text::AppendUtf8(next, c);
        // Tests the text with the character already added, as one may take two UTF-16 units: at 9
        // of 10, an emoji would make 11, so it is refused whole and the rest of the input is
        // dropped.
        if (options_.characterLimit > 0 &&
            text::Utf16Length(next) > static_cast<std::size_t>(options_.characterLimit)) {
            return;
        }
        text_ = std::move(next);
    }
}

void TouchScreenKeyboard::Backspace() {
    if (!active() || text_.empty()) return;
    // Goes through code points so that a multi-byte character is removed whole.
    std::u32string points = text::ToCodePoints(text_);
    points.pop_back();
    text_ = text::FromCodePoints(points);
}

void TouchScreenKeyboard::Finish(Status status) {
    // The first ending wins, and Visible cannot be used to reopen a keyboard.
    if (!active() || status == Status::Visible) return;
    status_ = status;
}

// The pump captures this and world_ is a reference, so the host must not outlive the world.
DesktopTouchKeyboardHost::DesktopTouchKeyboardHost(World& world)
    : world_(world), pump_(world.AddServicePump([this] { Feed(); })) {}

void DesktopTouchKeyboardHost::Opened(const std::shared_ptr<TouchScreenKeyboard>& keyboard) {
    // Does nothing to a keyboard that has already ended, so a Done stays Done.
    if (auto previous = open_.lock()) previous->Finish(TouchScreenKeyboard::Status::LostFocus);
    open_ = keyboard;
}

void DesktopTouchKeyboardHost::Feed() {
    std::shared_ptr<TouchScreenKeyboard> keyboard = open_.lock();
    if (!keyboard || !keyboard->active()) return;
    InputState& input = InputState::Of(world_);
    // Text goes in before keys are handled, so characters typed in the same frame as Return are
    // kept.
    keyboard->Type(input.inputString());
    for (KeyCode key : input.KeysDown()) {
        switch (key) {
            case KeyCode::Backspace:
                keyboard->Backspace();
                break;
            case KeyCode::Return:
            case KeyCode::KeypadEnter:
                keyboard->Finish(TouchScreenKeyboard::Status::Done);
                // Keys after the one that ended the keyboard are ignored.
                return;
            case KeyCode::Escape:
                keyboard->Finish(TouchScreenKeyboard::Status::Canceled);
                return;
            default:
                break;
        }
    }
}

ITouchKeyboardHost& TouchKeyboardHosts::Of(World& world) {
    HostChoice& choice = world.registry().GetOrCreate<HostChoice>();
    // Also runs after Set was given null, which thus brings back the desktop host.
    if (!choice.host) choice.host = std::make_shared<DesktopTouchKeyboardHost>(world);
    return *choice.host;
}

void TouchKeyboardHosts::Set(World& world, std::shared_ptr<ITouchKeyboardHost> host) {
    world.registry().GetOrCreate<HostChoice>().host = std::move(host);
}

}  // namespace engine::ui
