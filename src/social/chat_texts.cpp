// The chat line header.
#include "social/chat_texts.h"

#include <fmt/format.h>

namespace game::chat_texts {

std::string FormatChatHeader(std::int32_t level, std::string_view nickname) {
    return fmt::format("{}{}{} {}", LevelPartOpening, level, LevelPartClosing, nickname);
}

}  // namespace game::chat_texts
