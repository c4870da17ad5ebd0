// The device's on-screen keyboard. A screen opens one and polls it each frame: while `Visible` the
// player edits its text; `Done` or `Canceled` ends it. Who shows it is the world's keyboard host:
// the default (desktop) host maps the world's key input onto the open keyboard at the start of
// each frame (typed text appended up to the limit, Backspace, Return or Enter for done, Escape
// for cancelled). Tests and other front ends install their own host or drive the keyboard
// directly through its host-side operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/event.h"

namespace engine {
class World;
}

namespace engine::ui {

enum class TouchScreenKeyboardType : std::uint8_t {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    Social = 8,
    Search = 9,
};

struct TouchKeyboardOptions {
    std::string text;
    TouchScreenKeyboardType type = TouchScreenKeyboardType::Default;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string placeholder;
    // In UTF-16 units; 0: no limit.
    int characterLimit = 0;
};

class TouchScreenKeyboard {
public:
    enum class Status : std::uint8_t { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };

    // Opens a keyboard through the current world's host.
    static std::shared_ptr<TouchScreenKeyboard> Open(TouchKeyboardOptions options);
    explicit TouchScreenKeyboard(TouchKeyboardOptions options);

    [[nodiscard]] const TouchKeyboardOptions& options() const { return options_; }
    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] bool active() const { return status_ == Status::Visible; }

    // Host side (and tests): what the player does on the keyboard. Ignored once it has ended.
    void SetText(std::string_view text);
    void Type(std::string_view utf8);
    void Backspace();
    void Finish(Status status);

private:
    TouchKeyboardOptions options_;
    std::string text_;
    Status status_ = Status::Visible;
};

class ITouchKeyboardHost {
public:
    virtual ~ITouchKeyboardHost() = default;
    // A keyboard was opened; the host shows it and feeds it until it ends.
    virtual void Opened(const std::shared_ptr<TouchScreenKeyboard>& keyboard) = 0;
};

// Maps key input onto the open keyboard: what the desktop does for a phone's keyboard.
class DesktopTouchKeyboardHost final : public ITouchKeyboardHost {
public:
    explicit DesktopTouchKeyboardHost(World& world);
    void Opened(const std::shared_ptr<TouchScreenKeyboard>& keyboard) override;

private:
    void Feed();

    World& world_;
    std::weak_ptr<TouchScreenKeyboard> open_;
    Subscription pump_;
};

struct TouchKeyboardHosts {
    // The host of a world (a DesktopTouchKeyboardHost until one is set).
    [[nodiscard]] static ITouchKeyboardHost& Of(World& world);
    static void Set(World& world, std::shared_ptr<ITouchKeyboardHost> host);
};

}  // namespace engine::ui
