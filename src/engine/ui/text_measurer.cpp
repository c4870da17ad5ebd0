// The fixed-width measure and the per-world choice of measurer.
#include "engine/ui/text_measurer.h"

#include <cmath>
#include <cstddef>

#include "engine/text.h"
#include "engine/world.h"

namespace engine::ui {

namespace {

// Measures text as equal cells: Measure turns the wrap width into a character count, splits the
// text at newlines, and WrapLine adds each piece to a shared line count and widest line. Choice
// keeps the world's measurer in its registry. Its pointer starts at the default and Set replaces
// null with a default, so Of can dereference it unchecked.
struct Choice {
    std::shared_ptr<const ITextMeasurer> measurer = std::make_shared<FixedWidthTextMeasurer>();
};

// Lines and widest line, in characters, of one hard line wrapped at `maxChars` (0: no wrap).
void WrapLine(std::u32string_view line, std::size_t maxChars, std::size_t& lines, std::size_t& widest) {
    // An empty line also lands here and counts as one line.
    if (maxChars == 0 || line.size() <= maxChars) {
        ++lines;
        widest = line.size() > widest ? line.size() : widest;
        return;
    }
    std::size_t current = 0;
    auto endLine = [&] {
        ++lines;
        widest = current > widest ? current : widest;
        current = 0;
    };
    std::size_t pos = 0;
    while (pos <= line.size()) {
        std::size_t space = line.find(U' ', pos);
        if (space == std::u32string_view::npos) space = line.size();
        std::size_t word = space - pos;
        // The 1 is the space between words. At maxChars 5, "ab cd efg" grows to 2, then 5; "efg"
        // would need 9, so it starts a second row.
        const std::size_t needed = current == 0 ? word : current + 1 + word;
        if (needed <= maxChars) {
            current = needed;
        } else {
            if (current > 0) endLine();
            // Splits a word longer than a row: 12 characters at maxChars 5 fill two rows and leave
            // 2. The remainder is at least 1, so no empty row follows.
            while (word > maxChars) {
                current = maxChars;
                endLine();
                word -= maxChars;
            }
            current = word;
        }
        pos = space + 1;
    }
    endLine();
}

}  // namespace

Vector2 FixedWidthTextMeasurer::Measure(const TextMeasureRequest& request) const {
    if (request.text.empty()) return Vector2::zero();
    const float em = static_cast<float>(request.fontSize);
    const float charWidth = characterWidth_ * em;
    std::size_t maxChars = 0;
    if (request.wrapWidth > 0.0f && charWidth > 0.0f) {
        // The small addend keeps float error from losing a character: 9.99995 still counts as 10.
        const double fit = std::floor(static_cast<double>(request.wrapWidth) / static_cast<double>(charWidth) + 1e-4);
        // At least 1, because 0 would mean no wrapping to WrapLine.
        maxChars = fit < 1.0 ? 1 : static_cast<std::size_t>(fit);
    }
    // Counts code points, so a multi-byte character takes one cell.
    const std::u32string all = text::ToCodePoints(request.text);
    std::size_t lines = 0;
    std::size_t widest = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = all.find(U'\n', start);
        const std::u32string_view line(all.data() + start, (end == std::u32string::npos ? all.size() : end) - start);
        WrapLine(line, maxChars, lines, widest);
        // Tested after measuring, so text ending in a newline counts a last empty line: "a\n" has
        // two.
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return {static_cast<float>(widest) * charWidth, static_cast<float>(lines) * lineHeight_ * em * request.lineSpacing};
}

const ITextMeasurer& TextMeasurer::Of(World& world) { return *world.registry().GetOrCreate<Choice>().measurer; }

void TextMeasurer::Set(World& world, std::shared_ptr<const ITextMeasurer> measurer) {
    Choice& choice = world.registry().GetOrCreate<Choice>();
    choice.measurer = measurer ? std::move(measurer) : std::make_shared<FixedWidthTextMeasurer>();
}

}  // namespace engine::ui
