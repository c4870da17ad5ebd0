// Texts the chat window and the party screen share with the other screens and with the chat
// client, and the chat window's size preference.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/preferences.h"

namespace game::chat_texts {

// Stands for a name the game cannot show: a nickname without a user-data hub, a member's hero
// missing from the catalogue. One text in every language.
inline constexpr std::string_view MissingName = "???";

// The header of every chat line, own or received: the level part, then the nickname
// ("[Lv.12] Kim"). The level part opens with LevelPartOpening and ends at the first
// LevelPartClosing, one character, so it is the header's first p + 1 characters where p is
// that character's position.
inline constexpr std::string_view LevelPartOpening = "[Lv.";
inline constexpr std::string_view LevelPartClosing = "]";
static_assert(LevelPartClosing.size() == 1, "the level part ends with a one-character mark");
[[nodiscard]] std::string FormatChatHeader(std::int32_t level, std::string_view nickname);

}  // namespace game::chat_texts

namespace game {

// The chat window's size preference: an integer 0 to 10, 0 hiding the chat log and 1 to 10
// picking its height; 3 when absent. The settings screen writes it, the chat window reads it.
struct ChatSizePreference {
    static constexpr std::string_view Key = "chatSize";
    static constexpr int Default = 3;
    static constexpr int Max = 10;

    // The stored size, the default when absent.
    [[nodiscard]] static int Stored() { return engine::Preferences::Current().GetInt(Key, Default); }
};

}  // namespace game
