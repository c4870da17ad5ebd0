// The screens' rows of data/screens/, through the row driver: the HUD rows of
// hud_and_confirmations.jsonl on the field screen of a world with the real hub; the item tooltip
// rows of tooltips.jsonl on the tooltip's section builders; the inventory rows of
// hud_and_confirmations.jsonl on the inventory screen. Text rows give the format arguments, so
// each text is checked against the format applied to the row's arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/slider.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/profile_manager.h"
#include "platform/device.h"
#include "support/hub_client.h"
#include "support/reference_rows.h"
#include "ui/account_info_hud.h"
#include "ui/device_status_hud.h"
#include "ui/field_screen.h"
#include "ui/screen_texts.h"
#include "engine/ui/rich_text.h"
#include "rules/enum_names.h"
#include "rules/item_enhance_rules.h"
#include "ui/enhance_confirm_popup.h"
#include "ui/inventory_world.h"
#include "ui/item_tooltip_sections.h"
#include "ui/simple_confirm_popup.h"

namespace {

using engine::ui::UiDriver;
using Paths = game::FieldScreenPaths;
using testing_support::F;
using testing_support::json;
using testing_support::PlayerNode;

// The rows share one world, one hub and one screen, so a handler sets the state it checks and
// undoes what would disturb the next row. The handlers capture these locals by reference, which is
// sound because the rows run before the test returns.
TEST(HudReferenceRows, TheHudRowsHoldOnTheFieldScreen) {
    testing_support::Backend backend;
    testing_support::HubClient client{backend, "alice", "device-a"};
    // Makes the client's world the current one. It has to come before the hub, the event system
    // and the screen, which are created in the current world.
    engine::WorldScope scope{*client.world};
    game::DataManager& hub = client.AddHub();
    client.LoadRecord(testing_support::SampleUserNode());
    engine::ui::CreateEventSystem();
    game::FieldScreen& screen = game::FieldScreen::Build(engine::ui::CreateCanvas(std::string(Paths::Canvas)));
    // One frame lets the screen start before a handler calls into its parts.
    client.Step();
    game::ProfileManager& profile = *hub.ProfileManager();
    game::AccountInfoHUD& account = *screen.accountInfo;
    platform::Device& device = platform::Device::Current();

    // Replaces the whole profile instead of changing one field, so nothing of the previous row's
    // level or experience remains. Experience is read as 64 bits, the level as 32.
    const auto setLevel = [&](const json& level, const json& exp) {
        profile.SetProfileData(std::make_shared<game::ProfileData>(
            game::ProfileData{"ann", level.get<std::int32_t>(), exp.get<std::int64_t>()}));
    };
    // The keys are the names the rows carry. The inventory test further down reads the same data
    // file with its own map, and the two maps have no key in common.
    const std::map<std::string, testing_support::RowHandler> handlers = {
        {"AccountInfoHUD.RefreshExperience",
         [&](const json& in, const json& out, engine::Random&) {
             // A null profile stands for a player with no record, so the stored data is cleared
             // and the refresh must cope without it.
             if (in.at("profile").is_null()) {
                 profile.ClearData();
             } else {
                 setLevel(in["profile"].at("level"), in["profile"].at("exp"));
             }
             // The refresh is called directly, so the text and the bar are up to date here without
             // stepping a frame.
             account.RefreshExperience();
             EXPECT_EQ(profile.GetLevelProgress(), F(out.at("GetLevelProgress")));
             const float percent = F(out.at("percent"));
             // The percentage is the progress times 100 in float, compared exactly, because the
             // text below is formatted from this same number.
             EXPECT_EQ(profile.GetLevelProgress() * 100.0f, percent);
             const json& args = out.at("expTextArgs");
             // No record: the level the profile service reports without one.
             const std::int32_t level = args[0].is_null() ? profile.Level() : args[0].get<std::int32_t>();
             EXPECT_EQ(F(args[1]), percent);
             EXPECT_EQ(UiDriver::VisibleText(Paths::ExpText), game::screen_texts::FormatExperience(level, percent));
             const auto& slider = UiDriver::Get<engine::ui::Slider>(Paths::ExpSlider);
             const json& bar = out.at("slider");
             EXPECT_EQ(slider.minValue(), F(bar[0]));
             EXPECT_EQ(slider.maxValue(), F(bar[1]));
             // The row gives the value assigned to the bar, which may lie outside its range, while
             // the slider keeps a limited one. With a range of 0 to 1, an assigned 1.2 is expected
             // to read back as 1.
             EXPECT_EQ(slider.value(), std::clamp(F(bar[2]), F(bar[0]), F(bar[1]))) << "the bar holds its range";
         }},
        {"AccountInfoHUD.RefreshLevelBonusText",
         [&](const json& in, const json& out, engine::Random&) {
             setLevel(in.at("level"), 0);
             // This is a toggle, so the panel has to be closed when the handler starts. The close
             // at the end of the handler ensures that; without it the next row would shut the
             // panel here and fail the check that it is shown.
             account.ToggleLevelInfoPanel();
             ASSERT_TRUE(UiDriver::IsShown(Paths::LevelInfoPanel));
             const json& args = out.at("args");
             // The text is three formatted pieces joined in a fixed order: level, gold, offline.
             // Each has its own argument list in the row, of which the first entry is used, and
             // the offline number is 64 bits wide.
             EXPECT_EQ(UiDriver::VisibleText(Paths::LevelBonusText),
                       game::screen_texts::FormatLevelBonusLevel(args[0][0].get<std::int32_t>()) +
                           game::screen_texts::FormatLevelBonusGold(args[1][0].get<std::int32_t>()) +
                           game::screen_texts::FormatLevelBonusOffline(args[2][0].get<std::int64_t>()));
             account.CloseLevelInfoPanel();
         }},
        {"DeviceStatusHUD.RefreshBattery",
         [&](const json& in, const json& out, engine::Random&) {
             device.SetBatteryLevel(F(in.at("batteryLevel")));
             screen.deviceStatus->RefreshBattery();
             const bool shown = out.at("shown").get<bool>();
             EXPECT_EQ(UiDriver::IsShown(Paths::BatteryText), shown);
             // The percentage is read only when the text is shown, so a row for a hidden battery
             // text need not give one.
             if (shown) {
                 EXPECT_EQ(UiDriver::VisibleText(Paths::BatteryText),
                           game::screen_texts::FormatBattery(out.at("percent").get<std::int32_t>()));
             }
         }},
    };
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/screens", {"hud_and_confirmations.jsonl"},
                                      handlers);
}

// A name other than English or Japanese gives Default, so a misspelt language in a row is treated
// as the default one and raises no error.
platform::TextLanguage LanguageOf(const json& role) {
    const std::string name = role.get<std::string>();
    if (name == "English") return platform::TextLanguage::English;
    if (name == "Japanese") return platform::TextLanguage::Japanese;
    return platform::TextLanguage::Default;
}

// Default has no locale code and gives an empty optional, which the bulk sale handler passes on as
// "no locale selected". The switch has no default label, so a compiler that checks enum switches
// can point out a language added later.
std::optional<std::string> LocaleOf(platform::TextLanguage language) {
    switch (language) {
        case platform::TextLanguage::English: return std::string(platform::LocaleCodes::English);
        case platform::TextLanguage::Japanese: return std::string(platform::LocaleCodes::Japanese);
        case platform::TextLanguage::Default: break;
    }
    return std::nullopt;
}

// Builds a bonus from a row by way of two tables that pair a JSON key with a pointer to the member
// it fills. A new bonus field needs an entry here, or the rows cannot set it.
game::ItemSetBonus BonusOf(const json& j) {
    game::ItemSetBonus b;
    testing_support::ReadIf(j, "requiredPieces", b.requiredPieces);
    // Whole-number fields. The table's type admits only int members, so a float field listed here
    // does not compile.
    const std::pair<const char*, int game::ItemSetBonus::*> ints[] = {
        {"bonusSTR", &game::ItemSetBonus::bonusSTR}, {"bonusDEX", &game::ItemSetBonus::bonusDEX},
        {"bonusCON", &game::ItemSetBonus::bonusCON}, {"bonusINT", &game::ItemSetBonus::bonusINT},
        {"bonusWIS", &game::ItemSetBonus::bonusWIS}, {"bonusPhysicalAttack", &game::ItemSetBonus::bonusPhysicalAttack},
        {"bonusMagicalAttack", &game::ItemSetBonus::bonusMagicalAttack},
        {"bonusPhysicalDefense", &game::ItemSetBonus::bonusPhysicalDefense},
        {"bonusMagicResist", &game::ItemSetBonus::bonusMagicResist}, {"bonusHitBonus", &game::ItemSetBonus::bonusHitBonus},
        {"bonusDamageBonus", &game::ItemSetBonus::bonusDamageBonus}, {"bonusMaxHP", &game::ItemSetBonus::bonusMaxHP},
        {"bonusMaxMP", &game::ItemSetBonus::bonusMaxMP}, {"bonusResistFire", &game::ItemSetBonus::bonusResistFire},
        {"bonusResistIce", &game::ItemSetBonus::bonusResistIce},
        {"bonusResistLightning", &game::ItemSetBonus::bonusResistLightning},
        {"bonusResistChaos", &game::ItemSetBonus::bonusResistChaos},
    };
    for (const auto& [key, field] : ints) testing_support::ReadIf(j, key, b.*field);
    // Float fields. The percentage forms of maximum HP and MP belong here, although the flat forms
    // are in the whole-number table.
    const std::pair<const char*, float game::ItemSetBonus::*> floats[] = {
        {"bonusCriticalChance", &game::ItemSetBonus::bonusCriticalChance},
        {"bonusCriticalDamage", &game::ItemSetBonus::bonusCriticalDamage},
        {"bonusAttackSpeed", &game::ItemSetBonus::bonusAttackSpeed}, {"bonusHPRegen", &game::ItemSetBonus::bonusHPRegen},
        {"bonusMPRegen", &game::ItemSetBonus::bonusMPRegen}, {"bonusEvasion", &game::ItemSetBonus::bonusEvasion},
        {"bonusCooldownReduction", &game::ItemSetBonus::bonusCooldownReduction},
        {"bonusPenetrationRate", &game::ItemSetBonus::bonusPenetrationRate},
        {"bonusDamageReduction", &game::ItemSetBonus::bonusDamageReduction},
        {"bonusMoveSpeed", &game::ItemSetBonus::bonusMoveSpeed},
        {"bonusMaxHPPercent", &game::ItemSetBonus::bonusMaxHPPercent},
        {"bonusMaxMPPercent", &game::ItemSetBonus::bonusMaxMPPercent},
    };
    for (const auto& [key, field] : floats) testing_support::ReadIf(j, key, b.*field);
    return b;
}

// The item tooltip rows, on the pure section builders.
std::map<std::string, testing_support::RowHandler> TooltipHandlers() {
    namespace tip = game::item_tooltip;
    // These handlers capture nothing, so the map can be returned and used after this function has
    // ended.
    return {
        {"ItemTooltip.BuildStatsText",
         [](const json& in, const json& out, engine::Random&) {
             const game::ItemData item = testing_support::ItemOf(in.at("item"));
             const int level = in.at("enhanceLevel").get<int>();
             // The factor is checked apart from the lines, so a failure shows whether the growth
             // or the rounding of a value is off.
             EXPECT_EQ(tip::EnhanceFactor(item, level), F(out.at("factor")));
             const auto lines = tip::StatLines(item, level);
             // The counts must match before the loop indexes the row's lines by the builder's
             // count. ASSERT leaves only this handler, not the whole test.
             ASSERT_EQ(lines.size(), out.at("lines").size());
             for (std::size_t i = 0; i < lines.size(); ++i) {
                 // A line in the row is a list of key, colour role and value. The unchecked [] is
                 // fine on this const object because at() has already found "lines" above; on a
                 // const JSON object [] does not tolerate a missing key.
                 const json& want = out["lines"][i];
                 EXPECT_EQ(lines[i].key, want[0].get<std::string>());
                 EXPECT_EQ(tip::ColorRoleName(lines[i].color), want[1].get<std::string>());
                 // Stat values are rounded to whole numbers, so comparing with an int is exact.
                 EXPECT_EQ(lines[i].value, want[2].get<int>());
             }
         }},
        {"ItemTooltip.BuildEffectsText",
         [](const json& in, const json& out, engine::Random&) {
             const game::ItemData item = testing_support::ItemOf(in.at("item"));
             const int level = in.at("enhanceLevel").get<int>();
             EXPECT_EQ(tip::EnhanceFactor(item, level), F(out.at("factor")));
             const auto lines = tip::EffectLines(item, level);
             ASSERT_EQ(lines.size(), out.at("lines").size());
             for (std::size_t i = 0; i < lines.size(); ++i) {
                 const json& want = out["lines"][i];
                 EXPECT_EQ(lines[i].key, want[0].get<std::string>());
                 // Effect lines carry a format name in second place, where stat lines carry a
                 // colour role.
                 EXPECT_EQ(tip::EffectFormatName(lines[i].format), want[1].get<std::string>());
                 // The line holds a double that was computed in float. Narrowing it back lets it
                 // equal the row's number read as a float; 4.8 as a double and 4.8f widened to a
                 // double are not equal.
                 EXPECT_EQ(static_cast<float>(lines[i].value), F(want[2])) << lines[i].key;
             }
         }},
        {"ItemTooltip.PlaceTooltipPanel",
         [](const json& in, const json& out, engine::Random&) {
             EXPECT_EQ(tip::PlaceTooltipPanel(F(in.at("panelHeight")), F(in.at("canvasHeight"))), F(out.at("y")));
         }},
        {"ItemTooltip.AppendSetBonus",
         [](const json& in, const json& out, engine::Random&) {
             // The number of worn pieces comes from the row, so no hero or inventory is needed. A
             // tier that requires 3 pieces with 2 worn is inactive and takes the inactive colour.
             const tip::SetBonusEntry entry =
                 tip::SetBonusOf(BonusOf(in.at("bonus")), in.at("wornPieces").get<int>(), platform::TextLanguage::Default);
             EXPECT_EQ(entry.active, out.at("active").get<bool>());
             EXPECT_EQ(tip::ColorRoleName(entry.color), out.at("colour").get<std::string>());
             EXPECT_EQ(entry.requiredPieces, out.at("headerArgs")[0].get<int>());
             ASSERT_EQ(entry.parts.size(), out.at("parts").size());
             for (std::size_t i = 0; i < entry.parts.size(); ++i) {
                 // A part in the row is a list of key, format name and value, in the order in
                 // which the builder adds the parts.
                 const json& want = out["parts"][i];
                 EXPECT_EQ(entry.parts[i].key, want[0].get<std::string>());
                 EXPECT_EQ(tip::PartFormatName(entry.parts[i].format), want[1].get<std::string>());
                 EXPECT_EQ(static_cast<float>(entry.parts[i].value), F(want[2]));
             }
             EXPECT_EQ(entry.HasPartsLine(), out.at("partsLine").get<bool>());
             const std::string text = tip::AppendSetBonus(entry, platform::TextLanguage::Default);
             // The header ends with a line break, and the line of parts adds a second one when
             // there is one. Counting the breaks checks the layout without repeating the texts.
             EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), entry.HasPartsLine() ? 2 : 1);
         }},
        {"ItemTooltip.UpdateNameText",
         [](const json& in, const json& out, engine::Random&) {
             game::ItemData item;
             item.rarity = testing_support::EnumOf<game::ItemRarity>(in.at("rarity"));
             const json& names = in.at("names");
             item.itemName = names.at("itemName").get<std::string>();
             item.itemNameEn = names.at("itemNameEn").get<std::string>();
             item.itemNameJp = names.at("itemNameJp").get<std::string>();
             const int level = in.at("enhanceLevel").get<int>();
             // NameOf reports which name field was chosen, not the text itself, so the row can
             // check the choice for a language even when two names are the same.
             const tip::NameParts parts = tip::NameOf(item, level, LanguageOf(in.at("language")));
             const json& args = out.at("args");
             const char* fields[] = {"itemName", "itemNameEn", "itemNameJp"};
             // The enum value is used as an index, so this list must keep the order of the enum: 0
             // for itemName, 1 for itemNameEn, 2 for itemNameJp. Reordering either one alone would
             // report the wrong field.
             const std::string field = fields[static_cast<int>(parts.field)];
             // The plain form has two arguments, colour role and field. The form with a level has
             // four: the fixed role "enhanceColor", the level, the colour role and the field.
             if (out.at("form") == "plain") {
                 EXPECT_FALSE(parts.withLevel);
                 EXPECT_EQ(tip::ColorRoleName(parts.color), args[0].get<std::string>());
                 EXPECT_EQ(field, args[1].get<std::string>());
             } else {
                 EXPECT_TRUE(parts.withLevel);
                 EXPECT_EQ(args[0], "enhanceColor");
                 EXPECT_EQ(parts.level, args[1].get<int>());
                 EXPECT_EQ(tip::ColorRoleName(parts.color), args[2].get<std::string>());
                 EXPECT_EQ(field, args[3].get<std::string>());
             }
         }},
    };
}

// No world or screen is set up, because the handlers call the section builders directly with items
// made from the rows.
TEST(ItemTooltipReferenceRows, TheItemTooltipRowsHoldOnTheSectionBuilders) {
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/screens", {"tooltips.jsonl"},
                                      TooltipHandlers());
}

using InventoryReferenceRows = testing_support::InventoryScreenTest;

// The rows run on one screen and one inventory. Handlers that need items or a capacity start with
// hold, which replaces the inventory, and so do not depend on the order of the rows.
TEST_F(InventoryReferenceRows, TheInventoryRowsHoldOnTheInventoryScreen) {
    namespace texts = game::screen_texts;
    Load(PlayerNode({testing_support::HeroJson(1)}, 0, 4, {}, 1'000'000'000));
    game::ItemManager& items = *game::ItemManager::Instance();
    // One catalogue entry per rarity and slot, made when first needed: 10000 + rarity x 100 + slot.
    const auto idOf = [&items](game::ItemRarity rarity, game::EquipmentSlot slot = game::EquipmentSlot::MainWeapon) {
        // A hundred ids are set aside per rarity, so a slot's number must stay below 100 for ids
        // not to collide. The ids start at 10000, clear of the fixture's own catalogue of 101 to
        // 603.
        const int id = 10000 + static_cast<int>(rarity) * 100 + static_cast<int>(slot);
        if (items.GetItemData(id) == nullptr) {
            game::ItemData entry = testing_support::CatalogueItem(id, rarity, slot);
            entry.maxEnhanceLevel = 20;
            // The entry goes straight into the database, so the indexes must be rebuilt before the
            // lookup by id can find it. Adding an entry can also move the existing ones, so a
            // pointer from GetItemData should not be kept across a call of idOf.
            items.itemDatabase.push_back(entry);
            items.BuildItemIndexes();
        }
        return id;
    };
    // The inventory holds exactly `list`, with `size` slots.
    const auto hold = [&](std::vector<game::ItemInstance> list, int size = 100) {
        // A fresh data object replaces the whole inventory, so items, locks and capacity of the
        // previous row are gone.
        auto branch = std::make_shared<game::InventoryData>();
        branch->inventorySize = size;
        branch->items = std::move(list);
        Inventory().SetInventoryData(branch);
        // Several handlers end with a popup still open. Hiding both here keeps a check of IsShown
        // from passing on the previous row's popup, and lets a bulk sale row expect that none
        // appears.
        Simple().Hide();
        Enhance().Hide();
    };
    // Only the level is set, so the item is neither locked nor worn unless the caller changes it.
    const auto item = [](int id, int level) {
        game::ItemInstance made(id);
        made.enhanceLevel = level;
        return made;
    };
    // The sell and enhance buttons act on the selected cell, so the inventory is opened first to
    // fill the cells and the first one is then selected. The callers hold a single item, so the
    // first cell is the one that has it.
    const auto selectFirst = [&] {
        Ui().OpenInventory();
        Ui().OnSlotSelected(&Cell(0));
    };

    const std::map<std::string, testing_support::RowHandler> handlers = {
        {"InventoryUI.OnEnhanceItemClicked",
         [&](const json& in, const json& out, engine::Random&) {
             const auto rarity = testing_support::EnumOf<game::ItemRarity>(in.at("rarity"));
             const auto slot = testing_support::EnumOf<game::EquipmentSlot>(in.at("equipmentSlot"));
             hold({item(idOf(rarity, slot), in.at("enhanceLevel").get<int>())});
             selectFirst();
             // This only opens the confirmation. The popup is not confirmed, so the item keeps its
             // level while the cost and the rate are read below.
             Ui().OnEnhanceItemClicked();
             ASSERT_TRUE(Enhance().IsShown());
             // Cost and rate are asked by the id of the owned instance, not by the catalogue id,
             // because they depend on its level.
             const std::string id = ItemAt(0);
             EXPECT_EQ(items.GetEnhanceCost(id), out.at("GetEnhanceCost").get<std::int64_t>());
             EXPECT_EQ(items.GetEnhanceSuccessRate(id), F(out.at("GetEnhanceSuccessRate")));
             // The arguments are, in order, the current level, the target level, the success rate
             // in percent and the cost.
             const json& args = out.at("ShowArgs");
             EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupCurrentLevel), texts::FormatLevel(args[0].get<int>()));
             EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupTargetLevel), texts::FormatLevel(args[1].get<int>()));
             EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupSuccessRate),
                       texts::FormatRateLine(texts::Show(texts::SuccessRateLabel), F(args[2])));
             // The rate is a fraction and the popup shows a percentage: 0.5 becomes 50. The
             // product is taken in float so that it equals the row's number exactly.
             EXPECT_EQ(items.GetEnhanceSuccessRate(id) * 100.0f, F(args[2]));
             EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupAmount), texts::FormatAmount(args[3].get<std::int64_t>()));
             // Maps the warning names in the rows to the texts. There are two notices about the
             // safe level, split by whether it is zero, and three failure warnings by kind of
             // equipment, which is why the row also gives the slot.
             const std::map<std::string, const game::LocalizedText*> warnings = {
                 {"safeLevel0", &texts::SafeLevelNoticeZero}, {"safeLevelAbove0", &texts::SafeLevelNoticeAbove},
                 {"failureWeapon", &texts::FailureWarningWeapon}, {"failureArmor", &texts::FailureWarningArmor},
                 {"failureAccessory", &texts::FailureWarningAccessory}};
             const auto warning = warnings.find(out.at("warning").get<std::string>());
             // A name missing from the map stops the handler here, before the end iterator would
             // be dereferenced.
             ASSERT_NE(warning, warnings.end()) << out.at("warning");
             EXPECT_EQ(UiDriver::VisibleText(Paths::EnhancePopupWarning), texts::Show(*warning->second));
             Ui().CloseInventory();
         }},
        {"InventoryUI.ConfirmEnhanceItem",
         [&](const json& in, const json& out, engine::Random&) {
             const std::int64_t cost = in.at("cost").get<std::int64_t>();
             bool paid = false;
             if (in.at("resourceManager").get<bool>()) {
                 game::ResourceManager& resources = *Hub().ResourceManager();
                 // Taking away the whole balance first means that only the row's gold counts,
                 // whatever earlier rows or the loaded record left. If the row then gives 99
                 // against a cost of 100, the player cannot pay.
                 ASSERT_TRUE(resources.AddGold(-resources.Gold()));
                 resources.AddGold(in.at("gold").get<std::int64_t>());
                 paid = game::InventoryUI::HasGoldFor(cost);
             } else {
                 // The empty world becomes the current one for this block only. The scope is
                 // declared after the world, so it ends first and the client's world is current
                 // again before the empty one is destroyed.
                 engine::World bare;  // no hub, so no resource manager
                 engine::WorldScope inside{bare};
                 paid = game::InventoryUI::HasGoldFor(cost);
             }
             // Both expectations follow from the one answer of HasGoldFor: too little gold means
             // the warning, enough means the enhancement goes ahead.
             EXPECT_EQ(!paid, out.at("warning").get<bool>());
             EXPECT_EQ(paid, out.at("enhanceCalled").get<bool>());
         }},
        {"InventoryUI.ShowBulkSellConfirm",
         [&](const json& in, const json& out, engine::Random&) {
             const platform::TextLanguage language = LanguageOf(in.at("language"));
             // The locale is set before the popup is opened, because the message is worded when it
             // is shown.
             platform::Localization::Current().SetSelectedLocale(LocaleOf(language));
             std::vector<game::ItemInstance> list;
             for (const json& row : in.at("inventory")) {
                 const json& entry = row.at("entry");
                 // A null entry stands for an owned item that the catalogue does not know. 99999
                 // lies outside both the fixture's ids and those made by idOf, so the lookup finds
                 // nothing for it.
                 game::ItemInstance made =
                     item(entry.is_null() ? 99999 : idOf(testing_support::EnumOf<game::ItemRarity>(entry.at("rarity"))),
                          row.at("enhanceLevel").get<int>());
                 made.isLocked = row.at("locked").get<bool>();
                 // Worn means on the first hero in the main weapon slot, which matches the slot
                 // idOf gives these entries by default.
                 if (row.at("worn").get<bool>()) {
                     made.equippedHeroIndex = 0;
                     made.equippedSlot = "MainWeapon";
                 }
                 list.push_back(made);
             }
             hold(list);
             // The ids are noted in inventory order before anything is sold, so a position in this
             // list is the index the row uses for an item.
             std::vector<std::string> ids;
             for (const game::ItemInstance& i : Inventory().Inventory()) ids.push_back(i.instanceId);
             // A copy, not a reference, since the sale below removes items from the inventory this
             // one is read from.
             const game::ItemInstance pressed = Inventory().Inventory().at(in.at("pressedIndex").get<std::size_t>());
             Ui().ShowBulkSellConfirm(pressed);
             ASSERT_EQ(Simple().IsShown(), out.at("shown").get<bool>());
             // A row with nothing to offer ends here. There is no message to read and no button to
             // press.
             if (!Simple().IsShown()) return;
             EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), texts::FormatAmount(out.at("total").get<std::int64_t>()));
             const json& args = out.at("messageArgs");
             const bool english = language == platform::TextLanguage::English;
             // English puts the count before the rarity name and the other languages put the name
             // first, so the two arguments swap places.
             const json& nameArg = english ? args[1] : args[0];
             const int count = (english ? args[0] : args[1]).get<int>();
             const std::string rarityName(
                 texts::RarityName(testing_support::EnumOf<game::ItemRarity>(nameArg[1]), language));
             EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupMessage), texts::FormatBulkSellMessage(language, rarityName, count));
             // Confirmed: exactly the offered items are sold.
             const std::int64_t gold = Gold();
             UiDriver::Click(Paths::SimplePopupConfirm);
             std::vector<std::size_t> sold;
             // An item counts as sold when its id can no longer be found. Comparing the full list
             // of positions also catches an item that should have stayed, such as a locked one.
             // The positions come out in ascending order, so the row must list them that way.
             for (std::size_t i = 0; i < ids.size(); ++i) {
                 if (Find(ids[i]) == nullptr) sold.push_back(i);
             }
             EXPECT_EQ(sold, out.at("items").get<std::vector<std::size_t>>());
             // The gold gained must equal the total that the popup showed, so the offer and the
             // sale cannot drift apart.
             EXPECT_EQ(Gold(), gold + out.at("total").get<std::int64_t>());
             platform::Localization::Current().SetSelectedLocale(std::nullopt);
         }},
        {"InventoryUI.OnSellItemClicked",
         [&](const json& in, const json& out, engine::Random&) {
             const auto rarity = testing_support::EnumOf<game::ItemRarity>(in.at("rarity"));
             const int level = in.at("enhanceLevel").get<int>();
             hold({item(idOf(rarity), level)});
             selectFirst();
             Ui().OnSellItemClicked();
             ASSERT_TRUE(Simple().IsShown());
             // The name is copied into a string, so it stays valid if the catalogue grows later.
             const std::string itemName = items.GetItemData(idOf(rarity))->itemName;
             const json& name = out.at("name");
             // The row says whether the plain name or the name with its level is expected; the
             // level is an argument only in the second form.
             const std::string shown = name.at("form") == "itemName"
                                           ? itemName
                                           : texts::FormatSaleNameWithLevel(name.at("args")[0].get<int>(), itemName);
             EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupMessage), shown + std::string(texts::SaleQuestion));
             EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), texts::FormatAmount(out.at("price").get<int>()));
             Ui().CloseInventory();
         }},
        {"InventoryUI.OnExpandInventoryClicked",
         [&](const json& in, const json& out, engine::Random&) {
             const int capacity = in.at("capacity").get<int>();
             // An empty inventory is enough, because the offer depends on the capacity and not on
             // the items.
             hold({}, capacity);
             Ui().OnExpandInventoryClicked();
             if (!out.at("offered").get<bool>()) {
                 // Nothing to confirm: the largest-size message on the warning line.
                 EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), texts::Show(texts::InventoryMaxSize));
                 const std::int64_t gold = Gold();
                 // The popup still has its confirm button at the largest size. Pressing it must
                 // change neither the capacity nor the gold.
                 UiDriver::Click(Paths::SimplePopupConfirm);
                 EXPECT_EQ(Inventory().CurrentInventorySize(), capacity);
                 EXPECT_EQ(Gold(), gold);
                 return;
             }
             ASSERT_TRUE(Simple().IsShown());
             const json& args = out.at("messageArgs");
             EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupMessage),
                       texts::FormatExpansionQuestion(platform::TextLanguage::Default, args[0].get<int>(), args[1].get<int>()));
             const std::int64_t cost = out.at("cost").get<std::int64_t>();
             EXPECT_EQ(items.GetInventoryExpansionCost(), cost);
             EXPECT_EQ(UiDriver::VisibleText(Paths::SimplePopupAmount), texts::FormatAmount(cost));
             // The amount charged is held to the largest 32-bit signed number, while the popup
             // shows the full cost. A cost of 3,000,000,000 is shown as such but takes
             // 2,147,483,647.
             EXPECT_EQ(std::min<std::int64_t>(cost, 2147483647), out.at("confirmCost").get<std::int64_t>());
             // Adding the full cost first makes sure the expansion can be paid for, however little
             // earlier rows left. The balance is read after this, so the difference below is the
             // charge alone.
             ASSERT_TRUE(Hub().ResourceManager()->AddGold(cost));
             const std::int64_t gold = Gold();
             UiDriver::Click(Paths::SimplePopupConfirm);
             // One purchase adds exactly one slot.
             EXPECT_EQ(Inventory().CurrentInventorySize(), capacity + 1);
             EXPECT_EQ(Gold(), gold - std::min<std::int64_t>(cost, 2147483647));
         }},
    };
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/screens", {"hud_and_confirmations.jsonl"},
                                      handlers);
}

}  // namespace
