// A label's visible text and its preferred size by the world's measurer.
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/layout.h"
#include "engine/ui/text_measurer.h"
#include "support/ui_world.h"

namespace {

using engine::Vector2;
using engine::ui::FixedWidthTextMeasurer;
using engine::ui::TextMeasureRequest;
using testing_support::UiWorld;

// Checks text measuring, first on the fixed-width measurer alone and then through a label that
// uses whichever measurer its world has. The table gives the size expected for a text and a wrap
// width, where 0 means no wrapping. The label test then shows that markup is left out of the
// measured text and that replacing the measurer changes the preferred size.
struct MeasureRow {
    const char* name;
    const char* text;
    float wrapWidth;
    Vector2 size;  // at font size 10: 5 wide, 10 high per character
};

// A width of 35 holds seven characters, so "aaa bbb" fits exactly and "ccc" wraps. A trailing
// newline opens another line, which makes three lines of "ab\nabcdef\n".
TEST(FixedWidthTextMeasurer, CharactersTimesWidthLinesTimesHeight) {
    const MeasureRow rows[] = {
        {"empty", "", 0, {0, 0}},
        {"one line", "abcd", 0, {20, 10}},
        {"code points, not bytes", "용사의 검", 0, {25, 10}},
        {"hard breaks; the widest line counts", "ab\nabcdef\n", 0, {30, 30}},
        {"wrapped at word breaks", "aaa bbb ccc", 35, {35, 20}},
        {"a word longer than a line is cut", "abcdefghij", 20, {20, 30}},
        {"no wrap when it fits", "aaa bbb", 35, {35, 10}},
    };
    const FixedWidthTextMeasurer measurer;
    for (const MeasureRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(measurer.Measure(TextMeasureRequest{row.text, 10, 1.0f, "", row.wrapWidth}), row.size);
    }
    // Line spacing scales every line, the first included: 2 * 10 * 1.5 = 30.
    EXPECT_EQ(measurer.Measure({"ab\ncd", 10, 1.5f, "", 0}), Vector2(10, 30));
}

// Gives results the fixed-width measurer would not, 100 per byte and no wrapping, so a test can
// tell which one was asked.
class WideGlyphs final : public engine::ui::ITextMeasurer {
public:
    Vector2 Measure(const TextMeasureRequest& r) const override {
        return {static_cast<float>(r.text.size()) * 100.0f, static_cast<float>(r.fontSize)};
    }
};

TEST(UiText, PreferredSizeComesFromVisibleTextAndTheWorldsMeasurer) {
    UiWorld ui;
    auto& label = engine::ui::CreateText("Label", ui.root(), "<color=#FF0000>gold</color> 120", 20, {30, 30});
    EXPECT_EQ(label.visibleText(), "gold 120");
    // The preferred width ignores the label's own 30: eight visible characters at 10 each.
    EXPECT_EQ(label.preferredWidth(), 80.0f);
    EXPECT_EQ(label.preferredHeight(), 3 * 20.0f);  // wrapped at its 30 width: three characters a line
    label.SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
    EXPECT_EQ(label.preferredHeight(), 20.0f);

    label.SetSupportRichText(false);
    EXPECT_EQ(label.visibleText(), "<color=#FF0000>gold</color> 120");
    ASSERT_EQ(label.coloredRuns().size(), 1u);

    engine::ui::TextMeasurer::Set(ui.world, std::make_shared<WideGlyphs>());
    // With rich text off, all 31 characters of the raw string are measured, 100 each.
    EXPECT_EQ(engine::ui::LayoutUtility::GetPreferredWidth(label.rectTransform()), 3100.0f);
}

}  // namespace
