// One side of the kill -9 trial (kill_trial.sh). `write DIR` opens the database of the data
// directory DIR and writes through a world's database client as the game does, one multi-path
// update after another, printing each update's number once its write is acknowledged; it goes on
// until it is killed. `check DIR ACKS` reopens the database and verifies that every number in the
// file ACKS (what `write` printed, over any number of runs) was kept, and that each update landed
// whole. It exits 0 when all were found and 1 otherwise.
#include <fmt/format.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/clock.h"
#include "engine/world.h"
#include "platform/database/database_client.h"
#include "platform/database/database_server.h"

namespace {

namespace db = platform::database;

constexpr const char* kUser = "trial";

// The update of number k: its own entry, a payload of varying size (so commits differ in size)
// and the number of the last update, all in one write.
nlohmann::json UpdateOf(std::int64_t k, std::mt19937& random) {
    const std::string payload(std::uniform_int_distribution<std::size_t>(1, 4096)(random), static_cast<char>('a' + k % 26));
    return {{fmt::format("acks/{}", k), k}, {fmt::format("payload/{}", k % 64), payload}, {"last", k}};
}

int Write(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    engine::SystemUtcClock clock;
    auto server = db::DatabaseServer::Open(clock, db::DatabaseServer::FileIn(dir));
    engine::WorldOptions options;
    options.backendClock = &clock;
    engine::World world(options);
    db::DatabaseClient client(world, *server);
    client.SetIdentityProvider([] { return std::optional<std::string>(kUser); });
    const db::Reference user = client.GetReference("users").Child(kUser);
    const nlohmann::json last = server->Dump(db::Path::Parse(fmt::format("users/{}/last", kUser)));
    std::mt19937 random(static_cast<std::uint32_t>(::getpid()));
    for (std::int64_t k = last.is_number_integer() ? last.get<std::int64_t>() + 1 : 1;; ++k) {
        engine::Task<void> written = user.UpdateChildren(UpdateOf(k, random));
        while (!written.IsCompleted()) world.Step(0.016f);
        if (!written.IsCompletedSuccessfully()) {
            std::fprintf(stderr, "write %lld failed: %s\n", static_cast<long long>(k), written.ErrorMessage().c_str());
            return 1;
        }
        // Acknowledged: said in one unbuffered write, so a kill leaves whole lines only.
        const std::string line = fmt::format("{}\n", k);
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    }
}

int Check(const std::filesystem::path& dir, const std::filesystem::path& acks) {
    // A writer killed before it made its folder wrote nothing; every acknowledged write is then
    // missing, which the count below reports.
    nlohmann::json stored;
    if (std::filesystem::exists(dir)) {
        engine::SystemUtcClock clock;
        auto server = db::DatabaseServer::Open(clock, db::DatabaseServer::FileIn(dir));
        stored = server->Dump(db::Path::Parse(fmt::format("users/{}", kUser)));
    }
    const nlohmann::json acked = stored.is_object() && stored.contains("acks") ? stored["acks"] : nlohmann::json::object();
    const std::int64_t last = stored.is_object() && stored.contains("last") ? stored["last"].get<std::int64_t>() : 0;
    std::ifstream in(acks);
    std::string line;
    std::int64_t count = 0;
    std::int64_t missing = 0;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // a line cut by the kill was never acknowledged
        const std::int64_t k = std::stoll(line);
        ++count;
        const std::string key = std::to_string(k);
        if (!acked.contains(key) || acked[key] != k || k > last) {
            if (++missing <= 10) std::fprintf(stderr, "acknowledged write %lld is missing\n", static_cast<long long>(k));
        }
    }
    // Each update lands whole: the last one applied and every one before it are there.
    for (std::int64_t k = 1; k <= last; ++k) {
        if (!acked.contains(std::to_string(k))) {
            if (++missing <= 10) std::fprintf(stderr, "update %lld is torn or lost\n", static_cast<long long>(k));
        }
    }
    std::printf("%lld acknowledged writes, %lld missing\n", static_cast<long long>(count), static_cast<long long>(missing));
    return missing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "write" && argc == 3) return Write(argv[2]);
        if (mode == "check" && argc == 4) return Check(argv[2], argv[3]);
        std::fprintf(stderr, "usage: %s write DIR | check DIR ACKS\n", argv[0]);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
}
