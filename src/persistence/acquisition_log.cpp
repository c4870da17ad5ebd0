// Keys of the acquisition logs.
#include "persistence/acquisition_log.h"

#include "engine/text.h"
#include "platform/database/path.h"
#include "persistence/record_keys.h"

namespace game {

namespace {

// Builds the key and the value of a log entry. EntryKey assembles the fixed tail first, then the
// name cleaned by SafeName, and shortens only the name until both fit in one key, so time, user
// and serial survive whole. Names are handled as code points, so no cut splits a multi-byte
// character.
bool RefusedInName(char32_t c) {
    switch (c) {
        case U'/': case U'.': case U'#': case U'$': case U'[': case U']': case U'@': return true;
        default: return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
    }
}

}  // namespace

std::string AcquisitionLog::SafeName(std::string_view name) {
    // The repair runs before the cut, so that the cut counts characters of valid UTF-8.
    const std::string text = engine::text::TruncateCodePoints(engine::text::SanitizeUtf8(name), kMaxNameLength);
    std::string safe;
    safe.reserve(text.size());
    for (char32_t c : engine::text::ToCodePoints(text)) {
        if (RefusedInName(c)) {
            safe += kReplacement;
        } else {
            engine::text::AppendUtf8(safe, c);
        }
    }
    return safe;
}

nlohmann::json AcquisitionLog::Entry(std::string source, std::string nickname, std::string userId) {
    nlohmann::json entry = nlohmann::json::object();
    entry[RecordKeys::Source] = std::move(source);
    entry[RecordKeys::Nickname] = nickname.empty() ? std::string(kUnknown) : std::move(nickname);
    entry[RecordKeys::UserId] = userId.empty() ? std::string(kUnknown) : std::move(userId);
    return entry;
}

std::string AcquisitionLog::EntryKey(std::string_view name, DateTime kstTime, std::string_view userId, std::uint64_t serial) {
    std::string rest;
    rest += kSeparator;
    rest += FormatKeySafeDateTime(kstTime);
    rest += kSeparator;
    rest += userId.empty() ? kUnknown : userId;
    rest += kSeparator;
    rest += std::to_string(serial);
    std::u32string safe = engine::text::ToCodePoints(SafeName(name));
    std::string key = engine::text::FromCodePoints(safe);
    // The limit is in bytes while SafeName counts characters: 128 characters of four bytes take
    // 512 bytes before the tail is added. At worst the name shrinks to nothing and the key starts
    // with the separator.
    while (!safe.empty() && key.size() + rest.size() > platform::database::kMaxKeyBytes) {
        safe.pop_back();
        key = engine::text::FromCodePoints(safe);
    }
    return key + rest;
}

}  // namespace game
