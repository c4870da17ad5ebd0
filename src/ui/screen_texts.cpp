// The screens' texts.
#include "ui/screen_texts.h"

#include <fmt/format.h>

#include <array>
#include <iterator>

#include "persistence/resource_manager.h"
#include "rules/item_data.h"

namespace game::screen_texts {

namespace {

// Turns numbers and names into the strings the screens show. Formatters that take a language
// choose a wording for it, while the others hold a single one. FormatAmount, FormatPercent and
// FormatLevel are building blocks that several longer formatters reuse, so a change to one of them
// reaches those lines too. Nothing here keeps state, and Show is the one function that asks for
// the display language itself.
constexpr LocalizedText kRarityNames[] = {
    {"일반", "Normal", "ノーマル"},
    {"희귀", "Rare", "レア"},
    {"전설", "Legendary", "レジェンド"},
    {"신화", "Mythic", "ミシック"},
};

// The list behind All. It is kept by hand: a new fixed text, or a fifth rarity row, has to be
// added here as well to be included. Sentences written inside the formatters below are not part of
// it.
constexpr std::array kAll = {Cancel,           NotEnoughGold,       EnhanceConfirm,         SuccessRateLabel,
                             EnhanceDefaultWarning, PvPOff,        kRarityNames[0],        kRarityNames[1],
                             kRarityNames[2],  kRarityNames[3],     LockLabel,              UnlockLabel,
                             SafeLevelNoticeZero, SafeLevelNoticeAbove, FailureWarningWeapon, FailureWarningArmor,
                             FailureWarningAccessory, BulkSellLabel, InventoryMaxSize,     ExpandLabel,
                             ExpansionFailed, LogoutSucceeded, LogoutFailed, DeletionSucceeded,
                             DeletionFailed, AccountResultUnknown, IdleHoursMinutes, IdleMinutesSeconds,
                             IdleSeconds,     ReenterLabel,    MoveLabel,    FieldHeaderLead};

}  // namespace

std::string FormatAmount(std::int64_t amount) { return ResourceManager::FormatGold(amount); }
// Takes a value already in percent, not a fraction: 12.5 gives "12.50%".
std::string FormatPercent(float percent) { return fmt::format("{:.2f}%", percent); }
std::string FormatLevel(std::int32_t level) { return fmt::format("Lv.{}", level); }

std::string FormatRateLine(std::string_view label, float ratePercent) {
    return fmt::format("{}: {}", label, FormatPercent(ratePercent));
}

// Level 12 at 34.5 percent gives "Lv.12 (34.50%)".
std::string FormatExperience(std::int32_t level, float percent) {
    return fmt::format("{} ({})", FormatLevel(level), FormatPercent(percent));
}

// The level and gold lines end in their own newline and the offline line does not, so the three
// can be joined without a separator when the offline line comes last.
std::string FormatLevelBonusLevel(std::int32_t level) { return fmt::format("Account level {}\n", level); }
// The level itself is printed as the percentage: level 5 gives "+5%".
std::string FormatLevelBonusGold(std::int32_t level) { return fmt::format("Gold from monsters +{}%\n", level); }
std::string FormatLevelBonusOffline(std::int64_t maxOfflineGold) {
    return fmt::format("Offline reward up to {} gold", maxOfflineGold);
}

std::string FormatBattery(std::int32_t percent) { return fmt::format("{}%", percent); }

std::string_view RarityName(ItemRarity rarity, platform::TextLanguage language) {
    const auto index = static_cast<std::size_t>(rarity);
    // The enum value is the row number, so the table's order must follow ItemRarity. A value past
    // the last row gives an empty name, and a negative one turns into a huge index and ends here
    // too.
    if (index >= std::size(kRarityNames)) return {};
    return kRarityNames[index].Get(language);
}

std::string FormatDeleteAccountQuestion(std::string_view confirmWord) {
    return fmt::format("Type {} to delete the account for good.", confirmWord);
}

std::string FormatIdleGold(std::int32_t gold) { return "+" + FormatAmount(gold); }
std::string FormatIdleCount(std::int32_t count) { return fmt::format("x{}", count); }

std::string FormatItemEnhanceLevel(std::int32_t level) { return fmt::format("+{}", level); }
std::string FormatSlotCount(std::int32_t used, std::int32_t capacity) { return fmt::format("{} / {}", used, capacity); }

std::string FormatSaleNameWithLevel(std::int32_t level, std::string_view itemName) {
    return fmt::format("+{} {}", level, itemName);
}

// The argument order follows each sentence: English puts the count before the rarity, Japanese and
// Korean put the rarity first.
std::string FormatBulkSellMessage(platform::TextLanguage language, std::string_view rarityName, std::int32_t count) {
    switch (language) {
        case platform::TextLanguage::English:
            return fmt::format("Sell all {} unlocked {} items that no hero wears?", count, rarityName);
        case platform::TextLanguage::Japanese:
            return fmt::format("装備していない{}アイテム{}個をすべて売却しますか？", rarityName, count);
        // Default leaves the switch for the Korean text below, which also serves a value outside
        // the enum, so every path returns a sentence.
        case platform::TextLanguage::Default: break;
    }
    return fmt::format("착용하지 않은 {} 아이템 {}개를 모두 판매하시겠습니까?", rarityName, count);
}

std::string FormatExpansionQuestion(platform::TextLanguage language, std::int32_t capacity, std::int32_t next) {
    switch (language) {
        case platform::TextLanguage::English:
            return fmt::format("Expand the inventory from {} to {} slots?", capacity, next);
        case platform::TextLanguage::Japanese:
            return fmt::format("インベントリを{}枠から{}枠に拡張しますか？", capacity, next);
        case platform::TextLanguage::Default: break;
    }
    return fmt::format("인벤토리를 {}칸에서 {}칸으로 확장하시겠습니까?", capacity, next);
}

// A view of static storage, valid for the whole run, so callers need not copy it.
std::span<const LocalizedText> All() { return kAll; }

// The language is read at the moment of the call; a string already returned does not follow a
// later change of language.
std::string Show(const LocalizedText& text) { return std::string(text.Get(DisplayLanguage())); }

std::string FormatRequiredLevel(platform::TextLanguage language, std::int32_t level) {
    // The pattern is picked at run time, so fmt cannot check it while compiling, hence
    // fmt::runtime. Each translation has to keep its one placeholder for the level; a malformed
    // pattern would throw when the text is built.
    return fmt::format(fmt::runtime(platform::PickByLanguage<std::string_view>(language, "필요 레벨 {}", "Required Lv. {}",
                                                                                "必要レベル {}")),
                       level);
}

std::string FormatMoveCost(std::int64_t cost) { return FormatAmount(cost) + " G"; }

std::string FormatMoveCountdown(std::int32_t seconds) { return fmt::format("{}s", seconds); }

// The flag selects the wording for the field the player is already in: "Forest" gives "Re-enter
// Forest?" when it is set and "Move to Forest?" when it is not.
std::string FormatMoveQuestion(platform::TextLanguage language, std::string_view fieldName, bool current) {
    switch (language) {
        case platform::TextLanguage::English:
            return fmt::format("{}{}?", current ? "Re-enter " : "Move to ", fieldName);
        case platform::TextLanguage::Japanese:
            return fmt::format("「{}」{}", fieldName, current ? "に再入場しますか？" : "へ移動しますか？");
        case platform::TextLanguage::Default: break;
    }
    return fmt::format("[{}] {}", fieldName, current ? "필드에 다시 입장하시겠습니까?" : "필드로 이동하시겠습니까?");
}

}  // namespace game::screen_texts
