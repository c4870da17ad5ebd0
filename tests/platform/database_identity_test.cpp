#include "platform/auth/database_identity.h"

#include <gtest/gtest.h>

#include "platform/auth/auth_client.h"
#include "platform/database/database_client.h"
#include "support/auth_fixture.h"

namespace {

using platform::AuthClient;
using platform::database::DatabaseClient;
using testing_support::StepUntilDone;

TEST(DatabaseIdentity, TheDatabaseClientSignsItsRequestsAsTheSignedInUser) {
    testing_support::AuthBackend backend;
    platform::database::DatabaseServer databaseServer(backend.clock);
    auto world = backend.NewWorld();
    AuthClient& auth = AuthClient::Install(*world, backend.server);
    DatabaseClient& database = world->registry().Emplace<DatabaseClient>(*world, databaseServer);
    platform::UseSignedInIdentity(database, *world);

    auto write = [&](const std::string& path, int value) {
        engine::Task<void> task = database.GetReference(path).SetValue(value);
        EXPECT_TRUE(StepUntilDone(*world, task));
        return task;
    };
    EXPECT_EQ(database.CurrentUserId(), std::nullopt);
    EXPECT_TRUE(write("users/someone/gold", 1).IsFaulted());  // nobody signed in

    auto signIn = auth.SignInWithCredentialAsync(platform::AuthCredential::Google(backend.ProviderToken("alice")));
    ASSERT_TRUE(StepUntilDone(*world, signIn));
    const std::string userId = signIn.Result()->userId;
    EXPECT_EQ(database.CurrentUserId(), userId);
    engine::Task<void> own = write("users/" + userId + "/gold", 100);
    EXPECT_TRUE(own.IsCompletedSuccessfully()) << own.ErrorMessage();
    EXPECT_TRUE(write("users/someone/gold", 1).IsFaulted());  // only under the user's own node

    // A save issued just before the sign-out still lands as the user; nothing after it does.
    engine::Task<void> lastSave = database.GetReference("users/" + userId + "/gold").SetValue(150);
    auth.SignOut();
    engine::Task<void> afterSignOut = database.GetReference("users/" + userId + "/gold").SetValue(999);
    ASSERT_TRUE(StepUntilDone(*world, afterSignOut));
    ASSERT_TRUE(StepUntilDone(*world, lastSave));
    EXPECT_TRUE(lastSave.IsCompletedSuccessfully()) << lastSave.ErrorMessage();
    EXPECT_TRUE(afterSignOut.IsFaulted());
    EXPECT_EQ(database.CurrentUserId(), std::nullopt);
    EXPECT_EQ(databaseServer.Dump(platform::database::Path::Parse("users/" + userId + "/gold")), 150);
}

}  // namespace
