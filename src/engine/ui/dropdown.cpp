// Options, value and caption of a dropdown.
#include "engine/ui/dropdown.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::ui {

// Keeps a list of options and the index of the chosen one, and mirrors the choice into an optional
// caption text and image. Requested indexes go through Set, which clamps, stores and refreshes the
// caption before it raises the event: with three options, 7 becomes 2 and -1 becomes 0. Changes to
// the options or the caption targets refresh the display without raising it.
int Dropdown::ClampValue(int value) const {
    if (options_.empty() || value < 0) return 0;
    const int last = static_cast<int>(options_.size()) - 1;
    return value > last ? last : value;
}

void Dropdown::Set(int value, bool notify) {
    const int clamped = ClampValue(value);
    // An unchanged index raises no event even with notify set, but the caption is still rewritten.
    if (clamped == value_) {
        RefreshShownValue();
        return;
    }
    value_ = clamped;
    RefreshShownValue();
    // Raised last, so listeners find the new value and caption already in place.
    if (notify) onValueChanged_.Raise(value_);
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options_.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

std::string Dropdown::selectedText() const {
    return options_.empty() ? std::string() : options_[static_cast<std::size_t>(ClampValue(value_))].text;
}

void Dropdown::SetCaptionText(Text* text) {
    captionText_ = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    captionImage_ = image;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* chosen = options_.empty() ? nullptr : &options_[static_cast<std::size_t>(ClampValue(value_))];
    if (Text* caption = captionText_.Get()) caption->SetText(chosen != nullptr ? chosen->text : std::string());
    if (Image* image = captionImage_.Get()) {
        image->SetSprite(chosen != nullptr ? chosen->image : std::string());
        // With no option, or one whose sprite id is empty, the image is switched off rather than
        // left drawing without a sprite.
        image->SetEnabled(chosen != nullptr && !chosen->image.empty());
    }
}

void Dropdown::Show() {
    if (IsInteractable()) expanded_ = true;
}

void Dropdown::Pick(int index) {
    if (!expanded_ || index < 0 || index >= static_cast<int>(options_.size())) return;
    // Closed before the value is set, so a listener called from SetValue already sees isExpanded
    // as false.
    expanded_ = false;
    SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsInteractable()) return;
    if (expanded_) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Awake() {
    Selectable::Awake();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // A dropdown disabled while open comes back closed.
    expanded_ = false;
}

}  // namespace engine::ui
