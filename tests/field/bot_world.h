// A world for bot records: a hero catalogue (the shipped one, or entries made in code), an item
// catalogue (the shipped one, entries made in code, or none), a field manager standing on one
// field of a chosen bot level, and the bot system on its object with the shipped name words.
// The device clock is fixed, so the seeds are known; a generator over an engine::Random replays
// scripted draws.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "field/bot_names.h"
#include "field/bot_spawn_system.h"
#include "field/field_manager.h"
#include "persistence/item_manager.h"
#include "platform/device.h"
#include "rules/hero_manager.h"
#include "support/arena_world.h"
#include "support/log_capture.h"

namespace testing_support {

// Draws what an engine::Random gives: its scripted values as they are.
class EngineBotRandom final : public game::BotRandom {
public:
    explicit EngineBotRandom(engine::Random& random) : random(random) {}
    int Next(int minInclusive, int maxExclusive) override { return random.Range(minInclusive, maxExclusive); }
    int Next() override { return random.Range(0, INT_MAX); }

private:
    engine::Random& random;
};

// A hero kind of `rarity` whose table lists `skills` (id, maximum level) in that order.
inline game::HeroInfo BotHeroKind(int id, game::HeroRarity rarity, const std::vector<std::pair<int, int>>& skills) {
    game::HeroInfo hero;
    hero.heroUniqueId = id;
    hero.displayName = "hero " + std::to_string(id);
    hero.heroRarity = rarity;
    auto table = std::make_shared<game::HeroSkillData>();
    for (const auto& [skillId, maxLevel] : skills) {
        auto skill = std::make_shared<game::SkillData>();
        skill->skillId = static_cast<game::SkillId>(skillId);
        auto entry = std::make_shared<game::LearnableSkill>();
        entry->skillData = skill;
        entry->maxSkillLevel = maxLevel;
        table->learnableSkills.push_back(entry);
    }
    hero.skillData = table;
    return hero;
}

struct BotWorldOptions {
    // None: the shipped catalogues (heroes and items) and content.
    std::optional<std::vector<game::HeroInfo>> heroes{};
    // With `heroes`: the item catalogue, or none for no item manager.
    std::optional<std::vector<game::ItemData>> items{};
    bool heroCatalogue = true;  // false: no hero manager at all
    int botLevel = 1;
    std::int64_t deviceMillis = 1'700'000'000'123;  // its millisecond part: 123
};

class BotWorld {
public:
    std::unique_ptr<engine::World> owned = std::make_unique<engine::World>(engine::WorldOptions{.name = "bots"});
    engine::World& world = *owned;
    engine::WorldScope scope{world};
    LogCapture log{world};
    game::FieldManager* manager = nullptr;
    game::BotSpawnSystem* bots = nullptr;

    explicit BotWorld(const BotWorldOptions& options = {}) {
        world.log().SetConsoleLevel(engine::LogLevel::None);
        platform::Device::Current().SetClock([millis = options.deviceMillis] { return millis; });
        platform::Device::Current().SetUtcOffsetMinutes(0);
        if (!options.heroes) {
            arena = std::make_unique<ArenaWorld>(world, false);
        } else {
            engine::GameObject& catalogues = engine::GameObject::Create("Catalogues");
            if (options.heroCatalogue) catalogues.AddComponent<game::HeroManager>(*options.heroes, std::vector<game::ClassIconInfo>{}, "");
            if (options.items) catalogues.AddComponent<game::ItemManager>(*options.items, std::vector<game::ItemSetData>{}, std::vector<std::string>{});
        }
        engine::GameObject& object = engine::GameObject::Create("FieldManager");
        object.SetActive(false);
        manager = &object.AddComponent<game::FieldManager>();
        game::BattleFieldInfo field;
        field.fieldId = 7;
        field.fieldName = "bot field";
        field.terrainIndex = -1;
        field.botLevel = options.botLevel;
        field.dropData = std::make_shared<game::FieldDropData>();
        manager->fieldDatabase = {field};
        bots = &object.AddComponent<game::BotSpawnSystem>();
        object.SetActive(true);
        bots->SetNames(ShippedNames());
        bots->Initialize(*manager);
        manager->ChangeField(7);
    }

    // The generators replay `random`'s draws from now on.
    void ReplayDraws(engine::Random& random) {
        bots->SetGeneratorFactory([&random](std::uint32_t) { return std::make_unique<EngineBotRandom>(random); });
    }

    static const game::BotNames& ShippedNames() {
        static const game::BotNames names = game::LoadBotNames(HEROFIELD_CONTENT_DIR);
        return names;
    }

private:
    std::unique_ptr<ArenaWorld> arena;
};

}  // namespace testing_support
