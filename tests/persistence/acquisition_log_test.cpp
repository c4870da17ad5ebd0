#include "persistence/acquisition_log.h"

#include <gtest/gtest.h>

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
        {"control characters", "tab\there\x7f", "tab_here_"},
        {"other scripts stay", "\xeb\xb6\x88\xea\xbd\x83 \xec\x9a\xa9", "\xeb\xb6\x88\xea\xbd\x83 \xec\x9a\xa9"},
        {"invalid UTF-8 is repaired", "bad\xff", "bad\xef\xbf\xbd"},
        {"an empty name", "", ""},
        {"a long name is cut", std::string(300, 'x'), std::string(AcquisitionLog::kMaxNameLength, 'x')},
    };
    const DateTime kst = DateTimeFromUnixMillis(1767225600123LL) + KstOffset;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AcquisitionLog::SafeName(row.input), row.safe);
        const std::string key = AcquisitionLog::EntryKey(row.input, kst);
        EXPECT_EQ(key, row.safe + "@2026-01-01 09:00:00,123");
        EXPECT_EQ(platform::database::KeyProblem(key), std::nullopt) << key;
    }
}

}  // namespace
}  // namespace game
