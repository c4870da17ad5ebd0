// Reading colour, bold, italic and size markup.
#include "engine/ui/rich_text.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <utility>

#include "engine/text.h"

namespace engine::ui {

namespace {

// Splits marked-up text into visible stretches and reads the tags between them. Walk is the
// scanner: it passes each "<...>" body to ReadTag, tracks the open tags and hands visible text
// with its current colour to a callback. StripMarkup and ColoredRuns are both callbacks on Walk,
// so they agree on what is visible. RemoveTags uses ReadTag alone and ignores whether a closing
// tag has a partner. Bold, italic and size tags are matched and hidden, but their effect is not
// reported.
enum class TagKind : std::uint8_t { Color, Bold, Italic, Size };

struct Tag {
    TagKind kind;
    bool closing;
    Color color;  // for an opening colour tag
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Tag> ReadTag(std::string_view body) {
    // Only the comparisons use the lower-case copy; values are cut from `body` at the same
    // offsets.
    const std::string lower = text::ToLowerAscii(body);
    if (lower == "b") return Tag{TagKind::Bold, false, {}};
    if (lower == "/b") return Tag{TagKind::Bold, true, {}};
    if (lower == "i") return Tag{TagKind::Italic, false, {}};
    if (lower == "/i") return Tag{TagKind::Italic, true, {}};
    if (lower == "/color") return Tag{TagKind::Color, true, {}};
    if (lower == "/size") return Tag{TagKind::Size, true, {}};
    auto unquote = [](std::string_view v) {
        // The length check matters for a lone quote, which is both front and back and would
        // otherwise count as a pair.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
            v = v.substr(1, v.size() - 2);
        }
        return v;
    };
    if (lower.starts_with("color=")) {
        if (auto c = RichText::ParseColor(unquote(body.substr(6)))) return Tag{TagKind::Color, false, *c};
        return std::nullopt;
    }
    if (lower.starts_with("size=")) {
        std::string_view v = unquote(body.substr(5));
        // Four digits at most keeps the sum below within 9999, far from int overflow. The number
        // is only checked, not kept in the Tag; "0" and "0000" make the tag plain text.
        if (v.empty() || v.size() > 4) return std::nullopt;
        int size = 0;
        for (char c : v) {
            if (c < '0' || c > '9') return std::nullopt;
            size = size * 10 + (c - '0');
        }
        if (size <= 0) return std::nullopt;
        return Tag{TagKind::Size, false, {}};
    }
    return std::nullopt;
}

// Walks the text, calling visible(text, colour) for each visible stretch.
template <typename Visible>
void Walk(std::string_view text, const Color& baseColor, Visible&& visible) {
    // Colours nest as a stack whose size equals the open count of Color, so the check for an
    // unmatched closing tag also keeps pop_back off an empty vector.
    std::vector<Color> colors;
    // Indexed by TagKind, so a new kind needs a larger array.
    std::array<int, 4> open{};  // open tags per kind
    // Start of the text not yet handed out. It moves only past accepted tags, so rejected ones
    // stay inside the visible stretch.
    std::size_t literalStart = 0;
    std::size_t i = 0;
    auto current = [&] { return colors.empty() ? baseColor : colors.back(); };
    auto flush = [&](std::size_t end) {
        if (end > literalStart) visible(text.substr(literalStart, end - literalStart), current());
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // Stops at either bracket: in "a < <b>x" the first '<' meets another '<' before any '>',
        // so it stays text and the scan goes on to find "<b>".
        const std::size_t close = text.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || text[close] != '>') {
            ++i;
            continue;
        }
        const std::optional<Tag> tag = ReadTag(text.substr(i + 1, close - i - 1));
        const auto kind = tag ? static_cast<std::size_t>(tag->kind) : 0;
        if (!tag || (tag->closing && open[kind] == 0)) {
            ++i;
            continue;
        }
        // Must come before the stack changes, so that text ahead of the tag keeps the old colour.
        // On a white base, "a<color=red>b</color>c" gives a in white, b in red, c in white.
        flush(i);
        if (tag->closing) {
            --open[kind];
            if (tag->kind == TagKind::Color) colors.pop_back();
        } else {
            ++open[kind];
            if (tag->kind == TagKind::Color) colors.push_back(tag->color);
        }
        i = close + 1;
        literalStart = i;
    }
    flush(text.size());
}

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr std::array<NamedColor, 12> kNames = {{
    {"black", Color(0.0f, 0.0f, 0.0f)},
    {"blue", Color(0.0f, 0.0f, 1.0f)},
    {"cyan", Color(0.0f, 1.0f, 1.0f)},
    {"gray", Color::FromBytes(128, 128, 128)},
    {"grey", Color::FromBytes(128, 128, 128)},
    {"green", Color::FromBytes(0, 128, 0)},
    {"magenta", Color(1.0f, 0.0f, 1.0f)},
    {"orange", Color::FromBytes(255, 165, 0)},
    {"purple", Color::FromBytes(160, 32, 240)},
    {"red", Color(1.0f, 0.0f, 0.0f)},
    {"white", Color(1.0f, 1.0f, 1.0f)},
    {"yellow", Color(1.0f, 1.0f, 0.0f)},
}};

}  // namespace

// A leading '#' commits to hex, with no fallback to names. In "#FF8000" the pair "80" gives 8 * 16
// + 0 = 128, and alpha keeps its preset 255 because only eight digits reach the fourth byte.
std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        std::array<std::uint8_t, 4> bytes{0, 0, 0, 255};
        for (std::size_t k = 0; k < hex.size(); k += 2) {
            const int hi = HexDigit(hex[k]);
            const int lo = HexDigit(hex[k + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[k / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    const std::string lower = text::ToLowerAscii(value);
    for (const NamedColor& n : kNames) {
        // The value was lowered, so names in the table must be lower case to be found.
        if (n.name == lower) return n.color;
    }
    return std::nullopt;
}

std::string RichText::StripMarkup(std::string_view text) {
    std::string out;
    Walk(text, Color(), [&](std::string_view part, const Color&) { out += part; });
    return out;
}

std::vector<ColoredRun> RichText::ColoredRuns(std::string_view text, const Color& baseColor) {
    std::vector<ColoredRun> runs;
    Walk(text, baseColor, [&](std::string_view part, const Color& color) {
        // A bold, italic or size tag splits the stretch without changing its colour; merging here
        // turns "a<b>b</b>" into the single run "ab".
        if (!runs.empty() && runs.back().color == color) {
            runs.back().text += part;
        } else {
            runs.push_back({std::string(part), color});
        }
    });
    return runs;
}

std::string RichText::RemoveTags(std::string_view text) {
    std::string current(text);
    // Removing a tag can join the text around it into a new one: "<<b>b>" becomes "<b>" in the
    // first pass and "" in the second. Each pass that repeats has shortened the text, so the loop
    // ends.
    for (bool removed = true; removed;) {
        removed = false;
        std::string next;
        next.reserve(current.size());
        std::size_t i = 0;
        while (i < current.size()) {
            const std::size_t close = current[i] == '<' ? current.find_first_of("<>", i + 1) : std::string::npos;
            if (close != std::string::npos && current[close] == '>' &&
                ReadTag(std::string_view(current).substr(i + 1, close - i - 1))) {
                removed = true;
                i = close + 1;
                continue;
            }
            next.push_back(current[i]);
            ++i;
        }
        current = std::move(next);
    }
    return current;
}

// Writes no alpha, so ParseColor reads the result back as opaque. Tags already in `text` stay
// active.
std::string RichText::Colorize(std::string_view text, const Color& color) {
    return fmt::format("<color=#{}>{}</color>", color.ToHtmlStringRGB(), text);
}

}  // namespace engine::ui
