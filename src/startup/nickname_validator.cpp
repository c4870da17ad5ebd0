// The nickname rules.
#include "startup/nickname_validator.h"

#include <array>

#include "engine/text.h"
#include "platform/font_asset.h"
#include "platform/localization.h"
#include "startup/startup_texts.h"

namespace game {

namespace {

// Checks a nickname against the local rules and puts the message of the first broken one in the
// player's language. ValidateNickname runs length, characters and forbidden words in that order;
// CheckFontSupport is a separate question that ValidateNickname does not ask, so a caller that
// needs both has to make both calls. The selected language's code is read once per call and steers
// both the rule and its message. The word set is filled in the constructor and only read
// afterwards. Both checks clear the message first, so a text from an earlier failure does not
// outlive a pass.
constexpr std::array<std::string_view, 86> kForbiddenWords = {
    // Names that pass for the operators or the game itself.
    "admin", "administrator", "moderator", "gamemaster", "official", "herofield", "system", "developer",
    "운영자", "관리자", "운영진", "운영팀", "개발자", "시스템", "공지", "게임마스터", "運営", "管理者", "開発者",
    // Abuse.
    "fuck", "shit", "bitch", "cunt", "dick", "pussy", "asshole", "bastard", "nigger", "nigga", "faggot",
    "whore", "slut", "rape", "porn", "nazi", "hitler", "penis", "vagina", "retard",
    "씨발", "시발", "씨바", "씹", "병신", "븅신", "개새끼", "새끼", "좆", "존나", "졸라", "지랄", "미친놈",
    "미친년", "엠창", "느금마", "니애미", "니애비", "애미", "보지", "자지", "섹스", "창녀", "걸레", "닥쳐",
    "꺼져", "일베", "메갈", "틀딱", "급식충", "장애인", "등신", "호로", "썅",
    "しね", "死ね", "殺す", "ころす", "くそ", "糞", "きちがい", "気違い", "ちんこ", "まんこ", "レイプ", "売春",
    "ファック",
};

// GetValidationMessage looks a key up here, so a new error key needs a row of its own; without one
// the player gets the general message.
const std::array<texts::KeyedText, 5> kMessages = {{
    {NicknameErrorKeys::TooShort, texts::NicknameTooShort},
    {NicknameErrorKeys::TooLong, texts::NicknameTooLong},
    {NicknameErrorKeys::InvalidCharacters, texts::NicknameInvalidCharacters},
    {NicknameErrorKeys::ForbiddenWord, texts::NicknameForbiddenWord},
    {NicknameErrorKeys::UnsupportedCharacters, texts::NicknameUnsupportedCharacters},
}};

std::string CurrentCode() { return platform::Localization::Current().CurrentCode(); }

bool IsDefaultLanguage(std::string_view code) { return code == platform::LocaleCodes::Default; }

}  // namespace

NicknameValidator::NicknameValidator() {
    // Lowered to match the lowered nickname in ContainsForbiddenWord: an entry with an ASCII
    // capital would otherwise never be found.
    for (std::string_view word : kForbiddenWords) forbiddenWords.insert(engine::text::ToLowerAscii(word));
}

bool NicknameValidator::ValidateNickname(std::string_view nickname, std::string& message) const {
    message.clear();
    const std::string code = CurrentCode();

    // Counted in UTF-16 units, not bytes: a Hangul syllable counts as one although it takes three
    // bytes in UTF-8, and a character beyond U+FFFF counts as two.
    const std::size_t length = NicknameForm::Length(nickname);
    if (length < kMinLength) {
        message = GetValidationMessage(NicknameErrorKeys::TooShort, code);
        return false;
    }
    if (length > kMaxLength) {
        message = GetValidationMessage(NicknameErrorKeys::TooLong, code);
        return false;
    }

    // The refused characters are tested apart from the pattern, so they fail in every language
    // even where its pattern would let them through. Both failures share one message.
    if (NicknameForm::HoldsRefusedCharacter(nickname) || !NicknameForm::MatchesPattern(nickname, GetNicknamePattern(code))) {
        message = GetValidationMessage(NicknameErrorKeys::InvalidCharacters, code);
        return false;
    }

    // Has to stay behind the character check, because the ASCII-only lowering counts on the
    // pattern having turned away other letters with case.
    if (ContainsForbiddenWord(nickname)) {
        message = GetValidationMessage(NicknameErrorKeys::ForbiddenWord, code);
        return false;
    }
    return true;
}

bool NicknameValidator::CheckFontSupport(std::string_view nickname, platform::FontAsset* font,
                                         std::string& message) const {
    message.clear();
    // Without a font there is nothing to ask, so the nickname passes with an empty message.
    if (font == nullptr) return true;
    const std::string code = CurrentCode();
    if (!IsDefaultLanguage(code)) return true;

    for (char32_t c : engine::text::ToCodePoints(nickname)) {
        // For a nickname such as "가A", the syllable U+AC00 is looked up and the letter U+0041 is
        // skipped. The first syllable that cannot be drawn ends the loop.
        if (c < kHangulFirst || c > kHangulLast) continue;
        if (!FontCanDraw(*font, c)) {
            message = GetValidationMessage(NicknameErrorKeys::UnsupportedCharacters, code);
            return false;
        }
    }
    return true;
}

bool NicknameValidator::FontCanDraw(platform::FontAsset& font, char32_t character) {
    const auto& characters = font.characterLookupTable();
    // An entry in the character table is not enough: glyph index 0 counts as no glyph, and a glyph
    // whose rectangle has no width or height would show nothing. In either case the fallbacks
    // still get their turn.
    if (auto entry = characters.find(character); entry != characters.end() && entry->second.glyphIndex != 0) {
        const auto& glyphs = font.glyphLookupTable();
        auto glyph = glyphs.find(entry->second.glyphIndex);
        if (glyph != glyphs.end() && glyph->second.rect.width > 0 && glyph->second.rect.height > 0) return true;
    }
    // The fallbacks are held weakly: locking keeps one alive while it is asked, and one that is
    // already gone is skipped.
    for (const std::weak_ptr<platform::FontAsset>& entry : font.fallbackFontAssetTable) {
        std::shared_ptr<platform::FontAsset> fallback = entry.lock();
        if (fallback && fallback->HasCharacter(character, /*searchFallbacks=*/false, /*tryAddCharacter=*/false)) {
            return true;
        }
    }
    return false;
}

std::string_view NicknameValidator::GetNicknamePattern(std::string_view languageCode) {
    return IsDefaultLanguage(languageCode) ? NicknameForm::kDefaultLanguagePattern : NicknameForm::kOtherLanguagesPattern;
}

std::string NicknameValidator::GetValidationMessage(std::string_view key, std::string_view languageCode) {
    const LocalizedText* text = texts::FindKeyed(kMessages, key);
    // The general message is used as it stands, whatever the language code.
    return std::string(text != nullptr ? text->Get(platform::LanguageOfCode(languageCode)) : texts::NicknameGeneralMessage);
}

bool NicknameValidator::ContainsForbiddenWord(std::string_view nickname) const {
    // Only ASCII letters have case among the characters the patterns allow, so lowering ASCII
    // is what any culture's lowering gives for a nickname that reached this rule.
    const std::string lowered = engine::text::ToLowerAscii(nickname);
    // A match anywhere in the text counts: "MyAdmin7" is lowered to "myadmin7", which holds
    // "admin", and is refused. A short new entry therefore also refuses every longer word that
    // contains it.
    for (const std::string& word : forbiddenWords) {
        if (lowered.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace game
