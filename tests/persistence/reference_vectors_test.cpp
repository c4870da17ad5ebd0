// Runs every row of the reference vectors for the player-data operations: equipment totals and
// set look-ups of the item facade, combat power, the offline reward, the roster and inventory
// prices and the account-level bonuses. Each row names an operation, its inputs and its exact
// outputs; floats compare as floats.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/world.h"
#include "persistence/account_level_bonus.h"
#include "persistence/combat_power_calculator.h"
#include "persistence/hero_data_manager.h"
#include "persistence/hero_roster_service.h"
#include "persistence/inventory_data_manager.h"
#include "persistence/item_manager.h"
#include "persistence/offline_reward_manager.h"
#include "persistence/profile_manager.h"
#include "persistence/resource_manager.h"
#include "persistence/server_time_helper.h"
#include "persistence/server_time_manager.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "support/reference_rows.h"
#include "support/log_capture.h"
#include "support/roster_fixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::EnumOf;
using testing_support::ExpectUnitStats;
using testing_support::F;
using testing_support::ItemOf;
using testing_support::ReadIf;
using testing_support::RowHandler;
using testing_support::SpecialStatsOf;
using testing_support::StatsOf;
using testing_support::UnitStatsOf;

// ---- Reading rows ----------------------------------------------------------------------------

std::vector<ItemData> ItemsOf(const json& list) {
    std::vector<ItemData> items;
    // A null list counts as an empty one, and null entries are skipped, so rows may contain both.
    if (list.is_null()) return items;
    for (const json& item : list) {
        if (!item.is_null()) items.push_back(ItemOf(item));
    }
    return items;
}

// Each field is read by its own name through `ReadIf` and not with `at`, as a row need not list
// every bonus. A field added to `ItemSetBonus` needs a line here, or the rows cannot set it.
ItemSetBonus BonusOf(const json& j) {
    ItemSetBonus b;
    ReadIf(j, "requiredPieces", b.requiredPieces);
    ReadIf(j, "bonusPhysicalAttack", b.bonusPhysicalAttack);
    ReadIf(j, "bonusPhysicalDefense", b.bonusPhysicalDefense);
    ReadIf(j, "bonusMagicalAttack", b.bonusMagicalAttack);
    ReadIf(j, "bonusMagicResist", b.bonusMagicResist);
    ReadIf(j, "bonusSTR", b.bonusSTR);
    ReadIf(j, "bonusDEX", b.bonusDEX);
    ReadIf(j, "bonusCON", b.bonusCON);
    ReadIf(j, "bonusINT", b.bonusINT);
    ReadIf(j, "bonusWIS", b.bonusWIS);
    ReadIf(j, "bonusCriticalChance", b.bonusCriticalChance);
    ReadIf(j, "bonusCriticalDamage", b.bonusCriticalDamage);
    ReadIf(j, "bonusHPRegen", b.bonusHPRegen);
    ReadIf(j, "bonusMPRegen", b.bonusMPRegen);
    ReadIf(j, "bonusAttackSpeed", b.bonusAttackSpeed);
    ReadIf(j, "bonusHitBonus", b.bonusHitBonus);
    ReadIf(j, "bonusDamageBonus", b.bonusDamageBonus);
    ReadIf(j, "bonusEvasion", b.bonusEvasion);
    ReadIf(j, "bonusCooldownReduction", b.bonusCooldownReduction);
    ReadIf(j, "bonusPenetrationRate", b.bonusPenetrationRate);
    ReadIf(j, "bonusDamageReduction", b.bonusDamageReduction);
    ReadIf(j, "bonusMoveSpeed", b.bonusMoveSpeed);
    ReadIf(j, "bonusMaxHP", b.bonusMaxHP);
    ReadIf(j, "bonusMaxMP", b.bonusMaxMP);
    ReadIf(j, "bonusMaxHPPercent", b.bonusMaxHPPercent);
    ReadIf(j, "bonusMaxMPPercent", b.bonusMaxMPPercent);
    ReadIf(j, "bonusResistFire", b.bonusResistFire);
    ReadIf(j, "bonusResistIce", b.bonusResistIce);
    ReadIf(j, "bonusResistLightning", b.bonusResistLightning);
    ReadIf(j, "bonusResistChaos", b.bonusResistChaos);
    return b;
}

// A null entry or list is left out: our lists cannot hold an empty entry.
std::vector<ItemSetData> SetsOf(const json& list) {
    std::vector<ItemSetData> sets;
    if (list.is_null()) return sets;
    for (const json& j : list) {
        if (j.is_null()) continue;
        // The reference points into the vector and is valid only until the next `emplace_back`, so
        // it must not outlive this pass of the loop.
        ItemSetData& set = sets.emplace_back();
        set.setType = EnumOf<ItemSetType>(j.at("setType"));
        // `at` throws when the key is missing, while a null value is allowed and leaves the list
        // empty. The plain `[]` on the constant object afterwards relies on that check, as it must
        // not be used with a missing key.
        if (!j.at("itemIds").is_null()) set.itemIds = j["itemIds"].get<std::vector<int>>();
        if (!j.at("setBonuses").is_null()) {
            for (const json& b : j["setBonuses"]) {
                if (!b.is_null()) set.setBonuses.push_back(BonusOf(b));
            }
        }
    }
    return sets;
}

// Unlike the item lists this one accepts no null entries: `at` throws on them. The display name is
// made up from the id, so id 7 becomes "hero 7".
std::vector<HeroInfo> CatalogueOf(const json& list) {
    std::vector<HeroInfo> heroes;
    if (list.is_null()) return heroes;
    for (const json& j : list) {
        HeroInfo& hero = heroes.emplace_back();
        hero.heroUniqueId = j.at("heroUniqueId").get<int>();
        hero.displayName = "hero " + std::to_string(hero.heroUniqueId);
        hero.heroClass = EnumOf<HeroClass>(j.at("heroClass"));
        hero.heroRarity = EnumOf<HeroRarity>(j.at("heroRarity"));
        hero.heroElement = EnumOf<ElementType>(j.at("heroElement"));
    }
    return heroes;
}

// Null and empty are kept apart: a null dictionary gives `nullopt`, which callers pass on as a
// null pointer, while `{}` gives an empty map.
std::optional<std::map<std::string, EquipmentData>> EquipmentsOf(const json& j) {
    if (j.is_null()) return std::nullopt;
    std::map<std::string, EquipmentData> equipments;
    for (const auto& [slot, entry] : j.items()) {
        if (entry.is_null()) continue;  // our map holds no empty entry
        equipments[slot] = EquipmentData{entry.at("itemUniqueId").get<int>(), entry.at("enhanceLevel").get<int>()};
    }
    return equipments;
}

// Only the id may be missing and is then 0; a row without `enhanceLevel` or `isSealed` throws.
// Null equipments leave the hero's map as constructed, since the member is a plain map that cannot
// be null.
HeroData HeroOf(const json& j) {
    HeroData hero;
    hero.heroUniqueId = j.value("heroUniqueId", 0);
    hero.originalHeroId = hero.heroUniqueId;
    hero.enhanceLevel = j.at("enhanceLevel").get<int>();
    hero.isSealed = j.at("isSealed").get<bool>();
    if (j.contains("equipments")) {
        if (auto equipments = EquipmentsOf(j["equipments"])) hero.equipments = std::move(*equipments);
    }
    return hero;
}

// The expected values come first in each comparison, so a failure message shows the row's number
// before the computed one.
void ExpectTotals(const json& out, const EquipmentStatTotals& totals) {
    EXPECT_EQ(StatsOf(out.at("BaseStats")), totals.BaseStats);
    EXPECT_EQ(out.at("PhysicalAttack").get<int>(), totals.PhysicalAttack);
    EXPECT_EQ(out.at("MagicalAttack").get<int>(), totals.MagicalAttack);
    EXPECT_EQ(out.at("PhysicalDefense").get<int>(), totals.PhysicalDefense);
    EXPECT_EQ(out.at("MagicResist").get<int>(), totals.MagicResist);
    EXPECT_EQ(SpecialStatsOf(out.at("SpecialStats")), totals.SpecialStats);
}

// Spells a form as the rows do. There is no default case, so a compiler can warn when a form is
// added; the last return is for a value outside the enum.
std::string FormName(OfflineRewardManager::TimeForm form) {
    switch (form) {
        case OfflineRewardManager::TimeForm::Minute: return "minute";
        case OfflineRewardManager::TimeForm::Hour: return "hour";
        case OfflineRewardManager::TimeForm::Day: return "day";
    }
    return "?";
}

// The row's catalogues in the current world: an item manager when the row has one (rows
// without the flag always do) and a hero catalogue when the row lists heroes.
void AddRowCatalogues(const json& in) {
    // The missing-key default is a null JSON value, which the readers turn into an empty list. A
    // row without `itemDatabase` therefore still gets an item manager, just one that knows no
    // items; only `itemManagerPresent: false` leaves it out.
    if (in.value("itemManagerPresent", true)) {
        engine::GameObject::Create("items").AddComponent<ItemManager>(
            ItemsOf(in.value("itemDatabase", json())), SetsOf(in.value("itemSetDatabase", json())),
            std::vector<std::string>{});
    }
    // It is the key that counts: with `heroCatalogue: null` a hero manager with an empty catalogue
    // exists, without the key there is none at all.
    if (in.contains("heroCatalogue")) {
        engine::GameObject::Create("heroes").AddComponent<HeroManager>(CatalogueOf(in["heroCatalogue"]),
                                                                       std::vector<ClassIconInfo>{}, "");
    }
}

// A bare world for one row, for operations that need the catalogues but no player record. It is
// built anew for each row, so no catalogue is carried over to the next.
class RowWorld {
public:
    explicit RowWorld(const json& in) {
        world.log().SetConsoleLevel(engine::LogLevel::None);
        AddRowCatalogues(in);
    }
    // Dereferences the instance, so it may be called only for rows that do have an item manager.
    [[nodiscard]] ItemManager& Items() const { return *ItemManager::Instance(); }

private:
    // The order matters: the scope refers to the world and makes it current before the constructor
    // body creates objects in it, and on destruction the scope ends before the world goes.
    engine::World world;
    engine::WorldScope scope{world};
};

// A signed-in client with the real hub and the row's catalogues, its record holding the row's
// heroes and inventory (`node` adds to the user node).
class HubRow {
public:
    explicit HubRow(const json& in, json node = json::object()) {
        client.world->log().SetConsoleLevel(engine::LogLevel::None);
        // The catalogues are in place before the hub is added and the record loaded, so whatever
        // looks up items or heroes while loading finds them.
        AddRowCatalogues(in);
        client.AddHub();
        std::vector<json> heroes;
        if (in.contains("heroes") && !in["heroes"].is_null()) {
            for (const json& hero : in["heroes"]) {
                // Only what the row states is added on top of the helper's hero; a hero without an
                // `equipments` key keeps what the helper gives it.
                json extra = {{"isSealed", hero.at("isSealed")}};
                if (hero.contains("equipments")) extra["equipments"] = hero["equipments"];
                heroes.push_back(testing_support::HeroJson(hero.at("heroUniqueId").get<int>(),
                                                           hero.at("enhanceLevel").get<int>(), extra));
            }
        }
        std::vector<json> items;
        if (in.contains("inventory") && !in["inventory"].is_null()) {
            for (const json& item : in["inventory"]) {
                items.push_back(testing_support::ItemJson(item.at("itemUniqueId").get<int>(), item.at("enhanceLevel").get<int>(),
                                                          item.at("equippedHeroIndex").get<int>(),
                                                          item.at("equippedSlot").get<std::string>()));
            }
        }
        json user = testing_support::PlayerNode(heroes, 0, 4, items);
        // A row without heroes gets a record with no `heroes` branch at all, and not one with an
        // empty branch.
        if (heroes.empty()) user.erase("heroes");
        // A merge patch goes down into objects and removes a key whose patch value is null.
        // `{"profile": {"level": 7}}` changes just the level, while `{"profile": null}` takes the
        // whole branch away, which rows use for a missing profile.
        user.merge_patch(node);
        client.LoadRecord(user);
    }
    [[nodiscard]] DataManager& Hub() const { return *client.hub; }

    // Members are built in the order of their declaration: the client needs the backend, and the
    // scope further down needs the client's world. Moving one of them would use an object before
    // it exists.
    testing_support::Backend backend;
    testing_support::HubClient client{backend, "alice", "device-a"};

private:
    engine::WorldScope scope{*client.world};
};

// ---- The operations --------------------------------------------------------------------------

std::map<std::string, RowHandler> Handlers() {
    // Keys are the operation names as the rows spell them. A handler gets the row's inputs and
    // expected outputs; the random source belongs to the common signature and is not used here.
    // Handlers that need a world build it from their row, so the rows do not depend on their
    // order.
    std::map<std::string, RowHandler> h;

    // Item facade.
    h["ItemManager.CalculateAllEquipmentStatsFromDictionary"] = [](const json& in, const json& out, engine::Random&) {
        const RowWorld world(in);
        const auto equipments = EquipmentsOf(in.at("equipments"));
        // The pointer goes into the local optional, which must live until the call returns. A null
        // dictionary arrives as a null pointer, a case the operation has to answer as well.
        ExpectTotals(out, world.Items().CalculateAllEquipmentStatsFromDictionary(equipments ? &*equipments : nullptr));
    };
    h["ItemManager.GetItemSetType"] = [](const json& in, const json& out, engine::Random&) {
        const RowWorld world(in);
        EXPECT_EQ(EnumOf<ItemSetType>(out.at("result")), world.Items().GetItemSetType(in.at("itemId").get<int>()));
    };
    h["ItemManager.GetItemDataSetType"] = [](const json& in, const json& out, engine::Random&) {
        const RowWorld world(in);
        std::optional<ItemData> item;
        if (!in.at("itemData").is_null()) item = ItemOf(in["itemData"]);
        EXPECT_EQ(EnumOf<ItemSetType>(out.at("result")), world.Items().GetItemDataSetType(item ? &*item : nullptr));
    };

    // Combat power.
    h["CombatPowerCalculator.GetClassCombatPowerBonus"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<int>(),
                  CombatPowerCalculator::GetClassCombatPowerBonus(EnumOf<HeroClass>(in.at("heroClass"))));
    };
    h["CombatPowerCalculator.GetEquipmentEnhanceBonus"] = [](const json&, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<int>(), CombatPowerCalculator::GetEquipmentEnhanceBonus());
    };
    h["CombatPowerCalculator.CalculateEquipmentScore"] = [](const json& in, const json& out, engine::Random&) {
        const RowWorld world(in);
        const auto equipments = EquipmentsOf(in.at("equipments"));
        EXPECT_EQ(out.at("result").get<int>(),
                  CombatPowerCalculator::CalculateEquipmentScore(equipments ? &*equipments : nullptr));
    };
    h["CombatPowerCalculator.CalculateCombatPower"] = [](const json& in, const json& out, engine::Random&) {
        // Everything the formula needs is passed in, so no world is built. Hero and stats may each
        // be null independently of the other.
        std::optional<HeroData> hero;
        if (!in.at("heroData").is_null()) hero = HeroOf(in["heroData"]);
        std::optional<UnitStats> stats;
        if (!in.at("calculatedStats").is_null()) stats = UnitStatsOf(in["calculatedStats"]);
        EXPECT_EQ(out.at("result").get<int>(),
                  CombatPowerCalculator::CalculateCombatPower(
                      hero ? &*hero : nullptr, stats ? &*stats : nullptr, EnumOf<HeroClass>(in.at("heroClass")),
                      EnumOf<HeroRarity>(in.at("heroRarity")), in.at("totalEquipmentScore").get<int>()));
    };
    h["CombatPowerCalculator.CalculateByHeroData"] = [](const json& in, const json& out, engine::Random&) {
        // Class and rarity are not passed here as they are in the handler above, so the row's
        // catalogues have to be present for the look-up.
        const RowWorld world(in);
        std::optional<HeroData> hero;
        if (!in.at("heroData").is_null()) hero = HeroOf(in["heroData"]);
        std::optional<UnitStats> stats;
        if (!in.at("unitStats").is_null()) stats = UnitStatsOf(in["unitStats"]);
        EXPECT_EQ(out.at("result").get<int>(),
                  CombatPowerCalculator::CalculateByHeroData(hero ? &*hero : nullptr, stats ? &*stats : nullptr));
        // The equipment part is checked by itself where a row lists it, so a mismatch shows
        // whether the score or the rest of the formula is off.
        if (out.contains("equipmentScore") && hero) {
            EXPECT_EQ(out["equipmentScore"].get<int>(), CombatPowerCalculator::CalculateEquipmentScore(&hero->equipments));
        }
    };

    // Offline reward.
    h["OfflineRewardManager.CalculateOfflineGold"] = [](const json& in, const json& out, engine::Random&) {
        const Duration duration{in.at("durationMs").get<std::int64_t>()};
        EXPECT_EQ(out.at("result").get<std::int64_t>(),
                  OfflineRewardManager::CalculateOfflineGold(duration, in.at("accountLevel").get<int>()));
    };
    h["OfflineRewardManager.CalculateMaxOfflineGold"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<std::int64_t>(),
                  OfflineRewardManager::CalculateMaxOfflineGold(in.at("accountLevel").get<int>()));
    };
    h["OfflineRewardManager.GetOfflineTimeString"] = [](const json& in, const json& out, engine::Random&) {
        // The form and its numbers are compared, not a finished text, so a change of wording does
        // not break these rows.
        const auto parts = OfflineRewardManager::TimeOf(Duration{in.at("durationMs").get<std::int64_t>()});
        EXPECT_EQ(out.at("form").get<std::string>(), FormName(parts.form));
        EXPECT_EQ(out.at("args").get<std::vector<std::int64_t>>(), parts.args);
    };

    h["ItemManager.GetAllHeroEquipmentStats"] = [](const json& in, const json& out, engine::Random&) {
        // A hero is named here by its index in the roster, so the row needs a loaded record and
        // not only the catalogues.
        const HubRow row(in);
        ExpectTotals(out, ItemManager::Instance()->GetAllHeroEquipmentStats(in.at("heroIndex").get<int>()));
    };
    h["CombatPowerCalculator.CalculateByHeroIndex"] = [](const json& in, const json& out, engine::Random&) {
        const HubRow row(in);
        const int index = in.at("heroIndex").get<int>();
        EXPECT_EQ(out.at("result").get<int>(), CombatPowerCalculator::CalculateByHeroIndex(index));
        // Rows without `stats` check the result alone. That has to stay ahead of the lines below,
        // which dereference the hero and its catalogue entry and so rely on the index being a real
        // one.
        if (!out.contains("stats")) return;
        const auto& roster = *row.Hub().HeroDataManager();
        const HeroData& hero = *roster.HeroAt(index);
        EXPECT_EQ(out.at("equipmentScore").get<int>(), CombatPowerCalculator::CalculateEquipmentScore(&hero.equipments));
        // Without an item manager the roster stats are computed with a null pointer for the worn
        // equipment, which is not the same as passing totals that are all zero.
        const std::optional<EquipmentStatTotals> worn =
            in.at("itemManagerPresent").get<bool>()
                ? std::optional(ItemManager::Instance()->GetAllHeroEquipmentStats(index))
                : std::nullopt;
        ExpectUnitStats(out["stats"], CombatPowerCalculator::CalculateRosterStats(
                                          hero, *HeroManager::Instance()->GetHeroData(hero.heroUniqueId), worn ? &*worn : nullptr));
    };

    // Offline reward, run on a hub whose server clock stands at the row's time.
    h["OfflineRewardManager.ProcessOfflineRewards"] = [](const json& in, const json& out, engine::Random&) {
        const json sessions = {{"lastActivityAt", in.at("lastActivityAt")}};  // null removes it
        // Gold starts at 0, so the balance after the call is exactly the amount paid out.
        HubRow row(in, {{"account", {{"sessions", sessions}}},
                        {"profile", {{"level", in.at("accountLevel")}}},
                        {"resources", {{"gold", 0}}}});
        auto& chat = engine::GameObject::Create("chat").AddComponent<testing_support::FakeChatManager>();
        auto& rewards = *row.Hub().OfflineManager();
        if (in.at("serverTimeReady").get<bool>()) {
            ASSERT_TRUE(testing_support::StepUntil(*row.client.world, [] { return ServerTimeHelper::IsServerTimeReady(); },
                                                   200, testing_support::kHubStep));
            const ServerTimeManager& clock = *ServerTimeManager::Instance();
            // The server time runs ahead of the device clock by some offset, which is taken off
            // the target before the clock is set. With an offset of 40 and a target of 1,000,000
            // the clock is set to 999,960, and the server time then reads 1,000,000. The assertion
            // after it makes sure that the offset stayed the same.
            const std::int64_t ahead = clock.ServerTimestamp() - row.client.world->DeviceNowMillis();
            row.backend.clock.SetMillis(in.at("ServerTimestamp").get<std::int64_t>() - ahead);
            ASSERT_EQ(clock.ServerTimestamp(), in["ServerTimestamp"].get<std::int64_t>());
        } else {
            // The world has not been stepped in this branch, so the clock is still unsynchronised
            // and the reward has to wait.
            ASSERT_FALSE(ServerTimeHelper::IsServerTimeReady());
        }
        // Capturing starts only after the setup, so warnings logged while the hub was loading are
        // not counted.
        const testing_support::LogCapture log(*row.client.world);
        rewards.ProcessOfflineRewards();
        const std::int64_t paid = row.Hub().Gold();
        // Null in the row means that gold was never added, which shows as a balance of 0.
        EXPECT_EQ(out.at("AddGold").is_null() ? 0 : out["AddGold"].get<std::int64_t>(), paid);
        if (out.at("timeString").is_null()) {
            EXPECT_TRUE(chat.systemLines.empty());
        } else {
            ASSERT_EQ(chat.systemLines.size(), 1u);
            const auto& args = out["timeString"]["args"];
            // Turns the row's time parts back into a duration: a day form with 1 and 2 gives
            // 86,400,000 + 7,200,000 = 93,600,000 ms, an hour form with 3 and 5 gives 11,100,000
            // ms. Whatever the parts had rounded away is not needed, as formatting this duration
            // gives the same parts again.
            const std::int64_t ms = out["timeString"]["form"] == "day"    ? args[0].get<std::int64_t>() * 86'400'000 + args[1].get<std::int64_t>() * 3'600'000
                                    : out["timeString"]["form"] == "hour" ? args[0].get<std::int64_t>() * 3'600'000 + args[1].get<std::int64_t>() * 60'000
                                                                          : args[0].get<std::int64_t>() * 60'000;
            EXPECT_EQ(chat.systemLines[0], OfflineRewardManager::FormatOfflineRewardMessage(
                                               paid, OfflineRewardManager::GetOfflineTimeString(Duration{ms})));
        }
        // A deferred reward logs this warning exactly once, and any other row must not log it at
        // all.
        EXPECT_EQ(out.at("deferred").get<bool>() ? 1 : 0, log.Count(engine::LogLevel::Warning, "waits for the server clock"));
    };

    // Prices.
    h["HeroRosterService"] = [](const json& in, const json& out, engine::Random&) {
        engine::World world;
        engine::WorldScope scope(world);
        HeroDataManager* manager = nullptr;
        // The presence of a key selects the case, whatever its value: `heroManager` stands for a
        // null manager, `record` for a manager without user data. Rows with neither get a record
        // with the given slot count. All three questions are asked in each case, the null manager
        // included.
        if (!in.contains("heroManager")) {
            manager = &engine::GameObject::Create("hub").AddComponent<HeroDataManager>();
            if (!in.contains("record")) {
                auto record = std::make_shared<UserData>();
                record->heroSlotCount = in.at("heroSlotCount").get<int>();
                manager->SetUserData(record);
            }
        }
        EXPECT_EQ(out.at("GetCurrentMaxHeroCount").get<int>(), HeroRosterService::GetCurrentMaxHeroCount(manager));
        EXPECT_EQ(out.at("CanExpandSlot").get<bool>(), HeroRosterService::CanExpandSlot(manager));
        EXPECT_EQ(out.at("GetSlotExpandCost").get<std::int64_t>(), HeroRosterService::GetSlotExpandCost(manager));
    };
    h["InventoryDataManager.GetInventoryExpansionCost"] = [](const json& in, const json& out, engine::Random&) {
        engine::World world;
        engine::WorldScope scope(world);
        auto& inventory = engine::GameObject::Create("hub").AddComponent<InventoryDataManager>();
        auto stored = std::make_shared<InventoryData>();
        // The current size is the only input to the price, so a bare component with this one field
        // set is enough and no hub is needed.
        stored->inventorySize = in.at("CurrentInventorySize").get<int>();
        inventory.SetInventoryData(stored);
        EXPECT_EQ(out.at("result").get<std::int64_t>(), inventory.GetInventoryExpansionCost());
    };

    // Profile levels.
    h["ProfileManager.GetRequiredExp"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<std::int64_t>(), ProfileManager::GetRequiredExp(in.at("level").get<int>()));
    };
    h["ProfileManager.GetLevelProgress"] = [](const json& in, const json& out, engine::Random&) {
        engine::World world;
        engine::WorldScope scope(world);
        auto& profile = engine::GameObject::Create("hub").AddComponent<ProfileManager>();
        // For a null profile the component is left without data, and the progress is still asked
        // for.
        if (!in.at("profile").is_null()) {
            auto data = std::make_shared<ProfileData>();
            data->level = in["profile"].at("level").get<int>();
            data->exp = in["profile"].at("exp").get<std::int64_t>();
            profile.SetProfileData(data);
        }
        // An exact comparison of floats: the row's number is first brought to single precision by
        // `F`, so the calculation must give the same bits and not just a close value.
        EXPECT_EQ(F(out.at("result")), profile.GetLevelProgress());
    };
    // The events in order; the queue keeps each path's latest value, so that is what is checked
    // of the writes.
    h["ProfileManager.AddExperience"] = [](const json& in, const json& out, engine::Random&) {
        const HubRow row(in, {{"profile", in.at("profile")}});  // null removes the branch
        DataManager& hub = row.Hub();
        // This only takes the service away from the hub. The component itself still exists and is
        // fetched below, so its queue can show that nothing was written.
        if (!in.at("databaseService").get<bool>()) hub.SetDatabaseService(nullptr);
        json events = json::array();
        engine::Subscription added = ProfileManager::OnExperienceAdded().Subscribe(
            [&](std::int64_t amount) { events.push_back({"OnExperienceAdded", amount}); });
        engine::Subscription levelUp = ProfileManager::OnLevelUp().Subscribe(
            [&](std::int32_t level, std::int64_t exp) { events.push_back({"OnLevelUp", level, exp}); });
        game::DatabaseService* database = row.client.hub->GetComponent<game::DatabaseService>();
        // Loading the record may already have queued writes, so the check below measures the
        // growth and not the absolute count.
        const std::size_t queuedBefore = database->pendingUpdates().Count(row.client.userId);

        hub.AddExperience(in.at("amount").get<std::int64_t>());
        EXPECT_EQ(out.at("Level").get<int>(), hub.AccountLevel());
        EXPECT_EQ(out.at("Experience").get<std::int64_t>(), hub.AccountExp());
        EXPECT_EQ(out.at("events"), events);
        std::map<std::string, json> latest;
        // Later writes overwrite earlier ones to the same path: 50 and then 90 at `profile/exp`
        // leave one entry with 90, as the queue does. The count below adds up only if none of
        // these paths was queued before the call.
        for (const json& write : out.at("queuedWrites")) latest[write[0].get<std::string>()] = write[1];
        EXPECT_EQ(database->pendingUpdates().Count(row.client.userId), queuedBefore + latest.size());
        for (const auto& [path, value] : latest) {
            SCOPED_TRACE(path);
            const json* queued = database->pendingUpdates().Find(row.client.userId, path);
            // Stops here when the path is missing, because the next line dereferences the pointer.
            ASSERT_NE(queued, nullptr);
            EXPECT_EQ(*queued, value);
        }
    };

    // Account bonuses.
    h["AccountLevelBonus"] = [](const json& in, const json& out, engine::Random&) {
        const int level = in.at("accountLevel").get<int>();
        // The four bonuses depend on the level alone, so no world is needed; as above, the floats
        // must match exactly.
        EXPECT_EQ(F(out.at("GetExpBonus")), AccountLevelBonus::GetExpBonus(level));
        EXPECT_EQ(F(out.at("GetGoldBonus")), AccountLevelBonus::GetGoldBonus(level));
        EXPECT_EQ(F(out.at("GetDropRateBonus")), AccountLevelBonus::GetDropRateBonus(level));
        EXPECT_EQ(F(out.at("GetOfflineRewardBonus")), AccountLevelBonus::GetOfflineRewardBonus(level));
    };
    return h;
}

// The data directory comes from a macro that the build has to define. The link between a row and
// its code is the operation name, so a name used in these files has to match a key of `Handlers()`
// letter for letter.
TEST(ReferenceVectors, EveryRowOfThePlayerDataOperationsMatches) {
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/rules",
                                      {"equipment_and_combat_power.jsonl", "skills_and_progression.jsonl"}, Handlers());
}

}  // namespace
}  // namespace game
