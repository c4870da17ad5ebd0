// Reading JSON text into nlohmann::json, several times faster than the library's own parser on
// the shape of the game's content (objects of short keys, texts, numbers), with the same result.
//
// A text is read by a direct reader that takes only what it can read exactly as the library does;
// anything else (a malformed text, a duplicate key, a number beyond 64 bits or past a double's
// range, a byte order mark, very deep nesting) is handed to the library's parser, so every
// document, number type and error message is the library's own.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// As nlohmann::json::parse(text): the same document, or the same parse_error for a bad text.
[[nodiscard]] nlohmann::json ParseJson(std::string_view text);

// As nlohmann::json::parse(text, nullptr, false): a bad text gives a discarded value.
[[nodiscard]] nlohmann::json ParseJsonOrDiscarded(std::string_view text);

}  // namespace engine
