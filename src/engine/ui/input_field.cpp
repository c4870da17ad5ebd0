// Typing into a one-line field.
#include "engine/ui/input_field.h"

#include "engine/text.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine::ui {

// Brings typed, set and shortened text through one path: sanitize, cut to the limit, store,
// refresh the display, then raise onValueChanged. Typed input counts only while `focused_` is set.
// Selection or a press of button 0 sets it; deselection, Return, Escape, disabling or a loss of
// interactability clears it through DeactivateInputField, which raises onEndEdit. State is updated
// before an event goes out, because a listener may call back into the field.
void InputField::Set(std::string value, bool notify) {
    value = text::SanitizeUtf8(value);
    if (characterLimit_ > 0) value = text::TruncateUtf16(value, static_cast<std::size_t>(characterLimit_));
    // Compared after cleaning and cutting, so input that comes down to the current text raises
    // nothing.
    if (value == text_) {
        Show();
        return;
    }
    text_ = std::move(value);
    Show();
    if (notify) onValueChanged_.Raise(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    Set(text_, true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Show();
}

void InputField::SetPlaceholder(Graphic* graphic) {
    placeholder_ = graphic;
    Show();
}

void InputField::Show() {
    if (Text* shown = textComponent_.Get()) {
        // What the player typed is shown as typed, never read as markup.
        shown->SetSupportRichText(false);
        shown->SetText(text_);
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // Set before Select, whose OnSelect calls back here: the nested call then returns at the check
    // above.
    focused_ = true;
    if (!isSelected()) Select();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates again does not raise onEndEdit
    // twice.
    focused_ = false;
    onEndEdit_.Raise(text_);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button == 0) ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || !IsInteractable()) return;
    for (char32_t c : text::ToCodePoints(utf8)) {
        if (c < 0x20 || c == 0x7F) continue;
        std::string next = text_;
        text::AppendUtf8(next, c);
        // The whole character is refused, with the rest of the input: at limit 3, "ab" plus a
        // two-unit emoji would need 4.
        if (characterLimit_ > 0 && text::Utf16Length(next) > static_cast<std::size_t>(characterLimit_)) return;
        Set(std::move(next), true);
        if (!focused_) return;  // a listener ended the editing
    }
}

void InputField::OnKeyDown(KeyCode key) {
    if (!focused_ || !IsInteractable()) return;
    switch (key) {
        case KeyCode::Backspace: {
            if (text_.empty()) return;
            // Removed by code point, since dropping one byte could split a UTF-8 sequence.
            std::u32string points = text::ToCodePoints(text_);
            points.pop_back();
            SetText(text::FromCodePoints(points));
            return;
        }
        case KeyCode::Return:
        case KeyCode::KeypadEnter: {
            // Deactivated first, so a submit listener may activate the field again.
            const std::string submitted = text_;
            // Listeners of onEndEdit may change `text_` here; the copy keeps what was submitted.
            DeactivateInputField();
            onSubmit_.Raise(submitted);
            return;
        }
        case KeyCode::Escape:
            DeactivateInputField();
            return;
        default:
            return;
    }
}

void InputField::Awake() {
    Selectable::Awake();
    Show();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnInteractableChanged() {
    if (!interactable()) DeactivateInputField();
}

}  // namespace engine::ui
