// The headless run of the game.
#include "app/game_run.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/backend.h"
#include "app/client.h"
#include "app/headless_player.h"
#include "app/stop_signals.h"
#include "engine/clock.h"
#include "engine/service.h"
#include "platform/auth/account_chooser.h"
#include "platform/auth/auth_client.h"
#include "platform/auth/local_account_store.h"
#include "platform/database/database_client.h"

namespace app {

namespace {

// Frames the world is pumped after the quit at most, for its last database requests.
constexpr int kQuitPumpFrames = 600;

void QuitCleanly(engine::World& world, float step) {
    world.SimulateQuit();
    platform::database::DatabaseClient* database = engine::Service<platform::database::DatabaseClient>::Find(world);
    for (int i = 0; i < kQuitPumpFrames && database != nullptr && database->OutstandingRequests() > 0; ++i) {
        world.Step(step);
    }
}

// A sign-in kept from an earlier run of another account would start the game as that account:
// --account names who plays, so that sign-in ends first.
void ForgetKeptSignInOfAnotherAccount(engine::World& world, const std::string& account, std::ostream& out) {
    engine::WorldScope scope(world);
    platform::AuthClient* auth = engine::Service<platform::AuthClient>::Find();
    if (auth == nullptr || !auth->CurrentUser()) return;
    const std::string wanted = platform::NormalizeAccountName(account);
    const std::string kept = auth->CurrentUser()->email;
    if (kept == wanted) return;
    fmt::print(out, "signing out {} (kept from the last run) to play as {}\n", kept, wanted);
    auth->SignOut();
}

// Why `--account NAME` cannot play, or nothing. Asked before anything opens, so a refused name
// writes nothing and ends no kept sign-in. A new account takes the name's part before the @ as
// its display name, which must be acceptable too; an existing one has its own.
std::optional<std::string> AccountNameError(const std::string& name, const std::filesystem::path& dataDirectory) {
    const std::string normalized = platform::NormalizeAccountName(name);
    if (auto refused = platform::AccountEmailError(normalized)) return refused;
    const auto displayName = platform::DisplayNameError(platform::ScriptedAccountChooser::DisplayNameFor(normalized));
    if (!displayName) return std::nullopt;
    const auto accounts = platform::LocalAccountStore::Open(dataDirectory / platform::LocalAccountStore::kFileName);
    if (accounts && accounts->FindByEmail(normalized) != nullptr) return std::nullopt;
    return fmt::format("{} (a new account takes the part before the @ as its display name)", *displayName);
}

std::string_view SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

}  // namespace

int RunGame(const GameRunOptions& options, std::istream* terminal, std::ostream& out, std::ostream& err) {
    std::shared_ptr<platform::AccountChooser> chooser;
    if (options.account) {
        // Refused before anything opens, so a kept sign-in of another account is not ended for a
        // name that cannot sign in.
        if (const auto refused = AccountNameError(*options.account, options.dataDirectory)) {
            fmt::print(err, "herofield run: the account name \"{}\" is refused: {}\n", *options.account, *refused);
            return HeadlessPlayer::kNeedsInput;
        }
        chooser = std::make_shared<platform::ScriptedAccountChooser>(*options.account);
    } else if (terminal != nullptr) {
        chooser = std::make_shared<platform::ConsoleAccountChooser>(*terminal, out);
    } else {
        fmt::print(err, "herofield run: no terminal to choose an account on: pass --account NAME\n");
        return HeadlessPlayer::kNeedsInput;
    }

    // From here on a stop signal lets the run save and quit instead of ending the process.
    StopSignals signals;
    engine::SystemUtcClock clock;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<engine::World> world;
    try {
        backend = Backend::Open(clock, options.dataDirectory);
        ClientOptions client;
        client.chooser = chooser;
        client.deviceIdOverride = options.deviceId;
        client.offline = options.offline;
        client.contentDirectory = options.contentDirectory;
        world = MakeClient(*backend, client);
        world->log().SetConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Error);
    } catch (const BackendError& e) {
        fmt::print(err, "herofield run: {}\n", e.what());
        return HeadlessPlayer::kStoppedByGame;
    }

    if (options.account) ForgetKeptSignInOfAnotherAccount(*world, *options.account, out);

    HeadlessPlayer player(*world, {options.account.value_or(""), options.nickname, terminal}, out);
    bool stopAnnounced = false;
    const auto stopAsked = [&] {
        if (signals.Received() == 0) return false;
        if (!stopAnnounced) {
            stopAnnounced = true;
            fmt::print(out, "herofield run: {} received: saving and quitting\n", SignalName(signals.Received()));
        }
        return true;
    };
    int code = 0;
    double elapsed = 0.0;
    while (!player.OnField() && !player.Stopped() && elapsed < options.introLimitSeconds && !stopAsked()) {
        world->Step(options.step);
        player.Act();
        elapsed += options.step;
    }
    if (!player.OnField() && !player.Stopped() && !stopAsked()) {
        fmt::print(out, "herofield run: the game did not reach the field within {:.0f} s of game time\n",
                   options.introLimitSeconds);
        code = HeadlessPlayer::kStoppedByGame;
    } else {
        std::int64_t frames = 0;
        double played = 0.0;
        while (player.OnField() && !player.Stopped() && played < options.seconds && !stopAsked()) {
            world->Step(options.step);
            ++frames;
            played += options.step;
            if (options.afterFieldFrame) options.afterFieldFrame(*world);
        }
        if (player.OnField()) {
            fmt::print(out, "herofield: played {:.2f} s of game time on the field ({} frames)\n", played, frames);
        }
        code = player.Stopped() ? player.ExitCode() : 0;
    }
    QuitCleanly(*world, options.step);

    // Saves that failed outweigh how the run ended: the player's progress is not all kept.
    const platform::database::DatabaseServer& database = backend->database();
    if (database.LostWriteCount() > 0) {
        fmt::print(err, "herofield run: {} of the game's writes could not be saved: {}\n", database.LostWriteCount(),
                   database.LastCommitFailure() ? database.LastCommitFailure()->message : std::string("unknown"));
        return HeadlessPlayer::kStoppedByGame;
    }
    return signals.Received() != 0 ? signals.ExitCode() : code;
}

}  // namespace app
