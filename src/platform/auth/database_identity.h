// Connects a world's database client to its sign-in: each database request carries the user id
// of the world's signed-in user at the moment it is issued (none while nobody is signed in).
#pragma once

namespace engine {
class World;
}

namespace platform {
namespace database {
class DatabaseClient;
}

// The user is looked up in `world`'s authentication client at every request, so a client
// installed or replaced later is followed. `world` must outlive `database`.
void UseSignedInIdentity(database::DatabaseClient& database, engine::World& world);

}  // namespace platform
