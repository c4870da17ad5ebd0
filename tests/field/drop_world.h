// A world for the kill reward: the shipped templates and readers, an item catalogue, the object
// pool, the drop system on a field object of its own, the gold-rate meter, idle counters that
// record what they are given, and (unless told otherwise) the real user-data hub of a player
// with a record.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "combat/auto_object_pool_manager.h"
#include "combat/combat_readers.h"
#include "engine/engine_readers.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/world.h"
#include "field/field_drop_system.h"
#include "field/gold_rate_tracker.h"
#include "field/idle_mode_rewards.h"
#include "persistence/item_manager.h"
#include "persistence/resource_manager.h"
#include "support/arena_world.h"
#include "support/backend_fixture.h"
#include "support/hub_client.h"

namespace testing_support {

// Idle counters that keep what the kill reward hands them.
class RecordingIdleCounters : public engine::Component, public game::IIdleModeRewards {
public:
    bool active = true;
    std::vector<std::int32_t> gold;
    std::vector<game::ItemRarity> items;

    [[nodiscard]] bool IsIdleModeActive() const override { return active; }
    void AddGoldReward(std::int32_t amount) override { gold.push_back(amount); }
    void AddItemReward(game::ItemRarity rarity, std::int32_t count) override {
        for (std::int32_t i = 0; i < count; ++i) items.push_back(rarity);
    }

protected:
    void Awake() override { (void)engine::Service<game::IIdleModeRewards>::Register(*this); }
    void OnDestroy() override { engine::Service<game::IIdleModeRewards>::Release(*this); }
};

struct DropWorldOptions {
    // The player's record (SampleUserNode by default); none: no user-data hub at all.
    std::optional<nlohmann::json> userNode = SampleUserNode();
    // The item catalogue; none: the shipped one.
    std::optional<std::vector<game::ItemData>> items{};
    bool idleCounters = true;
};

class DropWorld {
public:
    explicit DropWorld(DropWorldOptions options = {}) {
        if (options.userNode) {
            client = std::make_unique<HubClient>(backend, "alice", "device-a");
            client->world->log().SetConsoleLevel(engine::LogLevel::None);
            client->AddHub();
            client->LoadRecord(*options.userNode);
            hub = client->hub;
        } else {
            bare = std::make_unique<engine::World>(engine::WorldOptions{.name = "drops"});
            bare->log().SetConsoleLevel(engine::LogLevel::None);
        }
        engine::World& w = world();
        scope.emplace(w);
        const ShippedAssets& assets = ShippedAssets::Get();
        game::GameContent::Install(w, assets.game);
        engine::TemplateLibrary::Of(w) = *assets.templates;
        engine::RegisterEngineComponentReaders(w);
        game::RegisterCombatComponentReaders(w);
        engine::GameObject& catalogues = engine::GameObject::Create("Items");
        if (options.items) {
            itemManager = &catalogues.AddComponent<game::ItemManager>(std::move(*options.items), std::vector<game::ItemSetData>{},
                                                                      assets.game->itemPouchPrefabs);
        } else {
            itemManager = &catalogues.AddComponent<game::ItemManager>();
        }
        pool = &engine::GameObject::Create("Pool").AddComponent<game::AutoObjectPoolManager>();
        engine::GameObject& field = engine::GameObject::Create("Field");
        drops = &field.AddComponent<game::FieldDropSystem>();
        tracker = &field.AddComponent<game::GoldRateTracker>();
        if (options.idleCounters) idle = &field.AddComponent<RecordingIdleCounters>();
        rewarded = game::FieldDropSystem::OnKillRewarded().Subscribe(
            [this](const game::KillReward& reward) { rewards.push_back(reward); });
    }

    [[nodiscard]] engine::World& world() { return client ? *client->world : *bare; }
    [[nodiscard]] std::int64_t Gold() const { return hub->ResourceManager()->Gold(); }

    // A table of one gold range and these entries.
    static game::FieldDropDataRef Table(std::int32_t minGold, std::int32_t maxGold, std::vector<game::FieldDropItem> items = {}) {
        auto table = std::make_shared<game::FieldDropData>();
        table->minGold = minGold;
        table->maxGold = maxGold;
        table->dropItems = std::move(items);
        return table;
    }

    // One kill with the generator's next values scripted.
    void Kill(const std::vector<double>& draws, float rate = 1.0f, engine::Vector3 at = {}) {
        world().random().Script(draws);
        drops->ProcessMonsterDropWithRate(at, rate);
    }

    // Pouches handed out and not yet back, over every rarity.
    [[nodiscard]] int PouchesOut() const {
        int out = 0;
        for (const std::string& name : ShippedAssets::Get().game->itemPouchPrefabs) {
            const engine::TemplateRef pouch = ShippedAssets::Get().templates->Find(name);
            out += pool->CreatedCount(pouch) - pool->IdleCount(pouch);
        }
        return out;
    }

    Backend backend;
    std::unique_ptr<HubClient> client;
    std::unique_ptr<engine::World> bare;
    std::optional<engine::WorldScope> scope;
    game::DataManager* hub = nullptr;
    game::ItemManager* itemManager = nullptr;
    game::AutoObjectPoolManager* pool = nullptr;
    game::FieldDropSystem* drops = nullptr;
    game::GoldRateTracker* tracker = nullptr;
    RecordingIdleCounters* idle = nullptr;
    std::vector<game::KillReward> rewards;
    engine::Subscription rewarded;
};

}  // namespace testing_support
