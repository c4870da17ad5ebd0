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

#include "rules/fwd.h"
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

// --- Items: the rarity names (item tooltip, bulk sale) and the inventory screen. ---

// The rarity's name; empty for a value outside the four rarities.
[[nodiscard]] std::string_view RarityName(ItemRarity rarity, platform::TextLanguage language);
inline constexpr LocalizedText LockLabel{"잠금", "Lock", "ロック"};
inline constexpr LocalizedText UnlockLabel{"잠금 해제", "Unlock", "ロック解除"};
inline constexpr std::string_view InventoryButtonLabel = "Inventory";
inline constexpr std::string_view ShopButtonLabel = "Shop";
inline constexpr std::string_view FieldsButtonLabel = "Fields";
inline constexpr std::string_view CloseLabel = "X";
inline constexpr std::string_view ExpandButtonLabel = "+";
// A cell's enhance level ("+3").
[[nodiscard]] std::string FormatItemEnhanceLevel(std::int32_t level);
// The capacity counter: items nobody wears, then the capacity ("12 / 20").
[[nodiscard]] std::string FormatSlotCount(std::int32_t used, std::int32_t capacity);

// --- Inventory confirmations. ---

inline constexpr LocalizedText SafeLevelNoticeZero{"지금은 실패해도 아이템이 파괴되지 않습니다.",
                                                   "A failure now cannot destroy the item.",
                                                   "今なら失敗してもアイテムは壊れません。"};
inline constexpr LocalizedText SafeLevelNoticeAbove{"안전 구간: 실패하면 레벨이 1 내려갑니다.",
                                                    "Safe level: a failure only lowers the level by 1.",
                                                    "安全圏：失敗してもレベルが1下がるだけです。"};
inline constexpr LocalizedText FailureWarningWeapon{"실패하면 무기의 레벨이 내려가거나 무기가 파괴될 수 있습니다.",
                                                    "A failure may lower the weapon's level or destroy it.",
                                                    "失敗すると武器のレベルが下がるか、武器が壊れることがあります。"};
inline constexpr LocalizedText FailureWarningArmor{"실패하면 방어구의 레벨이 내려가거나 방어구가 파괴될 수 있습니다.",
                                                   "A failure may lower the armour's level or destroy it.",
                                                   "失敗すると防具のレベルが下がるか、防具が壊れることがあります。"};
inline constexpr LocalizedText FailureWarningAccessory{"실패하면 장신구가 파괴될 수 있습니다.",
                                                       "A failure may destroy the accessory.",
                                                       "失敗するとアクセサリーが壊れることがあります。"};
// The single sale speaks the default language only.
inline constexpr std::string_view SaleQuestion = "을(를) 판매하시겠습니까?";
inline constexpr std::string_view SaleSellLabel = "판매";
inline constexpr std::string_view SaleCancelLabel = Cancel.defaultText;
inline constexpr std::string_view SaleFailed = "판매에 실패했습니다.";
// The sold item's name with its level, in the default language ("+3 Sword").
[[nodiscard]] std::string FormatSaleNameWithLevel(std::int32_t level, std::string_view itemName);
// The bulk sale's question: the English text takes the count first, the others the name first.
[[nodiscard]] std::string FormatBulkSellMessage(platform::TextLanguage language, std::string_view rarityName,
                                                std::int32_t count);
inline constexpr LocalizedText BulkSellLabel{SaleSellLabel, "Sell", "売却"};
inline constexpr LocalizedText InventoryMaxSize{"인벤토리가 최대 크기입니다.", "The inventory is at its largest.",
                                                "インベントリは最大サイズです。"};
// The expansion question: the capacity now, then after the purchase.
[[nodiscard]] std::string FormatExpansionQuestion(platform::TextLanguage language, std::int32_t capacity,
                                                  std::int32_t next);
inline constexpr LocalizedText ExpandLabel{"확장", "Expand", "拡張"};
inline constexpr LocalizedText ExpansionFailed{"확장에 실패했습니다.", "The expansion failed.", "拡張に失敗しました。"};

// --- The settings screen and the sub-menu. ---

inline constexpr LocalizedText LogoutSucceeded{"로그아웃되었습니다.", "You have logged out.", "ログアウトしました。"};
inline constexpr LocalizedText LogoutFailed{"로그아웃에 실패했습니다.", "The logout failed.", "ログアウトに失敗しました。"};
inline constexpr LocalizedText DeletionSucceeded{"계정이 삭제되었습니다.", "Your account has been deleted.",
                                                 "アカウントを削除しました。"};
inline constexpr LocalizedText DeletionFailed{"계정 삭제에 실패했습니다.", "The account could not be deleted.",
                                              "アカウントの削除に失敗しました。"};
inline constexpr LocalizedText AccountResultUnknown{"알 수 없는 결과입니다.", "Unknown result.", "不明な結果です。"};
// The language dropdown's options, each in its own language: default, English, Japanese.
inline constexpr std::string_view LanguageOptions[] = {"한국어", "English", "日本語"};
inline constexpr std::string_view SettingsButtonLabel = "Settings";
inline constexpr std::string_view SubMenuButtonLabel = "Menu";
inline constexpr std::string_view IdleModeButtonLabel = "Idle";
inline constexpr std::string_view BgmLabel = "Music";
inline constexpr std::string_view SfxLabel = "Effects";
inline constexpr std::string_view LocalHeroDamageLabel = "My damage numbers";
inline constexpr std::string_view PartyHeroDamageLabel = "Party damage numbers";
inline constexpr std::string_view SkillEffectsLabel = "Skill effects";
inline constexpr std::string_view HitEffectsLabel = "Hit effects";
inline constexpr std::string_view ChatSizeLabel = "Chat size";
inline constexpr std::string_view LogoutLabel = "Logout";
inline constexpr std::string_view DeleteAccountLabel = "Delete account";
inline constexpr std::string_view LogoutQuestion = "Log out now?";
// The deletion panel's line: the word to type.
[[nodiscard]] std::string FormatDeleteAccountQuestion(std::string_view confirmWord);
inline constexpr std::string_view ConfirmLabel = "OK";

// --- The idle mode. ---

// The time spent idle: hours and minutes, minutes and seconds, or seconds.
inline constexpr LocalizedText IdleHoursMinutes{"{}시간 {}분", "{}h {}m", "{}時間{}分"};
inline constexpr LocalizedText IdleMinutesSeconds{"{}분 {}초", "{}m {}s", "{}分{}秒"};
inline constexpr LocalizedText IdleSeconds{"{}초", "{}s", "{}秒"};
inline constexpr std::string_view IdleNoAccountLevel = "Lv.-";
inline constexpr std::string_view SlideToUnlockHint = ">>>";
// The gold earned while idle ("+1,234") and an item count ("x3").
[[nodiscard]] std::string FormatIdleGold(std::int32_t gold);
[[nodiscard]] std::string FormatIdleCount(std::int32_t count);

// --- The field selection. ---

// The field's required level ("Required Lv. 5").
[[nodiscard]] std::string FormatRequiredLevel(platform::TextLanguage language, std::int32_t level);
// The gold a move costs ("1,500 G").
[[nodiscard]] std::string FormatMoveCost(std::int64_t cost);
inline constexpr LocalizedText ReenterLabel{"재입장", "Re-enter", "再入場"};
inline constexpr LocalizedText MoveLabel{"이동", "Move", "移動"};
// The re-entry wait on the current field's button, in whole seconds ("3s").
[[nodiscard]] std::string FormatMoveCountdown(std::int32_t seconds);
inline constexpr LocalizedText FieldHeaderLead{"현재 필드 (", "Current field (", "現在のフィールド ("};
inline constexpr std::string_view FieldHeaderClosing = ")";
// The move question for a field's name: the current field's re-entry, or a move.
[[nodiscard]] std::string FormatMoveQuestion(platform::TextLanguage language, std::string_view fieldName, bool current);
inline constexpr std::string_view MoveFailed = "이동에 실패했습니다.";

// Every translated text above, for checks that sweep them.
[[nodiscard]] std::span<const LocalizedText> All();

// The text in the current world's display language.
[[nodiscard]] std::string Show(const LocalizedText& text);

}  // namespace game::screen_texts
