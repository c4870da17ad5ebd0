// The start-up's texts.
#include "startup/startup_texts.h"

#include <array>
#include <string>

namespace game::texts {

namespace {

// A hand-kept list: a text added to the header is missed by the sweeps until it is also named
// here. The array holds copies, so compare entries by content, not by address.
// NicknameGeneralMessage cannot join, being a plain string_view.
constexpr std::array kAll = {
    NicknameTooShort,
    NicknameTooLong,
    NicknameInvalidCharacters,
    NicknameForbiddenWord,
    NicknameUnsupportedCharacters,
    LoginInitializationFailed,
    LoginProviderNotSupported,
    LoginInvalidEmail,
    LoginWrongPassword,
    LoginUserNotFound,
    LoginNetworkFailed,
    LoginFailed,
    LoginEmailUnavailable,
    NoticeStartupFailed,
    NoticeStartingFailed,
    NoticeLoginDataFailed,
    NoticeServerTimeUnavailable,
    NoticeSignInLost,
    NoticeLoadNotStarted,
    NoticeLoadTimedOut,
    NoticeLoadFailed,
    NoticeAccountDamaged,
    NoticeUserDataUnreadable,
    NoticeAccountCreationFailed,
    NoticeNoUserData,
    NoticeProfileMissing,
    NoticeEmailPasswordRequired,
    NicknameNotSet,
    LabelPressToStart,
    LabelGoogleLogin,
    LabelAppleLogin,
    LabelEmailLogin,
    LabelNestedLogin,
    LabelConfirm,
    LabelCancel,
    LabelNicknamePrompt,
    LabelQuit,
    LabelLoading,
    NoticeOffline,
    NoticeDuplicateSession,
    NoticeUpdateRequired,
    NoticeAccountBanned,
    NoticeAccountBannedUntil,
    NoticeDeviceBanned,
    NoticeDeviceBannedBecause,
};

}  // namespace

// Searches from the front, so the first of two equal keys wins. The pointer leads to the text the
// entry refers to, not into the table, and stays good as long as that text lives.
const LocalizedText* FindKeyed(std::span<const KeyedText> table, std::string_view key) {
    for (const KeyedText& entry : table) {
        if (entry.key == key) return &entry.text;
    }
    return nullptr;
}

std::span<const LocalizedText> All() { return kAll; }

// The language is looked up on each call, so a string kept by the caller does not follow a later
// change.
std::string Show(const LocalizedText& text) { return std::string(text.Get(DisplayLanguage())); }

}  // namespace game::texts
