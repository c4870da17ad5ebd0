// InputField: one line of text typed by the player. While focused (activated) it takes the text
// and keys that the event system sends to the selected object: characters are appended (control
// characters dropped) up to `characterLimit` UTF-16 units (0: no limit), Backspace removes the
// last character, Return or Enter submits (the field is deactivated, then onSubmit), Escape
// deactivates it. Deactivating raises onEndEdit. onValueChanged(text) is raised for every real
// change, typed or set; SetTextWithoutNotify never raises it. A set text is cut to the limit too.
//
// `textComponent` shows the text (without markup interpretation), `placeholder` is enabled while
// the text is empty. Selecting the field (a press on it, or Select) activates it while interactable.
#pragma once

#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

class InputField final : public Selectable, public IKeyInputHandler {
public:
    InputField() = default;

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    [[nodiscard]] int characterLimit() const { return characterLimit_; }
    // Negative is taken as 0; a lower limit cuts the current text (with notification).
    void SetCharacterLimit(int limit);

    [[nodiscard]] Event<const std::string&>& onValueChanged() { return onValueChanged_; }
    [[nodiscard]] Event<const std::string&>& onSubmit() { return onSubmit_; }
    [[nodiscard]] Event<const std::string&>& onEndEdit() { return onEndEdit_; }

    [[nodiscard]] bool isFocused() const { return focused_; }
    // Takes typed input from now on (and selects the field). Ignored while not interactable.
    void ActivateInputField();
    void DeactivateInputField();

    [[nodiscard]] Text* textComponent() const { return textComponent_.Get(); }
    [[nodiscard]] Graphic* placeholder() const { return placeholder_.Get(); }
    void SetTextComponent(Text* text);
    void SetPlaceholder(Graphic* graphic);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnTextInput(std::string_view utf8) override;
    void OnKeyDown(KeyCode key) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnInteractableChanged() override;

private:
    void Set(std::string value, bool notify);
    void Show();

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onSubmit_;
    Event<const std::string&> onEndEdit_;
};

}  // namespace engine::ui
