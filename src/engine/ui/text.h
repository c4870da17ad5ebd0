// Text: a UI label. With rich text on (the default) its string may carry colour markup (see
// rich_text.h); `visibleText()` is what a player reads. Its preferred size comes from the world's
// text measurer; a wrapping text takes its height at its current width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

enum class HorizontalWrapMode : std::uint8_t { Wrap = 0, Overflow = 1 };

class Text final : public Graphic, public ILayoutElement {
public:
    Text() = default;

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string value);
    [[nodiscard]] int fontSize() const { return fontSize_; }
    // At least 1.
    void SetFontSize(int value);
    // The font asset's name; empty is the default font.
    [[nodiscard]] const std::string& font() const { return font_; }
    void SetFont(std::string value);
    [[nodiscard]] TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value) { alignment_ = value; }
    [[nodiscard]] bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool value);
    [[nodiscard]] float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value);
    [[nodiscard]] HorizontalWrapMode horizontalOverflow() const { return wrap_; }
    void SetHorizontalOverflow(HorizontalWrapMode value);

    // The text as shown: markup removed when rich text is on, the string itself otherwise.
    [[nodiscard]] std::string visibleText() const;
    // The shown text in runs of one colour; without rich text one run in the text's colour.
    [[nodiscard]] std::vector<ColoredRun> coloredRuns() const;

    [[nodiscard]] float minWidth() const override { return 0.0f; }
    [[nodiscard]] float preferredWidth() const override;
    [[nodiscard]] float flexibleWidth() const override { return -1.0f; }
    [[nodiscard]] float minHeight() const override { return 0.0f; }
    [[nodiscard]] float preferredHeight() const override;
    [[nodiscard]] float flexibleHeight() const override { return -1.0f; }

private:
    std::string text_;
    int fontSize_ = 14;
    std::string font_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1.0f;
    HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
};

}  // namespace engine::ui
