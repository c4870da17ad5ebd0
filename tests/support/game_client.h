// Game clients for tests of the start-up and the program: a backend in memory on a manual clock,
// and client worlds wired as the program wires them (its scenes, sign-in, database, device),
// each keeping its preferences and kept sign-in in a folder of its own, so making a client of
// the same name again is that device's next run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/backend.h"
#include "app/client.h"
#include "app/game_fonts.h"
#include "engine/clock.h"
#include "engine/event.h"
#include "engine/world.h"
#include "platform/auth/account_chooser.h"
#include "startup/intro_manager.h"
#include "support/temp_dir.h"

namespace testing_support {

struct ClientSetup {
    std::string name = "phone";
    std::string account = "alice";
    // Another device's id; by default each name is a device of its own ("device-<name>").
    std::optional<std::string> deviceId{};
    bool offline = false;
    // False for clients stepped together by StepRound.
    bool ownsClock = true;
    // LANG of the device: the first start picks the language from it.
    std::string systemLanguage = "en_US.UTF-8";
    // The world's random seed.
    std::uint32_t seed = 0x5EED;
};

class GameBackend {
public:
    engine::ManualUtcClock clock;
    app::Backend backend{clock};
    TempDir folders;

    // The game's fonts, read once per test program.
    static std::shared_ptr<const app::GameFonts> Fonts() {
        static const auto fonts = std::make_shared<const app::GameFonts>(app::GameFonts::Load());
        return fonts;
    }

    std::unique_ptr<engine::World> NewClient(const ClientSetup& setup = {}) {
        app::ClientOptions options;
        options.name = setup.name;
        options.chooser = std::make_shared<platform::ScriptedAccountChooser>(setup.account);
        options.deviceIdOverride = setup.deviceId.value_or("device-" + setup.name);
        options.offline = setup.offline;
        options.seed = setup.seed;
        options.manualTime = true;
        options.advanceBackendClock = setup.ownsClock;
        options.clientDirectory = folders / setup.name;
        const std::string language = setup.systemLanguage;
        options.environment = [language](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "LANG") return language;
            return std::nullopt;
        };
        options.fonts = Fonts();
        return app::MakeClient(backend, options);
    }

    // One round: the clock advances once, then each client steps.
    void StepRound(std::initializer_list<engine::World*> worlds, float dt = kStep) {
        clock.AdvanceSeconds(dt);
        for (engine::World* world : worlds) world->Step(dt);
    }

    // Writes `value` at `path` as the operator.
    void Load(const std::string& path, const nlohmann::json& value);
    // The value at `path`, past the access rules (null when absent).
    [[nodiscard]] nlohmann::json Peek(const std::string& path) const;

    static constexpr float kStep = 0.05f;
};

// The intro controller of `world`, or null.
game::IntroManager* IntroOf(engine::World& world);

// Steps `world` (frames of `dt`) until `done` holds, for at most `seconds`; true when it held.
bool RunUntil(engine::World& world, const std::function<bool()>& done, double seconds = 20.0,
              float dt = GameBackend::kStep);
// Steps until the intro is in `state`.
bool RunUntilIntro(engine::World& world, game::IntroState state, double seconds = 20.0);

// The field scene is the active one.
bool OnField(engine::World& world);
// Plays a new account's intro as a player would (start, Google, the nickname) and steps until
// the field; false (with a test failure saying where it stopped) when it does not get there.
bool PlayNewAccountToField(engine::World& world, const std::string& nickname);

// A test with one game client at a time on its own backend, current while the test runs, and
// the notices that client showed.
class GameClientTest : public ::testing::Test {
protected:
    // A client, replacing the last one (a client of the same name is that device's next run).
    void StartClient(const ClientSetup& setup = {});
    // Steps the client for `seconds` of game time.
    void Run(double seconds) { RunUntil(*world, [] { return false; }, seconds); }
    void TearDown() override;

    GameBackend game;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::WorldScope> scope;
    std::vector<std::string> shown;
    engine::Subscription notices;
};

}  // namespace testing_support
