// Reading fields.json.
#include "field/field_content.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "combat/combat_content.h"
#include "engine/world.h"
#include "rules/content_reader.h"
#include "rules/game_content.h"

namespace game {

namespace {

using nlohmann::json;

// Turns fields.json into a field catalogue with its template and clip names resolved and its item
// ids checked, and keeps the installed catalogue in a world's registry. One FieldsReader does one
// read: the shared lists, then the fields that index into them, then the pouches their drops need.
// LoadFieldContent adds the bots' names from their own file. The first failure ends the read, so a
// partly filled catalogue is not returned.
constexpr std::size_t kRarityCount = 4;  // Normal, Rare, Legendary, Mythic

// Gives the registry a type of this file's own to store under, so the pointer is reached through
// Install and Of.
struct InstalledFieldContent {
    std::shared_ptr<const FieldContent> content;
};

// Compares type names exactly and looks at the root's own components; one that sits on a child
// does not count.
bool HasRootComponent(const engine::Template& prefab, std::string_view type) {
    const auto& components = prefab.root().components;
    return std::any_of(components.begin(), components.end(),
                       [&](const engine::TemplateComponent& c) { return c.type == type; });
}

// Made for a single Read, which moves the result out. It holds references to the libraries, so
// they must outlive it.
class FieldsReader {
public:
    FieldsReader(const engine::TemplateLibrary& templates, const GameContent& items, const CombatContent& combat)
        : templates_(templates), items_(items), combat_(combat) {}

    FieldContent Read(const json& document) {
        EntryReader root(document, FieldContent::kFieldsFile);
        // Both lists must be complete before the first field: ReadField measures terrainIndex and
        // bgmIndex against their sizes.
        ReadTerrains(root);
        ReadClips(root);
        content_.prioritySpawnNicknames = root.Strings("prioritySpawnNicknames");
        root.Read("enablePrioritySpawn", content_.enablePrioritySpawn);
        std::set<std::int32_t> ids;
        for (EntryReader& f : root.Entries("fields")) {
            BattleFieldInfo field = ReadField(f);
            // insert gives false for an id already in the set, so when two fields share id 3 the
            // second one is reported.
            if (!ids.insert(field.fieldId).second) f.Fail("fieldId", fmt::format("another field has id {}", field.fieldId));
            content_.fieldDatabase.push_back(std::move(field));
        }
        root.Finish();
        CheckPouches();
        // content_ is a member, so a plain return would copy the whole catalogue.
        return std::move(content_);
    }

private:
    void ReadTerrains(EntryReader& root) {
        const std::vector<std::string> names = root.Strings("terrainPrefabs");
        for (std::size_t i = 0; i < names.size(); ++i) {
            // An empty name keeps its place as a null entry, because fields refer to terrains by
            // position: in ["a", "", "b"], "b" must stay at index 2.
            if (names[i].empty()) {
                content_.terrainPrefabs.push_back(nullptr);
                continue;
            }
            engine::TemplateRef prefab = templates_.Find(names[i]);
            if (!prefab) root.Fail(fmt::format("terrainPrefabs[{}]", i), fmt::format("no template is named \"{}\"", names[i]));
            content_.terrainPrefabs.push_back(std::move(prefab));
        }
    }

    void ReadClips(EntryReader& root) {
        const std::vector<std::string> names = root.Strings("bgmClips");
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Null again holds the position; a field that names this entry is silent, since
            // ChangeBGM starts nothing for a null clip.
            if (names[i].empty()) {
                content_.bgmClips.push_back(nullptr);
                continue;
            }
            // Takes the first clip of that name. The lambda dereferences each entry, so the combat
            // clips must hold no null.
            auto found = std::find_if(combat_.clips.begin(), combat_.clips.end(),
                                      [&](const engine::AudioClipRef& c) { return c->name == names[i]; });
            if (found == combat_.clips.end()) {
                root.Fail(fmt::format("bgmClips[{}]", i),
                          fmt::format("no clip of {} is named \"{}\"", CombatContent::kClipsFile, names[i]));
            }
            // Relies on Fail not returning: past the check above, found is a real element.
            content_.bgmClips.push_back(*found);
        }
    }

    BattleFieldInfo ReadField(EntryReader& f) {
        BattleFieldInfo field;
        f.ReadRequired("fieldId", field.fieldId);
        f.ReadName("fieldName", field.fieldName);
        f.SetName(field.fieldName);
        if (field.fieldId < 1) f.Fail("fieldId", "must be 1 or more");
        f.Read("fieldNameEn", field.fieldNameEn);
        f.Read("fieldNameJp", field.fieldNameJp);
        f.Read("requiredLevel", field.requiredLevel);
        if (field.requiredLevel < 1) f.Fail("requiredLevel", "must be 1 or more");
        f.Read("movementCost", field.movementCost);
        if (field.movementCost < 0) f.Fail("movementCost", "must be 0 or more");
        f.Read("terrainIndex", field.terrainIndex);
        // Index 0 needs an entry too, so no field passes while terrainPrefabs is empty. A null
        // entry does pass, as only the position is checked.
        if (field.terrainIndex < 0 || static_cast<std::size_t>(field.terrainIndex) >= content_.terrainPrefabs.size()) {
            f.Fail("terrainIndex", fmt::format("names no entry of terrainPrefabs (it has {})", content_.terrainPrefabs.size()));
        }
        f.Read("terrainSize", field.terrainSize);
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused as well; the float checks below do the same.
        if (!(field.terrainSize > 0.0f)) f.Fail("terrainSize", "must be above 0");
        f.Read("spawnMargin", field.spawnMargin);
        // A size of 100 with a margin of 15 leaves positions a span of 70. A margin of 50 would
        // leave none and is refused, as 2 * 50 is not below 100.
        if (!(field.spawnMargin >= 0.0f) || !(2.0f * field.spawnMargin < field.terrainSize)) {
            f.Fail("spawnMargin", "must be 0 or more and leave room inside the terrain (twice it below terrainSize)");
        }
        const std::vector<std::string> monsters = f.Strings("monsterPrefabs");
        for (std::size_t i = 0; i < monsters.size(); ++i) {
            const std::string key = fmt::format("monsterPrefabs[{}]", i);
            engine::TemplateRef prefab = templates_.Find(monsters[i]);
            if (!prefab) f.Fail(key, fmt::format("no template is named \"{}\"", monsters[i]));
            if (!HasRootComponent(*prefab, "MonsterProcessor")) {
                f.Fail(key, fmt::format("the template \"{}\" has no MonsterProcessor on its root", monsters[i]));
            }
            field.monsterPrefabs.push_back(std::move(prefab));
        }
        f.Read("maxMonsterCount", field.maxMonsterCount);
        if (field.maxMonsterCount < 0) f.Fail("maxMonsterCount", "must be 0 or more");
        f.Read("spawnInterval", field.spawnInterval);
        if (!(field.spawnInterval > 0.0f)) f.Fail("spawnInterval", "must be a number of seconds above 0");
        // Without the key the pointer stays null, which means that kills pay nothing. With it,
        // copies of the field share one constant table.
        if (f.Has("dropData")) {
            EntryReader drops = f.Object("dropData");
            field.dropData = std::make_shared<const FieldDropData>(ReadDrops(drops));
        }
        f.Read("maxOtherPlayers", field.maxOtherPlayers);
        if (field.maxOtherPlayers < 0) f.Fail("maxOtherPlayers", "must be 0 or more");
        f.Read("bgmIndex", field.bgmIndex);
        // The sign is tested first because -1 cast to size_t becomes a huge number, and a silent
        // field would be refused.
        if (field.bgmIndex >= 0 && static_cast<std::size_t>(field.bgmIndex) >= content_.bgmClips.size()) {
            f.Fail("bgmIndex", fmt::format("names no entry of bgmClips (it has {}); a negative index is silence",
                                           content_.bgmClips.size()));
        }
        f.Read("botLevel", field.botLevel);
        // BotSpecRange::ForLevel would quietly clamp such a level; here the mistake in the content
        // is reported instead.
        if (field.botLevel < 1 || field.botLevel > FieldContent::kBotLevelCount) {
            f.Fail("botLevel", fmt::format("must be 1 to {}", FieldContent::kBotLevelCount));
        }
        f.Finish();
        return field;
    }

    FieldDropData ReadDrops(EntryReader& d) {
        FieldDropData drops;
        d.Read("minGold", drops.minGold);
        d.Read("maxGold", drops.maxGold);
        // Tested only after both bounds are read, since maxGold is judged against minGold. Equal
        // bounds are allowed and fix the amount.
        if (drops.minGold < 0) d.Fail("minGold", "must be 0 or more");
        // The roll includes maxGold, so it stays below the largest int.
        if (drops.maxGold < drops.minGold || drops.maxGold == std::numeric_limits<std::int32_t>::max()) {
            d.Fail("maxGold", "must be minGold or more, and below 2147483647");
        }
        for (EntryReader& e : d.Objects("dropItems")) {
            FieldDropItem item;
            e.ReadRequired("itemUniqueId", item.itemUniqueId);
            // Looked up while loading, so a wrong id stops the read here and does not first show
            // when a kill rolls the drop.
            if (items_.FindItem(item.itemUniqueId) == nullptr) {
                e.Fail("itemUniqueId", fmt::format("no item of {} has id {}", ContentDocuments::kItemsFile, item.itemUniqueId));
            }
            e.Read("dropChance", item.dropChance);
            // Both ends are allowed: 0 and 1 pass, 1.5 and NaN do not.
            if (!(item.dropChance >= 0.0f && item.dropChance <= 1.0f)) e.Fail("dropChance", "must be 0 to 1");
            e.Finish();
            drops.dropItems.push_back(item);
        }
        d.Finish();
        return drops;
    }

    // A drop shows a pouch of its rarity: each must exist and go back to the pool by itself.
    void CheckPouches() const {
        // A catalogue whose fields pay only gold needs no pouches, so the item content may then
        // leave them out.
        bool drops = std::any_of(content_.fieldDatabase.begin(), content_.fieldDatabase.end(),
                                 [](const BattleFieldInfo& f) { return f.dropData && !f.dropData->dropItems.empty(); });
        if (!drops) return;
        if (items_.itemPouchPrefabs.size() < kRarityCount) {
            // Thrown directly and not through an EntryReader, because the fault lies in the items
            // file and not in the document being read.
            throw ContentError(fmt::format("{}: itemPouchPrefabs: names {} pouch templates; drops need one per item rarity ({})",
                                           ContentDocuments::kItemsFile, items_.itemPouchPrefabs.size(), kRarityCount));
        }
        // Goes through the whole list, so a template beyond the first four has to pass the same
        // checks.
        for (std::size_t i = 0; i < items_.itemPouchPrefabs.size(); ++i) {
            const std::string& name = items_.itemPouchPrefabs[i];
            engine::TemplateRef pouch = templates_.Find(name);
            const std::string where = fmt::format("{}: itemPouchPrefabs[{}]", ContentDocuments::kItemsFile, i);
            if (!pouch) throw ContentError(fmt::format("{}: no template is named \"{}\"", where, name));
            if (!HasRootComponent(*pouch, "EffectAutoDespawn")) {
                throw ContentError(fmt::format("{}: the template \"{}\" has no EffectAutoDespawn on its root, so its "
                                               "pouches would never go back to the pool",
                                               where, name));
            }
        }
    }

    const engine::TemplateLibrary& templates_;
    const GameContent& items_;
    const CombatContent& combat_;
    FieldContent content_;
};

}  // namespace

FieldContent ReadFieldContent(const json& document, const engine::TemplateLibrary& templates, const GameContent& items,
                              const CombatContent& combat) {
    return FieldsReader(templates, items, combat).Read(document);
}

FieldContent LoadFieldContent(const std::filesystem::path& directory, const engine::TemplateLibrary& templates,
                              const GameContent& items, const CombatContent& combat) {
    // ReadFieldContent leaves botNames empty; a catalogue read from a parsed document alone has no
    // bot words until someone sets them.
    FieldContent content = ReadFieldContent(ReadContentFile(directory / FieldContent::kFieldsFile), templates, items, combat);
    content.botNames = LoadBotNames(directory);
    return content;
}

void FieldContent::Install(engine::World& world, std::shared_ptr<const FieldContent> content) {
    // Replaces whatever was installed before. The old content is freed if nobody else shares it,
    // so a pointer obtained from Of should not be kept across another Install.
    world.registry().GetOrCreate<InstalledFieldContent>().content = std::move(content);
}

const FieldContent* FieldContent::Of(engine::World& world) {
    // Find does not create an entry, unlike GetOrCreate above, so asking leaves the registry as it
    // was. The result is null both when nothing was installed and when a null pointer was.
    const InstalledFieldContent* installed = world.registry().Find<InstalledFieldContent>();
    return installed != nullptr ? installed->content.get() : nullptr;
}

}  // namespace game
