// A test with one signed-in player: a backend, a world signed in as "alice" (made current for
// the test), and the hub's object with a fake hub holding her user id and an initialised
// database service. Frames are 0.25 s, a binary fraction, so game times add up exactly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/world.h"
#include "support/backend_fixture.h"
#include "support/fake_user_data_hub.h"
#include "support/log_capture.h"

namespace testing_support {

class PlayerTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.25f;

    Backend backend;
    std::unique_ptr<engine::World> world = backend.NewWorld();
    std::string userId = backend.SignIn(*world, "alice", kStep);
    engine::WorldScope scope{*world};
    HubObject hubObject = AddHub(userId);
    FakeUserDataHub& hub = *hubObject.hub;
    game::DatabaseService& service = *hubObject.service;
    LogCapture log{*world};

    // The game time of the world.
    [[nodiscard]] double Now() const { return world->time().timeAsDouble; }
    void Step(int frames = 1) { world->RunFrames(frames, kStep); }
    void RunUntil(double seconds) {
        while (Now() < seconds) world->Step(kStep);
    }
    // users/<userId>[/<path>] as the server holds it.
    [[nodiscard]] std::string UserPath(std::string_view path = "") const {
        std::string full = "users/" + userId;
        if (!path.empty()) (full += '/') += path;
        return full;
    }
    [[nodiscard]] nlohmann::json Stored(std::string_view path = "") const { return backend.Peek(UserPath(path)); }
};

}  // namespace testing_support
