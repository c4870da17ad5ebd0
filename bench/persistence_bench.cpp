// Player-data costs: reading a user node of 100 heroes and 100 items into the record, and
// queueing the per-kill writes (gold and experience) that the write queue coalesces.
#include <benchmark/benchmark.h>

#include <string>

#include "persistence/pending_updates.h"
#include "persistence/user_data_parser.h"
#include "platform/database/node.h"
#include "platform/database/path.h"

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

json UserNode() {
    json heroes = json::array();
    json items = json::array();
    for (int i = 0; i < 100; ++i) {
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
