// Bot records: every row of the table swept over many seeds with the shipped catalogues, the
// table's edges (bot levels outside 1..10, skill counts and levels cut by the hero kind, no kind
// of an allowed rarity, no catalogue), the name words by language with the seeds they come from,
// and the same record for the same clock and name.
#include "field/bot_spawn_system.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "field/bot_world.h"
#include "persistence/server_time_helper.h"
#include "platform/localization.h"
#include "rules/enum_names.h"
#include "rules/hero_skill_data.h"
#include "rules/skill_data.h"

namespace game {
namespace {

using testing_support::BotHeroKind;
using testing_support::BotWorld;

// Creates bot records from a clock and a nickname and checks them against the row of the table for
// the bot level, where both ends of a range count as inside. The sweep uses the shipped
// catalogues, while the edge cases use small ones made for the purpose and check either the record
// or the logged error. The later tests replace the random generator to see which seeds are asked
// for. A record depends on the clock's millisecond part and the name, so a failing case can be
// repeated.
bool Within(int value, const BotRange& range) { return value >= range.min && value <= range.max; }

TEST(BotRecords, EveryRowKeepsItsRangesOverManySeeds) {
    for (int level = 1; level <= BotSpecRange::kRowCount; ++level) {
        SCOPED_TRACE(testing::Message() << "bot level " << level);
        BotWorld w({.botLevel = level});
        const BotSpecRange& row = BotSpecRange::ForLevel(level);
        // Makes sure that the limits used below come from the row of this level and not from a
        // neighbour.
        ASSERT_EQ(row.level, level);
        const HeroManager& heroes = *HeroManager::Instance();
        const ItemManager& items = *ItemManager::Instance();
        std::set<int> kinds;
        for (int seed = 0; seed < 150; ++seed) {
            // The clock is not moved within a level, so the changing name is what gives each
            // record a different seed.
            const std::string nickname = "Bot" + std::to_string(seed);
            const std::optional<FieldHeroData> record = w.bots->CreateBotFieldHeroData(nickname);
            ASSERT_TRUE(record.has_value());
            kinds.insert(record->heroUniqueId);
            EXPECT_LE(heroes.GetHeroRarity(record->heroUniqueId), row.maxAllowedRarity);
            EXPECT_TRUE(Within(record->enhanceLevel, row.heroEnhance));

            // Skills: learnable by the kind, as many as the row allows of them, each within its
            // own cap and the row's levels, all used automatically.
            const HeroSkillData& table = *heroes.GetHeroData(record->heroUniqueId)->SkillData();
            const int learnable = static_cast<int>(table.GetAllLearnableSkills().size());
            // A kind may have fewer learnable skills than the row asks for, so both ends of the
            // range are cut to what it has. A row asking for 3 to 5 skills would accept exactly 2
            // from a kind with two.
            const int most = std::min(learnable, row.skillCount.max);
            EXPECT_TRUE(Within(static_cast<int>(record->skills.size()), {std::min(row.skillCount.min, most), most}));
            for (const auto& [id, skillLevel] : record->skills) {
                const LearnableSkill* entry = table.GetLearnableSkill(static_cast<SkillId>(id));
                ASSERT_NE(entry, nullptr) << "skill " << id;
                // The skill's own cap can lie below the whole range of the row. Levels 4 to 5 with
                // a cap of 3 become 3 to 3, so the skill must have exactly level 3.
                const int top = std::min(entry->maxSkillLevel, row.skillLevel.max);
                EXPECT_TRUE(Within(skillLevel, {std::min(row.skillLevel.min, top), top})) << "skill " << id;
                EXPECT_TRUE(record->skillAutoUse.at(id));
            }
            // The loop has found a flag for each skill, so equal sizes rule out flags for skills
            // the bot does not have.
            EXPECT_EQ(record->skillAutoUse.size(), record->skills.size());

            // Equipment: distinct slots (every slot has items), each with an item that fits it.
            EXPECT_TRUE(Within(static_cast<int>(record->equipment.size()), row.equipCount));
            for (const auto& [slot, equipment] : record->equipment) {
                // The record stores slots as text, so each key must parse back to the enum before
                // it can be compared with the slot of the item.
                const std::optional<EquipmentSlot> parsed = ParseEnum<EquipmentSlot>(slot);
                ASSERT_TRUE(parsed.has_value()) << slot;
                const ItemData* item = items.GetItemData(equipment.itemUniqueId);
                ASSERT_NE(item, nullptr) << slot;
                EXPECT_EQ(item->equipmentSlot, *parsed) << slot;
                EXPECT_TRUE(Within(equipment.enhanceLevel, row.equipEnhance)) << slot;
            }

            // These values are the same at every bot level and for every seed; only the name
            // differs.
            EXPECT_EQ(record->nickname, nickname);
            EXPECT_EQ(record->currentFieldId, 7);
            EXPECT_EQ(record->accountLevel, 100);
            EXPECT_TRUE(record->isBot);
            EXPECT_FALSE(record->isPvPModeActive);
            EXPECT_FALSE(record->isSealed);
            EXPECT_TRUE(record->partyLeader.empty());
            EXPECT_EQ(record->combatPower, 0);
            EXPECT_FALSE(record->lastUpdateTime.empty());
        }
        // Without this a generator that ignored its seed could pass, since one kind repeated 150
        // times can satisfy every range above.
        EXPECT_GT(kinds.size(), 3u) << "the seeds spread over the kinds";
    }
    // Levels outside the table take the nearest row: 0 and -3 the first, 11 the last.
    EXPECT_EQ(BotSpecRange::ForLevel(0).level, 1);
    EXPECT_EQ(BotSpecRange::ForLevel(-3).level, 1);
    EXPECT_EQ(BotSpecRange::ForLevel(11).level, 10);
}

TEST(BotRecords, TheTablesEdges) {
    // One Common kind with two skills (the second capped at 3), a Mythic one with five.
    const std::vector<HeroInfo> pair = {BotHeroKind(1, HeroRarity::Common, {{4, 10}, {9, 3}}),
                                        BotHeroKind(2, HeroRarity::Mythic, {{1, 10}, {2, 10}, {3, 10}, {5, 10}, {6, 10}})};
    const struct {
        const char* name;
        testing_support::BotWorldOptions options;
        std::function<void(const FieldHeroData&)> check;  // none: no record, and `error` logged
        const char* error;
    } cases[] = {
        {"bot level 0 takes row 1: Common, one skill at level 1, one to three items of level 0 to 2",
         {.heroes = pair, .items = std::nullopt, .botLevel = 0},
         [](const FieldHeroData& r) {
             // The Mythic kind is in the catalogue as well, but row 1 allows nothing above Common,
             // so every seed must give kind 1.
             EXPECT_EQ(r.heroUniqueId, 1);
             ASSERT_EQ(r.skills.size(), 1u);
             EXPECT_EQ(r.skills.begin()->second, 1);
             EXPECT_TRUE(Within(static_cast<int>(r.equipment.size()), {1, 3}));
             for (const auto& [slot, item] : r.equipment) {
                 // With std::nullopt there is no item catalogue, and plain ids from 1 to 99 are
                 // drawn instead. The empty vector in a later case is a catalogue with nothing in
                 // it, which leaves every slot empty.
                 EXPECT_TRUE(Within(item.itemUniqueId, {1, 99})) << "drawn without an item catalogue";
                 EXPECT_TRUE(Within(item.enhanceLevel, {0, 2}));
             }
         },
         nullptr},
        {"bot level 11 takes row 10",
         {.heroes = pair, .items = std::nullopt, .botLevel = 11},
         [](const FieldHeroData& r) { EXPECT_TRUE(Within(r.enhanceLevel, {8, 10})); }, nullptr},
        {"two learnable skills give a row 10 bot exactly two; the one capped at 3 gets 3",
         {.heroes = std::vector<HeroInfo>{pair[0]}, .items = std::nullopt, .botLevel = 10},
         [](const FieldHeroData& r) {
             // Reading the level of skill 4 back from the record leaves that value open here,
             // while the comparison fixes the two ids and level 3 for skill 9. The next line then
             // bounds skill 4.
             EXPECT_EQ(r.skills, (std::map<std::int32_t, std::int32_t>{{4, r.skills.at(4)}, {9, 3}}));
             EXPECT_TRUE(Within(r.skills.at(4), {4, 5}));
         },
         nullptr},
        {"the capped skill at row 9 as well",
         {.heroes = std::vector<HeroInfo>{pair[0]}, .items = std::nullopt, .botLevel = 9},
         [](const FieldHeroData& r) { EXPECT_EQ(r.skills.at(9), 3); }, nullptr},
        {"a slot without items stays empty",
         {.heroes = pair, .items = std::vector<ItemData>{}, .botLevel = 10},
         [](const FieldHeroData& r) { EXPECT_TRUE(r.equipment.empty()); }, nullptr},
        {"no kind of an allowed rarity",
         {.heroes = std::vector<HeroInfo>{pair[1]}, .items = std::nullopt, .botLevel = 1}, nullptr,
         "no hero kind of rarity Common or lower for bot level 1; nor a Common one: no bot Edge1 is made"},
        {"an empty catalogue", {.heroes = std::vector<HeroInfo>{}, .items = std::nullopt, .botLevel = 5}, nullptr,
         "the hero catalogue offers no hero; no bot Edge1 is made"},
        {"no catalogue", {.heroes = std::vector<HeroInfo>{}, .items = std::nullopt, .heroCatalogue = false}, nullptr,
         "the hero catalogue offers no hero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int seed = 0; seed < 40; ++seed) {
            // A new world for each seed gives each record its own log, so the count of errors
            // below covers a single attempt.
            BotWorld w(c.options);
            const std::optional<FieldHeroData> record = w.bots->CreateBotFieldHeroData("Edge" + std::to_string(seed + 1));
            if (c.check) {
                ASSERT_TRUE(record.has_value());
                c.check(*record);
            } else {
                EXPECT_FALSE(record.has_value());
                // Two of the expected texts name the bot Edge1, which is the name only on the
                // first pass. The count of 1 also shows that a failed record logs its error once.
                if (seed == 0) {
                    EXPECT_EQ(w.log.Count(engine::LogLevel::Error, c.error), 1);
                }
            }
        }
    }
}

TEST(BotRecords, NicknamesTakeTheSelectedLanguagesWordsAndTheSeedsComeFromTheClock) {
    BotWorld w;  // the clock's millisecond part is 123
    std::vector<std::uint32_t> seeds;
    engine::Random scripted(1);
    // Notes each seed that is asked for, but draws from the one scripted generator, so the test
    // controls the draws and sees the seed at the same time.
    w.bots->SetGeneratorFactory([&](std::uint32_t seed) {
        seeds.push_back(seed);
        return std::make_unique<testing_support::EngineBotRandom>(scripted);
    });
    const BotNames& names = BotWorld::ShippedNames();
    // No selected language and "ko" take the default words. Every other code listed takes the
    // second list, "fr" included, so there is no separate list for each language.
    const struct {
        std::optional<std::string> code;
        const std::vector<std::string>& words;
    } cases[] = {{std::nullopt, names.defaultLanguageWords},
                 {"ko", names.defaultLanguageWords},
                 {"en", names.otherLanguageWords},
                 {"ja", names.otherLanguageWords},
                 {"fr", names.otherLanguageWords}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or("none"));
        platform::Localization::Current().SetSelectedLocale(c.code);
        scripted.Script({3, 555});  // the word index, then the number
        seeds.clear();
        EXPECT_EQ(w.bots->GenerateBotNickname(2), c.words[3] + "555");
        // An empty script shows that a nickname used both scripted draws, the word and the number.
        EXPECT_EQ(scripted.ScriptRemaining(), 0u);
        // Index 2 gives the seed 123 + 2 * 137 = 397. The list has one entry, so a nickname asks
        // for one generator.
        EXPECT_EQ(seeds, (std::vector<std::uint32_t>{123 + 2 * 137}));
    }
    // A record's seed: the millisecond part plus the nickname's hash.
    seeds.clear();
    // The script is used up by now, so the record is drawn from a real seeded generator while the
    // seeds are still noted.
    w.bots->SetGeneratorFactory([&](std::uint32_t seed) {
        seeds.push_back(seed);
        return std::make_unique<SeededBotRandom>(seed);
    });
    ASSERT_TRUE(w.bots->CreateBotFieldHeroData("Wolf500").has_value());
    // A single seed is expected, so the kind, skills and equipment of a record come from one
    // generator.
    EXPECT_EQ(seeds, (std::vector<std::uint32_t>{123u + BotSpawnSystem::NicknameHash("Wolf500")}));
    EXPECT_NE(BotSpawnSystem::NicknameHash("Wolf500"), BotSpawnSystem::NicknameHash("Wolf501"));
}

TEST(BotRecords, TheSameClockAndNameGiveTheSameRecord) {
    BotWorld w({.botLevel = 8});
    // The word list follows the selected language, so the language is fixed before any name is
    // drawn.
    platform::Localization::Current().SetSelectedLocale("en");
    const std::string nickname = w.bots->GenerateBotNickname(4);
    EXPECT_EQ(w.bots->GenerateBotNickname(4), nickname) << "the same millisecond and index";
    const std::optional<FieldHeroData> first = w.bots->GenerateBotHero(4);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->nickname, nickname);
    // The clock has not moved since the first call, so the same index gives the same name, that
    // name the same seed, and the two records are equal as a whole.
    EXPECT_EQ(w.bots->GenerateBotHero(4), first);

    BotWorld later({.botLevel = 8, .deviceMillis = 1'700'000'000'124});
    std::set<std::string> records;
    for (int i = 0; i < 5; ++i) records.insert(later.bots->GenerateBotNickname(i));
    // Five indexes give five seeds, 137 apart, but different seeds may still draw the same name.
    // The test therefore asks for more than one distinct name and not for five.
    EXPECT_GT(records.size(), 1u) << "the index moves the seed";
}

}  // namespace
}  // namespace game
