// The chat window's cleaning of a line: what the player sends, and every text of another player
// the window shows (chat lines, nicknames, item names). It never lets a text open markup, and it
// is idempotent: a cleaned line cleans to itself, so an honest line arrives as it was sent.
//
// In order:
//  1. Trim.
//  2. Remove the characters a chat row cannot show or that change how the rest reads: control
//     characters other than tab and line feed, zero-width characters, bidirectional controls and
//     the byte-order mark.
//  3. Remove every rich-text tag (engine::ui::RichText::RemoveTags), until none is left.
//  4. The substitution table, in order (tabs and line breaks become spaces, typographic marks
//     the game's fonts lack become their plain forms). No replacement holds a source, '<' or
//     '>', so the table can form neither another source nor a tag.
//  5. Cut to kMaxLength UTF-16 units, never inside a character (a character above U+FFFF across
//     the limit is left out whole, so the line keeps 59 units).
//  6. Every run of two or more white-space characters becomes the separator.
//  7. Trim again: steps 3 and 5 can leave white space at an end.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

struct ChatTextCleaning {
    // Longest line, in UTF-16 units.
    static constexpr std::size_t kMaxLength = 60;
    // Joins the parts of a chat header and leads a system line; replaces white-space runs.
    static constexpr std::string_view kSeparator = " ";

    struct Substitution {
        std::string_view from;
        std::string_view to;
    };
    static constexpr std::array<Substitution, 7> kSubstitutions = {{
        {"\t", " "},
        {"\n", " "},
        {"\u2013", "-"},    // en dash
        {"\u2014", "-"},    // em dash
        {"\u2026", "..."},  // ellipsis
        {"\u2022", "\u30FB"},  // bullet: the middle dot
        {"\uFF5E", "~"},    // full-width tilde
    }};

    // Whether step 2 removes `codePoint`.
    [[nodiscard]] static bool IsRemovedCharacter(char32_t codePoint);
    [[nodiscard]] static std::string SanitizeMessage(std::string_view text);
};

}  // namespace game
