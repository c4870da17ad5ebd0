// Texts the chat window and the party screen share with the other screens, and the chat
// window's size preference.
#pragma once

#include <string_view>

#include "engine/preferences.h"

namespace game::chat_texts {

// Stands for a name the game cannot show: a nickname without a user-data hub, a member's hero
// missing from the catalogue. One text in every language.
inline constexpr std::string_view MissingName = "???";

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
