// UTF-8 to code points, for the platform's text checks (font coverage, account names).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The code points of `text`; each malformed sequence (overlong, surrogate, past U+10FFFF,
// truncated) becomes one U+FFFD. `valid`, when given, tells whether there was none.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view text, bool* valid = nullptr);

[[nodiscard]] std::string EncodeUtf8(std::u32string_view codePoints);

}  // namespace platform
