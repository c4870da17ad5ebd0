// Loading the content files: each kind in the order its references need (passives before the
// skills that name them, skills before set effects and skill tables, items before sets, tables
// before heroes), with every reference and id checked.
#include "rules/game_content.h"

#include <fmt/format.h>

#include <array>
#include <set>
#include <utility>

#include "engine/world.h"

namespace game {

namespace {

using nlohmann::json;

// FileReader::Document hands out a reference to its result, so the fallback has to be an object
// that outlives the call.
const json kEmptyDocument = json::object();

// The content of a world.
struct InstalledContent {
    // Shared ownership keeps the content alive while the world holds it. It is null until Install
    // fills it.
    std::shared_ptr<const GameContent> content;
};

// Remembers where each id was first seen, so a duplicate names both places.
template <typename Key>
class UniqueIds {
public:
    // `shown` is the wording of the id for the message, as Key itself may be an enumeration or a
    // number.
    void Add(EntryReader& entry, std::string_view key, const Key& id, std::string_view shown) {
        // try_emplace leaves an existing entry untouched, so on a duplicate `it` points at the
        // first use and it->second tells where that was.
        const auto [it, added] = seen.try_emplace(id, entry.where());
        if (!added) entry.Fail(key, fmt::format("{} is already used by {}", shown, it->second));
    }

private:
    std::map<Key, std::string> seen;
};

// The entry of `map` under `id`; fails naming the field when there is none.
template <typename Map>
const typename Map::mapped_type& FindOrFail(EntryReader& entry, std::string_view key, const Map& map,
                                            const std::string& id, std::string_view missing) {
    const auto it = map.find(id);
    // `missing` is a format string with one placeholder for the id. fmt::runtime turns off the
    // compile-time check, so a malformed text only shows up when the lookup fails. Fail must not
    // return, because the next line dereferences `it`.
    if (it == map.end()) entry.Fail(key, fmt::format(fmt::runtime(missing), id));
    // The reference points into the map itself. Adding further entries to a std::map does not
    // invalidate it.
    return it->second;
}

// The object a name field refers to.
template <typename Map>
const typename Map::mapped_type& ReadReference(EntryReader& entry, std::string_view key, const Map& map,
                                               std::string_view missing) {
    std::string id;
    entry.ReadName(key, id);
    return FindOrFail(entry, key, map, id, missing);
}

// The id and type tag every tagged entry starts with; names the entry after its id.
template <typename Readers>
const typename Readers::mapped_type& ReadTaggedEntry(EntryReader& entry, UniqueIds<std::string>& ids,
                                                     const Readers& readers, std::string_view unknownType,
                                                     std::string& id) {
    entry.ReadName("id", id);
    // The name is set before the id is recorded, since Add keeps entry.where() for use in a later
    // duplicate's message.
    entry.SetName(id);
    ids.Add(entry, "id", id, fmt::format("the id \"{}\"", id));
    // The type tag is resolved like any other reference, with the reader map as the target:
    // "PassiveToughBody" yields the function registered under that key.
    return ReadReference(entry, "type", readers, unknownType);
}

// One file's document and its top-level fields.
class FileReader {
public:
    // Document can run while root_ is still being built because it is static and touches no
    // member.
    FileReader(const ContentDocuments& documents, const char* file) : root_(Document(documents, file), file) {}

    EntryReader& root() { return root_; }
    // Comes last, once every top-level field of the file has been read.
    void Finish() const { root_.Finish(); }

private:
    static const json& Document(const ContentDocuments& documents, const char* file) {
        const auto it = documents.files.find(file);
        // A file absent from the documents reads as an empty object here instead of failing.
        // ReadDirectory enters all seven files, so this matters to callers that fill
        // ContentDocuments themselves.
        return it != documents.files.end() ? it->second : kEmptyDocument;
    }

    EntryReader root_;
};

// Carries the state of one load. Each step reads one file into `content` and leaves behind what
// later steps look up: passives, skills, set effects, item ids and skill tables. It is also the
// ContentLinks given to set effect readers, so they see the skills already loaded. It only refers
// to the documents and readers, which must outlive it.
class Loader final : public ContentLinks {
public:
    Loader(const ContentDocuments& documents, const ContentReaders& readers) : documents(documents), readers(readers) {}

    GameContent Load() {
        LoadPassiveSkills();
        LoadSkills();
        LoadSetEffects();
        LoadItems();
        LoadItemSets();
        LoadHeroSkillTables();
        LoadHeroes();
        // `content` is a member, so a plain return would copy it. After the move the Loader is
        // spent and must not load again.
        return std::move(content);
    }

    // Reads the skill id from the entry and resolves it in `skills`, so it finds nothing before
    // LoadSkills has run. Set effect readers reach it through ContentLinks; LoadHeroSkillTables
    // calls it directly.
    std::shared_ptr<const SkillData> Skill(EntryReader& entry, std::string_view key) const override {
        // SkillId has no zero value, so the variable starts at a named one before the field is
        // read.
        SkillId id = SkillId::HPRecovery;
        entry.ReadRequired(key, id);
        const auto it = skills.find(id);
        if (it == skills.end())
            entry.Fail(key, fmt::format("no skill {} in {}", ToString(id), ContentDocuments::kSkillsFile));
        return it->second;
    }

private:
    void LoadPassiveSkills() {
        FileReader file(documents, ContentDocuments::kPassiveSkillsFile);
        UniqueIds<std::string> ids;
        for (EntryReader& entry : file.root().Entries("passiveSkills")) {
            std::string id;
            const auto& reader =
                ReadTaggedEntry(entry, ids, readers.passiveSkills, "unknown passive skill type \"{}\"", id);
            // The reader takes the fields of its own kind from the same entry, so Finish has to
            // wait until it returns.
            std::shared_ptr<PassiveSkill> passive = reader(entry);
            entry.Finish();
            // Duplicate ids have already failed in ReadTaggedEntry, so this insertion cannot be
            // dropped silently.
            content.passiveSkills.emplace(id, std::move(passive));
        }
        file.Finish();
    }

    void LoadSkills() {
        FileReader file(documents, ContentDocuments::kSkillsFile);
        for (EntryReader& entry : file.root().Entries("skills")) {
            auto skill = std::make_shared<SkillData>();
            // The id is read ahead of the other fields so that the entry has its name before
            // ReadSkill can report a problem.
            entry.ReadRequired("skillId", skill->skillId);
            entry.SetName(ToString(skill->skillId));
            // The lookup map doubles as the duplicate check, so no UniqueIds is needed here.
            if (skills.contains(skill->skillId)) {
                entry.Fail("skillId", fmt::format("the skill {} is already defined", ToString(skill->skillId)));
            }
            ReadSkill(entry, *skill);
            entry.Finish();
            // The map takes its copy of the pointer first. After the move on the next line `skill`
            // is null, so swapping the two would store a null skill under the id.
            skills.emplace(skill->skillId, skill);
            content.skills.push_back(std::move(skill));
        }
        file.Finish();
    }

    // Reads everything but skillId, which LoadSkills has already taken. The passive reference is
    // resolved against the passives loaded earlier.
    void ReadSkill(EntryReader& entry, SkillData& skill) {
        entry.ReadName("skillName", skill.skillName);
        entry.Read("skillNameEn", skill.skillNameEn);
        entry.Read("skillNameJp", skill.skillNameJp);
        entry.Read("description", skill.description);
        entry.Read("descriptionEn", skill.descriptionEn);
        entry.Read("descriptionJp", skill.descriptionJp);
        entry.Read("icon", skill.icon);
        entry.Read("skillType", skill.skillType);
        entry.Read("targetType", skill.targetType);
        entry.Read("spawnAtCaster", skill.spawnAtCaster);
        entry.Read("damageType", skill.damageType);
        entry.Read("elementType", skill.elementType);
        entry.Read("mpCostType", skill.mpCostType);
        entry.Read("mpCost", skill.mpCost);
        entry.Read("useMPCostReduction", skill.useMPCostReduction);
        entry.Read("mpCostReductionType", skill.mpCostReductionType);
        entry.Read("mpCostReductionPerLevel", skill.mpCostReductionPerLevel);
        entry.Read("cooldown", skill.cooldown);
        entry.Read("castTime", skill.castTime);
        entry.Read("useCooldownReduction", skill.useCooldownReduction);
        entry.Read("cooldownReductionType", skill.cooldownReductionType);
        entry.Read("cooldownReductionPerLevel", skill.cooldownReductionPerLevel);
        entry.Read("range", skill.range);
        entry.Read("effectRadius", skill.effectRadius);
        entry.Read("valueType", skill.valueType);
        entry.Read("baseValue", skill.baseValue);
        entry.Read("valuePerLevel", skill.valuePerLevel);
        entry.Read("statScaling", skill.statScaling);
        entry.Read("scalingStat", skill.scalingStat);
        entry.Read("skillEffectPrefab", skill.skillEffectPrefab);
        // The reference is optional: without the field the skill keeps its default passive
        // pointer, while a name that matches no loaded passive fails. Skills that name the same
        // passive share one object.
        if (entry.Has("passiveSkill")) {
            skill.passiveSkill = ReadReference(entry, "passiveSkill", content.passiveSkills,
                                               "no passive skill \"{}\" in passive_skills.json");
        }
        entry.Read("skillSoundIndex", skill.skillSoundIndex);
        entry.Read("soundPosition", skill.soundPosition);
        entry.Read("effectSpawnYOffset", skill.effectSpawnYOffset);
        entry.Read("skillHitEffectIndex", skill.skillHitEffectIndex);
        entry.Read("hitEffectYOffset", skill.hitEffectYOffset);
        entry.Read("aiPriority", skill.aiPriority);
        for (EntryReader& item : entry.Objects("activationConditions")) {
            // The reference is used only within this pass, because the next emplace_back may move
            // the elements.
            SkillActivationCondition& condition = skill.activationConditions.emplace_back();
            item.Read("type", condition.type);
            item.Read("threshold", condition.threshold);
            item.Read("count", condition.count);
            item.Read("buffId", condition.buffId);
            // Each nested object has its own reader and therefore its own Finish, separate from
            // that of the skill.
            item.Finish();
        }
        for (EntryReader& item : entry.Objects("levelEffects")) {
            SkillLevelEffect& effect = skill.levelEffects.emplace_back();
            item.ReadRequired("effectType", effect.effectType);
            item.Read("baseValue", effect.baseValue);
            item.Read("valuePerLevel", effect.valuePerLevel);
            item.Read("scalingType", effect.scalingType);
            item.Read("useMaxValue", effect.useMaxValue);
            item.Read("maxValue", effect.maxValue);
            item.Read("displayName", effect.displayName);
            item.Read("unitSuffix", effect.unitSuffix);
            item.Read("decimalPlaces", effect.decimalPlaces);
            // Zero is accepted and means whole numbers; only a negative count of decimals is
            // refused.
            if (effect.decimalPlaces < 0) item.Fail("decimalPlaces", "must not be negative");
            item.Finish();
        }
    }

    void LoadSetEffects() {
        FileReader file(documents, ContentDocuments::kSetEffectsFile);
        UniqueIds<std::string> ids;
        for (EntryReader& entry : file.root().Entries("setEffects")) {
            std::string id;
            const auto& reader = ReadTaggedEntry(entry, ids, readers.setEffects, "unknown set effect type \"{}\"", id);
            // The reader creates the object and reads the fields of its kind. It gets this loader
            // to look up skills, which is why skills are loaded first. It must return an object,
            // since the next line dereferences it.
            std::shared_ptr<SetEffect> effect = reader(entry, *this);
            // Set after the reader returns, so the id from the file replaces whatever the reader
            // may have put there.
            effect->id = id;
            entry.Read("effectName", effect->effectName);
            entry.Read("effectNameEn", effect->effectNameEn);
            entry.Read("effectNameJp", effect->effectNameJp);
            entry.Read("soundIndex", effect->soundIndex);
            entry.Read("effectIndex", effect->effectIndex);
            entry.Read("effectYOffset", effect->effectYOffset);
            entry.Read("effectInterval", effect->effectInterval);
            entry.Finish();
            content.setEffects.emplace(id, std::move(effect));
        }
        file.Finish();
    }

    void LoadItems() {
        FileReader file(documents, ContentDocuments::kItemsFile);
        // A top-level list beside the items, so it has to be read before file.Finish.
        content.itemPouchPrefabs = file.root().Strings("itemPouchPrefabs");
        UniqueIds<int> ids;
        for (EntryReader& entry : file.root().Entries("items")) {
            // `item` refers into content.items and is used only in this pass, as the next
            // emplace_back may move the items.
            ItemData& item = content.items.emplace_back();
            entry.ReadRequired("itemUniqueId", item.itemUniqueId);
            entry.SetName(std::to_string(item.itemUniqueId));
            ids.Add(entry, "itemUniqueId", item.itemUniqueId, fmt::format("the id {}", item.itemUniqueId));
            ReadItem(entry, item);
            entry.Finish();
        }
        file.Finish();
        // Filled once all ids are known to be unique. It stores positions instead of pointers, and
        // LoadItemSets uses it to check that the members of a set exist.
        for (std::size_t i = 0; i < content.items.size(); ++i) itemIndexById.emplace(content.items[i].itemUniqueId, i);
    }

    static void ReadItem(EntryReader& entry, ItemData& item) {
        entry.ReadName("itemName", item.itemName);
        entry.Read("itemNameEn", item.itemNameEn);
        entry.Read("itemNameJp", item.itemNameJp);
        entry.Read("description", item.description);
        entry.Read("descriptionEn", item.descriptionEn);
        entry.Read("descriptionJp", item.descriptionJp);
        entry.Read("itemIcon", item.itemIcon);
        // The slot is required, so an item that names none is refused instead of landing in a
        // default slot.
        entry.ReadRequired("equipmentSlot", item.equipmentSlot);
        entry.Read("rarity", item.rarity);
        entry.Read("physicalAttack", item.physicalAttack);
        entry.Read("physicalDefense", item.physicalDefense);
        entry.Read("magicalAttack", item.magicalAttack);
        entry.Read("magicResist", item.magicResist);
        entry.Read("STR", item.STR);
        entry.Read("DEX", item.DEX);
        entry.Read("CON", item.CON);
        entry.Read("INT", item.INT);
        entry.Read("WIS", item.WIS);
        entry.Read("criticalChance", item.criticalChance);
        entry.Read("criticalDamage", item.criticalDamage);
        entry.Read("HPRegen", item.HPRegen);
        entry.Read("MPRegen", item.MPRegen);
        entry.Read("attackSpeed", item.attackSpeed);
        entry.Read("hitBonus", item.hitBonus);
        entry.Read("damageBonus", item.damageBonus);
        entry.Read("evasion", item.evasion);
        entry.Read("cooldownReduction", item.cooldownReduction);
        entry.Read("penetrationRate", item.penetrationRate);
        entry.Read("damageReduction", item.damageReduction);
        entry.Read("moveSpeed", item.moveSpeed);
        entry.Read("resistFire", item.resistFire);
        entry.Read("resistIce", item.resistIce);
        entry.Read("resistLightning", item.resistLightning);
        entry.Read("resistChaos", item.resistChaos);
        entry.Read("maxHPBonus", item.maxHPBonus);
        entry.Read("maxMPBonus", item.maxMPBonus);
        entry.Read("maxHPPercent", item.maxHPPercent);
        entry.Read("maxMPPercent", item.maxMPPercent);
        entry.Read("maxEnhanceLevel", item.maxEnhanceLevel);
        entry.Read("globalAcquisitionNotification", item.globalAcquisitionNotification);
    }

    void LoadItemSets() {
        FileReader file(documents, ContentDocuments::kItemSetsFile);
        UniqueIds<ItemSetType> types;
        // Declared outside the loop so that it spans all sets of the file.
        std::map<int, std::string> setOfItem;  // an item belongs to one set at most
        for (EntryReader& entry : file.root().Entries("itemSets")) {
            ItemSetData& set = content.itemSets.emplace_back();
            entry.ReadRequired("setType", set.setType);
            entry.SetName(ToString(set.setType));
            // "None" is a valid name of the enumeration and would parse, so it has to be refused
            // separately.
            if (set.setType == ItemSetType::None) entry.Fail("setType", "None is not a set");
            // Each set may be defined once: a second entry for ThunderGod fails and names the
            // place of the first.
            types.Add(entry, "setType", set.setType, fmt::format("the set {}", ToString(set.setType)));
            entry.ReadName("setName", set.setName);
            entry.Read("setNameEn", set.setNameEn);
            entry.Read("setNameJp", set.setNameJp);
            set.itemIds = entry.Ints("itemIds");
            for (int id : set.itemIds) {
                if (!itemIndexById.contains(id)) {
                    entry.Fail("itemIds", fmt::format("no item {} in {}", id, ContentDocuments::kItemsFile));
                }
                // The same check catches an id listed twice within one set: the second occurrence
                // finds the first and fails, naming the set itself as the owner.
                const auto [it, added] = setOfItem.try_emplace(id, entry.where());
                if (!added) entry.Fail("itemIds", fmt::format("item {} already belongs to {}", id, it->second));
            }
            for (EntryReader& tier : entry.Objects("setBonuses")) {
                // The tier is appended first and then filled in place, so the bonuses keep the
                // order of the file.
                ReadSetBonus(tier, set.setBonuses.emplace_back());
                tier.Finish();
            }
            entry.Finish();
        }
        file.Finish();
    }

    void ReadSetBonus(EntryReader& entry, ItemSetBonus& bonus) {
        entry.ReadRequired("requiredPieces", bonus.requiredPieces);
        // A tier of 0 pieces would need no item of its set.
        if (bonus.requiredPieces < 1) entry.Fail("requiredPieces", "must be at least 1");
        entry.Read("bonusPhysicalAttack", bonus.bonusPhysicalAttack);
        entry.Read("bonusPhysicalDefense", bonus.bonusPhysicalDefense);
        entry.Read("bonusMagicalAttack", bonus.bonusMagicalAttack);
        entry.Read("bonusMagicResist", bonus.bonusMagicResist);
        entry.Read("bonusSTR", bonus.bonusSTR);
        entry.Read("bonusDEX", bonus.bonusDEX);
        entry.Read("bonusCON", bonus.bonusCON);
        entry.Read("bonusINT", bonus.bonusINT);
        entry.Read("bonusWIS", bonus.bonusWIS);
        entry.Read("bonusCriticalChance", bonus.bonusCriticalChance);
        entry.Read("bonusCriticalDamage", bonus.bonusCriticalDamage);
        entry.Read("bonusHPRegen", bonus.bonusHPRegen);
        entry.Read("bonusMPRegen", bonus.bonusMPRegen);
        entry.Read("bonusAttackSpeed", bonus.bonusAttackSpeed);
        entry.Read("bonusHitBonus", bonus.bonusHitBonus);
        entry.Read("bonusDamageBonus", bonus.bonusDamageBonus);
        entry.Read("bonusEvasion", bonus.bonusEvasion);
        entry.Read("bonusCooldownReduction", bonus.bonusCooldownReduction);
        entry.Read("bonusPenetrationRate", bonus.bonusPenetrationRate);
        entry.Read("bonusDamageReduction", bonus.bonusDamageReduction);
        entry.Read("bonusMoveSpeed", bonus.bonusMoveSpeed);
        entry.Read("bonusMaxHP", bonus.bonusMaxHP);
        entry.Read("bonusMaxMP", bonus.bonusMaxMP);
        entry.Read("bonusMaxHPPercent", bonus.bonusMaxHPPercent);
        entry.Read("bonusMaxMPPercent", bonus.bonusMaxMPPercent);
        entry.Read("bonusResistFire", bonus.bonusResistFire);
        entry.Read("bonusResistIce", bonus.bonusResistIce);
        entry.Read("bonusResistLightning", bonus.bonusResistLightning);
        entry.Read("bonusResistChaos", bonus.bonusResistChaos);
        // The ids come from a list, not a field of their own, so FindOrFail is called directly
        // instead of ReadReference. Bonuses that name the same effect share one object, and an id
        // listed twice is added twice.
        for (const std::string& id : entry.Strings("setEffects")) {
            bonus.setEffects.push_back(
                FindOrFail(entry, "setEffects", content.setEffects, id, "no set effect \"{}\" in set_effects.json"));
        }
    }

    void LoadHeroSkillTables() {
        FileReader file(documents, ContentDocuments::kHeroSkillTablesFile);
        UniqueIds<std::string> ids;
        for (EntryReader& entry : file.root().Entries("heroSkillTables")) {
            std::string id;
            entry.ReadName("id", id);
            entry.SetName(id);
            // These entries have no type tag, so the id steps of ReadTaggedEntry are repeated here
            // without the reader lookup.
            ids.Add(entry, "id", id, fmt::format("the id \"{}\"", id));
            auto table = std::make_shared<HeroSkillData>();
            for (EntryReader& item : entry.Objects("learnableSkills")) {
                auto learnable = std::make_shared<LearnableSkill>();
                // Reads skillId from the nested item and resolves it, so tables that teach the
                // same skill share one SkillData.
                learnable->skillData = Skill(item, "skillId");
                item.Read("requiredAccountLevel", learnable->requiredAccountLevel);
                item.Read("requiredHeroEnhanceLevel", learnable->requiredHeroEnhanceLevel);
                item.Read("goldCost", learnable->goldCost);
                item.Read("maxSkillLevel", learnable->maxSkillLevel);
                item.Read("goldPerLevel", learnable->goldPerLevel);
                item.Read("baseSuccessRate", learnable->baseSuccessRate);
                item.Read("successRateDecreasePerLevel", learnable->successRateDecreasePerLevel);
                item.Read("minSuccessRate", learnable->minSuccessRate);
                item.Read("skillMotionIndex", learnable->skillMotionIndex);
                item.Finish();
                table->learnableSkills.push_back(std::move(learnable));
            }
            entry.Finish();
            // Heroes refer to the table by this id, so it must be in place before LoadHeroes runs.
            content.heroSkillTables.emplace(id, std::move(table));
        }
        file.Finish();
    }

    void LoadHeroes() {
        FileReader file(documents, ContentDocuments::kHeroesFile);
        file.root().Read("heroStatusBarPrefab", content.heroStatusBarPrefab);
        // Class icons and heroes are checked separately: a class may have one icon at most, while
        // many heroes may share a class. A class without an icon is not reported.
        UniqueIds<HeroClass> classes;
        for (EntryReader& entry : file.root().Entries("classIcons")) {
            ClassIconInfo& icon = content.classIcons.emplace_back();
            entry.ReadRequired("heroClass", icon.heroClass);
            entry.SetName(ToString(icon.heroClass));
            classes.Add(entry, "heroClass", icon.heroClass, fmt::format("the class {}", ToString(icon.heroClass)));
            entry.ReadName("icon", icon.icon);
            entry.Finish();
        }
        UniqueIds<int> ids;
        for (EntryReader& entry : file.root().Entries("heroes")) {
            HeroInfo& hero = content.heroes.emplace_back();
            entry.ReadRequired("heroUniqueId", hero.heroUniqueId);
            entry.SetName(std::to_string(hero.heroUniqueId));
            ids.Add(entry, "heroUniqueId", hero.heroUniqueId, fmt::format("the id {}", hero.heroUniqueId));
            ReadHero(entry, hero);
            entry.Finish();
        }
        file.Finish();
    }

    void ReadHero(EntryReader& entry, HeroInfo& hero) {
        entry.ReadName("displayName", hero.displayName);
        entry.Read("displayNameEn", hero.displayNameEn);
        entry.Read("displayNameJp", hero.displayNameJp);
        entry.Read("heroPrefab", hero.heroPrefab);
        entry.ReadRequired("heroClass", hero.heroClass);
        entry.ReadRequired("heroRarity", hero.heroRarity);
        entry.Read("heroElement", hero.heroElement);
        // A hero may come without a skill table; a table that is named must exist. Heroes naming
        // the same table share it.
        if (entry.Has("skillData")) {
            hero.skillData = ReadReference(entry, "skillData", content.heroSkillTables,
                                           "no skill table \"{}\" in hero_skill_tables.json");
        }
        if (entry.Has("motionConfig")) {
            EntryReader motion = entry.Object("motionConfig");
            HeroMotionConfig config;
            motion.Read("attackMotionCount", config.attackMotionCount);
            motion.Read("skillMotionCount", config.skillMotionCount);
            motion.Finish();
            // Runs after both counts are read and before the config reaches the hero, so Validate
            // sees the final values.
            config.Validate();
            hero.motionConfig = std::move(config);
        }
        // As with motionConfig, a hero without this object keeps its default value.
        if (entry.Has("combatBehavior")) {
            EntryReader behavior = entry.Object("combatBehavior");
            HeroCombatBehavior combat;
            behavior.Read("soloAttackRange", combat.soloAttackRange);
            behavior.Finish();
            hero.combatBehavior = combat;
        }
        entry.Read("hitEffectIndex", hero.hitEffectIndex);
        entry.Read("hitEffectYOffset", hero.hitEffectYOffset);
    }

    // References to the caller's arguments, not copies.
    const ContentDocuments& documents;
    const ContentReaders& readers;
    GameContent content;
    // The same objects as in content.skills, keyed by id for Skill and for the duplicate check.
    std::map<SkillId, std::shared_ptr<const SkillData>> skills;
    std::map<int, std::size_t> itemIndexById;
};

}  // namespace

ContentDocuments ContentDocuments::ReadDirectory(const std::filesystem::path& directory) {
    // One after another: together they parse in about 2 ms, less than starting a thread for each
    // costs while the rest of the start-up starts its own. A failure is the first file's that fails.
    static constexpr std::array kFiles{kPassiveSkillsFile, kSkillsFile,          kSetEffectsFile, kItemsFile,
                                       kItemSetsFile,      kHeroSkillTablesFile, kHeroesFile};
    ContentDocuments documents;
    // The key is the bare file name, without the directory, because FileReader looks documents up
    // by these same constants.
    for (const char* file : kFiles) documents.files.emplace(file, ReadContentFile(directory / file));
    return documents;
}

void GameContent::Install(engine::World& world, std::shared_ptr<const GameContent> content) {
    // Installing again replaces the earlier content. If the world held the last reference, that
    // content is destroyed and pointers obtained from Of dangle.
    world.registry().GetOrCreate<InstalledContent>().content = std::move(content);
}

const GameContent* GameContent::Of(engine::World& world) {
    // Find is used instead of GetOrCreate, so asking for content does not add an entry to the
    // registry. The result is null when nothing is installed, and the returned pointer does not
    // own the content.
    const InstalledContent* installed = world.registry().Find<InstalledContent>();
    return installed != nullptr ? installed->content.get() : nullptr;
}

// Searches in file order and returns a shared pointer, so the skill can outlive this content. An
// id that was not loaded gives null.
std::shared_ptr<const SkillData> GameContent::FindSkill(SkillId id) const {
    for (const auto& skill : skills) {
        if (skill->skillId == id) return skill;
    }
    return nullptr;
}

// The pointer refers into `items`, so it is valid only while this content exists and the list is
// unchanged. Loading refuses duplicate ids, so the first match is the only one.
const ItemData* GameContent::FindItem(int itemUniqueId) const {
    for (const ItemData& item : items) {
        if (item.itemUniqueId == itemUniqueId) return &item;
    }
    return nullptr;
}

// Null for an unknown id; as with FindItem, the result points into the content's own list.
const HeroInfo* GameContent::FindHero(int heroUniqueId) const {
    for (const HeroInfo& hero : heroes) {
        if (hero.heroUniqueId == heroUniqueId) return &hero;
    }
    return nullptr;
}

GameContent LoadGameContent(const ContentDocuments& documents, const ContentReaders& readers) {
    return Loader(documents, readers).Load();
}

GameContent LoadGameContent(const std::filesystem::path& directory, const ContentReaders& readers) {
    // The temporary documents live until the whole expression has been evaluated, which covers the
    // load that refers to them.
    return LoadGameContent(ContentDocuments::ReadDirectory(directory), readers);
}

}  // namespace game
