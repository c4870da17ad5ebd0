// What one process hosts for the game clients it runs: the backend clock that every server half
// reads, the database server, the authentication server, the chat server and this desktop
// user's local accounts. Kept in the data directory, or all in memory for tests; the chat
// server's channels always live in memory.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/clock.h"
#include "platform/auth/auth_server.h"
#include "platform/auth/local_account_store.h"
#include "platform/chat/chat_server.h"
#include "platform/database/database_server.h"

namespace app {

// The data directory could not be used; the message names the file and the reason.
class BackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Backend {
public:
    // Everything in memory, on `clock`, which must outlive the backend.
    explicit Backend(const engine::UtcClock& clock);
    // Everything kept in `dataDirectory` (created owner-only). Throws BackendError, for a
    // directory another herofield process holds too.
    static std::unique_ptr<Backend> Open(const engine::UtcClock& clock, const std::filesystem::path& dataDirectory);

    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    [[nodiscard]] const engine::UtcClock& clock() const { return clock_; }
    [[nodiscard]] platform::database::DatabaseServer& database() { return *database_; }
    [[nodiscard]] platform::AuthServer& auth() { return *auth_; }
    [[nodiscard]] platform::chat::ChatServer& chat() { return *chat_; }
    [[nodiscard]] const std::shared_ptr<platform::LocalAccountStore>& accounts() const { return accounts_; }
    // Empty for a backend in memory.
    [[nodiscard]] const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

private:
    Backend(const engine::UtcClock& clock, std::filesystem::path dataDirectory);

    const engine::UtcClock& clock_;
    std::filesystem::path dataDirectory_;
    std::unique_ptr<platform::database::DatabaseServer> database_;
    std::unique_ptr<platform::AuthServer> auth_;
    std::unique_ptr<platform::chat::ChatServer> chat_;  // after auth_, which it verifies tokens with
    std::shared_ptr<platform::LocalAccountStore> accounts_;
};

}  // namespace app
