// The headless run of the game.
#include "app/game_run.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>
#include <utility>

#include "app/backend.h"
#include "app/client.h"
#include "app/field_chat.h"
#include "app/field_run_report.h"
#include "app/headless_player.h"
#include "app/party_watch.h"
#include "app/prefixed_stream.h"
#include "app/screen_show.h"
#include "app/stop_signals.h"
#include "engine/clock.h"
#include "engine/job.h"
#include "engine/service.h"
#include "persistence/user_data_hub.h"
#include "platform/auth/account_chooser.h"
#include "platform/auth/auth_client.h"
#include "platform/auth/local_account_store.h"
#include "platform/database/database_client.h"
#include "platform/secrets.h"
#include "social/party_management_ui.h"
#include "social/party_manager.h"
#include "startup/application.h"

namespace app {

namespace {

// Frames a world is pumped after the quit at most, for its last database requests.
constexpr int kQuitPumpFrames = 600;
constexpr const char* kCompanionsFolder = "companions";

void QuitCleanly(engine::World& world, float step) {
    world.SimulateQuit();
    platform::database::DatabaseClient* database = engine::Service<platform::database::DatabaseClient>::Find(world);
    for (int i = 0; i < kQuitPumpFrames && database != nullptr && database->OutstandingRequests() > 0; ++i) {
        world.Step(step);
    }
}

// One frame of `world`: 1 / the game's target frame rate when it sets one (15 while idle), else
// the run's step.
float FrameStep(engine::World& world, float step) {
    engine::WorldScope scope(world);
    const int rate = game::Application::Current().targetFrameRate;
    return rate > 0 ? 1.0f / static_cast<float>(rate) : step;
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

// One player of the run: its world, the player of its intro, the watches of its party and its
// chat, and where its lines go.
struct Seat {
    std::string account;
    std::unique_ptr<PrefixedStream> prefixed;  // none for the first player: its lines are bare
    std::ostream* out = nullptr;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<HeadlessPlayer> player;
    std::unique_ptr<PartyWatch> watch;
    std::unique_ptr<ChatWatch> chat;
    std::unique_ptr<ChatTyping> typing;  // the first player's --say lines
    std::unique_ptr<FieldRunReport> field;

    [[nodiscard]] std::string Nickname() const {
        const game::IUserDataHub* hub = engine::Service<game::IUserDataHub>::Find(*world);
        return hub != nullptr ? hub->Nickname() : std::string();
    }
    [[nodiscard]] game::PartyManager* Party() const { return game::PartyManager::Instance(*world); }
};

class Table {
public:
    Table(const GameRunOptions& options, std::vector<Seat>& seats, std::function<bool()> stopAsked)
        : options(options), seats(seats), stopAsked(std::move(stopAsked)) {}

    // From here on each frame is one played on the field.
    void EnterField() { onField = true; }

    // One frame of every world, in turn.
    void Step() {
        for (Seat& seat : seats) {
            seat.world->Step(FrameStep(*seat.world, options.step));
            seat.player->Act();
            seat.watch->Check();
            if (onField && seat.typing) seat.typing->Check(double(fieldFrames + 1) * options.step);
            seat.chat->Check();
            seat.field->Check();
        }
        ++frames;
        if (onField) ++fieldFrames;
        if (onField && options.idle && !idleEntered) idleEntered = EnterIdleModeFromSubMenu(*seats.front().world);
        if (onField && options.afterFieldFrame) options.afterFieldFrame(*seats.front().world);
    }
    // Steps until `done` holds, at most `seconds` of game time; whether it held.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; !done() && !AnyStopped() && !stopAsked() && t < seconds; t += options.step) Step();
        return done();
    }
    [[nodiscard]] bool AllOnField() const {
        return std::all_of(seats.begin(), seats.end(), [](const Seat& seat) { return seat.player->OnField(); });
    }
    [[nodiscard]] bool AnyStopped() const {
        return std::any_of(seats.begin(), seats.end(), [](const Seat& seat) { return seat.player->Stopped(); });
    }
    [[nodiscard]] bool AllSettled() const {
        return std::all_of(seats.begin(), seats.end(), [](const Seat& seat) { return seat.watch->Settled(); });
    }
    // The exit code of the first player that stopped, else 0.
    [[nodiscard]] int ExitCode() const {
        for (const Seat& seat : seats) {
            if (seat.player->Stopped()) return seat.player->ExitCode();
        }
        return 0;
    }
    [[nodiscard]] std::int64_t Frames() const { return frames; }
    [[nodiscard]] double PartyStepLimit() const { return options.partyStepLimitSeconds; }

    // Starts a party operation in `seat`'s world and steps until it is done; its failure (or
    // that it did not end) is printed on the seat's lines. True on success.
    bool Perform(Seat& seat, const std::function<engine::Task<game::PartyResult>(game::PartyManager&)>& start) {
        game::PartyManager* party = seat.Party();
        if (party == nullptr) {
            fmt::print(*seat.out, "party: no party service\n");
            return false;
        }
        std::optional<engine::Task<game::PartyResult>> task;
        {
            engine::WorldScope scope(*seat.world);
            task = start(*party);
        }
        if (!StepUntil([&] { return task->IsCompleted(); }, options.partyStepLimitSeconds)) {
            fmt::print(*seat.out, "party: the step did not end within {:.0f} s of game time\n", options.partyStepLimitSeconds);
            return false;
        }
        const game::PartyResult& result = task->Result();
        if (!result.success) fmt::print(*seat.out, "party: {}\n", result.message);
        return result.success;
    }

private:
    const GameRunOptions& options;
    std::vector<Seat>& seats;
    std::function<bool()> stopAsked;
    bool idleEntered = false;
    bool onField = false;
    std::int64_t frames = 0;
    std::int64_t fieldFrames = 0;
};

// The first player makes a party (or keeps the one it leads) and invites each companion, who
// accepts; a companion already in it is left as it is.
void FormParty(Table& table, std::vector<Seat>& seats) {
    Seat& host = seats.front();
    game::PartyManager* hostParty = host.Party();
    if (hostParty == nullptr) return;
    const std::string leader = host.Nickname();
    if (!hostParty->IsInParty()) {
        if (!table.Perform(host, [](game::PartyManager& party) { return party.CreateParty(); })) return;
    } else if (!hostParty->IsPartyLeader()) {
        fmt::print(*host.out, "party: {} is in the party of {} and makes none\n", leader, hostParty->CurrentPartyLeader());
        return;
    }
    for (std::size_t i = 1; i < seats.size(); ++i) {
        Seat& guest = seats[i];
        const game::PartyManager* guestParty = guest.Party();
        const std::string nickname = guest.Nickname();
        if (guestParty == nullptr || nickname.empty()) continue;
        if (guestParty->CurrentPartyLeader() == leader) continue;  // already in it
        if (!table.Perform(host, [&](game::PartyManager& party) { return party.SendInvite(nickname); })) continue;
        table.Perform(guest, [&](game::PartyManager& party) { return party.AcceptInvite(leader); });
    }
}

// The party screen of a player in a party, redrawn from the party service, as it reads.
void PrintPartyScreen(Table& table, Seat& seat) {
    std::optional<engine::Task<void>> redraw;
    {
        engine::WorldScope scope(*seat.world);
        if (game::PartyManagementUI* screen = game::PartyManagementUI::Instance()) redraw = screen->RefreshUI();
    }
    if (!redraw) return;
    if (!table.StepUntil([&] { return redraw->IsCompleted(); }, table.PartyStepLimit())) {
        fmt::print(*seat.out, "party screen: the redraw did not end in time\n");
        return;
    }
    for (const std::string& line : DescribePartyScreen(*seat.world)) fmt::print(*seat.out, "{}\n", line);
}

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
    std::set<std::string> accounts;
    if (options.account) accounts.insert(platform::NormalizeAccountName(*options.account));
    for (const CompanionAccount& companion : options.companions) {
        const std::string normalized = platform::NormalizeAccountName(companion.account);
        if (const auto refused = AccountNameError(companion.account, options.dataDirectory)) {
            fmt::print(err, "herofield run: the account name \"{}\" is refused: {}\n", companion.account, *refused);
            return HeadlessPlayer::kNeedsInput;
        }
        if (!accounts.insert(normalized).second) {
            fmt::print(err, "herofield run: the account {} is played twice; each account plays in one world\n", normalized);
            return HeadlessPlayer::kNeedsInput;
        }
    }

    // From here on a stop signal lets the run save and quit instead of ending the process.
    StopSignals signals;
    engine::SystemUtcClock clock;
    // What needs no world is made beside the backend's opening of its files: the game's content
    // (read whole, then only read, by every client) here, the longest of them, where no thread
    // has to start first; the backend, the fonts and the start of the cryptography library on
    // threads of their own. Each client gets them before it is made; a backend that cannot open
    // is reported before a content that cannot load, as when the backend opened first.
    const std::filesystem::path contentDirectory =
        options.contentDirectory.empty() ? DefaultContentDirectory() : options.contentDirectory;
    auto fonts = engine::StartJob([] { return std::make_shared<const GameFonts>(GameFonts::Load()); });
    auto opened = engine::StartJob([&clock, &options] { return Backend::Open(clock, options.dataDirectory); });
    auto secrets = engine::StartJob(platform::PrepareSecrets);
    std::shared_ptr<const GameAssets> assets;
    std::exception_ptr contentFailure;
    try {
        assets = LoadContent(contentDirectory);
    } catch (...) {
        contentFailure = std::current_exception();
    }
    std::unique_ptr<Backend> backend;
    std::vector<Seat> seats;
    try {
        backend = opened.get();
        ClientOptions client;
        client.chooser = chooser;
        client.deviceIdOverride = options.deviceId;
        client.offline = options.offline;
        client.contentDirectory = contentDirectory;
        client.fonts = fonts.get();
        if (contentFailure) std::rethrow_exception(contentFailure);
        client.assets = std::move(assets);
        Seat& first = seats.emplace_back();
        first.account = options.account.value_or("");
        first.out = &out;
        first.world = MakeClient(*backend, client);
        for (const CompanionAccount& companion : options.companions) {
            ClientOptions other = client;
            other.name = companion.account;
            other.chooser = std::make_shared<platform::ScriptedAccountChooser>(companion.account);
            other.clientDirectory =
                options.dataDirectory / kCompanionsFolder / platform::NormalizeAccountName(companion.account);
            Seat& seat = seats.emplace_back();
            seat.account = companion.account;
            seat.prefixed = std::make_unique<PrefixedStream>(out, companion.account + ": ");
            seat.out = seat.prefixed.get();
            seat.world = MakeClient(*backend, other);
        }
        for (Seat& seat : seats) {
            seat.world->log().SetConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Error);
        }
    } catch (const BackendError& e) {
        fmt::print(err, "herofield run: {}\n", e.what());
        return HeadlessPlayer::kStoppedByGame;
    }

    for (std::size_t i = 0; i < seats.size(); ++i) {
        Seat& seat = seats[i];
        if (i > 0 || options.account) ForgetKeptSignInOfAnotherAccount(*seat.world, seat.account, *seat.out);
        const std::optional<std::string> nickname = i == 0 ? options.nickname : options.companions[i - 1].nickname;
        PlayerScript script{seat.account, nickname, i == 0 ? terminal : nullptr};
        if (i > 0) script.nicknameOption = fmt::format("--with {}=NICK", seat.account);
        seat.player = std::make_unique<HeadlessPlayer>(*seat.world, std::move(script), *seat.out);
        seat.watch = std::make_unique<PartyWatch>(*seat.world, *seat.out, "");
        seat.chat = std::make_unique<ChatWatch>(*seat.world, *seat.out);
        if (i == 0 && !options.say.empty()) seat.typing = std::make_unique<ChatTyping>(*seat.world, options.say, *seat.out);
        seat.field = std::make_unique<FieldRunReport>(*seat.world, *seat.out);
    }
    bool stopAnnounced = false;
    const auto stopAsked = [&] {
        if (signals.Received() == 0) return false;
        if (!stopAnnounced) {
            stopAnnounced = true;
            fmt::print(out, "herofield run: {} received: saving and quitting\n", SignalName(signals.Received()));
        }
        return true;
    };

    Table table(options, seats, stopAsked);
    int code = 0;
    if (!table.StepUntil([&] { return table.AllOnField(); }, options.introLimitSeconds) && !table.AnyStopped() &&
        !stopAsked()) {
        fmt::print(out, "herofield run: the game did not reach the field within {:.0f} s of game time\n",
                   options.introLimitSeconds);
        code = HeadlessPlayer::kStoppedByGame;
    } else {
        table.EnterField();
        const auto wallStart = std::chrono::steady_clock::now();
        const std::int64_t fieldStart = table.Frames();
        // Game time, which a frame rate the game sets (idle mode) makes run on in longer frames.
        const double fieldStartTime = seats.front().world->time().timeAsDouble;
        auto played = [&] { return seats.front().world->time().timeAsDouble - fieldStartTime; };
        if (!table.AnyStopped()) {
            table.StepUntil([&] { return table.AllSettled(); }, options.partyStepLimitSeconds);
            if (options.party && table.AllSettled() && !stopAsked()) FormParty(table, seats);
            table.StepUntil([&] { return played() >= options.seconds; }, options.seconds);
        }
        if (seats.front().player->OnField()) {
            fmt::print(out, "herofield: played {:.2f} s of game time on the field ({} frames)\n", played(),
                       table.Frames() - fieldStart);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        for (Seat& seat : seats) {
            if (seat.player->OnField()) seat.field->PrintSummary(played(), wall);
        }
        code = table.ExitCode();
    }
    for (Seat& seat : seats) {
        const game::PartyManager* party = seat.Party();
        if (seat.player->OnField() && party != nullptr && party->IsInParty() && !stopAsked()) PrintPartyScreen(table, seat);
    }
    for (Seat& seat : seats) {
        if (seat.player->OnField()) PrintScreens(*seat.world, options.show, *seat.out);
    }
    if (options.idle && seats.front().player->OnField()) PrintIdleOverlay(*seats.front().world, *seats.front().out);
    for (Seat& seat : seats) QuitCleanly(*seat.world, options.step);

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
