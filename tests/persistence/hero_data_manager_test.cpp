// The hero roster on the real hub: every change with the database paths it writes, the shift
// that follows a removal, enhancement and skill upgrades with scripted draws.
#include "persistence/hero_data_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/heroes_codec.h"
#include "persistence/user_data_parser.h"
#include "rules/hero_rarity_rules.h"
#include "support/roster_fixture.h"
#include "support/snapshot_of.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::HeroJson;
using testing_support::ItemJson;
using testing_support::PlayerNode;

// Adds a way to read the database as the next session would. Tests use it to check that what was
// written not only has the right shape but also parses back into the same roster.
class HeroRosterTest : public testing_support::RosterTest {
protected:
    // The stored user node read back as a record.
    [[nodiscard]] std::shared_ptr<UserData> Reloaded() const {
        return UserDataParser::ParseUserData(testing_support::SnapshotOf(Stored(), client.userId));
    }
};

// Listeners may rely on a new hero being stored already, so the handler reads the database at the
// moment of the announcement rather than afterwards.
TEST_F(HeroRosterTest, AddingAHeroSavesItBeforeAnnouncingIt) {
    // One hero in three slots leaves room for exactly two more.
    Load(PlayerNode({HeroJson(1)}, 0, 3));
    json storedWhenAnnounced;
    engine::Subscription added = HeroDataManager::OnHeroAdded().Subscribe(
        [&](const std::shared_ptr<HeroData>&) { storedWhenAnnounced = Stored("heroes/1"); });

    ASSERT_TRUE(Roster().AddHero(2, "summon"));
    // The loaded hero holds index 0, so the first addition must be found at heroes/1.
    EXPECT_EQ(storedWhenAnnounced.value("heroUniqueId", 0), 2);
    EXPECT_EQ(storedWhenAnnounced.value("originalHeroId", 0), 2);
    // Hero 1 is in the roster already; owning the same hero twice is allowed, and only the number
    // of slots limits additions.
    ASSERT_TRUE(Roster().AddHero(1, "summon"));
    EXPECT_FALSE(Roster().AddHero(1, "summon")) << "the roster holds its three slots";
    Step(2);
    // The refused addition must not have written a node past the last slot, even after its answer
    // has had time to arrive.
    EXPECT_TRUE(Stored("heroes/3").is_null());

    // Only the Legendary Sage is logged.
    const json logs = backend.Peek("heroAcquisitionLogs");
    // Two heroes were added, yet just one entry exists, so logging depends on which hero it is and
    // not on the addition itself.
    ASSERT_EQ(logs.size(), 1u) << logs.dump();
    EXPECT_EQ(logs.begin()->value("source", ""), "summon");
    EXPECT_EQ(logs.begin()->value("userId", ""), client.userId);
}

// Selling is stricter than removing: the current hero may be removed but not sold. The two columns
// keep the rules apart, and every row expects the sale to be refused.
TEST_F(HeroRosterTest, RemovalsAndSalesThatAreRefused) {
    struct Row {
        const char* name;
        std::vector<json> heroes;
        int current;
        int index;
        bool removable;
        bool sellable;
    };
    const Row rows[] = {
        {"the only hero", {HeroJson(1)}, 0, 0, false, false},
        {"a locked hero", {HeroJson(1), HeroJson(2, 0, {{"isLocked", true}})}, 0, 1, false, false},
        {"the current hero", {HeroJson(1), HeroJson(2)}, 1, 1, true, false},
        {"outside the roster", {HeroJson(1), HeroJson(2)}, 0, 2, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(PlayerNode(row.heroes, row.current));
        const std::int64_t gold = Gold();
        // CanSellHero and SellHero are checked side by side, as a caller that asks first must get
        // the same answer as the sale itself.
        EXPECT_EQ(Roster().CanSellHero(row.index), row.sellable);
        EXPECT_FALSE(Roster().SellHero(row.index));
        EXPECT_EQ(Gold(), gold);
        EXPECT_EQ(Roster().HeroCount(), static_cast<int>(row.heroes.size()));
        // Removal is tried only where it must be refused, so that each row leaves the roster as it
        // was loaded.
        if (!row.removable) {
            EXPECT_FALSE(Roster().RemoveHero(row.index));
        }
    }
}

// Four heroes, and the one at index 1 is sold. Indexes above it drop by one: the current hero goes
// from 2 to 1 and the wearer of the ring from 3 to 2, while the armor comes off the hero that
// leaves.
TEST_F(HeroRosterTest, SellingAHeroBeforeTheCurrentOneShiftsEverythingThatNamesAHeroIndex) {
    const auto record = Load(PlayerNode(
        {HeroJson(1, 1, {{"lastHP", 0.5}}),
         HeroJson(2, 0,
                  {{"lastHP", 0.25},
                   {"totalEnhanceCost", 222},
                   {"skillCooldowns", {{"10", 4.5}}},
                   {"equipments", {{"Armor", {{"itemUniqueId", 102}, {"enhanceLevel", 0}}}}}}),
         HeroJson(3, 2, {{"lastHP", 0.75}}),
         HeroJson(1, 4, {{"equipments", {{"Ring", {{"itemUniqueId", 103}, {"enhanceLevel", 1}}}}}})},
        /*current=*/2, /*slots=*/4, {ItemJson(102, 0, 1, "Armor"), ItemJson(103, 1, 3, "Ring"), ItemJson(101)}));
    // Keeps the object itself, so the test can later tell that the current hero is the same one
    // and not merely another at the expected index.
    const std::shared_ptr<HeroData> scout = Roster().HeroAt(2);
    std::vector<std::string> events;
    engine::Subscription changed =
        HeroDataManager::OnHeroChanged().Subscribe([&](int index) { events.push_back("current " + std::to_string(index)); });
    engine::Subscription removed = HeroDataManager::OnHeroRemoved().Subscribe(
        [&](const std::shared_ptr<HeroData>& hero) { events.push_back("removed " + std::to_string(hero->heroUniqueId)); });
    engine::Subscription sold = HeroDataManager::OnHeroSold().Subscribe(
        [&](const std::shared_ptr<HeroData>&, std::int64_t price) { events.push_back("sold for " + std::to_string(price)); });
    engine::Subscription off = InventoryDataManager::OnItemUnequippedWithHero().Subscribe(
        [&](const ItemInstance& item, int hero) { events.push_back("item " + std::to_string(item.itemUniqueId) + " off " + std::to_string(hero)); });
    // Taken from the rules instead of written as a number, so the test follows the price table
    // when that changes.
    const std::int64_t price = HeroRarityRules::GetSellPrice(HeroRarity::Legendary, 0, false);
    const std::int64_t gold = Gold();

    ASSERT_TRUE(Roster().SellHero(1));
    // The order matters to listeners. The current index is corrected first, the armor comes off
    // under the old index 1, and the sale is announced last, after the removal.
    EXPECT_EQ(events, (std::vector<std::string>{"current 1", "item 102 off 1", "removed 2",
                                                "sold for " + std::to_string(price)}));
    EXPECT_EQ(Gold(), gold + price);

    // In memory: the current hero is the same hero, and the worn items follow their heroes.
    EXPECT_EQ(record->lastUsedHeroIndex, 1);
    EXPECT_EQ(Roster().CurrentHero(), scout);
    const auto& items = Inventory().Inventory();
    // An item that nobody wears has index -1 and an empty slot name; both must be reset together.
    EXPECT_EQ(items[0].equippedHeroIndex, -1);
    EXPECT_EQ(items[0].equippedSlot, "");
    EXPECT_EQ(items[1].equippedHeroIndex, 2);
    EXPECT_EQ(items[1].equippedSlot, "Ring");

    // In the database: the nodes were rewritten from the shifted list, nothing of the sold hero
    // is left at its old index, and the node past the end is gone.
    Step();
    const json heroes = Stored("heroes");
    ASSERT_EQ(heroes.size(), 3u) << heroes.dump();
    // Hero 3 now sits where the sold hero was. Its lastHP is 0.75 rather than 0.25 and its cost 0
    // rather than 222, so the node was replaced and not merged with the old one.
    EXPECT_EQ(heroes["1"]["heroUniqueId"], 3);
    EXPECT_EQ(heroes["1"]["lastHP"], 0.75);
    EXPECT_EQ(heroes["1"]["totalEnhanceCost"], 0);
    EXPECT_FALSE(heroes["1"].contains("skillCooldowns"));
    EXPECT_FALSE(heroes["1"].contains("equipments"));
    EXPECT_EQ(heroes["2"]["equipments"]["Ring"]["itemUniqueId"], 103);
    EXPECT_EQ(Stored("lastUsedHeroIndex"), 1);
    // Worn items name their hero by index, so the sale has to write the inventory as well, or a
    // reload would put the ring on the wrong hero.
    EXPECT_EQ(Stored("inventory/items/0/equippedHeroIndex"), -1);
    EXPECT_EQ(Stored("inventory/items/1/equippedHeroIndex"), 2);

    // A reload reads the roster as memory holds it.
    const auto reloaded = Reloaded();
    ASSERT_EQ(reloaded->heroes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The heroes are compared in their stored form, which covers every field the codec writes
        // without listing them here.
        EXPECT_EQ(HeroesCodec::HeroNode(*reloaded->heroes[i]), HeroesCodec::HeroNode(*record->heroes[i]));
    }
    EXPECT_EQ(reloaded->lastUsedHeroIndex, 1);
}

// The database loses a sale's writes when their commit fails: they go back to the queue and land
// with the next save, before the write by index made after the sale, and the gold is paid once.
TEST_F(HeroRosterTest, ASaleWhoseCommitFailsLandsWithTheNextSave) {
    Load(PlayerNode({HeroJson(1), HeroJson(2, 0, {{"equipments", {{"Armor", {{"itemUniqueId", 102}, {"enhanceLevel", 0}}}}}}),
                     HeroJson(3), HeroJson(1, 5, {{"equipments", {{"Ring", {{"itemUniqueId", 103}, {"enhanceLevel", 0}}}}}})},
                    0, 4, {ItemJson(102, 0, 1, "Armor"), ItemJson(103, 0, 3, "Ring")}));
    // Loading is given time to finish before the failure is armed, so that the commit it hits is
    // the sale's.
    Step(2);
    const std::int64_t gold = Gold();
    const std::int64_t price = HeroRarityRules::GetSellPrice(HeroRarity::Legendary, 0, false);

    backend.database.FailNextCommit("the disk is full");
    // The sale reports success although its commit will fail: it takes effect in memory at once,
    // and storing it is left to the queue.
    ASSERT_TRUE(Roster().SellHero(1));
    Step(2);
    EXPECT_EQ(Stored("heroes").size(), 4u) << "the commit of the sale failed";
    EXPECT_EQ(Stored("resources/gold"), gold);
    // The lock is meant for index 2 of the shifted list, but the database still has hero 3 there.
    // If it landed before the rewrite belonging to the sale, it would be lost or end up on the
    // wrong hero.
    Roster().SetHeroLocked(2, true);  // the hero that was at index 3
    Hub().SaveGameData();
    Step(2);

    const auto reloaded = Reloaded();
    ASSERT_EQ(reloaded->heroes.size(), 3u);
    EXPECT_EQ(reloaded->heroes[1]->heroUniqueId, 3);
    // Hero 3 was stored at index 2 when the lock was made, so a flag that went to the old position
    // would show here.
    EXPECT_FALSE(reloaded->heroes[1]->isLocked);
    EXPECT_EQ(reloaded->heroes[2]->enhanceLevel, 5);
    EXPECT_TRUE(reloaded->heroes[2]->isLocked);
    EXPECT_EQ(reloaded->heroes[2]->equipments.count("Ring"), 1u);
    // Exactly one price on top: requeuing the failed writes must neither lose the payment nor add
    // it a second time.
    EXPECT_EQ(reloaded->resources->gold, gold + price);
    ASSERT_EQ(reloaded->inventory->items.size(), 2u);
    EXPECT_EQ(reloaded->inventory->items[0].equippedHeroIndex, -1);
    EXPECT_EQ(reloaded->inventory->items[1].equippedHeroIndex, 2);
    EXPECT_TRUE(Hub().DatabaseService()->pendingUpdates().Empty(client.userId));
}

// A stored learning order without entries keeps the hero's auto-use flags as they are through a
// rewrite of the roster: read back without an order, every skill would be cast on its own.
TEST_F(HeroRosterTest, AnEmptyLearningOrderSurvivesARewrite) {
    Load(PlayerNode({HeroJson(1), HeroJson(2),
                     HeroJson(1, 0, {{"skills", {{"10", 2}}}, {"skillAutoUse", {{"10", false}}}, {"originalSkills", {{"0", "none"}}}})}));
    // Confirms the starting point, without which the check after the sale would prove nothing: the
    // flag is off right after loading.
    ASSERT_FALSE(Roster().HeroAt(2)->skillAutoUse.at(10));
    ASSERT_TRUE(Roster().SellHero(1));
    Step(2);
    const auto reloaded = Reloaded();
    ASSERT_EQ(reloaded->heroes.size(), 2u);
    EXPECT_EQ(reloaded->heroes[1]->skills.at(10), 2);
    EXPECT_FALSE(reloaded->heroes[1]->skillAutoUse.at(10));
    // The order must be present and empty, which is not the same as absent, because the missing
    // order is what turns automatic use on when the record is read.
    ASSERT_TRUE(reloaded->heroes[1]->originalSkills);
    EXPECT_TRUE(reloaded->heroes[1]->originalSkills->empty());
}

// Both queued writes name their hero by an index that the sale makes wrong. Hero 3 becomes hero 2
// and hero 2 becomes hero 1, so the queued paths may not be sent as they stand.
TEST_F(HeroRosterTest, QueuedWritesOfShiftedHeroesNeitherRecreateNorMisplaceThem) {
    Load(PlayerNode({HeroJson(1), HeroJson(2), HeroJson(3, 0, {{"skills", {{"10", 1}}}, {"originalSkills", {10}}}), HeroJson(1, 5)}, 0));
    Roster().SetHeroLocked(3, true);                   // queued for heroes/3
    Roster().SetHeroSkillAutoUse(2, 10, false);        // queued for heroes/2
    // Both changes must still be waiting here; had they been sent already, the sale would have
    // nothing stale to deal with.
    ASSERT_FALSE(Hub().DatabaseService()->pendingUpdates().Empty(client.userId));

    ASSERT_TRUE(Roster().SellHero(1));
    Hub().SaveGameData();  // flushes the queue
    Step(2);

    EXPECT_TRUE(Stored("heroes/3").is_null()) << "no queued write recreates the old last node";
    EXPECT_EQ(Stored("heroes/2/isLocked"), true) << "the locked hero's flag moved with it";
    // Level 5 identifies the hero loaded at index 3, so the flag checked above sits on the right
    // hero and not just at the right index.
    EXPECT_EQ(Stored("heroes/2/enhanceLevel"), 5);
    EXPECT_EQ(Stored("heroes/1/skillAutoUse/10"), false);
    const auto reloaded = Reloaded();
    ASSERT_EQ(reloaded->heroes.size(), 3u);
    EXPECT_TRUE(reloaded->heroes[2]->isLocked);
    // The other shifted hero was never locked, which rules out that the flag reached both nodes.
    EXPECT_FALSE(reloaded->heroes[1]->isLocked);
    EXPECT_FALSE(reloaded->heroes[1]->skillAutoUse.at(10));
    EXPECT_EQ(reloaded->lastUsedHeroIndex, 0);
}

TEST_F(HeroRosterTest, ARosterStoredWithAGapIsWrittenAgainInOrderSoWritesByIndexFindTheirHero) {
    json node = PlayerNode({}, 0, 4, {ItemJson(103, 0, 3, "Ring")});
    // Indexes 1 and 2 are missing. The hero stored under 3 becomes the second in the list, so
    // lastUsedHeroIndex and the ring's hero index have to go from 3 to 1 with it.
    node["heroes"] = {{"0", HeroJson(1)}, {"3", HeroJson(2, 4)}};
    node["lastUsedHeroIndex"] = 3;
    Load(node);
    Step(2);
    EXPECT_TRUE(Stored("heroes/3").is_null());
    EXPECT_EQ(Stored("heroes/1/enhanceLevel"), 4);
    EXPECT_EQ(Stored("lastUsedHeroIndex"), 1);
    EXPECT_EQ(Stored("inventory/items/0/equippedHeroIndex"), 1);

    // Writes by index use the position in memory. With the gap still stored, this one would create
    // a heroes/1 holding a lone flag beside the real hero at heroes/3.
    Roster().SetHeroLocked(1, true);
    Hub().SaveGameData();
    Step(2);
    EXPECT_EQ(Stored("heroes/1/isLocked"), true);
    EXPECT_TRUE(Stored("heroes/3").is_null()) << "the write by index found the hero at its position";
    // The record reports no renumbering this time, so the gap is really gone from the database and
    // not closed again on each load.
    EXPECT_EQ(Reloaded()->heroesRenumbered, false);
}

// Here the current hero is the one that goes. Index 2 no longer exists afterwards, so the current
// index falls back to 1, the new end of the list, before listeners hear of the removal.
TEST_F(HeroRosterTest, RemovingTheLastIndexMakesTheNewLastHeroCurrentBeforeTheRemovalIsAnnounced) {
    Load(PlayerNode({HeroJson(1), HeroJson(2), HeroJson(3)}, 2));
    std::vector<std::string> events;
    engine::Subscription changed = HeroDataManager::OnHeroChanged().Subscribe([&](int i) { events.push_back("current " + std::to_string(i)); });
    engine::Subscription removed =
        HeroDataManager::OnHeroRemoved().Subscribe([&](const std::shared_ptr<HeroData>&) { events.push_back("removed"); });
    ASSERT_TRUE(Roster().RemoveHero(2));
    EXPECT_EQ(events, (std::vector<std::string>{"current 1", "removed"}));
    EXPECT_EQ(Stored("lastUsedHeroIndex"), 1);
}

TEST_F(HeroRosterTest, EnhancementWithScriptedDraws) {
    // The Common Knight: safe from level 3, 30 % of failures from there seal.
    struct Row {
        const char* name;
        int level;
        bool sealed;
        // The numbers the random source hands out, in order. An empty list marks a row where the
        // attempt is refused before anything is drawn.
        std::vector<double> draws;
        bool rose;
        int levelAfter;
        bool sealedAfter;
        std::vector<std::string> events;
    };
    // A first draw of 0.0 succeeds and 1.0 fails. From level 3 a failure takes a second draw
    // against 30 %: 0.9 loses a level, 0.1 seals the hero and resets it to level 0.
    const Row rows[] = {
        {"success", 2, false, {0.0}, true, 3, false, {"enhanced 3"}},
        {"a lost level below the safe level", 2, false, {1.0}, false, 1, false, {"enhanced 1"}},
        {"a lost level from the safe level", 3, false, {1.0, 0.9}, false, 2, false, {"enhanced 2"}},
        {"a seal", 4, false, {1.0, 0.1}, false, 0, true, {"sealed"}},
        {"a lost level at 0 stays at 0", 0, false, {1.0}, false, 0, false, {"enhanced 0"}},
        {"level 10 is refused", 10, false, {}, false, 10, false, {}},
        {"a sealed hero is refused", 2, true, {}, false, 2, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a fresh record, so the attempt counter begins at zero, and the cost
        // of 10 spent earlier shows later whether the new cost is added or replaces it.
        Load(PlayerNode({HeroJson(1, row.level, {{"isSealed", row.sealed}, {"totalEnhanceCost", 10}})}));
        std::vector<std::string> events;
        engine::Subscription enhanced = HeroDataManager::OnHeroEnhanced().Subscribe(
            [&](const std::shared_ptr<HeroData>&, int level) { events.push_back("enhanced " + std::to_string(level)); });
        engine::Subscription sealed =
            HeroDataManager::OnHeroSealed().Subscribe([&](const std::shared_ptr<HeroData>&) { events.push_back("sealed"); });
        client.world->random().Script(row.draws);
        const std::int64_t gold = Gold();
        const bool attempted = !row.draws.empty();
        // The price depends on the level before the attempt, and it is due whether or not the
        // attempt succeeds. A refused one costs nothing.
        const std::int64_t cost = attempted ? HeroRarityRules::GetEnhanceCost(HeroRarity::Common, row.level) : 0;

        // The result is true only when the level rose, so a caller cannot tell a refusal from a
        // lost level or a seal by it alone.
        EXPECT_EQ(Roster().EnhanceHero(0), row.rose);
        // Every scripted number must have been used. One left over would mean that the second draw
        // was skipped, for example below the safe level.
        EXPECT_EQ(DrawsLeft(), 0u);
        // A seal is announced by its own event, without an "enhanced 0" next to it, while a
        // failure at level 0 is still announced although the level stays.
        EXPECT_EQ(events, row.events);
        EXPECT_EQ(Gold(), gold - cost);
        const HeroData& hero = *Roster().HeroAt(0);
        EXPECT_EQ(hero.enhanceLevel, row.levelAfter);
        EXPECT_EQ(hero.isSealed, row.sealedAfter);
        EXPECT_EQ(hero.totalEnhanceAttempts, attempted ? 1 : 0);
        Step();
        EXPECT_EQ(Stored("heroes/0/enhanceLevel"), row.levelAfter);
        EXPECT_EQ(Stored("heroes/0/isSealed"), row.sealedAfter);
        EXPECT_EQ(Stored("heroes/0/totalEnhanceCost"), 10 + cost);
    }
}

TEST_F(HeroRosterTest, SkillsAreLearnedAndUpgradedWithTheirWrites) {
    Load(PlayerNode({HeroJson(1, 3, {{"skills", {{"10", 1}, {"11", 2}}}})}, 0, 4, {}, 10000));
    const std::string hero = "heroes/0/";

    // Learning: level 1, automatic use on, the learning order stored whole; no gold here.
    ASSERT_TRUE(Roster().LearnSkill(0, 13));
    // Learning a skill twice is refused, so its level cannot be reset to 1 this way.
    EXPECT_FALSE(Roster().LearnSkill(0, 13));
    EXPECT_EQ(Gold(), 10000);
    Step();
    EXPECT_EQ(Stored(hero + "skills/13"), 1);
    EXPECT_EQ(Stored(hero + "skillAutoUse/13"), true);
    // The order holds skill 13 alone, as the skills 10 and 11 were loaded without a learning
    // order.
    EXPECT_EQ(Stored(hero + "originalSkills"), (json{{"0", 13}}));

    // A failed upgrade from level 1 is paid for and written nowhere.
    Script({99.0});
    EXPECT_FALSE(Roster().UpgradeSkill(0, 10, 5));
    EXPECT_EQ(Gold(), 10000 - 100);
    EXPECT_EQ(Roster().GetSkillLevel(0, 10), 1);
    Step();
    // Level 1 is the floor, so the failure changes no level and nothing is written. The 100 spent
    // is kept in memory all the same and reaches the database with the next upgrade that is
    // stored.
    EXPECT_TRUE(Stored(hero + "skillEnhanceCosts").is_null());

    // A failed upgrade from level 2 drops a level; a successful one raises it; both written.
    Script({99.0, 0.0});
    // Takes the first scripted draw, 99.0, and fails. The 0.0 is left for skill 10 below, so these
    // two calls may not change places.
    EXPECT_FALSE(Roster().UpgradeSkill(0, 11, 5));
    EXPECT_EQ(Roster().GetSkillLevel(0, 11), 1);
    EXPECT_TRUE(Roster().UpgradeSkill(0, 10, 5));
    Step();
    EXPECT_EQ(Stored(hero + "skills/11"), 1);
    // Skill 11 had a single attempt, so 200 is the price from level 2, while the 200 of skill 10
    // is made of two attempts at 100 each.
    EXPECT_EQ(Stored(hero + "skillEnhanceCosts/11"), 200);
    EXPECT_EQ(Stored(hero + "skills/10"), 2);
    EXPECT_EQ(Stored(hero + "skillEnhanceCosts/10"), 200) << "both attempts of skill 10";
    EXPECT_EQ(Stored(hero + "skillEnhanceAttempts/10"), 2);

    // At its maximum, or not learned: no attempt, nothing taken.
    const std::int64_t gold = Gold();
    // Skill 10 has reached level 2 by now, and the last argument sets the maximum to 2 for this
    // call, so there is nothing left to raise.
    EXPECT_EQ(Roster().UpgradeSkillAttempt(0, 10, 2), HeroDataManager::SkillUpgradeOutcome::Refused);
    EXPECT_EQ(Roster().UpgradeSkillAttempt(0, 12, 5), HeroDataManager::SkillUpgradeOutcome::Refused);
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(DrawsLeft(), 0u);
}

TEST_F(HeroRosterTest, RatiosCooldownsLocksAndAutoUse) {
    Load(PlayerNode({HeroJson(1, 0, {{"skillCooldowns", {{"3", 9.0}}}}), HeroJson(2)}));
    // Ratios are limited to the range from 0 to 1 before they are stored, so 1.5 becomes 1 and
    // -0.2 becomes 0.
    Roster().SaveHeroHPMP(0, 1.5f, -0.2f);
    Roster().SaveHeroHPMP(1, 0.125f, 0.5f);
    Roster().SaveHeroSkillCooldowns(0, {{7, 3.25f}, {9, 0.0f}});
    Step();
    EXPECT_EQ(Stored("heroes/0/lastHP"), 1);
    EXPECT_EQ(Stored("heroes/0/lastMP"), 0);
    // 0.125 has an exact binary form, so it is a true tie between 0.12 and 0.13, and the even last
    // digit wins.
    EXPECT_EQ(Stored("heroes/1/lastHP"), 0.12) << "ties to even";
    EXPECT_EQ(Roster().HeroAt(1)->lastHP, 0.12f);
    // 3.25 is a tie as well and becomes 3.2. Skill 9 has no cooldown left and is not written,
    // while the entry of skill 3 stays because the write names single skills and does not replace
    // the branch.
    EXPECT_EQ(Stored("heroes/0/skillCooldowns"), (json{{"3", 9}, {"7", 3.2}})) << "other stored entries stay";
    // Memory behaves differently from the database: the map is replaced, so the loaded entry of
    // skill 3 is gone here.
    EXPECT_EQ(Roster().HeroAt(0)->skillCooldowns, (std::map<int, float>{{7, 3.2f}}));

    // Locks and automatic use are queued.
    Roster().SetHeroLocked(1, true);
    Roster().SetHeroSkillAutoUse(0, 7, false);
    Step();
    // Depending on whether the loaded hero carries the flag at all, it is missing or false; either
    // way the lock has not been written yet.
    EXPECT_TRUE(Stored("heroes/1/isLocked").is_null() || Stored("heroes/1/isLocked") == false);
    // 31 s is longer than the autosave interval of 30 s, so the queued changes go out without an
    // explicit save.
    RunUntil(Now() + 31.0);
    EXPECT_EQ(Stored("heroes/1/isLocked"), true);
    EXPECT_EQ(Stored("heroes/0/skillAutoUse/7"), false);
    EXPECT_FALSE(Roster().RemoveHero(1)) << "a locked hero stays";
}

TEST_F(HeroRosterTest, TheFieldHeroRecordCarriesTheRatingAndIsRefusedUnderAnotherPlayersNickname) {
    Load(PlayerNode({HeroJson(1, 2, {{"equipments", {{"MainWeapon", {{"itemUniqueId", 101}, {"enhanceLevel", 1}}}}}})}, 0, 4,
                    {ItemJson(101, 1, 0, "MainWeapon")}));
    // The published record must carry the same number that the roster calculates, with the
    // equipped weapon in place.
    const int rating = Roster().CalculateHeroCombatPower(0);
    EXPECT_GT(rating, 0);
    engine::Task<void> publish = Hub().SaveFieldHeroData();
    ASSERT_TRUE(testing_support::StepUntilCompleted(*client.world, publish, 20, testing_support::kHubStep));
    // The fallback of -1 cannot be a valid rating here, so a missing record fails the comparison
    // too.
    EXPECT_EQ(backend.Peek("fieldHeroes/ann").value("combatPower", -1), rating);

    backend.Load("nicknames/bob", {{"userId", "someone-else"}, {"createdAt", 1}});
    // The name changes in memory only, while the registry gives bob to somebody else. Publishing
    // must therefore look up the owner and not trust the local profile.
    Hub().CurrentUserData()->profile->nickname = "bob";
    publish = Hub().SaveFieldHeroData();
    ASSERT_TRUE(testing_support::StepUntilCompleted(*client.world, publish, 20, testing_support::kHubStep));
    // The record is filed under the nickname, so writing it would have put this player's hero in
    // the other player's place.
    EXPECT_TRUE(backend.Peek("fieldHeroes/bob").is_null());
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace game
