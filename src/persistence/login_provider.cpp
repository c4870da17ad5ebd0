// Stored texts of the sign-in providers.
#include "persistence/login_provider.h"

#include <string>

namespace game {

std::string LoginProviderKey(LoginProvider provider) {
    switch (provider) {
        case LoginProvider::Email: return "email";
        case LoginProvider::Google: return "google";
        case LoginProvider::Apple: return "apple";
    }
    return std::to_string(static_cast<std::int32_t>(provider));
}

}  // namespace game
