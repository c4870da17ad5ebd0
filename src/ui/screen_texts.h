// Every text the screens show, in the three display languages where it is translated, and the
// formats the screens share: amounts of costs and prices, percentages, the clock, levels, the
// popups' cancel label and the not-enough-gold message. Kept together so translations are
// reviewed in one place and the Japanese font preload can be checked against them (a Japanese
// character new to the game goes into the fixed texts of startup/font_preloader.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "rules/localized_text.h"
#include "social/chat_texts.h"

namespace game::screen_texts {

// --- Shared by every screen. ---

// A cost or a price: the counters' grouping of digits ("1,234,567").
[[nodiscard]] std::string FormatAmount(std::int64_t amount);
// A percentage with two decimals ("12.50%"); a value that is not a number reads "nan%".
[[nodiscard]] std::string FormatPercent(float percent);
// An enhancement or skill level ("Lv.3").
[[nodiscard]] std::string FormatLevel(std::int32_t level);
// The clock's date-time pattern (the formatting library's chrono specifiers).
inline constexpr std::string_view ClockPattern = "%H:%M";
inline constexpr LocalizedText Cancel{"취소", "Cancel", "キャンセル"};
inline constexpr LocalizedText NotEnoughGold{"골드가 부족합니다.", "Not enough gold.", "ゴールドが足りません。"};
inline constexpr std::string_view MissingName = chat_texts::MissingName;

// --- Confirmation popups. ---

inline constexpr LocalizedText EnhanceConfirm{"강화", "Enhance", "強化"};
inline constexpr LocalizedText SuccessRateLabel{"성공 확률", "Success rate", "成功率"};
inline constexpr LocalizedText EnhanceDefaultWarning{"강화에 실패하면 레벨이 내려가거나 아이템이 파괴될 수 있습니다.",
                                                     "A failed enhancement may lower the level or destroy the item.",
                                                     "強化に失敗すると、レベルが下がったりアイテムが壊れたりします。"};
// The success-rate line: the label, then the rate in percent.
[[nodiscard]] std::string FormatRateLine(std::string_view label, float ratePercent);

// --- The main HUD. One text for every language unless it is a LocalizedText. ---

// Level and experience percent ("Lv.3 (50.00%)").
[[nodiscard]] std::string FormatExperience(std::int32_t level, float percent);
inline constexpr std::string_view NoField = "-";
inline constexpr std::string_view PvPOn = "PvP";
inline constexpr LocalizedText PvPOff{"평화", "Peace", "平和"};
// The level-bonus panel's three lines, joined with nothing between them: the account level, the
// gold bonus of kills in percent (the level again), the most gold an offline period pays.
[[nodiscard]] std::string FormatLevelBonusLevel(std::int32_t level);
[[nodiscard]] std::string FormatLevelBonusGold(std::int32_t level);
[[nodiscard]] std::string FormatLevelBonusOffline(std::int64_t maxOfflineGold);
// The battery's whole percent ("38%").
[[nodiscard]] std::string FormatBattery(std::int32_t percent);

// Every translated text above, for checks that sweep them.
[[nodiscard]] std::span<const LocalizedText> All();

// The text in the current world's display language.
[[nodiscard]] std::string Show(const LocalizedText& text);

}  // namespace game::screen_texts
