// The shop's texts in the game's three languages. Every operation but GetCurrentLanguageCode
// takes the language code last: the English locale's code gives English, the Japanese locale's
// code Japanese, any other code (also none) the default language. The shop purchase service and
// the shop screen both speak through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/fwd.h"
#include "rules/localized_text.h"

namespace game {

class ShopLocalization {
public:
    // How a remaining cool-down is written: the largest unit it reaches and the next one.
    enum class CooldownForm : std::uint8_t { DaysHours, HoursMinutes, MinutesSeconds, Seconds };
    struct CooldownParts {
        CooldownForm form = CooldownForm::Seconds;
        std::int64_t first = 0;
        std::int64_t second = 0;  // unused by the seconds form
    };

    // The time formats (two values each, the seconds one value) and their frame: English leads
    // the time with its text, the other languages put theirs behind it.
    static constexpr LocalizedText kDaysHours{"{}일 {}시간", "{}d {}h", "{}日{}時間"};
    static constexpr LocalizedText kHoursMinutes{"{}시간 {}분", "{}h {}m", "{}時間{}分"};
    static constexpr LocalizedText kMinutesSeconds{"{}분 {}초", "{}m {}s", "{}分{}秒"};
    static constexpr LocalizedText kSeconds{"{}초", "{}s", "{}秒"};
    static constexpr std::string_view kCooldownEnglishLeadIn = "Available in ";
    static constexpr std::string_view kCooldownDefaultTrailer = " 후 구매 가능";
    static constexpr std::string_view kCooldownJapaneseTrailer = "後に購入可能";

    // The selected locale's code; the default language's code without one.
    [[nodiscard]] static std::string GetCurrentLanguageCode();
    // English: the English name unless empty; Japanese: the Japanese name unless empty; else
    // (and for an empty one) the default name. No item: empty.
    [[nodiscard]] static std::string GetLocalizedItemName(const ItemData* item, std::string_view langCode);

    // Integer division throughout: days and hours from a day on, hours and minutes from an hour,
    // minutes and seconds from a minute, else seconds.
    [[nodiscard]] static CooldownParts SplitCooldown(std::int64_t milliseconds);
    [[nodiscard]] static std::string FormatCooldownTime(std::int64_t milliseconds, std::string_view langCode);

    [[nodiscard]] static std::string GetPurchaseMessage(std::string_view itemName, std::string_view langCode);
    [[nodiscard]] static std::string GetConfirmText(std::string_view langCode);
    [[nodiscard]] static std::string GetCancelText(std::string_view langCode);
    [[nodiscard]] static std::string GetSlotFullMessage(std::string_view langCode);
    [[nodiscard]] static std::string GetInventoryFullMessage(std::string_view langCode);
    [[nodiscard]] static std::string GetNotEnoughGoldMessage(std::string_view langCode);
    [[nodiscard]] static std::string GetNotEnoughCashMessage(std::string_view langCode);
    // Four names, rarity 0 to 3.
    [[nodiscard]] static std::vector<std::string> GetLocalizedHeroItemGrades(std::string_view langCode);
    // Five names, Bronze to Diamond.
    [[nodiscard]] static std::vector<std::string> GetLocalizedLuckyBoxGrades(std::string_view langCode);
    [[nodiscard]] static std::string GetLuckyBoxName(std::string_view gradeName, std::string_view langCode);
    // What a box grade pays; grade 0 and any index outside 1 to 4 read as Bronze.
    [[nodiscard]] static std::string GetLuckyBoxDescription(int gradeIndex, std::string_view langCode);

    // The success texts the purchase service announces.
    [[nodiscard]] static std::string FormatHeroGoldSuccess(std::string_view heroName, std::string_view langCode);
    [[nodiscard]] static std::string FormatHeroCashSuccess(std::string_view heroName, std::string_view langCode);
    [[nodiscard]] static std::string FormatItemSuccess(std::string_view itemName, std::string_view langCode);
    [[nodiscard]] static std::string FormatLuckyGoldSuccess(std::int64_t amount, std::string_view langCode);
    // The lucky box's gold text, the purchase result's item name.
    [[nodiscard]] static std::string FormatLuckyGoldAmount(std::int64_t amount, std::string_view langCode);
};

}  // namespace game
