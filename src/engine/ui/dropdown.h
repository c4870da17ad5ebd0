// Dropdown: a choice among options. `value` is the index of the chosen option, kept within the
// options (0 when there are none); the caption text (and image) show the chosen option.
// onValueChanged(index) is raised only when the value really changes; SetValueWithoutNotify,
// ClearOptions and AddOptions never raise it (ClearOptions puts the value back to 0).
//
// A click while interactable opens the list (`isExpanded`); picking an option closes it and sets
// the value as a player's choice does. The list itself is drawn by the front end.
#pragma once

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::ui {

class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string image;  // sprite id, empty for none
        friend bool operator==(const OptionData&, const OptionData&) = default;
    };

    Dropdown() = default;

    [[nodiscard]] const std::vector<OptionData>& options() const { return options_; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);

    [[nodiscard]] int value() const { return value_; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    [[nodiscard]] Event<int>& onValueChanged() { return onValueChanged_; }
    // The chosen option's text (empty without options).
    [[nodiscard]] std::string selectedText() const;

    [[nodiscard]] Text* captionText() const { return captionText_.Get(); }
    [[nodiscard]] Image* captionImage() const { return captionImage_.Get(); }
    void SetCaptionText(Text* text);
    void SetCaptionImage(Image* image);
    // Writes the chosen option into the caption.
    void RefreshShownValue();

    [[nodiscard]] bool isExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    // A player's pick from the open list: closes it and sets the value (with notification).
    // Ignored while the list is closed or for an index outside the options.
    void Pick(int index);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    [[nodiscard]] int ClampValue(int value) const;

    std::vector<OptionData> options_;
    int value_ = 0;
    bool expanded_ = false;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
    Event<int> onValueChanged_;
};

}  // namespace engine::ui
