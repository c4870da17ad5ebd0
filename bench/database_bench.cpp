// Database costs: a 1,000-path update, reading a full user node, durable commits through the
// server next to raw SQLite inserts of the same rows (the ratio is our overhead), durable
// commits of rows at paths of growing depth, and durable commits into a stored 1000-hero record
// next to raw SQLite starting from the same rows (`ratio`).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/clock.h"
#include "engine/world.h"
#include "platform/database/database_client.h"
#include "platform/database/database_server.h"
#include "platform/database/node.h"
#include "paired.h"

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

    bench::RunPaired(
        state,
        [&] {
            auto written = server->Set(user, heroPath, hero);
            if (!written || !server->Commit().ok()) std::abort();
        },
        [&] {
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
        });
    sqlite3_finalize(del);
    sqlite3_finalize(ins);
    sqlite3_close(raw);
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_DurableCommitVsRawSqlite)->UseManualTime()->Unit(benchmark::kMicrosecond);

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

// Opening a store that holds one list of `range(0)` leaves: the rows come in the byte order of
// their paths ("10" before "9"), so the time per row should not grow with the list.
void BM_OpenStoreWithOneList(benchmark::State& state) {
    TempDir dir;
    engine::ManualUtcClock clock;
    {
        auto server = DatabaseServer::Open(clock, DatabaseServer::FileIn(dir.path));
        json list = json::array();
        for (std::int64_t i = 0; i < state.range(0); ++i) list.push_back(i);
        if (!server->Set(Identity::Operator(), Path::Parse("list"), list).ok() || !server->Commit().ok()) std::abort();
    }
    for (auto _ : state) {
        auto server = DatabaseServer::Open(clock, DatabaseServer::FileIn(dir.path));
        benchmark::DoNotOptimize(server);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenStoreWithOneList)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- Durable commits into a stored 1000-hero record, next to raw SQLite ---------------------
//
// Each side starts from the same stored record (the server's rows copied into a file of the same
// schema and PRAGMAs) and saves the same rows in one transaction per iteration: the server
// through a write and its commit, raw SQLite through prepared statements. The two run in turn,
// each first every other round, with wall and thread CPU time (see paired.h: `ratio`,
// `cpu_ratio`); each round writes one of two values, so every commit changes its rows.
constexpr bench::PairedOptions kInTurn{.alternate = true, .cpu = true};

json Roster(int heroes) {
    json list = json::array();
    for (int i = 0; i < heroes; ++i) list.push_back(Hero(i));
    return list;
}

// A file of the store's schema and PRAGMAs, holding `rows`, with the statements of one save.
class RawSqlite {
public:
    RawSqlite(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& rows) {
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE nodes (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM nodes WHERE path > ?1 AND path < ?2", -1, &deleteBelow, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO nodes (path, value) VALUES (?1, ?2)", -1, &insert, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO nodes (path, value) VALUES (?1, ?2) "
                           "ON CONFLICT (path) DO UPDATE SET value = excluded.value",
                           -1, &upsert, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& [path, value] : rows) Row(insert, path, value);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~RawSqlite() {
        for (sqlite3_stmt* stmt : {deleteBelow, insert, upsert}) sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    // Replaces the subtree at `path` with `rows`: the range below it goes, the rows go in.
    void ReplaceSubtree(const std::string& path, const std::vector<std::pair<std::string, std::string>>& rows) {
        const std::string below = path + "/";
        const std::string after = path + "0";
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(deleteBelow, 1, below.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(deleteBelow, 2, after.c_str(), -1, SQLITE_STATIC);
        Step(deleteBelow);
        for (const auto& [p, v] : rows) Row(insert, p, v);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Writes each row over the one stored at its path.
    void Upsert(const std::vector<std::pair<std::string, std::string>>& rows) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& [p, v] : rows) Row(upsert, p, v);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    void Row(sqlite3_stmt* stmt, const std::string& path, const std::string& value) {
        sqlite3_bind_text(stmt, 1, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        Step(stmt);
    }
    static void Step(sqlite3_stmt* stmt) {
        if (sqlite3_step(stmt) != SQLITE_DONE) std::abort();
        sqlite3_reset(stmt);
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* deleteBelow = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* upsert = nullptr;
};

std::vector<std::pair<std::string, std::string>> RowsOf(const json& value, const Path& at) {
    std::vector<std::pair<std::string, std::string>> rows;
    auto node = platform::database::NodeFromJson(value, at, 0).value();
    platform::database::ForEachLeaf(node, at, [&](const Path& p, const json& v) { rows.emplace_back(p.ToString(), v.dump()); });
    return rows;
}

// A user's record of 1000 heroes, stored durably by the server and copied into raw SQLite.
struct StoredRecord {
    static constexpr int kHeroes = 1000;
    TempDir dir;
    engine::ManualUtcClock clock;
    std::unique_ptr<DatabaseServer> server;
    std::unique_ptr<RawSqlite> raw;
    const Identity user = Identity::User("u1");
    const Path userPath = Path::Parse("users/u1");

    StoredRecord() {
        server = DatabaseServer::Open(clock, DatabaseServer::FileIn(dir.path));
        if (!server->Set(user, userPath, json{{"heroes", Roster(kHeroes)}})) std::abort();
        if (!server->Commit().ok()) std::abort();
        std::vector<std::pair<std::string, std::string>> rows;
        platform::database::ForEachLeaf(server->Peek(Path()), Path(), [&](const Path& p, const json& v) {
            rows.emplace_back(p.ToString(), v.dump());
        });
        raw = std::make_unique<RawSqlite>(dir.path / "raw.sqlite", rows);
    }
};

// `value` with every leaf changed: numbers one more, flags flipped.
json EveryLeafChanged(const json& value) {
    if (value.is_structured()) {
        json out = value;
        for (auto& child : out) child = EveryLeafChanged(child);
        return out;
    }
    if (value.is_boolean()) return !value.get<bool>();
    if (value.is_number_integer()) return value.get<std::int64_t>() + 1;
    if (value.is_number_float()) return value.get<double>() + 1.0;
    return value;
}

// One hero written whole over the stored one: the server's set and commit against a range
// delete and the hero's inserts. `range(0)` 1: the two heroes written in turn differ in every
// leaf; 0: in one leaf only (the store writes only the row that changed).
void BM_CommitOneHeroInto1000(benchmark::State& state) {
    StoredRecord record;
    const Path heroPath = Path::Parse("users/u1/heroes/500");
    json heroes[2] = {Hero(500), Hero(500)};
    if (state.range(0) == 1) {
        heroes[1] = EveryLeafChanged(heroes[0]);
    } else {
        heroes[0]["lastHP"] = 0.25;
        heroes[1]["lastHP"] = 0.5;
    }
    const std::vector<std::pair<std::string, std::string>> rows[2] = {RowsOf(heroes[0], heroPath), RowsOf(heroes[1], heroPath)};
    bench::RunPaired(
        state,
        [&](std::size_t round) {
            auto written = record.server->Set(record.user, heroPath, heroes[round % 2]);
            if (!written || !record.server->Commit().ok()) std::abort();
        },
        [&](std::size_t round) { record.raw->ReplaceSubtree(heroPath.ToString(), rows[round % 2]); }, kInTurn);
    state.counters["rows"] = static_cast<double>(rows[0].size());
}
BENCHMARK(BM_CommitOneHeroInto1000)->UseManualTime()->ArgName("everyLeaf")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// `range(0)` leaves of the stored record (one hero's lastHP each) updated at once: one
// multi-path update and its commit against one upsert per leaf.
void BM_CommitLeafUpdatesInto1000(benchmark::State& state) {
    StoredRecord record;
    const auto count = static_cast<int>(state.range(0));
    json updates[2] = {json::object(), json::object()};
    std::vector<std::pair<std::string, std::string>> rows[2];
    for (int parity = 0; parity < 2; ++parity) {
        const double value = parity == 0 ? 0.25 : 0.5;
        for (int i = 0; i < count; ++i) {
            const int hero = i * (StoredRecord::kHeroes / count);
            updates[parity][fmt::format("heroes/{}/lastHP", hero)] = value;
            rows[parity].emplace_back(fmt::format("users/u1/heroes/{}/lastHP", hero), json(value).dump());
        }
    }
    bench::RunPaired(
        state,
        [&](std::size_t round) {
            auto written = record.server->Update(record.user, record.userPath, updates[round % 2]);
            if (!written || !record.server->Commit().ok()) std::abort();
        },
        [&](std::size_t round) { record.raw->Upsert(rows[round % 2]); }, kInTurn);
    state.counters["rows"] = count;
}
BENCHMARK(BM_CommitLeafUpdatesInto1000)->UseManualTime()->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
