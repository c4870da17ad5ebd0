// The process's backend.
#include "app/backend.h"

#include <fmt/format.h>

#include "engine/files.h"
#include "platform/database/database_error.h"

namespace app {

// Delegates to the private constructor with an empty path, so dataDirectory() stays empty and
// MakeClient writes no preferences or kept sign-in unless its options name a client directory.
// Auth is built before chat, which is handed a reference to it.
Backend::Backend(const engine::UtcClock& clock) : Backend(clock, {}) {
    database_ = std::make_unique<platform::database::DatabaseServer>(clock);
    auth_ = std::make_unique<platform::AuthServer>(clock);
    chat_ = std::make_unique<platform::chat::ChatServer>(*auth_);
    accounts_ = std::make_shared<platform::LocalAccountStore>();
}

// Leaves all four server pointers null. Whoever calls this must fill them before handing the
// object out, because the accessors dereference them unchecked.
Backend::Backend(const engine::UtcClock& clock, std::filesystem::path dataDirectory)
    : clock_(clock), dataDirectory_(std::move(dataDirectory)) {}

std::unique_ptr<Backend> Backend::Open(const engine::UtcClock& clock, const std::filesystem::path& dataDirectory) {
    std::string error;
    if (!engine::EnsurePrivateDirectory(dataDirectory, &error)) {
        throw BackendError(fmt::format("the data directory {} cannot be used: {}", dataDirectory.string(), error));
    }
    // Plain new, because std::make_unique cannot reach the private constructor. From here on, a
    // throw destroys the half-built backend along with whatever it has already opened.
    std::unique_ptr<Backend> backend(new Backend(clock, dataDirectory));
    // The database first: its lock keeps a second process off the directory before anything
    // else there is read or written.
    try {
        backend->database_ = platform::database::DatabaseServer::Open(
            clock, platform::database::DatabaseServer::FileIn(dataDirectory));
    } catch (const platform::database::DatabaseOpenError& e) {
        throw BackendError(e.what());
    }
    // Unlike the database, this open and the accounts' below report failure by a null result with
    // the reason in `error`; both become BackendError here.
    backend->auth_ = platform::AuthServer::Open(clock, dataDirectory / platform::AuthServer::kStateFileName, {}, &error);
    if (!backend->auth_) throw BackendError(error);
    backend->chat_ = std::make_unique<platform::chat::ChatServer>(*backend->auth_);
    std::unique_ptr<platform::LocalAccountStore> accounts =
        platform::LocalAccountStore::Open(dataDirectory / platform::LocalAccountStore::kFileName, &error);
    if (!accounts) throw BackendError(error);
    backend->accounts_ = std::move(accounts);
    return backend;
}

}  // namespace app
