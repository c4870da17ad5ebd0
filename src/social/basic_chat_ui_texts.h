// What the chat window says itself: the system tag, the chat ban notices, the send limits and its
// controls' labels. Localized texts are chosen by the selected locale (rules/localized_text.h).
// The header format, its level marks and the missing-name placeholder are shared (chat_texts.h).
#pragma once

#include <string_view>

#include "rules/localized_text.h"

namespace game::basic_chat_ui_texts {

inline constexpr LocalizedText SystemTag{"[시스템]", "[System]", "[システム]"};
inline constexpr LocalizedText ChatBan{"채팅이 금지된 상태입니다.", "You are banned from chatting.",
                                       "チャットが禁止されています。"};
// With the ban's end date: English leads with its text, the others follow the date with theirs.
inline constexpr std::string_view ChatBanEndLeadEnglish = "You are banned from chatting until ";
inline constexpr std::string_view ChatBanEndTrailDefault = "까지 채팅이 금지되었습니다.";
inline constexpr std::string_view ChatBanEndTrailJapanese = "までチャットが禁止されています。";
// The touch keyboard's own trailing text in the default language.
inline constexpr std::string_view ChatBanEndTrailDefaultKeyboard = "까지 채팅을 사용할 수 없습니다.";
// One placeholder each: seconds left (fractional), seconds left (fractional), the limit (whole).
inline constexpr LocalizedText CooldownLimit{"{:.1f}초 후에 다시 보낼 수 있습니다.", "Wait {:.1f} s before sending again.",
                                             "{:.1f}秒後に送信できます。"};
inline constexpr LocalizedText SameLineLimit{"같은 메시지는 {:.1f}초 후에 보낼 수 있습니다.",
                                             "Wait {:.1f} s before sending the same line again.",
                                             "同じメッセージは{:.1f}秒後に送信できます。"};
inline constexpr LocalizedText PerMinuteLimit{"1분에 최대 {}개의 메시지를 보낼 수 있습니다.",
                                              "At most {} lines a minute can be sent.",
                                              "1分間に送信できるメッセージは{}件までです。"};

inline constexpr LocalizedText InputPlaceholder{"메시지를 입력하세요", "Type a message", "メッセージを入力"};
inline constexpr LocalizedText SendLabel{"전송", "Send", "送信"};
inline constexpr LocalizedText OpenChatLabel{"채팅", "Chat", "チャット"};
inline constexpr LocalizedText KeyboardLabel{"입력", "Type", "入力"};

}  // namespace game::basic_chat_ui_texts
