/*
 * Holds the user-node codecs to three rules: a record written whole reads back equal, a partial
 * update addresses a path of the whole form and carries the value found there, and an update kept
 * between writes equals one built from scratch. One fully populated record feeds the round trip,
 * the partial-path table and the creation-document check, so a field added to the stored form has
 * to be set there to be covered. The kept-update tests instead mutate one record step by step and
 * compare against reference builders written out in this file.
 */
#include "persistence/user_node_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <set>

#include "persistence/account_codec.h"
#include "persistence/auto_sell_codec.h"
#include "persistence/field_codec.h"
#include "persistence/field_hero_codec.h"
#include "persistence/heroes_codec.h"
#include "persistence/inventory_codec.h"
#include "persistence/party_codec.h"
#include "persistence/profile_codec.h"
#include "persistence/resources_codec.h"
#include "persistence/shop_codec.h"
#include "persistence/user_data_parser.h"
#include "platform/database/database_error.h"
#include "platform/database/server_value.h"
#include "support/player_fixture.h"
#include "support/snapshot_of.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

using json = nlohmann::json;
using CodecTest = testing_support::PlayerTest;

// Sets the stored fields by name after the one-argument constructor, so the order of these
// parameters, not the member order of the struct, decides where a value goes. Level and hero index
// are both plain ints on either side of the lock flag, and cost comes before attempts.
ItemInstanceData Item(int id, int original, int level, bool locked, int hero, const std::string& slot, std::int64_t cost,
                      int attempts) {
    ItemInstanceData item(id);
    item.originalItemId = original;
    item.enhanceLevel = level;
    item.isLocked = locked;
    item.equippedHeroIndex = hero;
    item.equippedSlot = slot;
    item.totalEnhanceCost = cost;
    item.totalEnhanceAttempts = attempts;
    return item;
}

// The same stored fields (the instance id lives only in memory).
bool SameItems(const std::vector<ItemInstanceData>& a, const std::vector<ItemInstanceData>& b) {
    // The tuple holds references into the two vectors, so nothing is copied and the comparison
    // must finish while both are alive. A new stored item field has to be added to this list, or
    // differences in it pass unnoticed.
    const auto fields = [](const ItemInstanceData& i) {
        return std::tie(i.itemUniqueId, i.originalItemId, i.enhanceLevel, i.isLocked, i.equippedHeroIndex, i.equippedSlot,
                        i.totalEnhanceCost, i.totalEnhanceAttempts);
    };
    // The form of std::equal with both end iterators returns false for lists of different length
    // instead of reading past the shorter one. Order counts: the same two items swapped are not
    // equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const auto& x, const auto& y) { return fields(x) == fields(y); });
}
// Compares by stored fields because two items read and written separately may differ in their
// in-memory instance id.
bool SameInventory(const InventoryData& a, const InventoryData& b) {
    return a.inventorySize == b.inventorySize && SameItems(a.items, b.items);
}

// What the writers store, the reader reads back as the same records.
TEST_F(CodecTest, WrittenHeroesAndItemsReadBackAlike) {
    // This hero deliberately carries floats that the stored form rounds, which is why it is
    // checked field by field below rather than with one equality as the full record is.
    HeroData hero;
    hero.heroUniqueId = 12;
    hero.originalHeroId = 12;
    hero.isLocked = true;
    hero.equipments = {{"MainWeapon", {101, 3}}, {"Ring", {205, 0}}};
    hero.skills = {{3, 2}, {11, 1}};
    hero.skillAutoUse = {{3, false}, {11, true}};
    hero.originalSkills = std::vector<std::int32_t>{11, 3};
    hero.enhanceLevel = 7;
    hero.isSealed = true;
    hero.totalEnhanceCost = 9'000'000'000LL;
    hero.totalEnhanceAttempts = 40;
    hero.lastHP = 0.5749f;  // kept with two decimals
    hero.lastMP = 0.125f;   // half to even
    // A tie at the one decimal kept for cool-downs: 2.25 lies midway between 2.2 and 2.3 and goes
    // to the even digit, so 2.2 is expected back.
    hero.skillCooldowns = {{3, 2.25f}};
    hero.skillEnhanceCosts = std::map<std::int32_t, std::int64_t>{{3, 1500}};
    hero.skillEnhanceAttempts = std::map<std::int32_t, std::int32_t>{{3, 2}};

    const ItemInstanceData worn = Item(101, 101, 3, true, 0, "MainWeapon", 700, 4);
    // An item nobody wears: hero index -1 and an empty slot text must both survive storage, not
    // turn into hero 0 or a missing field.
    const ItemInstanceData loose = Item(33, 33, 0, false, -1, "", 0, 0);

    // The hero's paths and the item paths are joined into one map so that a single update call
    // carries both branches.
    UpdateMap written = HeroesCodec::Hero(0, hero);
    Merge(written, InventoryCodec::Items({worn, loose}));
    service.UpdateMultipleData(userId, written, true);
    engine::Task<std::optional<platform::database::Snapshot>> load = service.LoadUserData(userId);
    // The load completes while the world is stepped; Result is read only once the task has
    // finished, and the assertion ends the test if it does not.
    ASSERT_TRUE(testing_support::StepUntilCompleted(*world, load));
    const std::shared_ptr<UserData> record = UserDataParser::ParseUserData(load.Result());
    ASSERT_TRUE(record);

    ASSERT_EQ(record->heroes.size(), 1u);
    const HeroData& read = *record->heroes[0];
    EXPECT_EQ(read.heroUniqueId, 12);
    EXPECT_EQ(read.originalHeroId, 12);
    EXPECT_TRUE(read.isLocked);
    // Item 205 in the Ring slot has no entry in the items written above, yet its slot has to come
    // back: the reader does not drop equipment whose item is absent from the inventory.
    ASSERT_EQ(read.equipments.size(), 2u);
    EXPECT_EQ(read.equipments.at("MainWeapon").itemUniqueId, 101);
    EXPECT_EQ(read.equipments.at("MainWeapon").enhanceLevel, 3);
    EXPECT_EQ(read.equipments.at("Ring").itemUniqueId, 205);
    EXPECT_EQ(read.skills, hero.skills);
    EXPECT_EQ(read.skillAutoUse, hero.skillAutoUse);
    EXPECT_EQ(read.originalSkills, hero.originalSkills);
    EXPECT_EQ(read.enhanceLevel, 7);
    EXPECT_TRUE(read.isSealed);
    EXPECT_EQ(read.totalEnhanceCost, 9'000'000'000LL);
    EXPECT_EQ(read.totalEnhanceAttempts, 40);
    // Exact float comparison works here because the value read must be the very float nearest to
    // 0.57, not merely something close to it.
    EXPECT_EQ(read.lastHP, 0.57f);
    EXPECT_EQ(read.lastMP, 0.12f);
    EXPECT_THAT(read.skillCooldowns, ElementsAre(Pair(3, 2.2f)));
    EXPECT_EQ(read.skillEnhanceCosts, hero.skillEnhanceCosts);
    EXPECT_EQ(read.skillEnhanceAttempts, hero.skillEnhanceAttempts);

    ASSERT_TRUE(record->inventory);
    ASSERT_EQ(record->inventory->items.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const ItemInstanceData& expected = i == 0 ? worn : loose;
        const ItemInstanceData& item = record->inventory->items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(item.itemUniqueId, expected.itemUniqueId);
        EXPECT_EQ(item.originalItemId, expected.originalItemId);
        EXPECT_EQ(item.enhanceLevel, expected.enhanceLevel);
        EXPECT_EQ(item.isLocked, expected.isLocked);
        EXPECT_EQ(item.equippedHeroIndex, expected.equippedHeroIndex);
        EXPECT_EQ(item.equippedSlot, expected.equippedSlot);
        EXPECT_EQ(item.totalEnhanceCost, expected.totalEnhanceCost);
        EXPECT_EQ(item.totalEnhanceAttempts, expected.totalEnhanceAttempts);
    }
}


// ---- Every branch, whole: written and read back equal ------------------------------------

// A record with every field of every branch set, to values the stored forms keep exactly.
std::shared_ptr<UserData> FullRecord() {
    auto record = std::make_shared<UserData>();
    auto account = std::make_shared<AccountData>();
    account->createdAt = "1767225600123";
    account->createdAtKST = "2026-01-01 09:00:00";
    // The Unix times and the KST texts agree: 1767225600 seconds is 2026-01-01 09:00:00 in KST
    // (UTC+9), so 100 seconds later is 09:01:40 and 200 seconds later is 09:03:20. Login and
    // activity differ so that swapping them would show.
    account->sessions = {"1767225700000", "1767225800000", 12, "2026-01-01 09:01:40", "2026-01-01 09:03:20"};
    account->loginProvider = "google";
    account->deviceId = "device-1";
    account->platform = PlatformTexts::Other;
    account->version = "1.2.3";
    record->account = account;
    // The 6,000,000,000 here, like the gold and consumed cash below, exceeds the 32-bit range, so
    // a codec that narrowed one of them would fail the round trip.
    record->profile = std::make_shared<ProfileData>(ProfileData{"ann", 7, 6'000'000'000LL});
    record->resources = std::make_shared<ResourceData>(ResourceData{9'000'000'000LL, 42, 1'000'000'000'000LL, 77});
    record->field = std::make_shared<FieldData>(FieldData{4, true});

    auto knight = std::make_shared<HeroData>();
    knight->heroUniqueId = 12;
    // Differs from the unique id on purpose of contrast: with 12 and 11, a codec that mixed up the
    // two ids cannot pass.
    knight->originalHeroId = 11;
    knight->isLocked = true;
    knight->equipments = {{"MainWeapon", {101, 3}}, {"Ring", {205, 0}}};
    knight->skills = {{3, 2}, {11, 1}};
    knight->skillAutoUse = {{3, false}, {11, true}};
    knight->originalSkills = std::vector<std::int32_t>{11, 3};
    knight->enhanceLevel = 7;
    knight->isSealed = true;
    knight->totalEnhanceCost = 9'000'000'000LL;
    knight->totalEnhanceAttempts = 40;
    // 0.5 and 0.25 fit in two decimals, and the cool-downs 2.5 and 0.5 fit in one, so rounding
    // leaves them alone and whole-hero equality can be used. A value such as 0.5749 here would
    // break the tests that share this record.
    knight->lastHP = 0.5f;
    knight->lastMP = 0.25f;
    knight->skillCooldowns = {{3, 2.5f}, {11, 0.5f}};
    knight->skillEnhanceCosts = std::map<std::int32_t, std::int64_t>{{3, 1500}};
    knight->skillEnhanceAttempts = std::map<std::int32_t, std::int32_t>{{3, 2}};
    // The second hero sets no equipment, cool-downs or last HP and MP, so the round trip also
    // covers a hero that leaves those at their defaults.
    auto sage = std::make_shared<HeroData>();
    sage->heroUniqueId = 2;
    sage->originalHeroId = 2;
    sage->skills = {{5, 1}};
    sage->skillAutoUse = {{5, false}};
    sage->originalSkills = std::vector<std::int32_t>{};  // learned before orders were kept, then switched off
    sage->skillEnhanceCosts.emplace();
    sage->skillEnhanceAttempts.emplace();
    // The positions matter to the partial-path test, which addresses the first hero as index 0 and
    // the second as index 1; reordering them means changing the indexes there as well.
    record->heroes = {knight, sage};
    record->lastUsedHeroIndex = 1;
    record->heroSlotCount = 6;

    auto inventory = std::make_shared<InventoryData>();
    inventory->inventorySize = 9;
    // The first item has different unique and original ids, 101 and 100, so the two cannot be
    // exchanged unnoticed; the second is unequipped.
    inventory->items = {Item(101, 100, 3, true, 0, "MainWeapon", 700, 4), Item(33, 33, 0, false, -1, "", 0, 0)};
    record->inventory = inventory;
    record->party = std::make_shared<UserPartyInfo>(UserPartyInfo{"cy"});
    // One offer key is a prefix of the other, so the cool-downs must be told apart by the whole
    // key.
    record->shop = std::make_shared<ShopData>(ShopData{{{"heroGold1", 1767225600000LL}, {"heroGold", 5}}});
    return record;
}

// Checks the branches one after another and reports which one differs. The fatal assertions in
// this body return from this function only, so the calling test goes on to its later checks even
// when they fail.
void ExpectSameRecord(const UserData& read, const UserData& written) {
    const auto same = [](const auto& a, const auto& b, const char* branch) {
        SCOPED_TRACE(branch);
        // Null on one side only is a failure, null on both is equality. A fatal assertion inside
        // the lambda leaves just the lambda, so the remaining branches are still compared.
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (a) {
            EXPECT_TRUE(*a == *b);
        }
    };
    same(read.account, written.account, "account");
    same(read.profile, written.profile, "profile");
    same(read.resources, written.resources, "resources");
    same(read.field, written.field, "field");
    // The inventory does not go through the lambda above, since its items need the comparison that
    // leaves out the instance id.
    ASSERT_EQ(read.inventory == nullptr, written.inventory == nullptr);
    if (read.inventory) {
        EXPECT_TRUE(SameInventory(*read.inventory, *written.inventory));
    }
    same(read.party, written.party, "party");
    same(read.shop, written.shop, "shop");
    // The sizes must match before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(read.heroes.size(), written.heroes.size());
    for (std::size_t i = 0; i < read.heroes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(*read.heroes[i] == *written.heroes[i]);
    }
    EXPECT_EQ(read.lastUsedHeroIndex, written.lastUsedHeroIndex);
    EXPECT_EQ(read.heroSlotCount, written.heroSlotCount);
    // The heroes were stored under consecutive indexes starting at 0, so the reader has no reason
    // to report a renumbering.
    EXPECT_FALSE(read.heroesRenumbered);
}

// Written whole into the database and read back: every branch comes back as it was, the
// auto-sell list to the hub's auto-sell manager.
TEST_F(CodecTest, TheWholeNodeOfAFullRecordReadsBackEqual) {
    const std::shared_ptr<UserData> record = FullRecord();
    const std::vector<std::int32_t> autoSell = {301, 102};
    testing_support::RecordingAutoSellLoader loader;
    // The loader must be in place before the snapshot is parsed, because the parser passes the
    // auto-sell list to the hub instead of returning it in the record.
    hub.autoSell = &loader;
    // Puts the node straight into the backend, so this test depends on the codec's whole form and
    // the service's load, but not on the service's update path.
    backend.Load(UserPath(), UserNodeCodec::Node(*record, autoSell));
    engine::Task<std::optional<platform::database::Snapshot>> load = service.LoadUserData(userId);
    ASSERT_TRUE(testing_support::StepUntilCompleted(*world, load));
    const std::shared_ptr<UserData> read = UserDataParser::ParseUserData(load.Result());
    ASSERT_TRUE(read);
    ExpectSameRecord(*read, *record);
    // The expected value is a list holding one list: exactly one load call, with 301 before 102 as
    // written.
    EXPECT_EQ(loader.loads, (std::vector<std::vector<std::int32_t>>{autoSell}));

    // Each branch codec on its own branch, without the rest of the node.
    const json node = UserNodeCodec::Node(*record, autoSell);
    // Uses at() so that a codec key absent from the node throws and fails the test, rather than
    // handing the reader an empty snapshot.
    const auto branch = [&](std::string_view key) { return testing_support::SnapshotOf(node.at(std::string(key)), std::string(key)); };
    EXPECT_TRUE(*AccountCodec::Read(branch(AccountCodec::Key())) == *record->account);
    EXPECT_TRUE(*ProfileCodec::Read(branch(ProfileCodec::Key())) == *record->profile);
    EXPECT_TRUE(*ResourcesCodec::Read(branch(ResourcesCodec::Key())) == *record->resources);
    EXPECT_TRUE(*FieldCodec::Read(branch(FieldCodec::Key())) == *record->field);
    EXPECT_TRUE(SameInventory(*InventoryCodec::Read(branch(InventoryCodec::Key())), *record->inventory));
    EXPECT_TRUE(*PartyCodec::Read(branch(PartyCodec::Key())) == *record->party);
    EXPECT_TRUE(*ShopCodec::Read(branch(ShopCodec::Key())) == *record->shop);
    EXPECT_EQ(AutoSellCodec::Read(branch(AutoSellCodec::Key())), autoSell);
    const HeroesCodec::Roster roster = HeroesCodec::Read(branch(HeroesCodec::Key()));
    ASSERT_EQ(roster.heroes.size(), 2u);
    EXPECT_TRUE(*roster.heroes[0] == *record->heroes[0]);
    EXPECT_TRUE(*roster.heroes[1] == *record->heroes[1]);
    EXPECT_FALSE(roster.renumbered);
}

// ---- Every partial path: against the whole form -----------------------------------------

// The value at `path` (a '/'-separated path below the user node) in the whole form.
const json* At(const json& node, const std::string& path) {
    // Walks down one key per pass. For "inventory/items/1" the slashes are at 9 and 15, so the
    // keys are "inventory", "items" and "1", the last one taken as an array index. The result
    // points into the node passed in, which must therefore outlive it; nullptr means the path is
    // not there.
    const json* at = &node;
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = path.find('/', from);
        const std::string key = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (at->is_array()) {
            // Below an array the key has to be a number: std::stoul throws on other text, while an
            // index past the end simply yields nullptr.
            const std::size_t index = std::stoul(key);
            if (index >= at->size()) return nullptr;
            at = &(*at)[index];
        } else if (at->is_object() && at->contains(key)) {
            at = &(*at)[key];
        } else {
            // Reached for an object without the key and also for a plain value with path left
            // over, so a path that runs deeper than the whole form counts as missing.
            return nullptr;
        }
        if (slash == std::string::npos) return at;
        from = slash + 1;
    }
}

// Each builder, fed from the full record, writes paths that the whole form holds, with the
// values it holds there: a partial write lands where the reader looks.
TEST(Codecs, EveryPartialPathIsAPathOfTheWholeFormWithItsValue) {
    const std::shared_ptr<UserData> record = FullRecord();
    const std::vector<std::int32_t> autoSell = {301, 102};
    const json whole = UserNodeCodec::Node(*record, autoSell);
    const AccountData& a = *record->account;
    const HeroData& knight = *record->heroes[0];
    // The record holds times as decimal text while the node is compared on numbers, so
    // "1767225700000" becomes the number 1767225700000 before it goes to a builder.
    const auto timeOf = [](const std::string& millis) { return json(std::stoll(millis)); };
    // The arguments come from the same record as the whole form, down to the sealed flag given as
    // true for a hero that is sealed; another value would fail on content although the path was
    // right. A builder is covered only if it has a row here.
    const struct {
        const char* name;
        UpdateMap updates;
    } builders[] = {
        {"account device id", AccountCodec::DeviceId(a.deviceId)},
        {"account device", AccountCodec::Device(a.deviceId, a.platform, a.version, a.loginProvider)},
        {"login time", AccountCodec::LoginTime(timeOf(a.sessions.lastLoginAt), *a.sessions.lastLoginAtKST)},
        {"activity time", AccountCodec::ActivityTime(timeOf(a.sessions.lastActivityAt), a.sessions.lastActivityAtKST)},
        {"activity time alone", AccountCodec::ActivityTime(timeOf(a.sessions.lastActivityAt), std::nullopt)},
        {"login count", AccountCodec::TotalLoginCount(a.sessions.totalLoginCount)},
        {"nickname", ProfileCodec::Nickname(record->profile->nickname)},
        {"level", ProfileCodec::Level(record->profile->level)},
        {"exp", ProfileCodec::Exp(record->profile->exp)},
        {"gold", ResourcesCodec::Gold(record->resources->gold)},
        {"cash", ResourcesCodec::Cash(record->resources->cash)},
        {"cash consumed", ResourcesCodec::TotalCashConsumed(record->resources->totalCashConsumed)},
        {"field", FieldCodec::LastFieldId(record->field->lastFieldId)},
        {"pvp", FieldCodec::PvpModeActive(record->field->pvpModeActive)},
        {"a hero", HeroesCodec::Hero(1, *record->heroes[1])},
        {"the heroes", HeroesCodec::Heroes(record->heroes)},
        {"current hero", HeroesCodec::LastUsedHeroIndex(record->lastUsedHeroIndex)},
        {"slot count", HeroesCodec::HeroSlotCount(record->heroSlotCount)},
        {"lock", HeroesCodec::Locked(0, knight.isLocked)},
        {"auto-use", HeroesCodec::SkillAutoUse(0, 3, knight.skillAutoUse.at(3))},
        {"enhancement, sealed", HeroesCodec::Enhancement(0, knight, true)},
        {"equipment", HeroesCodec::EquipmentSlot(0, "Ring", &knight.equipments.at("Ring"))},
        {"learned skill", HeroesCodec::LearnedSkill(0, knight, 11)},
        {"skill upgrade", HeroesCodec::SkillUpgrade(0, knight, 3)},
        {"hp and mp", HeroesCodec::HpMp(0, knight)},
        {"cool-downs", HeroesCodec::SkillCooldowns(0, knight)},
        {"inventory", InventoryCodec::Inventory(*record->inventory)},
        {"items", InventoryCodec::Items(record->inventory->items)},
        {"shop", ShopCodec::Cooldown("heroGold1", record->shop->generalShopCooldowns.at("heroGold1"))},
        {"party", PartyCodec::CurrentPartyLeader(record->party->currentPartyLeader)},
        {"auto-sell", AutoSellCodec::List(autoSell)},
        {"renumbered roster", UserNodeCodec::RenumberedRoster(*record)},
    };
    for (const auto& builder : builders) {
        SCOPED_TRACE(builder.name);
        // Without this check a builder that returned no entries would pass, as the loop below
        // would have nothing to compare.
        EXPECT_FALSE(builder.updates.empty());
        for (const auto& [path, value] : builder.updates) {
            SCOPED_TRACE(path);
            const json* stored = At(whole, path);
            // Fatal because the next line dereferences the pointer; it ends the whole test, so
            // rows after the first missing path are not checked in that run.
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(*stored, value);
        }
    }
    // A cleared slot removes the node the two leaves of a filled one live in.
    const UpdateMap cleared = HeroesCodec::EquipmentSlot(0, "Ring", nullptr);
    // Clearing is one entry with a null value, which in a multi-path update means removal. The
    // path is looked up in the whole form to show that it names the existing slot node, since
    // removing a wrong path would go unnoticed.
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_TRUE(cleared.begin()->second.is_null());
    EXPECT_NE(At(whole, cleared.begin()->first), nullptr);
    // Code that needs only the path must get the one the builder writes to.
    EXPECT_EQ(AccountCodec::DeviceIdPath(), AccountCodec::DeviceId("x").begin()->first);
}

// A text from outside used as a key never reaches another node: the builders refuse it.
TEST(Codecs, AnOfferKeyOrASlotNameThatIsNotOneKeyIsRefused) {
    // The first text would split into two keys, and the empty one names no key at all, so the
    // update would land on a parent or on some other node.
    for (const std::string bad : {"heroGold/1", "a.b", "#", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)ShopCodec::Cooldown(bad, 1), platform::database::InvalidPathError);
        // Clearing is refused as well: a null written to a wrongly built path would delete
        // whatever is stored there.
        EXPECT_THROW((void)HeroesCodec::EquipmentSlot(0, bad, nullptr), platform::database::InvalidPathError);
    }
}

// The creation document holds nothing the whole form of the same record would not: its values
// are the whole form's, less what later writers create.
TEST(Codecs, TheCreationDocumentIsPartOfTheWholeForm) {
    const std::shared_ptr<UserData> record = FullRecord();
    // Emptied before both forms are built, so the later check that the document has no
    // skillAutoUse is made for a hero without such entries.
    record->heroes[0]->skillAutoUse.clear();
    const json whole = UserNodeCodec::Node(*record);
    const json document = UserNodeCodec::CreationDocument(*record);
    // A std::function, because the lambda has to call itself by name. It descends through
    // non-empty objects and treats everything else as a leaf, so a non-empty array is compared as
    // a whole and not element by element.
    std::function<void(const json&, const std::string&)> visit = [&](const json& value, const std::string& path) {
        if (value.is_object() && !value.empty()) {
            // The path is built in the form that At takes: from the empty root, "heroes" comes
            // first without a leading slash, then "heroes/0", and so on.
            for (auto it = value.begin(); it != value.end(); ++it) visit(it.value(), path.empty() ? it.key() : path + "/" + it.key());
            return;
        }
        if ((value.is_object() || value.is_array()) && value.empty()) return;  // stores nothing
        SCOPED_TRACE(path);
        const json* stored = At(whole, path);
        // Returns from this visit only, so the leaves beside a missing one are still checked.
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(*stored, value);
    };
    visit(document, "");
    for (const char* later : {"party", "shop", "autoSellItemIds"}) EXPECT_FALSE(document.contains(later)) << later;
    // The document is const, and operator[] on a const json requires the key to exist, so this
    // line and the loop below rely on "field" and on hero "0" being in the document.
    EXPECT_FALSE(document["field"].contains("pvpModeActive"));
    for (const char* later : {"skillAutoUse", "skillCooldowns", "lastHP", "totalEnhanceCost", "skillEnhanceCosts"}) {
        EXPECT_FALSE(document["heroes"]["0"].contains(later)) << later;
    }
    std::set<std::string> top;
    for (auto it = document.begin(); it != document.end(); ++it) top.insert(it.key());
    // Checked in one direction: a branch announced as created must be in the document, while extra
    // top-level keys in the document are not reported here.
    for (std::string_view created : UserNodeCodec::CreatedBranches()) EXPECT_TRUE(top.contains(std::string(created))) << created;
}

// The published record: its keys are the key table's, the ones it shares with a hero node the
// hero node's texts, and the write time stands where the record's empty text would.
TEST(Codecs, TheFieldHeroRecordIsWrittenWithItsKeyTable) {
    // The bot flag is left unset on purpose of the check below, which expects it to be written as
    // false rather than left out.
    FieldHeroData record;
    record.heroUniqueId = 12;
    record.enhanceLevel = 3;
    record.isSealed = true;
    record.equipment = {{"Ring", {205, 1}}};
    record.skills = {{3, 2}};
    record.skillAutoUse = {{3, false}};
    record.currentFieldId = 4;
    record.accountLevel = 9;
    record.nickname = "ann";
    record.isPvPModeActive = true;
    record.partyLeader = "cy";
    record.combatPower = 1234;
    const json update = FieldHeroCodec::Update(record, 99);
    using Keys = FieldHeroCodec::Keys;
    // A braced list of pairs that start with a text becomes a JSON object, so the skills are
    // expected as an object keyed by the decimal text of the id, "3", not as an array. Equality
    // covers the whole update, so an additional key fails too.
    const json expected = {{Keys::HeroUniqueId, 12},    {Keys::EnhanceLevel, 3},  {Keys::IsSealed, true},
                           {Keys::Nickname, "ann"},      {Keys::LastUpdateTime, 99}, {Keys::CurrentFieldId, 4},
                           {Keys::AccountLevel, 9},      {Keys::IsBot, false},     {Keys::IsPvPModeActive, true},
                           {Keys::PartyLeader, "cy"},    {Keys::CombatPower, 1234},
                           {Keys::Equipment, {{"Ring", {{Keys::ItemUniqueId, 205}, {Keys::EnhanceLevel, 1}}}}},
                           {Keys::Skills, {{"3", 2}}}, {Keys::SkillAutoUse, {{"3", false}}}};
    EXPECT_EQ(update, expected);
    const json hero = HeroesCodec::HeroNode(*FullRecord()->heroes[0]);
    // These keys occur in both the hero node and the published record; renaming one in only one of
    // the two places fails here.
    for (std::string_view shared : {Keys::HeroUniqueId, Keys::EnhanceLevel, Keys::IsSealed, Keys::Skills, Keys::SkillAutoUse}) {
        EXPECT_TRUE(hero.contains(std::string(shared))) << shared;
    }
    EXPECT_TRUE(ProfileCodec::Node(ProfileData{}).contains(std::string(Keys::Nickname)));
    // The time argument is passed through as given, whether a plain number as above or the
    // server's timestamp placeholder.
    EXPECT_EQ(FieldHeroCodec::Update(record, platform::database::ServerValue::Timestamp())[Keys::LastUpdateTime],
              platform::database::ServerValue::Timestamp());
}

// The publication's update as it was built afresh for every publication, the reference the kept
// update is held to.
json FreshFieldHeroUpdate(const FieldHeroData& record, const json& lastUpdateTime) {
    using Keys = FieldHeroCodec::Keys;
    // Spelled out key by key without calling the codec's own builders, so an error there cannot
    // cancel out in the comparison. A field added to the published record has to be added here
    // too.
    json update = json::object();
    update[Keys::HeroUniqueId] = record.heroUniqueId;
    update[Keys::EnhanceLevel] = record.enhanceLevel;
    update[Keys::IsSealed] = record.isSealed;
    update[Keys::Nickname] = record.nickname;
    update[Keys::LastUpdateTime] = lastUpdateTime;
    update[Keys::CurrentFieldId] = record.currentFieldId;
    update[Keys::AccountLevel] = record.accountLevel;
    update[Keys::IsBot] = record.isBot;
    update[Keys::IsPvPModeActive] = record.isPvPModeActive;
    update[Keys::PartyLeader] = record.partyLeader;
    update[Keys::CombatPower] = record.combatPower;
    // Started as an object, as are the two maps below, so that an empty map gives {} and not the
    // null of a default json value.
    json equipment = json::object();
    for (const auto& [slot, item] : record.equipment) {
        equipment[slot] = {{Keys::ItemUniqueId, item.itemUniqueId}, {Keys::EnhanceLevel, item.enhanceLevel}};
    }
    update[Keys::Equipment] = equipment;
    json skills = json::object();
    // JSON object keys are text, so the integer ids go in as decimal strings.
    for (const auto& [id, level] : record.skills) skills[std::to_string(id)] = level;
    update[Keys::Skills] = skills;
    json autoUse = json::object();
    for (const auto& [id, flag] : record.skillAutoUse) autoUse[std::to_string(id)] = flag;
    update[Keys::SkillAutoUse] = autoUse;
    return update;
}

// One kept update written again after each kind of change, in turn: each time it is the update
// built afresh, values, kinds and keys alike.
TEST(Codecs, TheKeptFieldHeroUpdateIsTheFreshOneAfterEveryChange) {
    FieldHeroData record;
    record.heroUniqueId = 12;
    record.enhanceLevel = 3;
    record.equipment = {{"Ring", {205, 1}}, {"Weapon", {101, 4}}};
    // Ids 3 and 10 sort differently in the two forms: the record's map has 3 first, while the JSON
    // object, ordered by text, has "10" before "3". Code that walks both side by side has to allow
    // for that.
    record.skills = {{3, 2}, {10, 1}};
    record.skillAutoUse = {{3, true}, {10, false}};
    record.currentFieldId = 4;
    record.accountLevel = 9;
    record.nickname = "ann";
    record.combatPower = 1234;
    const json placeholder = platform::database::ServerValue::Timestamp();
    json time = 1000;
    // The steps run in this order on one record, and each starts from what the earlier ones left.
    // Some keep the count and change only the keys: the slots go from Armor and Ring to Armor and
    // Helmet, still two, so comparing sizes would not reveal the change. The skill swap replaces 3
    // by 30 in the levels but not in the auto-use map, so the two hold different ids from then on.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"numbers and flags", [&] { record.combatPower = 1300; record.isSealed = true; record.isPvPModeActive = true; time = 2000; }},
        {"a text", [&] { record.nickname = "bob"; record.partyLeader = "cy"; }},
        {"a text past its room", [&] { record.nickname = std::string(40, 'n'); record.partyLeader = std::string(60, 'p'); }},
        {"a text emptied", [&] { record.partyLeader.clear(); }},
        {"an item's values", [&] { record.equipment["Ring"] = {206, 2}; }},
        {"an item added", [&] { record.equipment["Armor"] = {301, 0}; }},
        {"an item removed", [&] { record.equipment.erase("Weapon"); }},
        {"an item swapped for another slot", [&] { record.equipment.erase("Ring"); record.equipment["Helmet"] = {401, 5}; }},
        {"a skill's level", [&] { record.skills[10] = 2; record.skillAutoUse[10] = true; }},
        {"a skill added", [&] { record.skills[9] = 1; record.skillAutoUse[9] = false; }},
        {"a skill swapped", [&] { record.skills.erase(3); record.skills[30] = 4; }},
        {"a skill removed", [&] { record.skills.erase(9); record.skillAutoUse.erase(9); }},
        {"the maps emptied", [&] { record.equipment.clear(); record.skills.clear(); record.skillAutoUse.clear(); }},
        {"the maps filled again", [&] { record.equipment = {{"Ring", {205, 1}}}; record.skills = {{3, 2}}; record.skillAutoUse = {{3, true}}; }},
        {"the placeholder time", [&] { time = placeholder; }},
        {"a time again", [&] { time = 3000; }},
        {"a text time", [&] { time = "later"; }},
        {"a number time", [&] { time = 4000; }},
        {"another hero", [&] {
             // Changes id, level and all three maps in one step; skill 42 has a level but no
             // auto-use entry, so the two maps again differ in size.
             record.heroUniqueId = 40;
             record.enhanceLevel = 0;
             record.equipment = {{"Boots", {501, 7}}};
             record.skills = {{41, 1}, {42, 3}};
             record.skillAutoUse = {{41, false}};
         }},
    };
    // Declared outside the loop, since the test is about what remains from the previous write; a
    // new object per pass would only test the first write.
    FieldHeroCodec::KeptUpdate kept;
    for (const auto& [change, apply] : changes) {
        apply();
        const json& update = kept.Update(record, time);
        EXPECT_EQ(update, FreshFieldHeroUpdate(record, time)) << "after " << change;
        // Equality alone treats the numbers 3 and 3.0 as the same; their dumped texts differ, so
        // this also catches a value kept with the wrong number kind.
        EXPECT_EQ(update.dump(), FieldHeroCodec::Update(record, time).dump()) << "after " << change;
    }
}

// The inventory branch as it was built afresh for every save, the reference the kept one is
// held to.
UpdateMap FreshInventory(const InventoryData& inventory) {
    // Starts as an array so that an inventory without items gives [] and not null, which the step
    // that empties the list depends on.
    json items = json::array();
    for (const ItemInstanceData& item : inventory.items) {
        // The eight pairs form one object per item. The keys are literal texts here, so renaming
        // one in the codec shows up as a difference.
        items.push_back({{"itemUniqueId", item.itemUniqueId},
                         {"originalItemId", item.originalItemId},
                         {"enhanceLevel", item.enhanceLevel},
                         {"isLocked", item.isLocked},
                         {"equippedHeroIndex", item.equippedHeroIndex},
                         {"equippedSlot", item.equippedSlot},
                         {"totalEnhanceCost", item.totalEnhanceCost},
                         {"totalEnhanceAttempts", item.totalEnhanceAttempts}});
    }
    // The update has a single entry, the whole branch under "inventory", so size and items are
    // written together.
    return {{"inventory", {{"inventorySize", inventory.inventorySize}, {"items", items}}}};
}

// One kept inventory branch written again after each kind of change, in turn: each time it is
// the branch built afresh.
TEST(Codecs, TheKeptInventoryIsTheFreshOneAfterEveryChange) {
    InventoryData inventory;
    inventory.inventorySize = 30;
    inventory.items = {Item(101, 101, 0, false, -1, "", 0, 0), Item(205, 205, 2, true, 0, "Ring", 300, 4)};
    // The steps build on each other: two items, three after the addition, two once the middle one
    // is removed and item 301 moves from index 2 to 1, eight after six more, then none, then one.
    // Reordering them would break those that index into the list, such as the last, which needs an
    // item at index 0.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"a number and a flag", [&] { inventory.items[0].enhanceLevel = 1; inventory.items[1].isLocked = false; }},
        {"the size", [&] { inventory.inventorySize = 40; }},
        {"a text", [&] { inventory.items[0].equippedSlot = "Weapon"; inventory.items[0].equippedHeroIndex = 1; }},
        {"a text past its room", [&] { inventory.items[1].equippedSlot = std::string(40, 's'); }},
        {"an item added", [&] { inventory.items.push_back(Item(301, 300, 5, false, -1, "", 50, 1)); }},
        {"an item removed from the middle", [&] { inventory.items.erase(inventory.items.begin() + 1); }},
        {"items added at once", [&] {
             // Adds ids 400 to 405 in one step, with levels, costs and attempts 0 to 5 and the
             // even ones locked, so that no two of the new items are alike.
             for (int i = 0; i < 6; ++i) inventory.items.push_back(Item(400 + i, 400, i, i % 2 == 0, -1, "", i, i));
         }},
        {"the list emptied", [&] { inventory.items.clear(); }},
        {"the list filled again", [&] { inventory.items = {Item(7, 7, 1, false, 2, "Armor", 1, 1)}; }},
        {"a large cost", [&] { inventory.items[0].totalEnhanceCost = std::int64_t{1} << 40; }},
    };
    // Empty at first, so the first pass covers building the branch from nothing and the later
    // passes cover updating it in place.
    UpdateMap kept;
    for (const auto& [change, apply] : changes) {
        apply();
        const UpdateMap& written = InventoryCodec::Inventory(inventory, kept);
        // Compares addresses: the call must return the caller's own map and not a copy, so what
        // the next pass receives is the result of this one.
        EXPECT_EQ(&written, &kept);
        // Dumped texts are compared so that a difference in number kind counts as well; the next
        // line then holds the kept form to the overload that builds a new map.
        EXPECT_EQ(json(written).dump(), json(FreshInventory(inventory)).dump()) << "after " << change;
        EXPECT_EQ(written, InventoryCodec::Inventory(inventory)) << "after " << change;
    }
}

}  // namespace
}  // namespace game
