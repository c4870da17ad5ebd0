// The shop's texts.
#include "ui/shop_localization.h"

#include <fmt/format.h>

#include <array>

#include "platform/localization.h"
#include "rules/item_data.h"
#include "ui/screen_texts.h"

namespace game {

namespace {

// Every text helper below resolves its language code here, so a code that is neither English nor
// Japanese falls back to the default language in one place.
platform::TextLanguage LanguageOf(std::string_view code) { return platform::LanguageOfCode(code); }

std::string Pick(const LocalizedText& text, std::string_view code) { return std::string(text.Get(LanguageOf(code))); }

// The pattern is picked by language at run time, which is why it is wrapped in fmt::runtime: fmt
// cannot check it while compiling. A translation with more placeholders than arguments passed
// throws fmt::format_error when used, so keep the placeholder count equal across the three
// languages.
std::string Fill(const LocalizedText& format, std::string_view code, auto&&... args) {
    return fmt::format(fmt::runtime(format.Get(LanguageOf(code))), std::forward<decltype(args)>(args)...);
}

constexpr LocalizedText kConfirm{"구매", "Buy", "購入"};
constexpr LocalizedText kSlotFull{"영웅 슬롯이 가득 찼습니다.", "The hero roster is full.", "英雄枠がいっぱいです。"};
constexpr LocalizedText kInventoryFull{"인벤토리가 가득 찼습니다.", "The inventory is full.", "インベントリがいっぱいです。"};
constexpr LocalizedText kNotEnoughCash{"캐시가 부족합니다.", "Not enough cash.", "キャッシュが足りません。"};
// The position in the array is the rarity number, and GetLocalizedHeroItemGrades returns the names
// in this order.
constexpr std::array<LocalizedText, 4> kHeroItemGrades = {{
    {"일반", "Common", "コモン"},
    {"희귀", "Rare", "レア"},
    {"전설", "Legendary", "レジェンド"},
    {"신화", "Mythic", "ミシック"},
}};
// Same order as kLuckyBoxPayouts, so a name and its payout text belong together by index.
constexpr std::array<LocalizedText, 5> kLuckyBoxGrades = {{
    {"브론즈", "Bronze", "ブロンズ"},
    {"실버", "Silver", "シルバー"},
    {"골드", "Gold", "ゴールド"},
    {"플래티넘", "Platinum", "プラチナ"},
    {"다이아몬드", "Diamond", "ダイヤモンド"},
}};
// What each box grade pays, the same in every language; Bronze first.
constexpr std::array<std::string_view, 5> kLuckyBoxPayouts = {
    "2,000 ~ 20,000", "15,000 ~ 120,000", "80,000 ~ 600,000", "400,000 ~ 2,800,000", "1,200,000 ~ 8,000,000",
};
// Ends in an open bracket that kLuckyBoxClosing closes; the grade name or the payout goes between
// them.
constexpr LocalizedText kLuckyBoxLeadIn{"행운의 골드 상자 (", "Lucky Gold Box (", "ラッキーゴールドボックス ("};
constexpr LocalizedText kLuckyBoxPaysLeadIn{"획득 골드 (", "Gold inside (", "もらえるゴールド ("};
constexpr std::string_view kLuckyBoxClosing = ")";
// English needs only the question mark here, because its verb comes first through
// kPurchaseEnglishLeadIn; the other two put the whole question behind the name.
constexpr LocalizedText kPurchaseTrailer{"을(를) 구매하시겠습니까?", "?", "を購入しますか？"};
constexpr std::string_view kPurchaseEnglishLeadIn = "Buy ";
constexpr LocalizedText kHeroGoldSuccess{"영웅 구매 완료: ", "Hero bought: ", "英雄を購入しました："};
constexpr LocalizedText kHeroCashSuccess{"캐시로 영웅 구매 완료: ", "Hero bought with cash: ", "キャッシュで英雄を購入しました："};
constexpr LocalizedText kItemSuccess{"아이템 구매 완료: ", "Item bought: ", "アイテムを購入しました："};
// The placeholder receives the amount as text already formatted by FormatAmount, not as a number,
// so a numeric format specifier would not fit here.
constexpr LocalizedText kLuckyGoldSuccess{"골드 {}을(를) 얻었습니다!", "You got {} gold!", "{}ゴールドを手に入れました！"};
constexpr LocalizedText kLuckyGoldAmount{"골드 {}", "{} gold", "{}ゴールド"};

}  // namespace

std::string ShopLocalization::GetCurrentLanguageCode() { return platform::Localization::Current().CurrentCode(); }

std::string ShopLocalization::GetLocalizedItemName(const ItemData* item, std::string_view langCode) {
    if (item == nullptr) return {};
    return platform::PickNameByLanguage(LanguageOf(langCode), item->itemName, item->itemNameEn, item->itemNameJp);
}

// Tries the units from the largest down and keeps two of them, dropping the rest. For example
// 90,061,000 ms is one day, one hour, one minute and one second and gives {DaysHours, 1, 1}.
ShopLocalization::CooldownParts ShopLocalization::SplitCooldown(std::int64_t ms) {
    constexpr std::int64_t kDay = 86'400'000;
    constexpr std::int64_t kHour = 3'600'000;
    constexpr std::int64_t kMinute = 60'000;
    if (ms >= kDay) {
        const std::int64_t days = ms / kDay;
        // The total hours minus those already in the full days, so the second value runs from 0 to
        // 23. With 90,061,000 ms that is 25 - 24 = 1.
        return {CooldownForm::DaysHours, days, ms / kHour - days * 24};
    }
    if (ms >= kHour) {
        const std::int64_t hours = ms / kHour;
        return {CooldownForm::HoursMinutes, hours, ms / kMinute - hours * 60};
    }
    if (ms >= kMinute) {
        const std::int64_t minutes = ms / kMinute;
        // 125,000 ms gives 2 minutes and 125 - 120 = 5 seconds.
        return {CooldownForm::MinutesSeconds, minutes, ms / 1000 - minutes * 60};
    }
    // Less than a minute. The division cuts off fractions, so 59,999 ms reads as 59 and the last
    // 999 ms read as 0.
    return {CooldownForm::Seconds, ms / 1000, 0};
}

// Builds the time from SplitCooldown's parts first, then adds the language's frame. In English
// 125,000 ms becomes "2m 5s" and then "Available in 2m 5s".
std::string ShopLocalization::FormatCooldownTime(std::int64_t milliseconds, std::string_view langCode) {
    const CooldownParts parts = SplitCooldown(milliseconds);
    std::string time;
    switch (parts.form) {
        case CooldownForm::DaysHours: time = Fill(kDaysHours, langCode, parts.first, parts.second); break;
        case CooldownForm::HoursMinutes: time = Fill(kHoursMinutes, langCode, parts.first, parts.second); break;
        case CooldownForm::MinutesSeconds: time = Fill(kMinutesSeconds, langCode, parts.first, parts.second); break;
        // The only format with a single placeholder, so the second part is not passed.
        case CooldownForm::Seconds: time = Fill(kSeconds, langCode, parts.first); break;
    }
    switch (LanguageOf(langCode)) {
        case platform::TextLanguage::English: return std::string(kCooldownEnglishLeadIn) + time;
        case platform::TextLanguage::Japanese: return time + std::string(kCooldownJapaneseTrailer);
        // Leaves the switch for the default trailer below.
        case platform::TextLanguage::Default: break;
    }
    return time + std::string(kCooldownDefaultTrailer);
}

// The name is inserted as given, so it must already be in the language of the code. English gives
// "Buy X?" for the name X, the others name plus trailer.
std::string ShopLocalization::GetPurchaseMessage(std::string_view itemName, std::string_view langCode) {
    const std::string trailer = Pick(kPurchaseTrailer, langCode);
    if (LanguageOf(langCode) == platform::TextLanguage::English) {
        return std::string(kPurchaseEnglishLeadIn) + std::string(itemName) + trailer;
    }
    return std::string(itemName) + trailer;
}

std::string ShopLocalization::GetConfirmText(std::string_view langCode) { return Pick(kConfirm, langCode); }
std::string ShopLocalization::GetCancelText(std::string_view langCode) { return Pick(screen_texts::Cancel, langCode); }
std::string ShopLocalization::GetSlotFullMessage(std::string_view langCode) { return Pick(kSlotFull, langCode); }
std::string ShopLocalization::GetInventoryFullMessage(std::string_view langCode) { return Pick(kInventoryFull, langCode); }
std::string ShopLocalization::GetNotEnoughGoldMessage(std::string_view langCode) {
    return Pick(screen_texts::NotEnoughGold, langCode);
}
std::string ShopLocalization::GetNotEnoughCashMessage(std::string_view langCode) { return Pick(kNotEnoughCash, langCode); }

std::vector<std::string> ShopLocalization::GetLocalizedHeroItemGrades(std::string_view langCode) {
    std::vector<std::string> names;
    for (const LocalizedText& grade : kHeroItemGrades) names.push_back(Pick(grade, langCode));
    return names;
}

std::vector<std::string> ShopLocalization::GetLocalizedLuckyBoxGrades(std::string_view langCode) {
    std::vector<std::string> names;
    for (const LocalizedText& grade : kLuckyBoxGrades) names.push_back(Pick(grade, langCode));
    return names;
}

// Only the lead-in is translated; the grade name goes in unchanged, so pass one from
// GetLocalizedLuckyBoxGrades for the same language.
std::string ShopLocalization::GetLuckyBoxName(std::string_view gradeName, std::string_view langCode) {
    return Pick(kLuckyBoxLeadIn, langCode) + std::string(gradeName) + std::string(kLuckyBoxClosing);
}

std::string ShopLocalization::GetLuckyBoxDescription(int gradeIndex, std::string_view langCode) {
    // The range is tested before the cast, so a negative index cannot turn into a huge one and the
    // table read below stays within its five rows.
    const std::size_t grade = gradeIndex >= 1 && gradeIndex <= 4 ? static_cast<std::size_t>(gradeIndex) : 0;
    // Grade 2 in English reads "Gold inside (80,000 ~ 600,000)".
    return Pick(kLuckyBoxPaysLeadIn, langCode) + std::string(kLuckyBoxPayouts[grade]) + std::string(kLuckyBoxClosing);
}

std::string ShopLocalization::FormatHeroGoldSuccess(std::string_view heroName, std::string_view langCode) {
    return Pick(kHeroGoldSuccess, langCode) + std::string(heroName);
}
std::string ShopLocalization::FormatHeroCashSuccess(std::string_view heroName, std::string_view langCode) {
    return Pick(kHeroCashSuccess, langCode) + std::string(heroName);
}
std::string ShopLocalization::FormatItemSuccess(std::string_view itemName, std::string_view langCode) {
    return Pick(kItemSuccess, langCode) + std::string(itemName);
}
std::string ShopLocalization::FormatLuckyGoldSuccess(std::int64_t amount, std::string_view langCode) {
    return Fill(kLuckyGoldSuccess, langCode, screen_texts::FormatAmount(amount));
}
std::string ShopLocalization::FormatLuckyGoldAmount(std::int64_t amount, std::string_view langCode) {
    return Fill(kLuckyGoldAmount, langCode, screen_texts::FormatAmount(amount));
}

}  // namespace game
