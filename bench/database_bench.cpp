// Database costs: a 1,000-path update, reading a full user node, durable commits through the
// server next to raw SQLite inserts of the same rows (the ratio is our overhead), and durable
// commits of rows at paths of growing depth.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/clock.h"
#include "engine/world.h"
#include "platform/database/database_client.h"
#include "platform/database/database_server.h"
#include "platform/database/node.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using platform::database::DatabaseServer;
using platform::database::Identity;
using platform::database::Path;

const char* const kSlots[] = {"MainWeapon", "SubWeapon", "Helmet", "Armor",    "Shoulder", "Gloves", "Belt",
                              "Pants",      "Boots",     "Cloak",  "Necklace", "Bracelet", "Ring"};

json Hero(int i) {
    json equipments = json::object();
    for (const char* slot : kSlots) equipments[slot] = {{"itemUniqueId", 100 + i}, {"enhanceLevel", i % 10}};
    json skills = json::object();
    json cooldowns = json::object();
    for (int s = 1; s <= 6; ++s) {
        skills[std::to_string(s)] = s;
        cooldowns[std::to_string(s)] = 1.5 * s;
    }
    return {{"heroUniqueId", i},        {"originalHeroId", i},    {"isLocked", false},
            {"enhanceLevel", i % 10},   {"isSealed", false},      {"totalEnhanceCost", 1000 * i},
            {"totalEnhanceAttempts", i}, {"lastHP", 0.75},        {"lastMP", 0.5},
            {"equipments", equipments}, {"skills", skills},       {"skillAutoUse", {{"1", true}, {"2", false}}},
            {"originalSkills", {1, 2, 3}}, {"skillCooldowns", cooldowns}};
}

json Item(int i) {
    return {{"itemUniqueId", 1000 + i}, {"originalItemId", 1000 + i}, {"enhanceLevel", i % 15},
            {"isLocked", i % 3 == 0},   {"equippedHeroIndex", -1},    {"equippedSlot", ""},
            {"totalEnhanceCost", 50 * i}, {"totalEnhanceAttempts", i % 7}};
}

json UserNode() {
    json heroes = json::array();
    json items = json::array();
    for (int i = 0; i < 100; ++i) {
        heroes.push_back(Hero(i));
        items.push_back(Item(i));
    }
    return {{"profile", {{"nickname", "Bench"}, {"level", 30}, {"exp", 1234}}},
            {"resources", {{"gold", 123456789}, {"cash", 10}}},
            {"heroes", heroes},
            {"inventory", {{"inventorySize", 100}, {"items", items}}}};
}

struct TempDir {
    TempDir() {
        char pattern[] = "/tmp/herofield-bench-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

void BM_UpdateThousandPaths(benchmark::State& state) {
    engine::ManualUtcClock clock;
    DatabaseServer server(clock);
    const Identity user = Identity::User("u1");
    json update = json::object();
    for (int i = 0; i < 1000; ++i) update[fmt::format("heroes/{}/lastHP", i)] = 0.5;
    for (auto _ : state) {
        auto written = server.Update(user, Path::Parse("users/u1"), update);
        benchmark::DoNotOptimize(written);
        (void)server.Commit();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UpdateThousandPaths);

// The same update through one world's client: the local view, the listener and the pump.
void BM_ClientUpdateThousandPaths(benchmark::State& state) {
    engine::ManualUtcClock clock;
    DatabaseServer server(clock);
    engine::WorldOptions options;
    options.backendClock = &clock;
    engine::World world(options);
    platform::database::DatabaseClient client(world, server);
    client.SetIdentityProvider([] { return std::optional<std::string>("u1"); });
    std::size_t events = 0;
    auto listener = client.GetReference("users/u1").AddValueListener([&](const auto&) { ++events; });
    json update = json::object();
    for (int i = 0; i < 1000; ++i) update[fmt::format("heroes/{}/lastHP", i)] = 0.5 + (i % 2);
    for (auto _ : state) {
        auto task = client.GetReference("users/u1").UpdateChildren(update);
        world.Step(0.016f);
        benchmark::DoNotOptimize(task.IsCompleted());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ClientUpdateThousandPaths);

void BM_ReadUserNode(benchmark::State& state) {
    engine::ManualUtcClock clock;
    DatabaseServer server(clock);
    const Identity user = Identity::User("u1");
    (void)server.Set(user, Path::Parse("users/u1"), UserNode());
    for (auto _ : state) {
        auto read = server.Read(user, Path::Parse("users/u1"));
        // What a reader of the whole record does: walk every hero and item.
        std::size_t leaves = 0;
        for (const auto& hero : read.value().Child("heroes").Children()) leaves += hero.ChildrenCount();
        for (const auto& item : read.value().Child("inventory/items").Children()) leaves += item.ChildrenCount();
        benchmark::DoNotOptimize(leaves);
    }
}
BENCHMARK(BM_ReadUserNode);

void BM_ReadUserNodeAsJson(benchmark::State& state) {
    engine::ManualUtcClock clock;
    DatabaseServer server(clock);
    const Identity user = Identity::User("u1");
    (void)server.Set(user, Path::Parse("users/u1"), UserNode());
    for (auto _ : state) {
        auto value = server.Read(user, Path::Parse("users/u1")).value().Value();
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ReadUserNodeAsJson);

// One durable commit of one hero's rows through the server, and the same rows written straight
// to SQLite with the same settings, measured side by side in one run.
void BM_DurableCommitVsRawSqlite(benchmark::State& state) {
    TempDir dir;
    engine::ManualUtcClock clock;
    auto server = DatabaseServer::Open(clock, DatabaseServer::FileIn(dir.path));
    const Identity user = Identity::User("u1");
    const json hero = Hero(1);

    sqlite3* raw = nullptr;
    sqlite3_open((dir.path / "raw.sqlite").c_str(), &raw);
    sqlite3_exec(raw,
                 "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                 "CREATE TABLE nodes (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(raw, "DELETE FROM nodes WHERE path > ?1 AND path < ?2", -1, &del, nullptr);
    sqlite3_prepare_v2(raw, "INSERT INTO nodes (path, value) VALUES (?1, ?2)", -1, &ins, nullptr);
    std::vector<std::pair<std::string, std::string>> rows;
    const Path heroPath = Path::Parse("users/u1/heroes/0");
    auto node = platform::database::NodeFromJson(hero, heroPath, 0).value();
    platform::database::ForEachLeaf(node, heroPath, [&](const Path& p, const json& v) {
        rows.emplace_back(p.ToString(), v.dump());
    });

    using Clock = std::chrono::steady_clock;
    double serverSeconds = 0;
    double rawSeconds = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto written = server->Set(user, heroPath, hero);
        const auto committed = server->Commit();
        benchmark::DoNotOptimize(committed);
        const auto t1 = Clock::now();
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(del, 1, "users/u1/heroes/0/", -1, SQLITE_STATIC);
        sqlite3_bind_text(del, 2, "users/u1/heroes/00", -1, SQLITE_STATIC);
        sqlite3_step(del);
        sqlite3_reset(del);
        for (const auto& [p, v] : rows) {
            sqlite3_bind_text(ins, 1, p.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 2, v.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        const auto t2 = Clock::now();
        serverSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++n;
        benchmark::DoNotOptimize(written);
    }
    sqlite3_finalize(del);
    sqlite3_finalize(ins);
    sqlite3_close(raw);
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["server_commits_per_s"] = n / serverSeconds;
    state.counters["raw_sqlite_commits_per_s"] = n / rawSeconds;
    state.counters["overhead_ratio"] = serverSeconds / rawSeconds;
}
BENCHMARK(BM_DurableCommitVsRawSqlite)->Unit(benchmark::kMicrosecond);

// One durable commit of 1,000 leaves at paths of `depth` keys, the deepest the tree holds at 32:
// the cost of a row should barely grow with the depth of its path.
void BM_DurableCommitByDepth(benchmark::State& state) {
    TempDir dir;
    engine::ManualUtcClock clock;
    auto server = DatabaseServer::Open(clock, DatabaseServer::FileIn(dir.path));
    const auto depth = static_cast<std::size_t>(state.range(0));
    std::string prefix;
    for (std::size_t i = 1; i < depth; ++i) prefix += "level/";
    json update = json::object();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 1000; ++i) update[prefix + std::to_string(i)] = round;
        auto written = server->Update(Identity::Operator(), Path(), update);
        const auto committed = server->Commit();
        benchmark::DoNotOptimize(committed);
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DurableCommitByDepth)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
