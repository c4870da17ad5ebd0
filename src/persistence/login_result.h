// What a successful sign-in reports to the rest of the client (the sign-in service's
// completion event, which the user-data hub takes the user id and provider from).
#pragma once

#include <string>

#include "persistence/login_provider.h"

namespace game {

struct LoginResult {
    bool Success = true;
    std::string UserId;       // the key of the user node
    std::string Email;        // may be empty
    std::string DisplayName;  // may be empty
    LoginProvider Provider = LoginProvider::Google;
    bool IsNewUser = false;  // new accounts are recognised from the database, not here
};

}  // namespace game
