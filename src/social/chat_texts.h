// Texts the chat window and the party screen share with the other screens.
#pragma once

#include <string_view>

namespace game::chat_texts {

// Stands for a name the game cannot show: a nickname without a user-data hub, a member's hero
// missing from the catalogue. One text in every language.
inline constexpr std::string_view MissingName = "???";

}  // namespace game::chat_texts
