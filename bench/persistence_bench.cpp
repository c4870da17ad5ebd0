// Player-data costs: reading a user node of 100 heroes and 100 items into the record, the same
// read of 10, 100 and 1000 heroes next to the JSON library's parse of the node's text, a frame
// of the empty field after a minute of play (with the heap allocations it makes), and queueing
// the per-kill writes (gold and experience) that the write queue coalesces.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/backend.h"
#include "app/client.h"
#include "app/headless_player.h"
#include "combat/auto_object_pool_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "persistence/database_service.h"
#include "persistence/pending_updates.h"
#include "persistence/user_data_parser.h"
#include "platform/database/database_client.h"
#include "platform/database/node.h"
#include "platform/auth/account_chooser.h"
#include "platform/database/path.h"
#include "paired.h"

// Allocations are counted while `counting` is set: a frame's share of the heap.
namespace {
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocations{0};
void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::size_t alignment) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using json = nlohmann::json;

const char* const kSlots[] = {"MainWeapon", "SubWeapon", "Helmet", "Armor",    "Shoulder", "Gloves", "Belt",
                              "Pants",      "Boots",     "Cloak",  "Necklace", "Bracelet", "Ring"};

json Hero(int i) {
    json equipments = json::object();
    for (const char* slot : kSlots) equipments[slot] = {{"itemUniqueId", 100 + i}, {"enhanceLevel", i % 10}};
    json skills = json::object();
    json autoUse = json::object();
    json cooldowns = json::object();
    json costs = json::object();
    for (int s = 1; s <= 6; ++s) {
        skills[std::to_string(s)] = s;
        autoUse[std::to_string(s)] = s % 2 == 0;
        cooldowns[std::to_string(s)] = 1.5 * s;
        costs[std::to_string(s)] = 500 * s;
    }
    return {{"heroUniqueId", i},          {"originalHeroId", i},      {"isLocked", false},
            {"enhanceLevel", i % 10},     {"isSealed", false},        {"totalEnhanceCost", 1000 * i},
            {"totalEnhanceAttempts", i},  {"lastHP", 0.75},           {"lastMP", 0.5},
            {"equipments", equipments},   {"skills", skills},         {"skillAutoUse", autoUse},
            {"originalSkills", {1, 2, 3, 4, 5, 6}}, {"skillCooldowns", cooldowns}, {"skillEnhanceCosts", costs},
            {"skillEnhanceAttempts", {{"1", 2}, {"2", 3}}}};
}

json Item(int i) {
    return {{"itemUniqueId", 1000 + i},   {"originalItemId", 1000 + i}, {"enhanceLevel", i % 15},
            {"isLocked", i % 3 == 0},     {"equippedHeroIndex", i < 13 ? 0 : -1},
            {"equippedSlot", i < 13 ? kSlots[i] : ""}, {"totalEnhanceCost", 50 * i}, {"totalEnhanceAttempts", i % 7}};
}

json UserNode(int heroCount = 100) {
    json heroes = json::array();
    json items = json::array();
    for (int i = 0; i < heroCount; ++i) {
        heroes.push_back(Hero(i));
        items.push_back(Item(i));
    }
    return {{"account",
             {{"createdAt", 1767225600000LL},
              {"createdAtKST", "2026-01-01 09:00:00"},
              {"sessions", {{"lastLoginAt", 1767225600000LL}, {"lastActivityAt", 1767225600000LL}, {"totalLoginCount", 12}}},
              {"loginProvider", "google"},
              {"deviceId", "0123456789abcdef0123456789abcdef"},
              {"platform", "Android"},
              {"version", "0.1.0"}}},
            {"profile", {{"nickname", "Bench"}, {"level", 30}, {"exp", 1234}}},
            {"resources", {{"gold", 123456789}, {"cash", 10}, {"totalCashCharged", 100}, {"totalCashConsumed", 90}}},
            {"field", {{"lastFieldId", 3}, {"pvpModeActive", true}}},
            {"heroes", heroes},
            {"lastUsedHeroIndex", 4},
            {"heroSlotCount", 100},
            {"inventory", {{"inventorySize", 100}, {"items", items}}},
            {"shop", {{"generalShopCooldowns", {{"potion", 1767225600000LL}, {"elixir", 1767225600000LL}}}}}};
}

void BM_ParseUserNode100Heroes100Items(benchmark::State& state) {
    auto node = platform::database::NodeFromJson(UserNode(), platform::database::Path(), 0);
    const platform::database::Snapshot snapshot("user", std::move(node).value());
    for (auto _ : state) {
        auto record = game::UserDataParser::ParseUserData(snapshot);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_ParseUserNode100Heroes100Items)->Unit(benchmark::kMicrosecond);

// The reader of a user node of `range(0)` heroes and as many items, next to the JSON library's
// own parse of the node's text (see paired.h: `ratio`); `us_per_hero` is the reader's median
// per hero.
void BM_ParseUserNodeVsJsonParse(benchmark::State& state) {
    const auto heroes = static_cast<int>(state.range(0));
    auto node = platform::database::NodeFromJson(UserNode(heroes), platform::database::Path(), 0);
    const platform::database::Snapshot snapshot("user", std::move(node).value());
    const std::string text = snapshot.GetRawJsonValue();
    const bench::PairedTimes times = bench::RunPaired(
        state,
        [&] {
            auto record = game::UserDataParser::ParseUserData(snapshot);
            if (record == nullptr || record->heroes.size() != static_cast<std::size_t>(heroes)) std::abort();
            benchmark::DoNotOptimize(record);
        },
        [&] {
            auto parsed = json::parse(text);
            benchmark::DoNotOptimize(parsed);
        },
        bench::PairedOptions{.settleHeap = true});
    state.counters["us_per_hero"] = times.subjectMedian * 1e-3 / heroes;
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseUserNodeVsJsonParse)->UseManualTime()->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame of the field of a returning player with nothing to save, after a minute of play:
// the auto-save check passes every frame from then on. `allocations_per_frame` counts what a
// frame takes from the heap (task frames come from a kept pool, so tasks are counted apart:
// `tasks_started_in_other_frames`); `frames_allocating` how many
// frames took anything. Once per 30 s of game time the field-hero record is published, a write
// whose frames allocate (`record_publications` of them). The frames are also counted by what
// they did (a write on its way, a pool made, neither), so the steady frame is seen apart.
void BM_EmptyFieldFrameAfterOneMinute(benchmark::State& state) {
    engine::ManualUtcClock clock;
    app::Backend backend(clock);
    app::ClientOptions options;
    options.name = "bench";
    options.chooser = std::make_shared<platform::ScriptedAccountChooser>("bench");
    options.deviceIdOverride = "device-bench";
    options.manualTime = true;
    options.environment = [](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "LANG") return std::string("en_US.UTF-8");
        return std::nullopt;
    };
    std::unique_ptr<engine::World> world = app::MakeClient(backend, options);
    world->log().SetConsoleLevel(engine::LogLevel::Error);
    std::ostringstream out;
    app::HeadlessPlayer player(*world, app::PlayerScript{"bench", std::string("Bench1"), nullptr}, out);
    engine::WorldScope scope(*world);
    constexpr float kStep = 1.0f / 60.0f;
    for (int frame = 0; frame < 120 * 60 && !player.OnField() && !player.Stopped(); ++frame) {
        world->Step(kStep);
        player.Act();
    }
    if (!player.OnField()) {
        state.SkipWithError(("the field was not reached: " + out.str()).c_str());
        return;
    }
    for (int frame = 0; frame < 60 * 60; ++frame) world->Step(kStep);
    // Each frame is put under what it did: a template's pool was made (its first request makes
    // its instances); a write was on its way (the autosave, the field-hero record, an item
    // drop's inventory, the server-time sync: from the frame that sends it to the frame after it
    // is answered, whose continuations finish it); or neither.
    std::uint64_t writes = 0;
    const engine::Subscription counter =
        backend.database().Subscribe([&writes](const platform::database::Change&) { ++writes; });
    const engine::Transform& pools = game::AutoObjectPoolManager::Instance().poolRoot()->transform();
    const platform::database::DatabaseClient& database = platform::database::DatabaseClient::Current();
    bool lastInWrite = false;
    std::uint64_t frames = 0;
    std::uint64_t framesAllocating = 0;
    std::uint64_t total = 0;
    std::uint64_t writeFrames = 0;
    std::uint64_t writeAllocations = 0;
    std::uint64_t poolFrames = 0;
    std::uint64_t poolAllocations = 0;
    std::uint64_t otherAllocating = 0;
    std::uint64_t otherAllocations = 0;
    std::uint64_t otherTasks = 0;
    const std::uint64_t tasksAtStart = world->TasksStarted();
    for (auto _ : state) {
        const std::uint64_t writesBefore = writes;
        const std::size_t poolsBefore = pools.childCount();
        const std::size_t outstandingBefore = database.OutstandingRequests();
        const std::uint64_t tasksBefore = world->TasksStarted();
        allocations = 0;
        counting = true;
        world->Step(kStep);
        counting = false;
        const std::uint64_t made = allocations;
        const bool sending = writes != writesBefore || outstandingBefore > 0 || database.OutstandingRequests() > 0;
        const bool inWrite = sending || lastInWrite;
        lastInWrite = sending;
        ++frames;
        total += made;
        if (made > 0) ++framesAllocating;
        if (pools.childCount() != poolsBefore) {
            ++poolFrames;
            poolAllocations += made;
        } else if (inWrite) {
            ++writeFrames;
            writeAllocations += made;
        } else {
            otherTasks += world->TasksStarted() - tasksBefore;
            if (made > 0) {
                ++otherAllocating;
                otherAllocations += made;
            }
        }
    }
    state.counters["allocations_per_frame"] = static_cast<double>(total) / static_cast<double>(frames);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["write_frames"] = static_cast<double>(writeFrames);
    state.counters["allocations_per_write_frame"] =
        writeFrames == 0 ? 0.0 : static_cast<double>(writeAllocations) / static_cast<double>(writeFrames);
    state.counters["pool_made_frames"] = static_cast<double>(poolFrames);
    state.counters["allocations_in_pool_made_frames"] = static_cast<double>(poolAllocations);
    // Frames that neither wrote nor made a pool: the steady frame, which should take nothing.
    state.counters["other_frames_allocating"] = static_cast<double>(otherAllocating);
    state.counters["allocations_in_other_frames"] = static_cast<double>(otherAllocations);
    state.counters["tasks_started"] = static_cast<double>(world->TasksStarted() - tasksAtStart);
    state.counters["tasks_started_in_other_frames"] = static_cast<double>(otherTasks);
    // The field-hero record's publications in those frames: each is a write of its own.
    state.counters["record_publications"] =
        std::floor(static_cast<double>(frames) * kStep / game::DatabaseService::kAutoSaveInterval);
}
// A fixed count of frames (20 minutes of play), so every run plays the same frames and its
// figures compare from run to run.
BENCHMARK(BM_EmptyFieldFrameAfterOneMinute)->Iterations(20 * 60 * 60)->Unit(benchmark::kMicrosecond);

// Per kill: gold and experience, the same two paths again and again.
void BM_QueueKillRewards(benchmark::State& state) {
    game::PendingUpdates queue;
    std::int64_t gold = 0;
    for (auto _ : state) {
        gold += 7;
        benchmark::DoNotOptimize(queue.Put("u1", "resources/gold", gold));
        benchmark::DoNotOptimize(queue.Put("u1", "profile/exp", gold * 2));
    }
    benchmark::DoNotOptimize(queue.Take("u1"));
}
BENCHMARK(BM_QueueKillRewards);

}  // namespace
