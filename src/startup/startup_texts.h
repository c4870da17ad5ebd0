// Every text the start-up shows to players, in the three display languages: the nickname rules'
// messages, the sign-in messages, the intro's notices and labels, and the session watch's
// notices. Kept together so translations are reviewed in one place and the Japanese font
// preload can be checked against them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "rules/localized_text.h"

namespace game::texts {

// Nickname rules.
inline constexpr LocalizedText NicknameTooShort{"닉네임은 2자 이상이어야 합니다.",
                                                "Nicknames must be at least 2 characters long.",
                                                "ニックネームは2文字以上で入力してください。"};
// The strings stand in the order Korean, English, Japanese, as in the other texts here. They are
// told apart by position alone, so two swapped strings still compile and show the wrong language.
// The limit is written into all three, so changing it means three edits.
inline constexpr LocalizedText NicknameTooLong{"닉네임은 8자 이하여야 합니다.",
                                               "Nicknames can be at most 8 characters long.",
                                               "ニックネームは8文字以内で入力してください。"};
// The Korean string names Hangul, Latin letters and digits, while the other two say only letters
// and numbers. A change to the permitted alphabets therefore shows in the Korean wording first.
inline constexpr LocalizedText NicknameInvalidCharacters{"한글, 영문, 숫자만 사용할 수 있습니다.",
                                                         "Use only letters and numbers.",
                                                         "使えるのは文字と数字だけです。"};
// Does not quote the word, and has no place to insert it.
inline constexpr LocalizedText NicknameForbiddenWord{"사용할 수 없는 단어가 포함되어 있습니다.",
                                                     "This nickname contains a word that is not allowed.",
                                                     "使用できない言葉が含まれています。"};
// About characters that cannot be drawn, where NicknameInvalidCharacters is about kinds of
// characters that are not permitted. Keep the two wordings distinct.
inline constexpr LocalizedText NicknameUnsupportedCharacters{"표시할 수 없는 글자가 포함되어 있습니다.",
                                                             "This nickname has characters that cannot be displayed.",
                                                             "表示できない文字が含まれています。"};
// The one message for any other key; not translated.
inline constexpr std::string_view NicknameGeneralMessage = "사용할 수 없는 닉네임입니다.";

// Sign-in.
inline constexpr LocalizedText LoginInitializationFailed{"로그인 서비스를 시작할 수 없습니다.",
                                                         "The sign-in service could not start.",
                                                         "ログインサービスを開始できません。"};
// Speaks of the sign-in method as a whole and names no provider, so one text fits any of them.
inline constexpr LocalizedText LoginProviderNotSupported{"지원하지 않는 로그인 방식입니다.",
                                                         "This sign-in method is not supported.",
                                                         "このログイン方法には対応していません。"};
// Concerns the form of the address; an address without an account is the matter of
// LoginUserNotFound.
inline constexpr LocalizedText LoginInvalidEmail{"이메일 주소가 올바르지 않습니다.", "The e-mail address is not valid.",
                                                 "メールアドレスが正しくありません。"};
inline constexpr LocalizedText LoginWrongPassword{"비밀번호가 올바르지 않습니다.", "The password is wrong.",
                                                  "パスワードが正しくありません。"};
inline constexpr LocalizedText LoginUserNotFound{"계정을 찾을 수 없습니다.", "No such account was found.",
                                                 "アカウントが見つかりません。"};
// Tells the player what to check before trying again, whereas NoticeOffline asks for a restart
// because the session has already been ended.
inline constexpr LocalizedText LoginNetworkFailed{"네트워크 연결을 확인해 주세요.", "Check your network connection.",
                                                  "ネットワーク接続を確認してください。"};
// Gives no cause, unlike its neighbours, so it stays true for any failure.
inline constexpr LocalizedText LoginFailed{"로그인에 실패했습니다.", "Sign-in failed.", "ログインに失敗しました。"};
// Narrower than LoginProviderNotSupported: it rules out e-mail only, and says nothing of the other
// methods.
inline constexpr LocalizedText LoginEmailUnavailable{"이메일 로그인은 사용할 수 없습니다.",
                                                     "E-mail sign-in is not available.",
                                                     "メールログインは利用できません。"};

// Intro notices.
inline constexpr LocalizedText NoticeStartupFailed{"게임을 시작할 수 없습니다. 잠시 후 다시 시도해 주세요.",
                                                   "The game could not start. Please try again later.",
                                                   "ゲームを開始できません。しばらくしてからもう一度お試しください。"};
// Reports an error during the start without advising a retry; NoticeStartupFailed is the one that
// asks the player to come back later.
inline constexpr LocalizedText NoticeStartingFailed{"시작하는 중 오류가 발생했습니다.",
                                                    "Something went wrong while starting.",
                                                    "開始中にエラーが発生しました。"};
inline constexpr LocalizedText NoticeLoginDataFailed{"로그인 정보를 불러오지 못했습니다.",
                                                     "Your sign-in data could not be loaded.",
                                                     "ログイン情報を読み込めませんでした。"};
// The session watch does not show this: while the server clock is not ready, it leaves a timed ban
// waiting and says nothing.
inline constexpr LocalizedText NoticeServerTimeUnavailable{"서버 시간을 확인할 수 없습니다.",
                                                           "The server time is not available.",
                                                           "サーバー時間を確認できません。"};
// Tells the player to sign in again, so it suits only places from which the sign-in can be
// reached.
inline constexpr LocalizedText NoticeSignInLost{"로그인 정보가 없습니다. 다시 로그인해 주세요.",
                                                "Your sign-in was lost. Please sign in again.",
                                                "ログイン情報がありません。もう一度ログインしてください。"};
// This and the next two tell apart the ways a load can end badly: it never began, it took too
// long, or it ran and failed.
inline constexpr LocalizedText NoticeLoadNotStarted{"데이터를 불러오기 시작할 수 없습니다.",
                                                    "Loading your data could not start.",
                                                    "データの読み込みを開始できません。"};
inline constexpr LocalizedText NoticeLoadTimedOut{"데이터를 불러오는 시간이 초과되었습니다.",
                                                  "Loading your data timed out.",
                                                  "データの読み込みがタイムアウトしました。"};
inline constexpr LocalizedText NoticeLoadFailed{"데이터를 불러오지 못했습니다.", "Your data could not be loaded.",
                                                "データを読み込めませんでした。"};
// The one text here that sends the player to support, since trying again does not mend damaged
// data.
inline constexpr LocalizedText NoticeAccountDamaged{"계정 데이터가 손상되었습니다. 고객센터에 문의해 주세요.",
                                                    "Your account data is damaged. Please contact support.",
                                                    "アカウントデータが破損しています。サポートにお問い合わせください。"};
// The data is there but cannot be read; NoticeNoUserData is for data that is absent.
inline constexpr LocalizedText NoticeUserDataUnreadable{"사용자 데이터를 읽을 수 없습니다.",
                                                        "Your user data could not be read.",
                                                        "ユーザーデータを読み取れません。"};
inline constexpr LocalizedText NoticeAccountCreationFailed{"계정을 만들지 못했습니다.",
                                                           "Your account could not be created.",
                                                           "アカウントを作成できませんでした。"};
inline constexpr LocalizedText NoticeNoUserData{"사용자 데이터가 없습니다.", "There is no user data.",
                                                "ユーザーデータがありません。"};
// Narrower than NoticeNoUserData: only the profile is missing, not the user data as a whole.
inline constexpr LocalizedText NoticeProfileMissing{"프로필 정보가 없습니다.", "Your profile is missing.",
                                                    "プロフィール情報がありません。"};
// Worded to fit either field being empty as well as both, so no separate text is needed for each
// case.
inline constexpr LocalizedText NoticeEmailPasswordRequired{"이메일과 비밀번호를 모두 입력해 주세요.",
                                                           "Enter both your e-mail and your password.",
                                                           "メールアドレスとパスワードを両方入力してください。"};
// Gives no reason for the refusal; the nickname rules' messages above do that.
inline constexpr LocalizedText NicknameNotSet{"닉네임을 설정하지 못했습니다. 다른 닉네임을 입력해 주세요.",
                                              "The nickname could not be set. Try another one.",
                                              "ニックネームを設定できませんでした。別のニックネームを入力してください。"};

// Intro labels.
inline constexpr LocalizedText LabelPressToStart{"화면을 터치하여 시작", "Tap to start", "タップしてスタート"};
inline constexpr LocalizedText LabelGoogleLogin{"Google 계정으로 로그인", "Sign in with Google", "Googleでログイン"};
inline constexpr LocalizedText LabelAppleLogin{"Apple 계정으로 로그인", "Sign in with Apple", "Appleでログイン"};
inline constexpr LocalizedText LabelEmailLogin{"로그인", "Sign in", "ログイン"};
// A question to the player on the device now signing in, so it needs an answer.
// NoticeDuplicateSession is the statement for the device that lost the session.
inline constexpr LocalizedText LabelNestedLogin{"다른 기기에서 로그인되어 있습니다. 이 기기에서 계속하시겠습니까?",
                                                "Your account is signed in on another device. Continue on this device?",
                                                "別の端末でログインしています。この端末で続けますか？"};
// The Korean and Japanese words mean "confirm", so the label also fits as the agreeing answer to a
// question.
inline constexpr LocalizedText LabelConfirm{"확인", "OK", "確認"};
inline constexpr LocalizedText LabelCancel{"취소", "Cancel", "キャンセル"};
// A prompt, without the closing full stop that the notices carry.
inline constexpr LocalizedText LabelNicknamePrompt{"닉네임을 입력해 주세요", "Choose a nickname",
                                                   "ニックネームを入力してください"};
inline constexpr LocalizedText LabelQuit{"종료", "Quit", "終了"};
// Ends in three plain dots in each language, so the font needs no ellipsis character.
inline constexpr LocalizedText LabelLoading{"불러오는 중...", "Loading...", "読み込み中..."};

// Session watch notices. The lead texts are followed by the ban's expiry or description.
inline constexpr LocalizedText NoticeOffline{"인터넷 연결이 끊어졌습니다. 게임을 다시 시작해 주세요.",
                                             "The internet connection was lost. Please restart the game.",
                                             "インターネット接続が切断されました。ゲームを再起動してください。"};
// Shown again at each check of the session watch once the session was taken over, so it must read
// well as a standing message, not as a passing event.
inline constexpr LocalizedText NoticeDuplicateSession{"다른 기기에서 로그인하여 접속이 종료되었습니다.",
                                                      "You were signed out because your account signed in on another device.",
                                                      "別の端末でログインしたため、接続が終了しました。"};
// Names neither version; when there is no panel to show it on, the log line gives both numbers.
inline constexpr LocalizedText NoticeUpdateRequired{"새 버전이 있습니다. 게임을 업데이트해 주세요.",
                                                    "A new version is available. Please update the game.",
                                                    "新しいバージョンがあります。ゲームを更新してください。"};
// The complete sentence for a ban without an expiry; a timed ban uses the lead text below.
inline constexpr LocalizedText NoticeAccountBanned{"이용이 정지된 계정입니다.", "This account is suspended.",
                                                   "このアカウントは利用停止中です。"};
// The expiry is appended directly, so the space at the end of each string must stay. With
// "2030-01-01 00:00:00" the English reads "This account is suspended until 2030-01-01 00:00:00".
inline constexpr LocalizedText NoticeAccountBannedUntil{"이용이 정지된 계정입니다. 정지 해제: ",
                                                        "This account is suspended until ",
                                                        "このアカウントは利用停止中です。解除日時: "};
// Used when the ban record has no description, so that no "Reason:" is left with nothing after it.
inline constexpr LocalizedText NoticeDeviceBanned{"이용이 제한된 기기입니다.", "This device is banned.",
                                                  "この端末は利用が制限されています。"};
// The record's description is appended as it stands and is not translated. The final space in each
// string separates the two.
inline constexpr LocalizedText NoticeDeviceBannedBecause{"이용이 제한된 기기입니다. 사유: ",
                                                         "This device is banned. Reason: ",
                                                         "この端末は利用が制限されています。理由: "};

// One entry of a table of messages by key.
struct KeyedText {
    // Only a view: the characters must outlive the entry, as those of a string literal do.
    std::string_view key;
    // A reference, so building a table copies no text, but the text must outlive the table. It
    // also means an entry cannot be assigned to once made.
    const LocalizedText& text;
};
// The text of `key` in `table`, or null.
[[nodiscard]] const LocalizedText* FindKeyed(std::span<const KeyedText> table, std::string_view key);

// Every text above, for checks that sweep them.
[[nodiscard]] std::span<const LocalizedText> All();

// The text in the current world's display language.
[[nodiscard]] std::string Show(const LocalizedText& text);

}  // namespace game::texts
