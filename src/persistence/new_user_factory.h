// The record of a new account: built in memory (CreateDefaultUserData) and written as the
// first version of the user node (CreateNewUser). The intro calls CreateNewUser when loading
// found no usable node and, only when it reports true, CreateDefaultUserData for the hub.
#pragma once

#include <memory>
#include <string>

#include "engine/task.h"
#include "persistence/login_provider.h"
#include "persistence/user_data.h"

namespace game {

class DatabaseService;

class NewUserFactory {
public:
    // The in-memory record of a new account; touches no database. Reads the server clock:
    // REQUIRES: the clock is ready (ServerTimeHelper throws otherwise).
    [[nodiscard]] static std::shared_ptr<UserData> CreateDefaultUserData(LoginProvider provider);
    // The starter hero: catalogue id DEFAULT_HERO_ID at the lowest enhancement, with empty
    // equipment, skill, auto-use and cool-down maps; the learning order and the upgrade tallies
    // stay unset until first used.
    [[nodiscard]] static std::shared_ptr<HeroData> CreateStarterHero();
    // Writes the creation document under users/<userId> and reads it back. True when the
    // account now exists in the database. A node without game branches is created over, as the
    // intro takes it for a new account: an account branch stored there is kept, given only the
    // keys it lacks. Never throws: every failure is logged and gives false (an empty or invalid
    // user id, a node that holds a game branch, a failed read or write, a verification read
    // that finds no node or misses a branch). `service` is not used; the database's root is
    // reached directly.
    [[nodiscard]] static engine::Task<bool> CreateNewUser(std::string userId, LoginProvider provider,
                                                          DatabaseService* service = nullptr);
};

}  // namespace game
