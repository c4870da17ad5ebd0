// Players of one backend for the party tests: each a world with the real hub and the party
// service, signed in, its nickname registered and its record loaded, stepped together round by
// round; and the party events each world saw, as "Kind nickname" texts ("Kicked" alone).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/service.h"
#include "engine/world.h"
#include "social/party_manager.h"
#include "support/backend_fixture.h"
#include "support/hub_client.h"
#include "support/log_capture.h"

namespace testing_support {

struct PartyPlayer {
    PartyPlayer(Backend& backend, const std::string& nickname)
        : nickname(nickname), client(backend, nickname, "device-" + nickname, /*ownsClock=*/false), log(*client.world) {
        game::PartyManager::UsePartyManager(*client.world);
        client.AddHub();
        party = game::PartyManager::Instance(*client.world);
        Listen();
    }

    // Records the events from now on (again after ClearPartyData dropped the subscribers).
    void Listen() {
        subscription = party->OnPartyEvent().Subscribe([this](game::PartyEventType type, const std::string& who) {
            events.push_back(std::string(game::ToString(type)) + (who.empty() ? "" : " " + who));
        });
    }
    // The events since the last call.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
    [[nodiscard]] engine::World& world() const { return *client.world; }

    std::string nickname;
    HubClient client;
    LogCapture log;
    game::PartyManager* party = nullptr;
    std::vector<std::string> events;
    engine::Subscription subscription;
};

class PartyTest : public ::testing::Test {
protected:
    static constexpr float kStep = kHubStep;

    // A player whose nickname is registered (unless `registered` is false), not yet loaded.
    PartyPlayer& NewPlayer(const std::string& nickname, bool registered = true) {
        players.push_back(std::make_unique<PartyPlayer>(backend, nickname));
        PartyPlayer& player = *players.back();
        if (registered) backend.Load("nicknames/" + nickname, {{"userId", player.client.userId}, {"createdAt", 1}});
        return player;
    }
    // Loads the player's record (the sample node, with `partyBranch` when given) and steps until
    // the sign-in check has finished.
    void SignIn(PartyPlayer& player, const nlohmann::json& partyBranch = nullptr) {
        nlohmann::json node = SampleUserNode(player.nickname);
        if (!partyBranch.is_null()) node["party"] = partyBranch;
        player.client.LoadRecord(node);
        ASSERT_TRUE(RoundsUntil([&] { return player.party->IsPartyInfoLoaded(); })) << player.nickname;
        Rounds(2);
    }
    PartyPlayer& Player(const std::string& nickname) {
        PartyPlayer& player = NewPlayer(nickname);
        SignIn(player);
        return player;
    }

    // One round: the clock advances once (unless stopped), then every world steps.
    void Rounds(int count = 1) {
        for (int i = 0; i < count; ++i) {
            if (clockRuns) backend.clock.AdvanceSeconds(kStep);
            for (auto& player : players) player->world().Step(kStep);
        }
    }
    bool RoundsUntil(const std::function<bool()>& done, int maxRounds = 60) {
        for (int i = 0; i < maxRounds && !done(); ++i) Rounds();
        return done();
    }
    // Starts `start` in the player's world and steps every world until it completes.
    template <typename Start>
    auto Run(PartyPlayer& player, Start start) {
        auto task = [&] {
            engine::WorldScope scope(player.world());
            return start(*player.party);
        }();
        EXPECT_TRUE(RoundsUntil([&] { return task.IsCompleted(); })) << "the operation did not complete";
        Rounds(2);  // what the other worlds hear of it
        return task.Result();
    }

    [[nodiscard]] nlohmann::json Peek(const std::string& path) const { return backend.Peek(path); }
    [[nodiscard]] nlohmann::json PartyLeaderOf(const PartyPlayer& player) const {
        return Peek("fieldHeroes/" + player.nickname + "/partyLeader");
    }
    [[nodiscard]] nlohmann::json StoredLeaderOf(const PartyPlayer& player) const {
        return player.client.Stored("party/currentPartyLeader");
    }

    Backend backend;
    std::vector<std::unique_ptr<PartyPlayer>> players;
    // False: rounds leave the backend clock where it is, so "now" stays one instant.
    bool clockRuns = true;
};

}  // namespace testing_support
