// The shop's rows of data/screens/shop.jsonl through the row driver, on the real hub: the price
// tables, the purchases (each on a freshly loaded record, checking that a refused purchase
// changes no balance, roster, inventory or cool-down and that a purchase takes exactly its
// price), the cool-downs on the server clock, the time text and the item names.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

#include "persistence/auto_sell_manager.h"
#include "persistence/inventory_data_manager.h"
#include "persistence/item_manager.h"
#include "persistence/server_time_manager.h"
#include "persistence/shop_data_manager.h"
#include "platform/localization.h"
#include "rules/enum_names.h"
#include "rules/hero_manager.h"
#include "support/hub_fixture.h"
#include "support/reference_rows.h"
#include "support/roster_fixture.h"
#include "ui/shop_localization.h"
#include "ui/shop_purchase_service.h"

namespace {

using game::PurchaseErrorType;
using game::ShopDataManager;
using game::ShopLocalization;
using game::ShopPurchaseService;
using testing_support::json;

// Heroes on sale get ids from 100 up in Prepare, so an owned hero with id 99 can never share an id
// with one being bought.
constexpr int kRosterKind = 99;  // the kind of the heroes the player owns, on sale in no rarity
const std::string kGeneral(ShopDataManager::kGeneralShopType);

// Walks the enumerators from 0 up to NotImplemented and compares their names. This relies on
// NotImplemented being the highest value: an enumerator placed after it would not be found here.
PurchaseErrorType ErrorOf(const json& name) {
    for (int e = 0; e <= static_cast<int>(PurchaseErrorType::NotImplemented); ++e) {
        if (game::ToString(static_cast<PurchaseErrorType>(e)) == name.get<std::string>()) return static_cast<PurchaseErrorType>(e);
    }
    // A name that matches no enumerator stops the row with an exception, so a misspelt row cannot
    // pass as some other error.
    throw std::runtime_error("unknown purchase error " + name.dump());
}

// A language role as a code of the game's locales.
std::string CodeOf(const json& role) {
    // Only English and Japanese are told apart; whatever other name a row gives ends up as the
    // default code.
    const std::string name = role.get<std::string>();
    if (name == "English") return std::string(platform::LocaleCodes::English);
    if (name == "Japanese") return std::string(platform::LocaleCodes::Japanese);
    return std::string(platform::LocaleCodes::Default);
}

// The rows name the key of a grade by a placeholder: "grade<N>".
int GradeOfKey(const json& placeholder) { return std::stoi(placeholder.get<std::string>().substr(5)); }

// One fixture serves the whole run of rows, so state carries over from row to row unless Prepare
// resets it. A purchase handler calls Prepare first, which ends by storing `before`, then makes
// the purchase, then compares Now() with `before`.
class ShopRows : public testing_support::HubTest {
protected:
    // The catalogues and the fake chat are put into the world before the hub is added, and the
    // nickname is registered last.
    void SetUp() override {
        std::vector<game::HeroInfo> heroes(1);
        heroes[0].heroUniqueId = kRosterKind;
        heroes[0].displayName = "Owned";
        heroes[0].heroRarity = static_cast<game::HeroRarity>(9);
        heroCatalogue = &engine::GameObject::Create("Heroes").AddComponent<game::HeroManager>(
            heroes, std::vector<game::ClassIconInfo>{}, "");
        // Four items of each rarity 0 to 4, announced to everyone when found.
        std::vector<game::ItemData> items;
        // An item id is rarity * 1000 + k, so the third item of rarity 2 is 2003. The equipment
        // handler rebuilds the same id from a zero-based selection index, so the two formulas must
        // change together.
        for (int rarity = 0; rarity <= 4; ++rarity) {
            for (int k = 1; k <= 4; ++k) {
                game::ItemData item = testing_support::CatalogueItem(rarity * 1000 + k, static_cast<game::ItemRarity>(rarity),
                                                                     game::EquipmentSlot::Ring);
                // Without this flag the equipment handler's check that nothing was announced would
                // prove little, since the item would not ask for an announcement in the first
                // place.
                item.globalAcquisitionNotification = true;
                items.push_back(item);
            }
        }
        engine::GameObject::Create("Items").AddComponent<game::ItemManager>(items, std::vector<game::ItemSetData>{},
                                                                            std::vector<std::string>{});
        chat = &engine::GameObject::Create("ChatManager").AddComponent<testing_support::FakeChatManager>();
        AddHub();
        RegisterNickname("ann");
    }

    // A record with the row's balances, roster and inventory; `length` heroes of `rarity` on sale.
    void Prepare(const json& in, int rarity) {
        // Keys a row leaves out fall back to defaults, so an empty object gives one owned hero,
        // room for ten, no items and no money. The cool-down handler relies on this.
        std::vector<json> roster(static_cast<std::size_t>(in.value("heroCount", 1)), testing_support::HeroJson(kRosterKind));
        const bool full = in.value("inventoryFull", false);
        // A full inventory is five items, which goes with the 5 passed last to PlayerNode; change
        // one and the other has to follow.
        std::vector<json> items(full ? 5 : 0, testing_support::ItemJson(1));
        json node = testing_support::PlayerNode(roster, 0, in.value("maxHeroCount", 10), items, in.value("gold", std::int64_t{0}), 5);
        // Cash is written into the finished node because the PlayerNode call is given only the
        // gold. It has to be there before LoadRecord reads the node.
        node["resources"]["cash"] = in.value("cash", 0);
        client.LoadRecord(node);
        // A record without a shop branch leaves the store's times as they were: start clean.
        Hub().ShopDataManager()->ClearShopData();
        game::HeroManager& catalogue = *heroCatalogue;
        // Drops the heroes the previous row put on sale and keeps entry 0, the kind the player
        // owns. Without this the lists of successive rows would pile up.
        catalogue.heroList.resize(1);
        for (int i = 0; i < in.value("listLength", 0); ++i) {
            game::HeroInfo& hero = catalogue.heroList.emplace_back();
            // The id and the name both come from the position: selection index 2 is id 102, "Hero
            // 2". The hero handler checks the result against these same formulas.
            hero.heroUniqueId = 100 + i;
            hero.displayName = fmt::format("Hero {}", i);
            hero.heroRarity = static_cast<game::HeroRarity>(rarity);
        }
        // An earlier row may have left the clock reset, so it is first brought to ready and only
        // then reset again for a row that wants it unready. In the other order ReadyClock would
        // undo the reset.
        ReadyClock();
        if (!in.value("serverTimeReady", true)) game::ServerTimeManager::Instance()->ResetForNewUser();
        // Taken last, since loading the record, clearing the shop and stepping the world may all
        // change what is counted here.
        before = Now();
    }

    // Steps the world until the clock reports ready. The assertion sits in a void helper, so a
    // timeout records a failure and leaves this helper only, not the caller.
    void ReadyClock() {
        game::ServerTimeManager* clock = game::ServerTimeManager::Instance();
        ASSERT_TRUE(testing_support::StepUntil(*client.world, [&] { return clock->IsServerTimeReady(); }, 40,
                                               testing_support::kHubStep));
    }

    // A snapshot by value: the cool-down map is copied too, so a purchase made later cannot change
    // a snapshot already taken.
    struct Holdings {
        std::int64_t gold = 0;
        std::int32_t cash = 0;
        std::int64_t consumed = 0;
        int heroes = 0;
        int items = 0;
        std::map<std::string, std::int64_t> cooldowns;
    };
    // Fills Holdings by position, so the order of the values here must follow the order of its
    // members.
    [[nodiscard]] Holdings Now() const {
        const game::ResourceManager& r = *Hub().ResourceManager();
        return {r.Gold(), r.Cash(), r.TotalCashConsumed(), Hub().HeroDataManager()->HeroCount(),
                Hub().InventoryDataManager()->UsedSlots(), Hub().ShopDataManager()->GeneralShopCooldowns()};
    }

    // A refused purchase leaves everything as it was; a purchase takes its price and grants one.
    void ExpectOutcome(const json& out, const game::ShopPurchaseResult& result, bool goldPrice, bool grantsHero) {
        EXPECT_EQ(result.Success, out.at("Success").get<bool>());
        EXPECT_EQ(result.ErrorType, ErrorOf(out.at("ErrorType")));
        const Holdings after = Now();
        // Rows give end balances only where they matter. Where present they are checked in
        // addition to the differences below.
        if (out.contains("gold")) {
            EXPECT_EQ(after.gold, out["gold"].get<std::int64_t>());
        }
        if (out.contains("cash")) {
            EXPECT_EQ(after.cash, out["cash"].get<std::int32_t>());
        }
        // Returns before the price is read, because `at` throws on a missing key and a refused row
        // need not carry a price.
        if (!result.Success) {
            EXPECT_EQ(after.gold, before.gold);
            EXPECT_EQ(after.cash, before.cash);
            EXPECT_EQ(after.consumed, before.consumed);
            EXPECT_EQ(after.heroes, before.heroes);
            EXPECT_EQ(after.items, before.items);
            EXPECT_EQ(after.cooldowns, before.cooldowns);
            return;
        }
        const std::int64_t price = out.at("price").get<std::int64_t>();
        // Only the currency paid in may move. With a price of 300 in gold, gold falls by 300 while
        // cash and consumed cash stay put; with 300 in cash, cash falls by 300, consumed cash
        // rises by 300 and gold stays.
        EXPECT_EQ(before.gold - after.gold, goldPrice ? price : 0);
        EXPECT_EQ(before.cash - after.cash, goldPrice ? 0 : price);
        EXPECT_EQ(after.consumed - before.consumed, goldPrice ? 0 : price);
        // Exactly one of the two counts rises by one: the roster for a hero, the inventory for an
        // item. Cool-downs after a successful purchase are left to the hero handler.
        EXPECT_EQ(after.heroes - before.heroes, grantsHero ? 1 : 0);
        EXPECT_EQ(after.items - before.items, grantsHero ? 0 : 1);
    }

    // Kept so that Prepare can rewrite the hero list in place for the next row instead of adding
    // another catalogue.
    game::HeroManager* heroCatalogue = nullptr;
    testing_support::FakeChatManager* chat = nullptr;
    // The state just before the purchase. A handler that changes the hub after Prepare has to take
    // it again, as the equipment handler does.
    Holdings before;
};

TEST_F(ShopRows, TheShopRowsHold) {
    // Builds the handler for either currency. The returned lambda copies `gold`, because the
    // parameter is gone by the time the rows run; a reference to it would dangle.
    const auto heroPurchase = [&](bool gold) {
        return [&, gold](const json& in, const json& out, engine::Random&) {
            const int rarity = static_cast<int>(testing_support::EnumOf<game::HeroRarity>(in.at("rarity")));
            Prepare(in, rarity);
            ShopPurchaseService service;
            const auto hero = static_cast<game::HeroRarity>(rarity);
            const int index = in.at("selectionIndex").get<int>();
            game::ShopPurchaseResult result;
            // For a row without managers the purchase runs with an empty world in scope, so the
            // service finds no hub there. The scope closes before ExpectOutcome, which then
            // confirms that the real hub was left untouched.
            if (!in.at("managersPresent").get<bool>()) {
                engine::World bare;
                engine::WorldScope scope(bare);
                result = gold ? service.ProcessHeroGoldPurchase(hero, index, "en") : service.ProcessHeroCashPurchase(hero, index, "en");
            } else {
                result = gold ? service.ProcessHeroGoldPurchase(hero, index, "en") : service.ProcessHeroCashPurchase(hero, index, "en");
            }
            ExpectOutcome(out, result, gold, true);
            const json& started = out.at("cooldownStarted");
            const auto& cooldowns = Hub().ShopDataManager()->GeneralShopCooldowns();
            // Prepare cleared the cool-downs, so whatever is stored now was started by this
            // purchase. Null in the row means that none may have started.
            if (started.is_null()) {
                EXPECT_TRUE(cooldowns.empty());
            } else {
                // Fatal on purpose: the lines below dereference begin(), which is not allowed on
                // an empty map.
                ASSERT_EQ(cooldowns.size(), 1u);
                EXPECT_EQ(cooldowns.begin()->first, ShopDataManager::GetHeroGoldCooldownKey(GradeOfKey(started)));
                // The stored time comes from the running clock, which the row cannot know, so it
                // is only required to be set.
                EXPECT_GT(cooldowns.begin()->second, 0);
            }
            if (result.Success) {
                EXPECT_EQ(result.ItemName, fmt::format("Hero {}", index));
                EXPECT_EQ(result.ItemId, 100 + index);
            }
        };
    };
    // The keys are the names under which the rows refer to the code they test, so they must match
    // the row file letter for letter.
    const std::map<std::string, testing_support::RowHandler> handlers = {
        {"ShopPurchaseService",
         [](const json& in, const json& out, engine::Random&) {
             const int grade = in.at("gradeIndex").get<int>();
             EXPECT_EQ(ShopPurchaseService::GetHeroGoldPrice(grade), out.at("GetHeroGoldPrice").get<std::int64_t>());
             EXPECT_EQ(ShopPurchaseService::GetHeroCashPrice(grade), out.at("GetHeroCashPrice").get<std::int32_t>());
             EXPECT_EQ(ShopPurchaseService::GetEquipmentCashPrice(grade), out.at("GetEquipmentCashPrice").get<std::int32_t>());
             EXPECT_EQ(ShopPurchaseService::GetLuckyGoldBoxPrice(grade), out.at("GetLuckyGoldBoxPrice").get<std::int32_t>());
             const auto range = ShopPurchaseService::GetLuckyGoldPayoutRange(grade);
             // The extra parentheses keep the comma inside the braces from splitting the macro's
             // arguments.
             EXPECT_EQ((std::vector<int>{range.lowest, range.bound}), testing_support::IntsOf(out.at("LuckyBoxPayoutRange")));
             EXPECT_EQ(ShopDataManager::GetHeroGoldCooldownMilliseconds(grade),
                       out.at("ShopDataManager.GetHeroGoldCooldownMilliseconds").get<std::int64_t>());
             // The row holds "grade<N>" in place of the real key, so both sides go through the
             // same function. This shows that the grade leads to the key of grade N, not how that
             // key is spelt.
             EXPECT_EQ(ShopDataManager::GetHeroGoldCooldownKey(grade),
                       ShopDataManager::GetHeroGoldCooldownKey(GradeOfKey(out.at("ShopDataManager.GetHeroGoldCooldownKey"))));
         }},
        {"ShopPurchaseService.ProcessHeroGoldPurchase", heroPurchase(true)},
        {"ShopPurchaseService.ProcessHeroCashPurchase", heroPurchase(false)},
        {"ShopPurchaseService.ProcessEquipmentPurchase",
         [&](const json& in, const json& out, engine::Random&) {
             // The catalogue never hands out a missing entry; such a row has nothing to stand on.
             if (in.at("entryMissing").get<bool>()) return;
             const auto rarity = testing_support::EnumOf<game::ItemRarity>(in.at("rarity"));
             Prepare(in, 0);
             // The index counts from zero and the ids from one: rarity 3 with index 1 is item
             // 3002, named "Item 3002".
             const int index = in.at("selectionIndex").get<int>();
             // Marked for automatic sale, yet a bought item stays, and it is never announced.
             const int itemId = static_cast<int>(rarity) * 1000 + index + 1;
             Hub().AutoSellManager()->ToggleAutoSell(itemId);
             // Taken again because the automatic sale was switched on after Prepare took its
             // snapshot.
             before = Now();
             ShopPurchaseService service;
             game::ShopPurchaseResult result;
             if (!in.at("managersPresent").get<bool>()) {
                 engine::World bare;
                 engine::WorldScope scope(bare);
                 result = service.ProcessEquipmentPurchase(rarity, index, "en");
             } else {
                 result = service.ProcessEquipmentPurchase(rarity, index, "en");
             }
             // Equipment is paid in cash and adds to the inventory, hence false for both the gold
             // price and the hero. The item count rising by one also shows that the marked item
             // was not sold at once.
             ExpectOutcome(out, result, false, false);
             if (result.Success) {
                 EXPECT_EQ(result.ItemId, itemId);
                 EXPECT_EQ(result.ItemName, fmt::format("Item {}", itemId));
                 EXPECT_TRUE(out.at("AddItemArgs").at("skipAutoSell").get<bool>());
                 EXPECT_NE(Hub().InventoryDataManager()->Inventory().back().itemUniqueId, 0);
                 // The bought item is expected at the end of the inventory, so the last entry must
                 // carry its id.
                 EXPECT_EQ(Hub().InventoryDataManager()->Inventory().back().itemUniqueId, itemId);
             }
             // Stands outside the success branch, so it holds for refused rows as well. The list
             // is not emptied between rows, so an announcement from an earlier row would show up
             // here too.
             EXPECT_TRUE(chat->announcements.empty());
         }},
        {"ShopPurchaseService.ProcessLuckyGoldPurchase",
         [&](const json& in, const json& out, engine::Random& random) {
             Prepare(in, 0);
             const int grade = in.at("gradeIndex").get<int>();
             // The purchase draws from the world's generator: it takes the row's script.
             client.world->random() = random;
             ShopPurchaseService service;
             std::vector<std::string> announced;
             // Subscribed before the purchase, and held in a named variable so that the
             // subscription is still alive when the purchase reports success.
             engine::Subscription success = service.OnPurchaseSuccess().Subscribe([&](const std::string& t) { announced.push_back(t); });
             game::ShopPurchaseResult result;
             if (!in.at("resourceManager").get<bool>()) {
                 engine::World bare;
                 engine::WorldScope scope(bare);
                 result = service.ProcessLuckyGoldPurchase(grade);
             } else {
                 result = service.ProcessLuckyGoldPurchase(grade);
             }
             // Hands the generator back in the state the draws left it in. This must come before
             // the script is cleared, or the copy would lose what remains of it; the clearing
             // keeps leftovers from reaching later rows.
             random = client.world->random();
             client.world->random().ClearScript();
             EXPECT_EQ(result.Success, out.at("Success").get<bool>());
             EXPECT_EQ(result.ErrorType, ErrorOf(out.at("ErrorType")));
             // ExpectOutcome does not fit here: it expects one currency to fall and a hero or item
             // to be granted, while this purchase pays out gold. The end balances are compared
             // directly instead.
             EXPECT_EQ(Now().gold, out.at("gold").get<std::int64_t>());
             EXPECT_EQ(Now().cash, out.at("cash").get<std::int32_t>());
             // A refused purchase must send no success text, and the payout fields of the row are
             // not read for it.
             if (!result.Success) {
                 EXPECT_TRUE(announced.empty());
                 return;
             }
             const auto range = ShopPurchaseService::GetLuckyGoldPayoutRange(grade);
             EXPECT_EQ((std::vector<int>{range.lowest, range.bound}), testing_support::IntsOf(out.at("drawRange")));
             const std::int64_t amount = out.at("amount").get<std::int64_t>();
             // The whole payout lands in gold: 100 before and an amount of 250 must leave 350.
             EXPECT_EQ(Now().gold - before.gold, amount);
             EXPECT_EQ(result.ItemId, out.at("ItemId").get<int>());
             // Unlike the hero and equipment purchases, this call is given no language, so the
             // expected texts are built for the current one.
             const std::string code = ShopLocalization::GetCurrentLanguageCode();
             EXPECT_EQ(result.ItemName, ShopLocalization::FormatLuckyGoldAmount(out.at("ItemNameArgs")[0].get<std::int64_t>(), code));
             // Comparing whole lists also requires that success was announced exactly once.
             EXPECT_EQ(announced, (std::vector<std::string>{
                                      ShopLocalization::FormatLuckyGoldSuccess(out.at("successArgs")[0].get<std::int64_t>(), code)}));
         }},
        {"ShopPurchaseService.GetRemainingCooldown",
         [&](const json& in, const json& out, engine::Random&) {
             const int grade = in.at("gradeIndex").get<int>();
             ShopPurchaseService service;
             // These rows need neither a record nor a clock, so they ask within an empty world and
             // return before Prepare.
             if (!in.at("storePresent").get<bool>()) {
                 engine::World bare;
                 engine::WorldScope scope(bare);
                 EXPECT_EQ(service.GetRemainingCooldown(grade), out.at("GetRemainingCooldown").get<std::int64_t>());
                 EXPECT_EQ(service.IsItemAvailable(grade), out.at("IsItemAvailable").get<bool>());
                 return;
             }
             Prepare(json::object(), 0);
             // Has to follow Prepare, which with an empty object always brings the clock to ready.
             if (!in.at("serverTimeReady").get<bool>()) game::ServerTimeManager::Instance()->ResetForNewUser();
             const std::string key = ShopDataManager::GetHeroGoldCooldownKey(grade);
             // With no stored time the store stays as Prepare left it, without any cool-down.
             if (!in.at("storedTime").is_null()) {
                 // The row's distance from now, on the server clock (read and asked within one frame).
                 const game::ServerTimeManager& clock = *game::ServerTimeManager::Instance();
                 // Shifts the row's times onto the real clock and keeps their distance. With now
                 // 10000 and stored 4000 the distance is 6000; if the server clock reads 900000,
                 // 894000 is stored. With an unready clock the row's own now is used, which stores
                 // 4000 again.
                 const std::int64_t ago = in.at("now").get<std::int64_t>() - in.at("storedTime").get<std::int64_t>();
                 const std::int64_t now = clock.IsServerTimeReady() ? clock.ServerTimestamp() : in.at("now").get<std::int64_t>();
                 Hub().ShopDataManager()->UpdateShopCooldown(kGeneral, key, now - ago);
             }
             // The remaining time is compared exactly, so the world must not be stepped between
             // storing the time and asking for it.
             EXPECT_EQ(service.GetRemainingCooldown(grade), out.at("GetRemainingCooldown").get<std::int64_t>());
             EXPECT_EQ(service.IsItemAvailable(grade), out.at("IsItemAvailable").get<bool>());
         }},
        {"ShopLocalization.FormatCooldownTime",
         [](const json& in, const json& out, engine::Random&) {
             const std::int64_t ms = in.at("milliseconds").get<std::int64_t>();
             const std::string code = CodeOf(in.at("language"));
             const ShopLocalization::CooldownParts parts = ShopLocalization::SplitCooldown(ms);
             const std::map<std::string, ShopLocalization::CooldownForm> forms = {
                 {"daysHours", ShopLocalization::CooldownForm::DaysHours},
                 {"hoursMinutes", ShopLocalization::CooldownForm::HoursMinutes},
                 {"minutesSeconds", ShopLocalization::CooldownForm::MinutesSeconds},
                 {"seconds", ShopLocalization::CooldownForm::Seconds}};
             // An unknown form name in a row throws here rather than being compared with a wrong
             // form.
             EXPECT_EQ(parts.form, forms.at(out.at("form").get<std::string>()));
             const std::vector<int> args = testing_support::IntsOf(out.at("args"));
             EXPECT_EQ(parts.first, args.at(0));
             // A form with a single number has one argument in the row, and parts.second is then
             // left unchecked.
             if (args.size() > 1) {
                 EXPECT_EQ(parts.second, args[1]);
             }
             const platform::TextLanguage language = platform::LanguageOfCode(code);
             // Picks the text from the form the code returned, not from the one in the row; the
             // check above has already compared the two.
             const game::LocalizedText& format = parts.form == ShopLocalization::CooldownForm::DaysHours      ? ShopLocalization::kDaysHours
                                                 : parts.form == ShopLocalization::CooldownForm::HoursMinutes ? ShopLocalization::kHoursMinutes
                                                 : parts.form == ShopLocalization::CooldownForm::MinutesSeconds
                                                     ? ShopLocalization::kMinutesSeconds
                                                     : ShopLocalization::kSeconds;
             // The format is chosen while running, so fmt cannot check it at compile time and
             // needs fmt::runtime. The count of arguments follows the row.
             std::string time = args.size() > 1 ? fmt::format(fmt::runtime(format.Get(language)), args[0], args[1])
                                                : fmt::format(fmt::runtime(format.Get(language)), args[0]);
             const std::string text = ShopLocalization::FormatCooldownTime(ms, code);
             // English puts its fixed words before the time and the other languages put theirs
             // after it, so the full text is joined in a different order.
             if (out.at("frame") == "englishLeadIn") {
                 EXPECT_EQ(text, std::string(ShopLocalization::kCooldownEnglishLeadIn) + time);
             } else {
                 EXPECT_EQ(text, time + std::string(language == platform::TextLanguage::Japanese
                                                        ? ShopLocalization::kCooldownJapaneseTrailer
                                                        : ShopLocalization::kCooldownDefaultTrailer));
             }
         }},
        {"ShopLocalization.GetLocalizedItemName",
         [](const json& in, const json& out, engine::Random&) {
             if (in.at("item").is_null()) {
                 EXPECT_EQ(ShopLocalization::GetLocalizedItemName(nullptr, CodeOf(in.at("language"))), "");
                 return;
             }
             game::ItemData item;
             item.itemName = in["item"].at("itemName").get<std::string>();
             item.itemNameEn = in["item"].at("itemNameEn").get<std::string>();
             item.itemNameJp = in["item"].at("itemNameJp").get<std::string>();
             // The rows name the field whose text should be shown, not the text itself:
             // "itemNameEn" stands for whatever item.itemNameEn holds. The pointers refer to the
             // local item, which outlives the map.
             const std::map<std::string, const std::string*> fields = {
                 {"itemName", &item.itemName}, {"itemNameEn", &item.itemNameEn}, {"itemNameJp", &item.itemNameJp}};
             const json& shown = out.at("result");
             // A null result means that an empty name is expected; an unknown field name throws.
             const std::string expected = shown.is_null() ? "" : *fields.at(shown.get<std::string>());
             EXPECT_EQ(ShopLocalization::GetLocalizedItemName(&item, CodeOf(in.at("language"))), expected);
         }},
    };
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/screens", {"shop.jsonl"}, handlers);
}

}  // namespace
