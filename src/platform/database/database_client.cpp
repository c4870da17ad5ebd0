// The per-world client: construction, wiring and test controls.
#include "platform/database/database_client.h"

#include <stdexcept>

#include "engine/service.h"
#include "platform/database/client_core.h"

namespace platform::database {

// Forwards every call to one shared ClientCore or sets its public fields, so the client keeps no
// state of its own. The references it hands out are built on the same core, and destruction shuts
// the core down explicitly before releasing it.
DatabaseClient::DatabaseClient(engine::World& world, DatabaseServer& server)
    : core(std::make_shared<ClientCore>(world, server)) {
    // A second step because shared_from_this() works only once make_shared has returned; inside
    // the core's constructor it would throw.
    core->Start();
}

DatabaseClient::~DatabaseClient() { core->Shutdown(); }

DatabaseClient& DatabaseClient::Current() {
    DatabaseClient* client = engine::Service<DatabaseClient>::Find(engine::World::Current());
    if (!client) throw std::logic_error("this world has no database client");
    return *client;
}

Reference DatabaseClient::RootReference() const { return Reference(core, Location()); }

Reference DatabaseClient::GetReference(std::string_view path) const { return Reference(core, Location::Parse(path)); }

void DatabaseClient::SetIdentityProvider(std::function<std::optional<std::string>()> provider) {
    // Each overload empties the other's slot, so at most one provider is set; passing an empty
    // function leaves neither.
    core->lentIdentityProvider = nullptr;
    core->identityProvider = std::move(provider);
}

void DatabaseClient::SetIdentityProvider(std::function<const std::string*()> provider) {
    core->identityProvider = nullptr;
    core->lentIdentityProvider = std::move(provider);
}

std::optional<std::string> DatabaseClient::CurrentUserId() const {
    const Identity who = core->CurrentIdentity();
    if (!who.IsSignedIn()) return std::nullopt;
    return who.userId();
}

std::size_t DatabaseClient::OutstandingRequests() const { return core->Outstanding(); }

std::int64_t DatabaseClient::ServerTimeOffsetMillis() const { return core->OffsetMillis(); }

void DatabaseClient::SetLatencyFrames(int frames) { core->latencyFrames = frames; }

void DatabaseClient::FailNextOperations(std::string_view pathPrefix, int count, std::string message,
                                        DatabaseErrorCode code) {
    // Appends, so an earlier prefix with failures remaining stays in force beside this one;
    // holdPrefix is a single slot that a later call overwrites.
    core->faults.push_back({Path::Parse(pathPrefix), count, DatabaseError{code, std::move(message)}});
}

void DatabaseClient::SetNeverComplete(std::string_view pathPrefix) { core->holdPrefix = Path::Parse(pathPrefix); }

void DatabaseClient::ClearNeverComplete() { core->holdPrefix.reset(); }

DatabaseServer& DatabaseClient::server() const { return core->server(); }

}  // namespace platform::database
