// The field scene's authored content (fields.json): the field catalogue with each field's drop
// table, the terrain templates the fields name by index, the music clips, and the spawn
// priority list; beside it the bots' name words (bots.json). Read once at start and shared by
// every world; names are checked against the template library, the audio clips and the item
// catalogue, and anything wrong is a ContentError naming the file, the entry and the field.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/object_template.h"
#include "field/battle_field_info.h"
#include "field/bot_names.h"

namespace engine {
class World;
}

namespace game {

class GameContent;
struct CombatContent;

struct FieldContent {
    static constexpr const char* kFieldsFile = "fields.json";
    static constexpr std::int32_t kBotLevelCount = 10;  // rows of the bot table

    std::vector<BattleFieldInfo> fieldDatabase;          // authored order
    std::vector<engine::TemplateRef> terrainPrefabs;     // by terrainIndex; an empty name is none
    std::vector<engine::AudioClipRef> bgmClips;          // by bgmIndex; an empty name is none
    std::vector<std::string> prioritySpawnNicknames;     // placed first when enabled
    bool enablePrioritySpawn = false;
    BotNames botNames;                                   // bots.json; empty from ReadFieldContent

    // Makes `content` the field content of a world (several worlds may share one load).
    static void Install(engine::World& world, std::shared_ptr<const FieldContent> content);
    // The content installed in the world, or null.
    [[nodiscard]] static const FieldContent* Of(engine::World& world);
};

// Reads the content folder's fields.json and bots.json. Monster templates must carry a
// MonsterProcessor on their root; music clips are those of the combat content's clip list; drop
// tables name items of `items`, whose pouch templates (one per rarity) must exist and go back to
// the pool by themselves.
[[nodiscard]] FieldContent LoadFieldContent(const std::filesystem::path& directory,
                                            const engine::TemplateLibrary& templates, const GameContent& items,
                                            const CombatContent& combat);
// The same from the parsed document of fields.json.
[[nodiscard]] FieldContent ReadFieldContent(const nlohmann::json& document, const engine::TemplateLibrary& templates,
                                            const GameContent& items, const CombatContent& combat);

}  // namespace game
