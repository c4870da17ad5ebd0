// The texts of the hero management screen, its roster grid, its detail panel and its cells, in
// the three display languages where they are translated. Kept beside screen_texts.h (whose shared
// formats and labels these screens also use); a Japanese character new to the game goes into the
// fixed texts of startup/font_preloader.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "rules/fwd.h"
#include "rules/localized_text.h"

namespace game::hero_texts {

// --- The screen. ---
inline constexpr std::string_view MenuButtonLabel = "Heroes";
// The owned heroes against the roster's limit ("3 / 5").
[[nodiscard]] std::string FormatHeroCount(std::int32_t owned, std::int32_t limit);
// The roster expansion: the question with the new limit, and its confirm label.
[[nodiscard]] std::string FormatExpansionQuestion(std::int32_t newLimit);
inline constexpr LocalizedText ExpandLabel{"확장", "Expand", "拡張"};
// The sale: the hero's name and its enhancement level.
[[nodiscard]] std::string FormatSaleQuestion(std::string_view heroName, std::int32_t enhanceLevel);
// The name of a hero whose kind the catalogue lacks.
[[nodiscard]] std::string FormatUnknownHeroName(std::int32_t heroUniqueId);
inline constexpr LocalizedText SellLabel{"판매", "Sell", "売却"};
// What a failed hero enhancement risks.
inline constexpr LocalizedText EnhanceWarningFirst{"처음 강화는 실패해도 레벨이 내려가지 않습니다.",
                                                   "A failed first enhancement loses nothing.",
                                                   "最初の強化は失敗しても何も失いません。"};
inline constexpr LocalizedText EnhanceWarningSafe{"안전 구간: 실패하면 레벨이 1 내려가지만 봉인되지 않습니다.",
                                                  "Safe range: a failure lowers the level by 1 but never seals.",
                                                  "安全圏：失敗するとレベルが1下がりますが、封印はされません。"};
inline constexpr LocalizedText EnhanceWarningCommon{"실패하면 레벨이 내려가거나 영웅이 봉인될 수 있습니다.",
                                                    "A failure may lower the level or seal the hero.",
                                                    "失敗するとレベルが下がるか、英雄が封印されることがあります。"};
inline constexpr LocalizedText EnhanceWarningRare{"희귀 영웅: 실패하면 레벨이 내려가거나 봉인될 수 있습니다.",
                                                  "Rare hero: a failure may lower the level or seal it.",
                                                  "レア英雄：失敗するとレベルが下がるか、封印されることがあります。"};
inline constexpr LocalizedText EnhanceWarningLegendary{"전설 영웅: 실패하면 레벨이 내려가거나 봉인될 수 있습니다.",
                                                       "Legendary hero: a failure may lower the level or seal it.",
                                                       "レジェンド英雄：失敗するとレベルが下がるか、封印されることがあります。"};
inline constexpr LocalizedText EnhanceWarningMythic{"신화 영웅: 실패하면 레벨이 내려가거나 봉인될 수 있습니다.",
                                                    "Mythic hero: a failure may lower the level or seal it.",
                                                    "ミシック英雄：失敗するとレベルが下がるか、封印されることがあります。"};
// Learning a skill: the question with its name, the confirm label and the refusals.
[[nodiscard]] std::string FormatLearnQuestion(std::string_view skillName);
inline constexpr LocalizedText LearnLabel{"습득", "Learn", "習得"};
[[nodiscard]] std::string FormatRequiredAccountLevel(std::int32_t level);
[[nodiscard]] std::string FormatRequiredEnhanceLevel(std::int32_t level);
inline constexpr LocalizedText LearnFailed{"스킬을 배울 수 없습니다.", "The skill cannot be learned.",
                                           "スキルを習得できません。"};
// What a failed skill upgrade risks: from level 1, and from higher levels.
inline constexpr LocalizedText UpgradeWarningFirst{"실패해도 레벨 1은 유지됩니다.", "A failure keeps level 1.",
                                                   "失敗してもレベル1は保たれます。"};
inline constexpr LocalizedText UpgradeWarningHigher{"실패하면 스킬 레벨이 내려갈 수 있습니다.",
                                                    "A failure may lower the skill's level.",
                                                    "失敗するとスキルのレベルが下がることがあります。"};

// --- The roster grid. ---
inline constexpr LocalizedText EmptySlot{"빈 슬롯", "Empty", "空き"};
inline constexpr LocalizedText SealedLabel{"봉인", "Sealed", "封印"};
// A sealed hero's name: "[" label "] " name.
[[nodiscard]] std::string FormatSealedName(std::string_view sealedLabel, std::string_view heroName);
// An enhanced hero's name ("+3 Knight").
[[nodiscard]] std::string FormatEnhancedName(std::int32_t enhanceLevel, std::string_view heroName);
// The combat power ("CP 1,234").
[[nodiscard]] std::string FormatCombatPower(std::int64_t combatPower);

// --- The detail panel and its cells. ---
inline constexpr LocalizedText ChangeHeroLabel{"교체", "Use", "交代"};
inline constexpr LocalizedText UpgradeLabel{"강화", "Upgrade", "強化"};
inline constexpr LocalizedText AutoUseOn{"자동: 켜짐", "Auto: on", "自動：オン"};
inline constexpr LocalizedText AutoUseOff{"자동: 꺼짐", "Auto: off", "自動：オフ"};
// The skill cell's marks, one text for every language.
inline constexpr std::string_view MaxLevelMark = "MAX";
inline constexpr std::string_view AutoMarkOn = "AUTO";
inline constexpr std::string_view AutoMarkOff = "OFF";

// Every translated text above, for checks that sweep them.
[[nodiscard]] std::span<const LocalizedText> All();

}  // namespace game::hero_texts
