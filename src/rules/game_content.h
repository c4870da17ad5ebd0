// The game's authored content, read from the JSON files of the content folder: passive skills,
// skills, set effects, items and item sets, learnable-skill tables and the hero catalogue.
// Loaded once at start and read-only afterwards, so one load may serve several worlds. A field
// an entry leaves out takes the default of a new object; a bad file, entry, field or reference
// is a ContentError that names the file, the entry and the field.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rules/content_readers.h"
#include "rules/hero_info.h"
#include "rules/hero_skill_data.h"
#include "rules/item_data.h"
#include "rules/item_set_data.h"
#include "rules/passive_skill.h"
#include "rules/set_effect.h"
#include "rules/skill_data.h"

namespace engine {
class World;
}

namespace game {

// The parsed files, one document each; an absent document reads as a file with no entries.
struct ContentDocuments {
    static constexpr const char* kPassiveSkillsFile = "passive_skills.json";
    static constexpr const char* kSkillsFile = "skills.json";
    static constexpr const char* kSetEffectsFile = "set_effects.json";
    static constexpr const char* kItemsFile = "items.json";
    static constexpr const char* kItemSetsFile = "item_sets.json";
    static constexpr const char* kHeroSkillTablesFile = "hero_skill_tables.json";
    static constexpr const char* kHeroesFile = "heroes.json";

    // File name -> document.
    std::map<std::string, nlohmann::json, std::less<>> files;

    // Reads and parses every file above from `directory`; a missing or unparsable file fails.
    [[nodiscard]] static ContentDocuments ReadDirectory(const std::filesystem::path& directory);
};

class GameContent {
public:
    // Passive effects and set effects by their content ids.
    std::map<std::string, std::shared_ptr<const PassiveSkill>, std::less<>> passiveSkills;
    std::vector<std::shared_ptr<const SkillData>> skills;  // authored order
    std::map<std::string, std::shared_ptr<const SetEffect>, std::less<>> setEffects;
    std::vector<ItemData> items;                // authored order
    std::vector<std::string> itemPouchPrefabs;  // the drop pouch template of each ItemRarity
    std::vector<ItemSetData> itemSets;          // authored order
    std::map<std::string, std::shared_ptr<const HeroSkillData>, std::less<>> heroSkillTables;
    std::vector<HeroInfo> heroes;  // authored order, base stats not built yet
    std::vector<ClassIconInfo> classIcons;
    std::string heroStatusBarPrefab;

    // Makes `content` the content of a world, read by its catalogues when they awake; several worlds
    // may share one load.
    static void Install(engine::World& world, std::shared_ptr<const GameContent> content);
    // The content installed in the world, or null.
    [[nodiscard]] static const GameContent* Of(engine::World& world);

    [[nodiscard]] std::shared_ptr<const SkillData> FindSkill(SkillId id) const;
    [[nodiscard]] const ItemData* FindItem(int itemUniqueId) const;
    [[nodiscard]] const HeroInfo* FindHero(int heroUniqueId) const;
};

[[nodiscard]] GameContent LoadGameContent(const ContentDocuments& documents,
                                          const ContentReaders& readers = ContentReaders::Default());
// Reads the content folder and loads it.
[[nodiscard]] GameContent LoadGameContent(const std::filesystem::path& directory,
                                          const ContentReaders& readers = ContentReaders::Default());

}  // namespace game
