// The database's identity from the world's sign-in.
#include "platform/auth/database_identity.h"

#include "engine/service.h"
#include "engine/world.h"
#include "platform/auth/auth_client.h"
#include "platform/database/database_client.h"

namespace platform {

void UseSignedInIdentity(database::DatabaseClient& database, engine::World& world) {
    database.SetIdentityProvider([&world]() -> const std::string* {
        const AuthClient* auth = engine::Service<platform::AuthClient>::Find(world);
        if (!auth || !auth->CurrentUser()) return nullptr;
        return &auth->CurrentUser()->userId;  // the signed-in user holds it
    });
}

}  // namespace platform
