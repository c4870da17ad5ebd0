// Cleaning a chat line.
#include "social/chat_text_cleaning.h"

#include "engine/text.h"
#include "engine/ui/rich_text.h"

namespace game {

// Reduces a chat line to plain text by passing one string through a chain of steps in
// SanitizeMessage, each working on what the step before left. IsRemovedCharacter decides what the
// character step drops; tab and line feed are kept there because dropping them would join the
// words on either side. A carriage return does go, so "a", CR, LF, "b" ends as "a b".
bool ChatTextCleaning::IsRemovedCharacter(char32_t c) {
    if (c == U'\t' || c == U'\n') return false;  // the table turns them into spaces
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    if (c >= 0x200B && c <= 0x200F) return true;  // zero-width spaces and joiners, direction marks
    if (c >= 0x202A && c <= 0x202E) return true;  // embeddings and overrides
    if (c >= 0x2060 && c <= 0x2064) return true;  // word joiner, invisible operators
    if (c >= 0x2066 && c <= 0x2069) return true;  // isolates
    return c == 0xFEFF;
}

namespace {

std::string RemoveCharacters(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = engine::text::DecodeNext(text, pos);
        if (!ChatTextCleaning::IsRemovedCharacter(c)) engine::text::AppendUtf8(kept, c);
    }
    return kept;
}

// A lone white-space character is copied with its own bytes; a run of two or more becomes one
// separator.
std::string CollapseWhiteSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t runStart = std::string::npos;
    std::size_t runLength = 0;
    auto endRun = [&](std::size_t end) {
        if (runStart == std::string::npos) return;
        if (runLength >= 2) {
            out += ChatTextCleaning::kSeparator;
        } else {
            out.append(text.substr(runStart, end - runStart));
        }
        runStart = std::string::npos;
        runLength = 0;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = engine::text::DecodeNext(text, pos);
        if (engine::text::IsWhiteSpace(c)) {
            if (runStart == std::string::npos) runStart = start;
            ++runLength;
            continue;
        }
        // The pending gap is written before the character that ended it.
        endRun(start);
        out.append(text.substr(start, pos - start));
    }
    // A run that reaches the end has no later character to flush it.
    endRun(text.size());
    return out;
}

}  // namespace

std::string ChatTextCleaning::SanitizeMessage(std::string_view text) {
    if (text.empty()) return {};
    std::string line = engine::text::Trim(text);
    line = RemoveCharacters(line);
    // Needs the character step first: a zero-width character inside a tag would otherwise keep it
    // from being recognised.
    line = engine::ui::RichText::RemoveTags(line);
    for (const Substitution& substitution : kSubstitutions) line = engine::text::ReplaceAll(line, substitution.from, substitution.to);
    // Cut after the table, which can lengthen a line: 30 ellipses become 90 units.
    if (engine::text::Utf16Length(line) > kMaxLength) line = engine::text::TruncateUtf16(line, kMaxLength);
    line = CollapseWhiteSpace(line);
    return engine::text::Trim(line);
}

}  // namespace game
