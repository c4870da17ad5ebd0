// How the player signed in, as the user-data hub keeps it and the user record stores it.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// The values are the ones the sign-in service reports; never reorder them.
enum class LoginProvider : std::int32_t { Email = 0, Google = 1, Apple = 2 };

// The stored text of a provider: its name in lower case ("email", "google", "apple"); a value
// outside the enumeration is stored by its number.
[[nodiscard]] std::string LoginProviderKey(LoginProvider provider);

}  // namespace game
