// A backend for tests of game code against the hosted services: one manual backend clock, a
// database server, an authentication server and a chat server in memory, and client worlds on
// them. Each world gets a database client that signs its requests as the world's signed-in
// user, an authentication client that starts signed out, and a link to the chat server.
//
// Declare the Backend before the worlds it makes (it must outlive them). One world may advance
// the clock itself; several worlds stepped together leave it to StepRound.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/service.h"
#include "engine/task.h"
#include "engine/world.h"
#include "platform/auth/auth_client.h"
#include "platform/auth/auth_server.h"
#include "platform/auth/database_identity.h"
#include "platform/chat/chat_link.h"
#include "platform/chat/chat_server.h"
#include "platform/database/database_client.h"
#include "platform/database/database_server.h"
#include "platform/database/path.h"

namespace testing_support {

class Backend {
public:
    engine::ManualUtcClock clock;
    platform::database::DatabaseServer database{clock};
    platform::AuthServer auth{clock};
    platform::chat::ChatServer chat{auth};

    // A client world. `ownsClock`: each of its steps advances the backend clock (one world
    // alone); false for worlds stepped together by StepRound.
    std::unique_ptr<engine::World> NewWorld(std::string name = "client", bool ownsClock = true) {
        engine::WorldOptions options;
        options.backendClock = &clock;
        options.manualTime = true;
        options.advanceBackendClock = ownsClock;
        options.name = std::move(name);
        auto world = std::make_unique<engine::World>(options);
        auto& db = world->registry().Emplace<platform::database::DatabaseClient>(*world, database);
        platform::AuthClient::Install(*world, auth);
        platform::UseSignedInIdentity(db, *world);
        platform::chat::ChatLink::Install(*world, chat);
        return world;
    }

    // Signs `world` in with a Google account of `subject`, stepping frames of `dt`; returns the
    // user id ("" on failure, with a test failure recorded).
    std::string SignIn(engine::World& world, const std::string& subject = "alice", float dt = 0.02f) {
        engine::WorldScope scope(world);
        const std::string token =
            auth.IssueProviderToken({platform::IdentityProvider::Google, subject, subject + "@local", subject}).value().idToken;
        auto& client = *engine::Service<platform::AuthClient>::Find(world);
        auto task = client.SignInWithCredentialAsync(platform::AuthCredential::Google(token));
        for (int i = 0; i < 20 && !task.IsCompleted(); ++i) world.Step(dt);
        if (!task.IsCompletedSuccessfully()) {
            ADD_FAILURE() << "signing in " << subject << " failed: " << task.ErrorMessage();
            return {};
        }
        return task.Result()->userId;
    }

    static platform::database::DatabaseClient& Database(engine::World& world) {
        return *engine::Service<platform::database::DatabaseClient>::Find(world);
    }
    static platform::AuthClient& Auth(engine::World& world) { return *engine::Service<platform::AuthClient>::Find(world); }

    // The value at `path` on the server (null when absent), read past the access rules.
    nlohmann::json Peek(const std::string& path) const {
        return database.Dump(platform::database::Path::Parse(path));
    }
    // Writes `value` at `path` as the operator.
    void Load(const std::string& path, const nlohmann::json& value) {
        const platform::database::Status status = database.Load(platform::database::Path::Parse(path), value);
        if (!status.ok()) ADD_FAILURE() << "loading " << path << " failed: " << status.error().message;
    }

    // One round: the clock advances by `dt` once, then each world steps.
    void StepRound(std::initializer_list<engine::World*> worlds, float dt) {
        clock.AdvanceSeconds(dt);
        for (engine::World* world : worlds) world->Step(dt);
    }
};

// Steps `world` until `done` holds, at most `maxFrames` frames of `dt`; true when it held.
inline bool StepUntil(engine::World& world, const std::function<bool()>& done, int maxFrames = 100, float dt = 0.02f) {
    for (int i = 0; i < maxFrames && !done(); ++i) world.Step(dt);
    return done();
}

// Steps `world` until `task` completes; true when it did.
template <typename T>
bool StepUntilCompleted(engine::World& world, const engine::Task<T>& task, int maxFrames = 100, float dt = 0.02f) {
    return StepUntil(world, [&] { return task.IsCompleted(); }, maxFrames, dt);
}

}  // namespace testing_support
