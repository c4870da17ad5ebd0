// How much room a text needs, for texts' preferred sizes. Pluggable per world: the default is a
// fixed-width measure (every character `characterWidth` font sizes wide, every line `lineHeight`
// font sizes high) so layouts come out the same on every machine; the windowed front end can
// install one with real glyph metrics.
#pragma once

#include <memory>
#include <string_view>

#include "engine/vector2.h"

namespace engine {
class World;
}

namespace engine::ui {

struct TextMeasureRequest {
    std::string_view text;  // the visible text (markup removed), UTF-8; '\n' breaks lines
    int fontSize = 14;
    float lineSpacing = 1.0f;
    std::string_view font;
    // Lines wrap at word breaks to fit this width; 0 or less: no wrapping.
    float wrapWidth = 0.0f;
};

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // The width of the widest line and the height of all lines. An empty text needs nothing.
    [[nodiscard]] virtual Vector2 Measure(const TextMeasureRequest& request) const = 0;
};

class FixedWidthTextMeasurer final : public ITextMeasurer {
public:
    explicit FixedWidthTextMeasurer(float characterWidth = 0.5f, float lineHeight = 1.0f)
        : characterWidth_(characterWidth), lineHeight_(lineHeight) {}
    [[nodiscard]] Vector2 Measure(const TextMeasureRequest& request) const override;

private:
    float characterWidth_;
    float lineHeight_;
};

struct TextMeasurer {
    // The measurer of a world (the fixed-width default until one is set).
    [[nodiscard]] static const ITextMeasurer& Of(World& world);
    static void Set(World& world, std::shared_ptr<const ITextMeasurer> measurer);
};

}  // namespace engine::ui
