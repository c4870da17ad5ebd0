// A world with the shipped game content (catalogues, templates, animation controllers and the
// combat managers' content) and a test field, for the hero unit's tests: heroes are made from
// their catalogue templates by the arena, as the field makes them. The content is read once per
// test binary and shared by every world.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "combat/arena/arena_field.h"
#include "combat/combat_content.h"
#include "combat/combat_readers.h"
#include "combat/combat_set_effects.h"
#include "combat/hero_processor.h"
#include "engine/engine_readers.h"
#include "engine/game_object.h"
#include "engine/object_template.h"
#include "engine/ui/ui_readers.h"
#include "engine/world.h"
#include "persistence/field_hero_data.h"
#include "persistence/item_manager.h"
#include "persistence/user_data.h"
#include "rules/game_content.h"
#include "rules/hero_manager.h"

namespace testing_support {

struct ShippedAssets {
    std::shared_ptr<const game::GameContent> game;
    std::shared_ptr<const engine::TemplateLibrary> templates;
    std::shared_ptr<const game::CombatContent> combat;

    static const ShippedAssets& Get() {
        static const ShippedAssets assets = [] {
            const std::filesystem::path folder = HEROFIELD_CONTENT_DIR;
            ShippedAssets a;
            a.game = std::make_shared<const game::GameContent>(game::LoadGameContent(folder, game::CombatContentReaders()));
            a.templates = std::make_shared<const engine::TemplateLibrary>(engine::TemplateLibrary::LoadDirectory(folder / "templates"));
            a.combat = std::make_shared<const game::CombatContent>(game::LoadCombatContent(folder, *a.templates, a.game.get()));
            return a;
        }();
        return assets;
    }
};

class ArenaWorld {
public:
    // `withField`: the arena exists from the start (else tests add it with AddField).
    explicit ArenaWorld(bool withField = true)
        : owned(std::make_unique<engine::World>(engine::WorldOptions{.name = "arena"})), world(*owned), scope(world) {
        SetUp(withField);
    }
    // The same on a world made elsewhere (a client world with the real user-data hub).
    explicit ArenaWorld(engine::World& external, bool withField = true) : world(external), scope(world) {
        SetUp(withField);
    }

    void SetUp(bool withField) {
        const ShippedAssets& assets = ShippedAssets::Get();
        game::GameContent::Install(world, assets.game);
        engine::TemplateLibrary::Of(world) = *assets.templates;
        game::CombatContent::Install(world, assets.combat);
        engine::RegisterEngineComponentReaders(world);
        engine::ui::RegisterUiComponentReaders(world);
        game::RegisterCombatComponentReaders(world);
        engine::GameObject& catalogues = engine::GameObject::Create("Catalogues");
        catalogues.AddComponent<game::HeroManager>();
        catalogues.AddComponent<game::ItemManager>();
        if (withField) AddField();
    }

    game::ArenaField& AddField() {
        field = &engine::GameObject::Create("Arena").AddComponent<game::ArenaField>();
        return *field;
    }

    // A roster record of hero kind `heroId`.
    static std::shared_ptr<game::HeroData> Record(int heroId, int enhanceLevel = 0) {
        auto record = std::make_shared<game::HeroData>();
        record->heroUniqueId = heroId;
        record->enhanceLevel = enhanceLevel;
        return record;
    }

    game::HeroProcessor& Local(std::shared_ptr<game::HeroData> record, engine::Vector3 at = {}) {
        return *field->SpawnLocalHero(std::move(record), 0, at);
    }
    // `skills`: skill id -> level, as published.
    game::HeroProcessor& Other(const std::string& nickname, game::HeroType type, int heroId = 11, engine::Vector3 at = {},
                               std::map<std::int32_t, std::int32_t> skills = {}) {
        game::FieldHeroData published;
        published.heroUniqueId = heroId;
        published.skills = std::move(skills);
        published.nickname = nickname;
        return *field->SpawnFieldHero(published, type, at);
    }

    void Frames(int n, float dt = kStep) { world.RunFrames(n, dt); }
    void For(float seconds, float dt = kStep) { world.RunFor(seconds, dt); }

    static constexpr float kStep = 0.05f;
    std::unique_ptr<engine::World> owned;
    engine::World& world;
    engine::WorldScope scope;
    game::ArenaField* field = nullptr;
};

}  // namespace testing_support
