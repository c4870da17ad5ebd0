// What the chat client puts into the chat window in words: notices, the answers to the chat
// commands, and the pieces of an item-find line. Localized texts are chosen by the selected
// locale (rules/localized_text.h); the others are one text in every language.
#pragma once

#include <array>
#include <string_view>

#include "rules/localized_text.h"

namespace game::chat_manager_texts {

inline constexpr LocalizedText Greeting{"herofield에 오신 것을 환영합니다! 명령어 목록은 /help 를 입력하세요.",
                                        "Welcome to herofield! Type /help for the chat commands.",
                                        "herofieldへようこそ！コマンド一覧は /help と入力してください。"};
inline constexpr LocalizedText ConnectionFailed{"채팅 서버에 연결할 수 없습니다.", "Could not connect to the chat server.",
                                                "チャットサーバーに接続できませんでした。"};
inline constexpr LocalizedText HelpFirstLine{"/help, /도움말: 명령어 목록을 봅니다.", "/help, /도움말: shows the chat commands.",
                                             "/help, /도움말: コマンド一覧を表示します。"};
inline constexpr LocalizedText HelpSecondLine{"/gold, /골드: 1분 동안 얻은 골드를 봅니다.",
                                              "/gold, /골드: shows the gold earned in the last minute.",
                                              "/gold, /골드: 直近1分間に得たゴールドを表示します。"};
inline constexpr LocalizedText GoldRateUnavailable{"골드 획득량을 측정할 수 없습니다.", "The gold rate cannot be measured here.",
                                                   "ゴールド獲得量を計測できません。"};

// The commands: lower case, each starting with the command prefix (ChatManager::kCommandPrefix).
inline constexpr std::array<std::string_view, 2> HelpWords = {"/help", "/도움말"};
inline constexpr std::array<std::string_view, 2> GoldRateWords = {"/gold", "/골드"};

// An item find: opening, finder, connector, rarity, middle, enhancement, item name, closing.
inline constexpr std::string_view ItemLineOpening = "\u2605 ";
inline constexpr std::string_view ItemLineMiddle = " ";
inline constexpr LocalizedText ItemLineConnector{"님이 ", " found ", "さんが "};
inline constexpr LocalizedText ItemLineClosing{"을(를) 획득했습니다!", "!", "を獲得しました！"};
// Shown before the item name when its enhancement level is above 0.
inline constexpr std::string_view EnhancementPattern = "+{} ";
// By rarity, whatever the language.
inline constexpr std::string_view RareText = "[Rare]";
inline constexpr std::string_view LegendaryText = "[Legendary]";
inline constexpr std::string_view MythicText = "[Mythic]";
inline constexpr std::string_view OtherRarityText = "[Normal]";

}  // namespace game::chat_manager_texts
