/*
 * Checks the text keys under which acquisitions are logged. A name is cleaned, then joined by '@'
 * with a Korean-time stamp, a user id and a number, and the path helper must be able to read the
 * user id back out of the result. One test varies the name; the other varies the user id and then
 * hands the reader malformed keys.
 */
#include "persistence/acquisition_log.h"

#include <gtest/gtest.h>

#include "platform/database/access_rules.h"
#include "platform/database/path.h"

namespace game {
namespace {

TEST(AcquisitionLog, NamesBecomeOneSafeKey) {
    struct Row {
        const char* name;
        std::string input;
        std::string safe;
    };
    const Row rows[] = {
        {"a plain name", "Fire Dragon", "Fire Dragon"},
        {"a dot", "Lv.10 Sword", "Lv_10 Sword"},
        {"every refused character", "a/b.c#d$e[f]g", "a_b_c_d_e_f_g"},
        {"the separator", "Ring@Sea", "Ring_Sea"},
        {"control characters", "tab\there\x7f", "tab_here_"},
        {"other scripts stay", "\xeb\xb6\x88\xea\xbd\x83 \xec\x9a\xa9", "\xeb\xb6\x88\xea\xbd\x83 \xec\x9a\xa9"},
        {"invalid UTF-8 is repaired", "bad\xff", "bad\xef\xbf\xbd"},
        {"an empty name", "", ""},
        {"a long name is cut", std::string(300, 'x'), std::string(AcquisitionLog::kMaxNameLength, 'x')},
    };
    // 1767225600123 ms is 2026-01-01 00:00:00.123 UTC; the nine-hour offset makes it the
    // 09:00:00,123 expected in the key, so milliseconds have to survive too.
    const DateTime kst = DateTimeFromUnixMillis(1767225600123LL) + KstOffset;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AcquisitionLog::SafeName(row.input), row.safe);
        const std::string key = AcquisitionLog::EntryKey(row.input, kst, "u1", 7);
        EXPECT_EQ(key, row.safe + "@2026-01-01 09:00:00,123@u1@7");
        EXPECT_EQ(platform::database::KeyProblem(key), std::nullopt) << key;
        EXPECT_EQ(platform::database::DatabasePaths::LogEntryWriter(key), "u1");
    }
}

// The key names its writer, whatever the user id holds; one whose user id is long still fits
// in one key, its name cut first.
TEST(AcquisitionLog, TheKeyNamesItsWriter) {
    const DateTime kst = DateTimeFromUnixMillis(1767225600123LL) + KstOffset;
    std::string name;
    for (int i = 0; i < 128; ++i) name += "\xc3\xa9";  // 128 two-byte characters
    // An '@' inside the id must not confuse the reader, an empty id is written as kUnknown, and
    // 500 bytes of id beside a 256-byte name force the key to be shortened.
    const std::string users[] = {"a@b", "", std::string(500, 'u')};
    for (const std::string& user : users) {
        SCOPED_TRACE(user.substr(0, 8));
        const std::string key = AcquisitionLog::EntryKey(name, kst, user, 12);
        EXPECT_EQ(platform::database::KeyProblem(key), std::nullopt) << key.size();
        EXPECT_EQ(platform::database::DatabasePaths::LogEntryWriter(key),
                  user.empty() ? std::string(AcquisitionLog::kUnknown) : user);
    }
    using platform::database::DatabasePaths;
    // Too few parts, an empty or non-numeric last part, or an empty user id: the reader answers
    // with no writer instead of a partial guess.
    for (const char* notAnEntry : {"Sword@1", "Sword@T@u1@", "Sword@T@u1@x", "Sword@T@@3", "Sword"}) {
        SCOPED_TRACE(notAnEntry);
        EXPECT_EQ(DatabasePaths::LogEntryWriter(notAnEntry), std::nullopt);
    }
}

}  // namespace
}  // namespace game
