// Label state, visible text and preferred size.
#include "engine/ui/text.h"

#include <utility>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text_measurer.h"

namespace engine::ui {

// Holds the label's properties and works out its shown text and preferred size on each request,
// caching neither. The setters here mark the layout dirty only when ChangeValue reports a change,
// so repeating a value costs no new layout.
void Text::SetText(std::string value) {
    if (ChangeValue(text_, std::move(value))) SetLayoutDirty();
}

void Text::SetFontSize(int value) {
    // Raised to 1 before the comparison, so 0 and then -3 count as one value.
    value = value < 1 ? 1 : value;
    if (ChangeValue(fontSize_, value)) SetLayoutDirty();
}

void Text::SetFont(std::string value) {
    if (ChangeValue(font_, std::move(value))) SetLayoutDirty();
}

void Text::SetSupportRichText(bool value) {
    if (ChangeValue(richText_, value)) SetLayoutDirty();
}

void Text::SetLineSpacing(float value) {
    if (ChangeValue(lineSpacing_, value)) SetLayoutDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode value) {
    if (ChangeValue(wrap_, value)) SetLayoutDirty();
}

std::string Text::visibleText() const { return richText_ ? RichText::StripMarkup(text_) : text_; }

std::vector<ColoredRun> Text::coloredRuns() const {
    if (richText_) return RichText::ColoredRuns(text_, color());
    // An empty string gives no runs rather than one empty run.
    if (text_.empty()) return {};
    return {ColoredRun{text_, color()}};
}

float Text::preferredWidth() const {
    const std::string shown = visibleText();
    // The wrap width of 0 asks for the unwrapped width, even when the text wraps.
    return TextMeasurer::Of(world()).Measure({shown, fontSize_, lineSpacing_, font_, 0.0f}).x;
}

float Text::preferredHeight() const {
    const std::string shown = visibleText();
    // Depends on the current width, so the width must be laid out before this height is asked for.
    const float wrapWidth = wrap_ == HorizontalWrapMode::Wrap ? rectTransform().rect().width : 0.0f;
    return TextMeasurer::Of(world()).Measure({shown, fontSize_, lineSpacing_, font_, wrapWidth}).y;
}

}  // namespace engine::ui
