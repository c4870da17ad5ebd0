#include "persistence/server_time_helper.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct KstCase {
    const char* name;
    std::int64_t utcMillis;
    const char* kst;
};

TEST(ServerTimeHelper, KstTextsAreNineHoursAhead) {
    const KstCase cases[] = {
        {"the epoch", 0, "1970-01-01 09:00:00"},
        {"just before the epoch", -1, "1970-01-01 08:59:59"},
        {"new year", 1767225600000LL, "2026-01-01 09:00:00"},
        {"the last second of a KST day", 1767279599999LL, "2026-01-01 23:59:59"},
        {"the next KST day starts at 15:00 UTC", 1767279600000LL, "2026-01-02 00:00:00"},
        {"a leap day rolls into March", 1709218800000LL, "2024-03-01 00:00:00"},
    };
    for (const KstCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ServerTimeHelper::ToKSTString(DateTimeFromUnixMillis(row.utcMillis)), row.kst);
    }
    EXPECT_EQ(ServerTimeHelper::ToKSTString(UnsetDateTime), "0001-01-01 09:00:00");
    EXPECT_EQ(FormatKeySafeDateTime(DateTimeFromUnixMillis(1767225600123LL) + KstOffset), "2026-01-01 09:00:00,123");
}

TEST(ServerTimeHelper, TimestampTextsParseOrStayUnset) {
    struct Row {
        const char* text;
        std::optional<std::int64_t> millis;  // none: the unset instant
    };
    const Row rows[] = {
        {"1767225600000", 1767225600000LL},
        {"  1767225600000\t", 1767225600000LL},
        {"+5", 5},
        {"-5", -5},
        {"0", 0},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999999999999", std::nullopt},  // beyond 64 bits
        {"253402300800000", std::nullopt},       // the year 10000
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const DateTime parsed = ServerTimeHelper::ParseTimestamp(row.text);
        if (row.millis) {
            EXPECT_EQ(UnixMillisOf(parsed), *row.millis);
            EXPECT_EQ(ServerTimeHelper::ToTimestampString(parsed), std::to_string(*row.millis));
        } else {
            EXPECT_EQ(parsed, UnsetDateTime);
        }
    }
}

TEST(ServerTimeHelper, TimeDifferencesNeedTwoTimes) {
    EXPECT_EQ(ServerTimeHelper::GetTimeDifference("", "1767225600000"), Duration::zero());
    EXPECT_EQ(ServerTimeHelper::GetTimeDifference("1767225600000", "later"), Duration::zero());
    EXPECT_EQ(ServerTimeHelper::GetTimeDifference("0", "1767225600000"), Duration{1767225600000LL});
    EXPECT_EQ(ServerTimeHelper::GetTimeDifference("1767225600500", "1767225600000"), Duration{-500});
}

}  // namespace
}  // namespace game
