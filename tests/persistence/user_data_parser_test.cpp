/*
 * Checks how stored database nodes become user and hero records, including nodes that are partial,
 * mistyped or out of range. One table runs the single-value readers, a second runs whole records,
 * and separate tests cover hero collections and the auto-sell list. The pattern throughout is that
 * a value which cannot be read costs only itself: a field takes its default and a collection entry
 * is left out, while the rest of the record survives. The auto-sell list is the exception in where
 * it goes, since it is handed to the hub's manager during parsing.
 */
#include "persistence/user_data_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/game_object.h"
#include "engine/world.h"
#include "support/fake_user_data_hub.h"
#include "support/snapshot_of.h"

namespace game {
namespace {

using json = nlohmann::json;
using testing_support::SnapshotOf;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

// Selects the getter under test, so that one table can hold rows for readers with different return
// types.
enum class Reader { Int, Long, Float, Bool, String, Timestamp };

// Stored and expected values are json so a row can carry any type. Float results are expected as
// 0.57f, not 0.57, because a float widened to double differs from the double literal.
struct ReaderCase {
    const char* name;
    Reader reader;
    json stored;  // the value at "v"; null: the key is absent
    json expected;
};

// Every reader with the fallback 9 (or "d" / true), so a fallback is told apart from a value.
json Read(Reader reader, const platform::database::Snapshot& node) {
    switch (reader) {
        case Reader::Int: return UserDataParser::GetChildInt(node, "v", 9);
        case Reader::Long: return UserDataParser::GetChildLong(node, "v", 9);
        case Reader::Float: return UserDataParser::GetChildFloat(node, "v", 9.0f);
        case Reader::Bool: return UserDataParser::GetChildBool(node, "v", true);
        case Reader::String: return UserDataParser::GetChildString(node, "v", "d");
        case Reader::Timestamp: return UserDataParser::GetChildTimestamp(node, "v", 9);
    }
    // Reached only for a value outside the enum; no row expects null, so such a result would fail
    // its comparison.
    return nullptr;
}

TEST(UserDataParser, TypedReadersConvertOrFallBack) {
    // Rounding depends on the reader: an int takes 2.5 to the even 2 and 3.5 to 4, while a
    // timestamp cuts -7.9 to -7. Text must be a whole number for either, so "2.5" and "1.5" fall
    // back. A stored flag reads as 1 for an int but falls back for a float or a timestamp.
    // 3,000,000,000 is above the 32-bit limit of 2,147,483,647 and falls back rather than
    // wrapping.
    const ReaderCase cases[] = {
        {"int absent", Reader::Int, nullptr, 9},
        {"int as stored", Reader::Int, 7, 7},
        {"int from a double, half to even down", Reader::Int, 2.5, 2},
        {"int from a double, half to even up", Reader::Int, 3.5, 4},
        {"int from digits with spaces and sign", Reader::Int, " -42 ", -42},
        {"int from a leading plus", Reader::Int, "+5", 5},
        {"int from a fraction text", Reader::Int, "2.5", 9},
        {"int from a flag", Reader::Int, true, 1},
        {"int out of range", Reader::Int, 3000000000LL, 9},
        {"int from a map", Reader::Int, json{{"a", 1}}, 9},
        {"long beyond 32 bits", Reader::Long, 1LL << 40, 1LL << 40},
        {"long from digits", Reader::Long, "9000000000", 9000000000LL},
        {"long from a huge double", Reader::Long, 1e30, 9},
        {"float from a double", Reader::Float, 0.57, 0.57f},
        {"float from text", Reader::Float, "0.25", 0.25f},
        {"float from a flag", Reader::Float, false, 9.0f},
        {"float from words", Reader::Float, "abc", 9.0f},
        {"float beyond float range", Reader::Float, 1e300, 9.0f},
        {"bool as stored", Reader::Bool, false, false},
        {"bool from text in any case", Reader::Bool, "FaLsE", false},
        {"bool from a number", Reader::Bool, 0, false},
        {"bool from a non-zero number", Reader::Bool, -3, true},
        {"bool from other text", Reader::Bool, "no", true},
        {"string as stored", Reader::String, "abc", "abc"},
        {"string from an integer", Reader::String, 12, "12"},
        {"string from a double", Reader::String, 2.5, "2.5"},
        {"string from a flag", Reader::String, true, "True"},
        {"string from a map", Reader::String, json{{"a", 1}}, "d"},
        {"timestamp as stored", Reader::Timestamp, 1767225600123LL, 1767225600123LL},
        {"timestamp from digits", Reader::Timestamp, "1767225600123", 1767225600123LL},
        {"timestamp from a double, toward zero", Reader::Timestamp, -7.9, -7},
        {"timestamp from a flag", Reader::Timestamp, true, 9},
        {"timestamp from a fraction text", Reader::Timestamp, "1.5", 9},
    };
    for (const ReaderCase& row : cases) {
        SCOPED_TRACE(row.name);
        // For an absent value the node still gets another key, so the row tests a missing child
        // and not a missing node.
        const json node = row.stored.is_null() ? json{{"other", 1}} : json{{"v", row.stored}};
        EXPECT_EQ(Read(row.reader, SnapshotOf(node)), row.expected);
    }
}

// Rows check different fields, so each brings its own function instead of an expected value.
struct NodeCase {
    const char* name;
    const char* node;  // JSON text
    std::function<void(const UserData&)> check;
};

TEST(UserDataParser, AbsentMistypedAndPartialNodesTakeTheirDefaults) {
    const NodeCase cases[] = {
        {"only a profile", R"({"profile": {"nickname": "ann"}})",
         [](const UserData& r) {
             // A missing branch stays null instead of being filled with defaults, so callers must
             // test it before use. Plain fields such as the slot count do get a default.
             EXPECT_FALSE(r.account);
             EXPECT_FALSE(r.resources);
             EXPECT_FALSE(r.field);
             EXPECT_FALSE(r.inventory);
             EXPECT_FALSE(r.party);
             EXPECT_FALSE(r.shop);
             EXPECT_TRUE(r.heroes.empty());
             EXPECT_EQ(r.lastUsedHeroIndex, 0);
             EXPECT_EQ(r.heroSlotCount, 3);
             ASSERT_TRUE(r.profile);
             EXPECT_EQ(r.profile->nickname, "ann");
             // A branch that exists but is incomplete gets defaults field by field, here level 1
             // and no experience.
             EXPECT_EQ(r.profile->level, 1);
             EXPECT_EQ(r.profile->exp, 0);
         }},
        {"an account without sessions",
         R"({"account": {"deviceId": "d1", "lastLoginAt": "1767225600000", "lastActivityAt": 5.9}})",
         [](const UserData& r) {
             ASSERT_TRUE(r.account);
             EXPECT_EQ(r.account->createdAt, "0");
             EXPECT_EQ(r.account->createdAtKST, "");
             EXPECT_EQ(r.account->deviceId, "d1");
             // With no sessions node, the login and activity times are taken from the account node
             // itself. The fractional time 5.9 is cut to "5", and the login count starts at 1.
             EXPECT_EQ(r.account->sessions.lastLoginAt, "1767225600000");
             EXPECT_EQ(r.account->sessions.lastActivityAt, "5");
             EXPECT_EQ(r.account->sessions.totalLoginCount, 1);
             EXPECT_EQ(r.account->sessions.lastLoginAtKST, std::nullopt);
             EXPECT_EQ(r.account->sessions.lastActivityAtKST, std::nullopt);
         }},
        {"sessions without a count", R"({"account": {"sessions": {"lastLoginAt": 7}}})",
         [](const UserData& r) {
             ASSERT_TRUE(r.account);
             EXPECT_EQ(r.account->sessions.lastLoginAt, "7");
             EXPECT_EQ(r.account->sessions.lastActivityAt, "0");
             // Once a sessions node exists its defaults differ from the case above: a missing
             // count is 0, not 1, and a missing KST text is empty rather than unset.
             EXPECT_EQ(r.account->sessions.totalLoginCount, 0);
             EXPECT_EQ(r.account->sessions.lastLoginAtKST, std::optional<std::string>(""));
         }},
        {"mistyped values",
         R"({"profile": {"level": "x", "exp": "12"},
             "resources": {"gold": "lots", "cash": 2.5, "totalCashCharged": true},
             "field": {"lastFieldId": {"a": 1}, "pvpModeActive": "TRUE"},
             "heroSlotCount": "many", "lastUsedHeroIndex": "2"})",
         [](const UserData& r) {
             EXPECT_EQ(r.profile->level, 1);
             // Digits stored as text still count as a number, whereas the level "x" above falls
             // back to 1.
             EXPECT_EQ(r.profile->exp, 12);
             EXPECT_EQ(r.resources->gold, 0);
             // 2.5 lies halfway and goes to the even neighbour 2; the flag below becomes 1.
             EXPECT_EQ(r.resources->cash, 2);
             EXPECT_EQ(r.resources->totalCashCharged, 1);
             EXPECT_EQ(r.field->lastFieldId, 0);
             EXPECT_TRUE(r.field->pvpModeActive);
             EXPECT_EQ(r.heroSlotCount, 3);
             EXPECT_EQ(r.lastUsedHeroIndex, 2);
         }},
        {"heroes with a gap keep their order, not their numbers, and the indexes into them follow",
         R"({"heroes": {"10": {"heroUniqueId": 30}, "0": {"heroUniqueId": 10}, "2": {"heroUniqueId": 20}},
             "lastUsedHeroIndex": 10,
             "inventory": {"items": [
               {"itemUniqueId": 1, "equippedHeroIndex": 2, "equippedSlot": "Ring"},
               {"itemUniqueId": 2, "equippedHeroIndex": 1, "equippedSlot": "Helmet"},
               {"itemUniqueId": 3}]}})",
         [](const UserData& r) {
             ASSERT_EQ(r.heroes.size(), 3u);
             // Keys are ordered as numbers, 0, 2, 10; ordered as text, "10" would come before "2"
             // and hero 30 would be second.
             EXPECT_EQ(r.heroes[0]->heroUniqueId, 10);
             EXPECT_EQ(r.heroes[1]->heroUniqueId, 20);
             EXPECT_EQ(r.heroes[2]->heroUniqueId, 30);
             EXPECT_TRUE(r.heroesRenumbered);
             // The stored index is a key, not a position: key 10 is now the third hero, so it
             // becomes 2.
             EXPECT_EQ(r.lastUsedHeroIndex, 2);
             ASSERT_EQ(r.inventory->items.size(), 3u);
             // Key 2 is now position 1, so the item follows its hero and keeps its slot.
             EXPECT_EQ(r.inventory->items[0].equippedHeroIndex, 1);
             EXPECT_EQ(r.inventory->items[0].equippedSlot, "Ring");
             // Key 1 held no hero: what it wore comes off.
             EXPECT_EQ(r.inventory->items[1].equippedHeroIndex, -1);
             EXPECT_EQ(r.inventory->items[1].equippedSlot, "");
             // This item had no hero index stored, and -1 stands for not worn.
             EXPECT_EQ(r.inventory->items[2].equippedHeroIndex, -1);
         }},
        {"heroes numbered from 0 are not renumbered",
         R"({"heroes": [{"heroUniqueId": 10}, {"heroUniqueId": 20}], "lastUsedHeroIndex": 1})",
         [](const UserData& r) {
             ASSERT_EQ(r.heroes.size(), 2u);
             // Keys 0 and 1 already equal the positions, so indexes need no change and the flag
             // stays off.
             EXPECT_FALSE(r.heroesRenumbered);
             EXPECT_EQ(r.lastUsedHeroIndex, 1);
         }},
        {"items without a valid id are dropped",
         R"({"inventory": {"items": [
               {"itemUniqueId": 5},
               {"itemUniqueId": 0, "enhanceLevel": 3},
               {"itemUniqueId": "7", "equippedHeroIndex": 0, "equippedSlot": "Ring", "isLocked": 1}]}})",
         [](const UserData& r) {
             ASSERT_TRUE(r.inventory);
             // The size is a default, not a count: the stored list has three entries and two
             // survive.
             EXPECT_EQ(r.inventory->inventorySize, 5);
             // The entry with id 0 is dropped together with its enhancement level, while the id
             // stored as the text "7" is accepted.
             ASSERT_EQ(r.inventory->items.size(), 2u);
             EXPECT_EQ(r.inventory->items[0].itemUniqueId, 5);
             EXPECT_EQ(r.inventory->items[0].equippedHeroIndex, -1);
             EXPECT_EQ(r.inventory->items[0].equippedSlot, "");
             EXPECT_EQ(r.inventory->items[1].itemUniqueId, 7);
             // Hero index 0 is a real position and must not be mistaken for the unworn value -1.
             EXPECT_EQ(r.inventory->items[1].equippedHeroIndex, 0);
             EXPECT_EQ(r.inventory->items[1].equippedSlot, "Ring");
             EXPECT_TRUE(r.inventory->items[1].isLocked);
         }},
        {"shop cool-downs keep what reads as a time",
         R"({"shop": {"generalShopCooldowns": {"potion": 123, "elixir": "456", "odd": "x", "half": 1.5}}})",
         [](const UserData& r) {
             ASSERT_TRUE(r.shop);
             // "x" and 1.5 are left out instead of becoming 0, since a zero entry would be a time
             // nobody stored.
             EXPECT_THAT(r.shop->generalShopCooldowns, UnorderedElementsAre(Pair("elixir", 456), Pair("potion", 123)));
         }},
        {"a party leader stored as a number", R"({"party": {"currentPartyLeader": 3}})",
         [](const UserData& r) {
             ASSERT_TRUE(r.party);
             EXPECT_EQ(r.party->currentPartyLeader, "3");
         }},
        {"an empty party branch is no branch", R"({"party": {}, "profile": {"level": 2}})",
         [](const UserData& r) { EXPECT_FALSE(r.party); }},
    };
    for (const NodeCase& row : cases) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<UserData> record = UserDataParser::ParseUserData(SnapshotOf(json::parse(row.node)));
        // Asserted here because the check dereferences the record; a failure ends the whole test.
        // An ASSERT inside a row's own check leaves only that function, so later rows still run.
        ASSERT_TRUE(record);
        row.check(*record);
    }
}

TEST(UserDataParser, NoRecordWithoutANode) {
    // Both forms of "nothing there", an empty optional and a default snapshot, give a null record
    // rather than one full of defaults.
    EXPECT_FALSE(UserDataParser::ParseUserData(std::nullopt));
    EXPECT_FALSE(UserDataParser::ParseUserData(platform::database::Snapshot()));
}

TEST(UserDataParser, HeroCollectionsKeepOnlyWhatReads) {
    // In nlohmann json a braced list made up only of pairs that start with a string becomes an
    // object, and other lists become arrays. That is why originalSkills is an array here while its
    // neighbours are maps.
    const json node = {
        {"heroUniqueId", 4},
        {"lastHP", 0.57},
        {"lastMP", "0.5"},
        {"equipments", {{"MainWeapon", {{"itemUniqueId", 3}, {"enhanceLevel", 2}}}, {"Ring", {{"itemUniqueId", 0}}}}},
        {"skills", {{"5", 0}, {"0", 2}, {"3", 4}, {"x", 1}, {"7", "2"}, {"8", 2.5}}},
        {"skillCooldowns", {{"1", 0}, {"2", 1.5}, {"3", "2.5"}, {"-1", 3}}},
        {"skillAutoUse", {{"1", true}, {"2", false}, {"3", 1}, {"4", "false"}, {"5", "x"}}},
        {"originalSkills", {3, "4", "x", 3}},
        {"skillEnhanceCosts", {{"3", "9000000000"}, {"x", 1}, {"4", "no"}}},
        {"skillEnhanceAttempts", {{"3", 2}, {"4", 2.5}}},
    };
    const std::shared_ptr<HeroData> hero = UserDataParser::ParseHeroData(SnapshotOf(node));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->heroUniqueId, 4);
    EXPECT_EQ(hero->originalHeroId, 0);
    EXPECT_FLOAT_EQ(hero->lastHP, 0.57f);
    EXPECT_FLOAT_EQ(hero->lastMP, 0.5f);
    // The ring has item id 0, which means no item, so its slot is left out.
    ASSERT_EQ(hero->equipments.size(), 1u);
    EXPECT_EQ(hero->equipments.at("MainWeapon").itemUniqueId, 3);
    EXPECT_EQ(hero->equipments.at("MainWeapon").enhanceLevel, 2);
    // Left out are skill 5 at level 0, skill id 0, the key "x", and skill 8, whose 2.5 is not
    // rounded here as the single int reader would do. The text "2" is accepted for skill 7.
    EXPECT_THAT(hero->skills, ElementsAre(Pair(3, 4), Pair(7, 2)));
    // A cool-down of 0 and the negative skill id are left out.
    EXPECT_THAT(hero->skillCooldowns, ElementsAre(Pair(2, 1.5f), Pair(3, 2.5f)));
    // The number 1 is not a flag's text, so it counts as switched on; so does an unreadable text.
    EXPECT_THAT(hero->skillAutoUse, ElementsAre(Pair(1, true), Pair(2, false), Pair(3, true), Pair(4, false), Pair(5, true)));
    // Order and the repeated 3 are kept, since this is a sequence and not a set; only the
    // unreadable "x" goes.
    EXPECT_THAT(*hero->originalSkills, ElementsAre(3, 4, 3));
    // The cost 9,000,000,000 needs 64 bits; the key "x" and the value "no" each remove just their
    // own entry.
    EXPECT_THAT(*hero->skillEnhanceCosts, ElementsAre(Pair(3, 9000000000LL)));
    EXPECT_THAT(*hero->skillEnhanceAttempts, ElementsAre(Pair(3, 2)));
}

TEST(UserDataParser, AHeroWithoutLearningOrderCastsEveryLearnedSkillOnItsOwn) {
    const json node = {{"skills", {{"1", 1}, {"2", 3}}}, {"skillAutoUse", {{"1", false}, {"9", false}}}};
    const std::shared_ptr<HeroData> hero = UserDataParser::ParseHeroData(SnapshotOf(node));
    ASSERT_TRUE(hero);
    // With no originalSkills stored, learned skills 1 and 2 are switched on, even though 1 was
    // stored as off. Skill 9 is not learned and keeps its stored value. In the test above the list
    // exists, and learned skill 7 gets no entry.
    EXPECT_THAT(hero->skillAutoUse, ElementsAre(Pair(1, true), Pair(2, true), Pair(9, false)));
    ASSERT_TRUE(hero->originalSkills);
    // The list is set but empty, so code that reads it afterwards finds a value and not an unset
    // optional.
    EXPECT_TRUE(hero->originalSkills->empty());
}

TEST(UserDataParser, TheAutoSellListGoesToTheHubsManager) {
    engine::World world;
    // GameObject::Create takes no world argument, so the scope has to be open before the hub is
    // created.
    engine::WorldScope scope(world);
    testing_support::RecordingAutoSellLoader loader;
    auto& hub = engine::GameObject::Create("hub").AddComponent<testing_support::FakeUserDataHub>();

    // Without a manager the list is read and handed to no one.
    const json node = {{"profile", {{"level", 2}}}, {"autoSellItemIds", {3, "4", "x", 3}}};
    ASSERT_TRUE(UserDataParser::ParseUserData(SnapshotOf(node)));
    hub.autoSell = &loader;
    ASSERT_TRUE(UserDataParser::ParseUserData(SnapshotOf(node)));
    // A record without the list must not trigger a load, not even an empty one.
    ASSERT_TRUE(UserDataParser::ParseUserData(SnapshotOf({{"profile", {{"level", 2}}}})));
    // Three parses lead to exactly one load: the first had no manager and the last had no list.
    // The ids arrive in stored order with the repeated 3 kept and "x" dropped.
    EXPECT_THAT(loader.loads, ElementsAre(ElementsAre(3, 4, 3)));
}

}  // namespace
}  // namespace game
