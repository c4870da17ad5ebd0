// The field catalogue: the localized name, the shipped fields.json swept field by field against
// what the game's play needs of it, the bots' name words against the nickname rules, and bad
// content refused with the file, entry and field named.
#include "field/field_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "field/battle_field_info.h"
#include "field/bot_names.h"
#include "field/field_names.h"
#include "rules/content_reader.h"
#include "rules/game_content.h"
#include "startup/nickname_validator.h"
#include "support/arena_world.h"
#include "support/language_world.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::ShippedAssets;

// The function is a template that reads the name fields of whatever type it gets, so
// BattleFieldInfo and FieldNames share one fallback rule. The meadow has no Japanese name, so "ja"
// shows the default name; "fr" has no name field at all and also lands on the default name, not on
// the English one.
TEST(FieldNames, TheNameFollowsTheLanguageAndAnEmptyTranslationFallsBack) {
    testing_support::LanguageWorld languages;
    BattleFieldInfo meadow;
    meadow.fieldName = "초원";
    meadow.fieldNameEn = "Meadow";
    const struct {
        std::optional<std::string> code;
        const char* shown;
    } cases[] = {
        {std::nullopt, "초원"}, {"ko", "초원"}, {"en", "Meadow"}, {"ja", "초원"}, {"fr", "초원"},
    };
    // One LanguageWorld serves all rows, and each Select replaces the choice of the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or("none"));
        languages.Select(c.code);
        EXPECT_EQ(GetLocalizedFieldName(&meadow, "-"), c.shown);
    }
    // The order is default, English, Japanese. The empty middle entry is the case under test.
    const FieldNames cave{"동굴", "", "洞窟"};
    languages.Select("en");
    EXPECT_EQ(GetLocalizedFieldName(&cave, "-"), "동굴") << "an empty English name shows the default one";
    languages.Select("ja");
    EXPECT_EQ(GetLocalizedFieldName(&cave, "-"), "洞窟");
    // The type is spelled out because a bare nullptr gives the template nothing to deduce it from.
    EXPECT_EQ(GetLocalizedFieldName<BattleFieldInfo>(nullptr, "no field"), "no field");
}

// Reads the content directory anew on each call and resolves the names in it against the shared
// shipped assets. The result is returned by value, so a caller that keeps references into it must
// keep the result as well.
FieldContent LoadShipped() {
    const ShippedAssets& a = ShippedAssets::Get();
    return LoadFieldContent(HEROFIELD_CONTENT_DIR, *a.templates, *a.game, *a.combat);
}

// Looks at the root object's components alone. A MonsterProcessor that leaves out monsterLevel
// counts as level 1; a template without the component gives -1, which fails the sweep below, as a
// field's lowest monster must be above 0 even on the first field.
int MonsterLevel(const engine::TemplateRef& prefab) {
    for (const engine::TemplateComponent& c : prefab->root().components) {
        if (c.type == "MonsterProcessor") return c.fields.value("monsterLevel", 1);
    }
    return -1;
}

// One pass in database order. Rules about a single field are checked directly, while the rising
// ones compare a field with the one before it, so the order of the entries in the file matters.
TEST(ShippedFields, EveryFieldHoldsWhatPlayNeedsAndTheFieldsRiseInLevelGoldAndRarity) {
    const FieldContent content = LoadShipped();
    const ShippedAssets& assets = ShippedAssets::Get();
    const std::vector<BattleFieldInfo>& fields = content.fieldDatabase;
    // Fatal on failure, because front() and back() below need a field to exist.
    ASSERT_GE(fields.size(), 8u);
    EXPECT_EQ(fields.front().fieldId, 1);
    EXPECT_EQ(fields.front().requiredLevel, 1) << "a new player's field 1 is open at level 1";
    EXPECT_GE(fields.back().requiredLevel, 70);
    EXPECT_LE(fields.back().requiredLevel, 90);
    EXPECT_EQ(fields.front().botLevel, 1);
    EXPECT_EQ(fields.back().botLevel, FieldContent::kBotLevelCount);
    EXPECT_TRUE(content.prioritySpawnNicknames.empty());
    EXPECT_FALSE(content.enablePrioritySpawn);

    std::set<int> droppable;
    // Filled at the first sighting of a rarity and never lowered later. That is the lowest level
    // just because requiredLevel rises from field to field, which the same loop checks.
    std::map<ItemRarity, int> firstLevelOf;  // the lowest field level each rarity drops on
    const BattleFieldInfo* previous = nullptr;
    int previousTopMonster = 0;
    for (const BattleFieldInfo& f : fields) {
        SCOPED_TRACE(f.fieldNameEn);
        EXPECT_FALSE(f.fieldName.empty());
        EXPECT_FALSE(f.fieldNameEn.empty());
        EXPECT_FALSE(f.fieldNameJp.empty());
        ASSERT_NE(content.terrainPrefabs.at(static_cast<std::size_t>(f.terrainIndex)), nullptr) << "every field has ground";
        // The margin is taken off both sides: a size of 60 with a margin of 10 leaves 40.
        EXPECT_GT(f.terrainSize - 2.0f * f.spawnMargin, 20.0f) << "room to spawn inside the margins";
        EXPECT_GT(f.maxMonsterCount, 0);
        EXPECT_GT(f.spawnInterval, 0.0f);
        EXPECT_GT(f.maxOtherPlayers, 0);
        // Must stop the test here: a negative index cast to size_t would become a huge number for
        // the lookup below.
        ASSERT_GE(f.bgmIndex, 0) << "every field has music";
        EXPECT_NE(content.bgmClips.at(static_cast<std::size_t>(f.bgmIndex)), nullptr);
        EXPECT_GE(f.botLevel, 1);
        EXPECT_LE(f.botLevel, FieldContent::kBotLevelCount);

        ASSERT_GE(f.monsterPrefabs.size(), 2u);
        ASSERT_LE(f.monsterPrefabs.size(), 3u);
        // Start values outside the expected levels, so the first monster replaces both.
        int lowest = 1000, highest = 0;
        for (const engine::TemplateRef& m : f.monsterPrefabs) {
            lowest = std::min(lowest, MonsterLevel(m));
            highest = std::max(highest, MonsterLevel(m));
        }
        // The level ranges of neighbouring fields may not even touch: if the last field's
        // strongest monster is level 12, the weakest here must be at least 13.
        EXPECT_GT(lowest, previousTopMonster) << "each field's monsters are above the last field's";
        EXPECT_GE(lowest, f.requiredLevel) << "monsters fit the level that may enter";
        previousTopMonster = highest;

        ASSERT_NE(f.dropData, nullptr);
        EXPECT_FALSE(f.dropData->dropItems.empty());
        // The highest chance of each rarity on this field. The map sorts by the enum's value, so
        // walking it goes from one rarity to the next rarer one that the field drops.
        std::map<ItemRarity, float> bestChance;
        for (const FieldDropItem& d : f.dropData->dropItems) {
            const ItemData* item = assets.game->FindItem(d.itemUniqueId);
            ASSERT_NE(item, nullptr);
            droppable.insert(d.itemUniqueId);
            if (!firstLevelOf.contains(item->rarity)) firstLevelOf[item->rarity] = f.requiredLevel;
            bestChance[item->rarity] = std::max(bestChance[item->rarity], d.dropChance);
        }
        // Compares neighbours in the map. A rarity the field lacks has no entry, so a field with
        // Normal and Legendary items compares those two directly.
        for (auto it = bestChance.begin(); std::next(it) != bestChance.end(); ++it) {
            EXPECT_GT(it->second, std::next(it)->second) << "a rarer item drops less often on one field";
        }
        // The bot level may stay the same from one field to the next; level, cost and gold must
        // strictly rise. The first field has nothing to compare with and must be free to enter.
        if (previous != nullptr) {
            EXPECT_GT(f.requiredLevel, previous->requiredLevel);
            EXPECT_GT(f.movementCost, previous->movementCost);
            EXPECT_GE(f.botLevel, previous->botLevel);
            EXPECT_GT(f.dropData->minGold, previous->dropData->minGold) << "gold rises by field";
            EXPECT_GT(f.dropData->maxGold, previous->dropData->maxGold);
        } else {
            EXPECT_EQ(f.movementCost, 0);
        }
        // Points into content.fieldDatabase, which is not changed during the loop, so the address
        // stays valid for the next round.
        previous = &f;
    }
    // The other direction: the loop above proved that drops exist in the catalogue, this one that
    // catalogue items are dropped.
    for (const ItemData& item : assets.game->items) {
        EXPECT_TRUE(droppable.contains(item.itemUniqueId)) << "item " << item.itemUniqueId << " drops nowhere";
    }
    // Checked before the lookups below, since operator[] would quietly insert level 0 for a
    // missing rarity.
    ASSERT_EQ(firstLevelOf.size(), 4u) << "every rarity drops somewhere";
    EXPECT_LT(firstLevelOf[ItemRarity::Normal], firstLevelOf[ItemRarity::Rare]);
    EXPECT_LT(firstLevelOf[ItemRarity::Rare], firstLevelOf[ItemRarity::Legendary]);
    EXPECT_LT(firstLevelOf[ItemRarity::Legendary], firstLevelOf[ItemRarity::Mythic]);
}

// A small valid document: one field with one drop.
json MinimalFields() {
    // Leaves out settings such as maxMonsterCount, botLevel and spawnMargin on purpose: the test
    // reads a default from one of them and adds others with bad values.
    return json::parse(R"({
      "terrainPrefabs": ["terrain_meadow"],
      "bgmClips": ["bgm_meadow"],
      "fields": [{
        "fieldId": 1, "fieldName": "들판", "terrainIndex": 0,
        "monsterPrefabs": ["monster_slime"], "bgmIndex": 0,
        "dropData": {"minGold": 1, "maxGold": 5, "dropItems": [{"itemUniqueId": 101, "dropChance": 0.1}]}
      }]
    })");
}

// The untouched document is read first. As it is accepted, a refusal further down can come from
// nothing but the one value a row changes.
TEST(FieldContentErrors, ABadEntryNamesTheFileTheFieldAndTheProblem) {
    const ShippedAssets& a = ShippedAssets::Get();
    const FieldContent ok = ReadFieldContent(MinimalFields(), *a.templates, *a.game, *a.combat);
    ASSERT_EQ(ok.fieldDatabase.size(), 1u);
    EXPECT_EQ(ok.fieldDatabase[0].maxMonsterCount, 10) << "left out: a new record's value";
    EXPECT_EQ(ok.fieldDatabase[0].dropData->dropItems.at(0).itemUniqueId, 101);

    // The monster rows differ in kind: "monster_nobody" is no template at all, while
    // "terrain_meadow" exists but carries no MonsterProcessor, so the message names the component.
    // Index 1 is one past a list of one. The misspelt "maxMonsterCnt" must be refused, or a typo
    // would silently leave the default in force.
    const struct {
        const char* pointer;  // JSON pointer of the changed value
        json value;
        const char* named;    // what the message names
    } cases[] = {
        {"/fields/0/dropData/dropItems/0/itemUniqueId", 99999, "itemUniqueId"},
        {"/fields/0/dropData/dropItems/0/dropChance", 1.5, "dropChance"},
        {"/fields/0/dropData/maxGold", 0, "maxGold"},
        {"/fields/0/dropData/minGold", -1, "minGold"},
        {"/fields/0/monsterPrefabs/0", "monster_nobody", "monsterPrefabs[0]"},
        {"/fields/0/monsterPrefabs/0", "terrain_meadow", "MonsterProcessor"},
        {"/fields/0/terrainIndex", 1, "terrainIndex"},
        {"/fields/0/bgmIndex", 1, "bgmIndex"},
        {"/bgmClips/0", "no_such_clip", "bgmClips[0]"},
        {"/terrainPrefabs/0", "no_such_ground", "terrainPrefabs[0]"},
        {"/fields/0/botLevel", 11, "botLevel"},
        {"/fields/0/spawnMargin", 50.0, "spawnMargin"},
        {"/fields/0/movementCost", -5, "movementCost"},
        {"/fields/0/requiredLevel", 0, "requiredLevel"},
        {"/fields/0/fieldId", 0, "fieldId"},
        {"/fields/0/spawnInterval", 0.0, "spawnInterval"},
        {"/fields/0/maxMonsterCnt", 10, "maxMonsterCnt"},
        {"/fields/0/fieldName", "", "fieldName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        json document = MinimalFields();
        // Assigning through the pointer replaces a value that exists and creates a key that does
        // not, so rows may name settings absent from the minimal document.
        document[json::json_pointer(c.pointer)] = c.value;
        // Caught by hand because the message has to be examined. An exception of another type is
        // not caught here and fails the test.
        try {
            (void)ReadFieldContent(document, *a.templates, *a.game, *a.combat);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(FieldContent::kFieldsFile), std::string::npos) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
        }
    }

    // The copy is valid on its own, so the repeated fieldId is what gets refused.
    json twice = MinimalFields();
    twice["fields"].push_back(twice["fields"][0]);
    EXPECT_THROW((void)ReadFieldContent(twice, *a.templates, *a.game, *a.combat), ContentError) << "two fields with one id";
}

// Every nickname the bots' words can make, with each number, passes the nickname rules of the
// language whose list it comes from (the other list serves English, Japanese and the rest).
TEST(ShippedBotNames, EveryNicknameTheWordsMakePassesTheNicknameRules) {
    const BotNames names = LoadShipped().botNames;
    ASSERT_EQ(names.defaultLanguageWords.size(), BotNames::kWordCount);
    ASSERT_EQ(names.otherLanguageWords.size(), BotNames::kWordCount);
    // A set drops repeats, so an equal size means that no word occurs twice.
    EXPECT_EQ(std::set<std::string>(names.defaultLanguageWords.begin(), names.defaultLanguageWords.end()).size(),
              BotNames::kWordCount)
        << "no word twice";
    EXPECT_EQ(std::set<std::string>(names.otherLanguageWords.begin(), names.otherLanguageWords.end()).size(),
              BotNames::kWordCount);
    testing_support::LanguageWorld languages;
    const NicknameValidator validator;
    const struct {
        const char* code;
        const std::vector<std::string>& words;
    } lists[] = {{"ko", names.defaultLanguageWords}, {"en", names.otherLanguageWords}, {"ja", names.otherLanguageWords}};
    // The language is selected before validating because the nickname rules depend on it. The
    // second list runs twice, under English and under Japanese.
    for (const auto& list : lists) {
        languages.Select(list.code);
        for (const std::string& word : list.words) {
            // Both ends of the number range are included, which covers the shortest and the
            // longest nickname of each word.
            for (int number = BotNames::kMinNumber; number <= BotNames::kMaxNumber; ++number) {
                const std::string nickname = names.Format(word, number);
                std::string message;
                // Fatal, so one word that breaks a rule reports a single nickname and not one
                // failure for each number.
                ASSERT_TRUE(validator.ValidateNickname(nickname, message)) << list.code << ": " << nickname << ": " << message;
            }
        }
    }
}

TEST(BotNamesErrors, AWrongListOrFormatNamesTheFileAndTheField) {
    const json shipped = ReadContentFile(std::filesystem::path(HEROFIELD_CONTENT_DIR) / BotNames::kBotsFile);
    // Shows that the shipped document is valid and puts the word before the number; the rows below
    // then spoil one thing each.
    EXPECT_EQ(ReadBotNames(shipped).Format("Wolf", 123), "Wolf123");
    // The format rows cover swapped parts, a missing number, an unclosed brace and an empty text.
    // The last row adds a misspelt key beside the correct one, so the refusal is about the unknown
    // name and not about a missing format.
    const struct {
        const char* pointer;
        json value;
        const char* named;
    } cases[] = {
        {"/defaultLanguageWords/24", nullptr, "defaultLanguageWords"},  // null: the entry removed below
        {"/otherLanguageWords/3", "", "otherLanguageWords"},
        {"/nicknameFormat", "{number}{word}", "nicknameFormat"},
        {"/nicknameFormat", "{word}", "nicknameFormat"},
        {"/nicknameFormat", "{word}{number", "nicknameFormat"},
        {"/nicknameFormat", "", "nicknameFormat"},
        {"/nickFormat", "{word}{number}", "nickFormat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        json document = shipped;
        // Null marks the row that shortens the list. Writing null into the entry would keep the
        // list's length and test something else.
        if (c.value.is_null()) {
            document["defaultLanguageWords"].erase(24);
        } else {
            document[json::json_pointer(c.pointer)] = c.value;
        }
        try {
            (void)ReadBotNames(document);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(BotNames::kBotsFile), std::string::npos) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace game
