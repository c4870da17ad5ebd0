// A test of the user-data hub with one client (alice on "device-a"), made current for the
// test, and a log of what the fake sub-managers and the test's handlers saw.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "support/backend_fixture.h"
#include "support/hub_client.h"
#include "support/hub_fakes.h"
#include "support/log_capture.h"

namespace testing_support {

class HubTest : public ::testing::Test {
protected:
    Backend backend;
    HubClient client{backend, "alice", "device-a"};
    engine::WorldScope scope{*client.world};
    LogCapture log{*client.world};
    CallLog calls = std::make_shared<std::vector<std::string>>();

    // Fakes in the slots the hero roster, offline reward, inventory, auto-sell and party
    // managers fill, logging into `calls`. Before AddHub.
    void InstallFakeSubManagers() {
        engine::World& world = *client.world;
        UseFakeSubManager<FakeHeroRoster>(world, game::SubManagerSlot::HeroData, "hero", calls);
        UseFakeSubManager<FakeOfflineReward>(world, game::SubManagerSlot::Offline, "offline", calls);
        UseFakeSubManager<RecordingSubManager>(world, game::SubManagerSlot::Inventory, "inventory", calls);
        UseFakeSubManager<RecordingSubManager>(world, game::SubManagerSlot::AutoSell, "auto-sell", calls);
        UseFakeSubManager<FakePartyManager>(world, game::SubManagerSlot::Party, "party", calls);
    }
    game::DataManager& AddHub() { return client.AddHub(); }
    game::DataManager& Hub() const { return *client.hub; }
    void Step(int frames = 1) { client.Step(frames); }
    [[nodiscard]] double Now() const { return client.Now(); }
    void RunUntil(double seconds) { client.RunUntil(seconds); }
    [[nodiscard]] nlohmann::json Stored(std::string_view path = "") const { return client.Stored(path); }
    // Gives alice the nickname in the registry, so her field-hero record may be published.
    void RegisterNickname(const std::string& nickname) {
        backend.Load("nicknames/" + nickname, {{"userId", client.userId}, {"createdAt", 1}});
    }
    template <typename T>
    T* Fake(game::SubManagerSlot slot) const {
        return Hub().SubManagerAs<T>(slot);
    }
};

}  // namespace testing_support
