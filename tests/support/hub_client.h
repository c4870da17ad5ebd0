// A client world with the real user-data hub: signed in at the authentication server as one
// subject, a fake sign-in service that is ready and signed in, its own device, and the hub's
// object with every sub-manager the hub makes itself (and the fakes a test installs first).
//
// Use with a Backend declared before it. Frames are 0.25 s, a binary fraction, so game times
// add up exactly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/game_object.h"
#include "engine/world.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/user_data_parser.h"
#include "platform/device.h"
#include "support/backend_fixture.h"
#include "support/hub_fakes.h"

namespace testing_support {

inline constexpr float kHubStep = 0.25f;

class HubClient {
public:
    Backend& backend;
    std::unique_ptr<engine::World> world;
    std::string userId;
    FakeSignInService* signIn = nullptr;
    game::DataManager* hub = nullptr;

    // `ownsClock`: false for clients stepped together by Backend::StepRound.
    HubClient(Backend& backend, const std::string& subject, const std::string& deviceId, bool ownsClock = true)
        : backend(backend), world(backend.NewWorld(subject + "-client", ownsClock)) {
        engine::WorldScope scope(*world);
        platform::DeviceOptions device;
        device.deviceIdOverride = deviceId;
        world->registry().Emplace<platform::Device>(*platform::Device::Open(device));
        userId = backend.SignIn(*world, subject, kHubStep);
        signIn = &engine::GameObject::Create("LoginManager").AddComponent<FakeSignInService>();
    }

    // Adds the hub's object and steps one frame, which initialises it when the sign-in service
    // is ready; the hub then holds the user id.
    game::DataManager& AddHub() {
        engine::WorldScope scope(*world);
        hub = &engine::GameObject::Create("DataManager").AddComponent<game::DataManager>();
        world->Step(kHubStep);
        EXPECT_EQ(hub->IsInitialized(), signIn->ready);
        hub->SetUserId(userId);
        return *hub;
    }

    void Step(int frames = 1) { world->RunFrames(frames, kHubStep); }
    [[nodiscard]] double Now() const { return world->time().timeAsDouble; }
    void RunUntil(double seconds) {
        while (Now() < seconds) world->Step(kHubStep);
    }

    // users/<userId>[/<path>]
    [[nodiscard]] std::string UserPath(std::string_view path = "") const {
        std::string full = "users/" + userId;
        if (!path.empty()) (full += '/') += path;
        return full;
    }
    [[nodiscard]] nlohmann::json Stored(std::string_view path = "") const { return backend.Peek(UserPath(path)); }

    // Stores `node` as the user node, loads it through the hub and sets the parsed record.
    std::shared_ptr<game::UserData> LoadRecord(const nlohmann::json& node) {
        backend.Load(UserPath(), node);
        engine::WorldScope scope(*world);
        engine::Task<game::UserDataLoadResult> load = hub->LoadUserData();
        EXPECT_TRUE(StepUntilCompleted(*world, load, 40, kHubStep));
        const game::UserDataLoadResult& result = load.Result();
        EXPECT_TRUE(result.Success && result.DataExists) << result.Error.value_or("");
        std::shared_ptr<game::UserData> record = game::UserDataParser::ParseUserData(result.Snapshot);
        hub->SetUserData(record);
        return record;
    }
};

// A user node with the usual branches: level 1 ann with 1,000 gold and 50 cash on field 2,
// one hero (kind 1 at enhancement 3, skills 10, 11 and 12, a main weapon), a five-slot
// inventory, and the device id "device-a" with four logins.
inline nlohmann::json SampleUserNode(const std::string& nickname = "ann") {
    return {
        {"account", {{"deviceId", "device-a"}, {"platform", "Android"}, {"loginProvider", "google"},
                     {"sessions", {{"totalLoginCount", 4}, {"lastLoginAt", 1000}, {"lastActivityAt", 1000}}}}},
        {"profile", {{"nickname", nickname}, {"level", 1}, {"exp", 0}}},
        {"resources", {{"gold", 1000}, {"cash", 50}, {"totalCashConsumed", 0}}},
        {"field", {{"lastFieldId", 2}}},
        {"heroes", {{"0", {{"heroUniqueId", 1}, {"originalHeroId", 1}, {"enhanceLevel", 3},
                           {"skills", {{"10", 2}, {"11", 1}, {"12", 4}}},
                           {"skillAutoUse", {{"10", true}}},
                           {"originalSkills", {10, 11, 12}},
                           {"equipments", {{"MainWeapon", {{"itemUniqueId", 101}, {"enhanceLevel", 2}}}}}}}}},
        {"lastUsedHeroIndex", 0},
        {"inventory", {{"inventorySize", 5}}},
    };
}

}  // namespace testing_support
