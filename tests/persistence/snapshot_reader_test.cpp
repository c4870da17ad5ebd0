// The typed reads by record key: each reads what the same read by path reads, and the readers of
// a child's own value give what its text form would (numbers are read without making it).
#include "persistence/snapshot_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "persistence/database_value.h"
#include "persistence/record_keys.h"
#include "platform/database/node.h"

namespace game {
namespace {

using json = nlohmann::json;
using platform::database::Snapshot;
namespace R = SnapshotReader;
namespace V = DatabaseValue;

Snapshot Of(const json& value) {
    return Snapshot("n", platform::database::NodeFromJson(value, platform::database::Path(), 0).value());
}

// Stored values of every kind: integers in and out of each range, fractions, integral doubles
// beyond 64 bits, texts that parse and do not, flags in either form, maps.
const json kValues[] = {0,
                        7,
                        -7,
                        2147483647,
                        2147483648LL,
                        -2147483649LL,
                        std::numeric_limits<std::int64_t>::max(),
                        std::numeric_limits<std::uint64_t>::max(),
                        1.5,
                        -0.25,
                        1e20,
                        1e300,
                        true,
                        false,
                        "12",
                        " +3 ",
                        "1.5",
                        "TRUE",
                        " false ",
                        "yes",
                        "",
                        json{{"a", 1}}};

TEST(SnapshotReader, ReadsOfAChildsOwnValueGiveWhatItsTextFormReads) {
    for (const json& value : kValues) {
        const Snapshot node = Of(json{{"v", value}});
        const Snapshot child = node.Child("v");
        const std::optional<std::string> text = V::TextOf(child);
        SCOPED_TRACE(value.dump());
        EXPECT_EQ(R::IntText(child), text ? V::ParseInt(*text) : std::nullopt);
        EXPECT_EQ(R::LongText(child), text ? V::ParseLong(*text) : std::nullopt);
        EXPECT_EQ(R::FloatText(child), text ? V::ParseFloat(*text) : std::nullopt);
        EXPECT_EQ(R::BoolText(child), text ? V::ParseBool(*text) : std::nullopt);
    }
    EXPECT_EQ(R::IntText(Snapshot()), std::nullopt) << "an absent child";
}

TEST(SnapshotReader, ReadsByRecordKeyMatchReadsByPath) {
    for (const json& value : kValues) {
        SCOPED_TRACE(value.dump());
        const Snapshot node = Of(json{{"level", value}, {"other", 1}});
        const std::string_view path = RecordKeys::Level;
        EXPECT_EQ(R::Int(node, RecordKeys::Level, -5), R::Int(node, path, -5));
        EXPECT_EQ(R::Long(node, RecordKeys::Level, -5), R::Long(node, path, -5));
        EXPECT_EQ(R::Float(node, RecordKeys::Level, -5.0f), R::Float(node, path, -5.0f));
        EXPECT_EQ(R::Bool(node, RecordKeys::Level, true), R::Bool(node, path, true));
        EXPECT_EQ(R::Text(node, RecordKeys::Level, "none"), R::Text(node, path, "none"));
        EXPECT_EQ(R::Timestamp(node, RecordKeys::Level, -5), R::Timestamp(node, path, -5));
    }
    const Snapshot leaf = Of(json(3));
    EXPECT_EQ(R::Int(leaf, RecordKeys::Level, -5), -5) << "below a leaf";
    EXPECT_EQ(R::Int(Snapshot(), RecordKeys::Level, -5), -5) << "below an absent node";
}

}  // namespace
}  // namespace game
