// The database's identity from the world's sign-in.
#include "platform/auth/database_identity.h"

#include "engine/service.h"
#include "engine/world.h"
#include "platform/auth/auth_client.h"
#include "platform/database/database_client.h"

namespace platform {

void UseSignedInIdentity(database::DatabaseClient& database, engine::World& world) {
    database.SetIdentityProvider([&world]() -> std::optional<std::string> {
        const AuthClient* auth = engine::Service<platform::AuthClient>::Find(world);
        if (!auth || !auth->CurrentUser()) return std::nullopt;
        return auth->CurrentUser()->userId;
    });
}

}  // namespace platform
