// Rich-text markup of UI texts: <color=#RRGGBB> (or #RRGGBBAA, or a colour name), <b>, <i> and
// <size=N>, each closed by its </...> tag. How a text reads:
//  - A tag is markup only when it is well formed; anything else that starts with '<' is shown
//    as it stands ("a < b", "<color=#12>", "<colour=red>").
//  - A closing tag closes the innermost open tag of its own kind; one with nothing of its kind
//    open is shown as it stands.
//  - A tag left open runs to the end of the text.
// Tag names are case-insensitive; a colour may be quoted. Names: black, blue, cyan, gray, grey,
// green, magenta, orange, purple, red, white, yellow.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"

namespace engine::ui {

// A stretch of visible text in one colour.
struct ColoredRun {
    std::string text;
    Color color;
    friend bool operator==(const ColoredRun&, const ColoredRun&) = default;
};

struct RichText {
    // The visible text: every markup tag removed.
    [[nodiscard]] static std::string StripMarkup(std::string_view text);
    // The text without any well-formed tag, opening or closing, whether or not it would count as
    // markup where it stands; removal repeats until none is left ("<<b>b>" gives ""), so the
    // result holds no tag and removing again changes nothing.
    [[nodiscard]] static std::string RemoveTags(std::string_view text);
    // The visible text in runs of one colour (neighbours of one colour merged); text outside
    // every colour tag has `baseColor`. Empty runs are left out.
    [[nodiscard]] static std::vector<ColoredRun> ColoredRuns(std::string_view text, const Color& baseColor);
    // "<color=#RRGGBB>text</color>", the form the game's texts use.
    [[nodiscard]] static std::string Colorize(std::string_view text, const Color& color);
    // The colour of a markup value ("#RRGGBB", "#RRGGBBAA" or a name), or none.
    [[nodiscard]] static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine::ui
