// The lenient typed reads of the record codecs: the value at a path below a snapshot, converted
// as DatabaseValue says, or the fallback when the child is absent, null or cannot be converted.
// UserDataParser's typed child readers are these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/database/snapshot.h"

namespace game::SnapshotReader {

using platform::database::Snapshot;

[[nodiscard]] std::int32_t Int(const Snapshot& snapshot, std::string_view path, std::int32_t fallback);
[[nodiscard]] std::int64_t Long(const Snapshot& snapshot, std::string_view path, std::int64_t fallback);
[[nodiscard]] float Float(const Snapshot& snapshot, std::string_view path, float fallback);
[[nodiscard]] bool Bool(const Snapshot& snapshot, std::string_view path, bool fallback);
[[nodiscard]] std::string Text(const Snapshot& snapshot, std::string_view path, std::string_view fallback);
[[nodiscard]] std::int64_t Timestamp(const Snapshot& snapshot, std::string_view path, std::int64_t fallback);

// The same reads of the child at one key of the record's own (a RecordKeys constant): found
// without a parse, the leaf's value converted where it lies.
using platform::database::ValidKey;
[[nodiscard]] std::int32_t Int(const Snapshot& snapshot, ValidKey key, std::int32_t fallback);
[[nodiscard]] std::int64_t Long(const Snapshot& snapshot, ValidKey key, std::int64_t fallback);
[[nodiscard]] float Float(const Snapshot& snapshot, ValidKey key, float fallback);
[[nodiscard]] bool Bool(const Snapshot& snapshot, ValidKey key, bool fallback);
[[nodiscard]] std::string Text(const Snapshot& snapshot, ValidKey key, std::string_view fallback);
[[nodiscard]] std::int64_t Timestamp(const Snapshot& snapshot, ValidKey key, std::int64_t fallback);

// The same reads through a cursor over the node's children (see ChildCursor): a reader that
// reads a node's keys in database order visits each child once.
using platform::database::ChildCursor;
[[nodiscard]] std::int32_t Int(ChildCursor& fields, ValidKey key, std::int32_t fallback);
[[nodiscard]] std::int64_t Long(ChildCursor& fields, ValidKey key, std::int64_t fallback);
[[nodiscard]] float Float(ChildCursor& fields, ValidKey key, float fallback);
[[nodiscard]] bool Bool(ChildCursor& fields, ValidKey key, bool fallback);
[[nodiscard]] std::string Text(ChildCursor& fields, ValidKey key, std::string_view fallback);

// The child's own value read as an int / a long / a float / a flag as its text form would read
// (DatabaseValue::TextOf, then Parse...): nothing when it has none or it does not parse. A
// number or a flag is read as itself, without making its text.
[[nodiscard]] std::optional<std::int32_t> IntText(const Snapshot& child);
[[nodiscard]] std::optional<std::int64_t> LongText(const Snapshot& child);
[[nodiscard]] std::optional<float> FloatText(const Snapshot& child);
[[nodiscard]] std::optional<bool> BoolText(const Snapshot& child);

// Calls visit(id, child) for each child of `map`, in database order, whose key reads as an int.
template <typename Visit>
void ForIntKeys(const Snapshot& map, Visit visit);
// The same for the map at `key` below `node` (a Snapshot or a ChildCursor).
template <typename Parent, typename Visit>
void ForIntKeys(Parent& node, ValidKey key, Visit visit);

}  // namespace game::SnapshotReader

#include "persistence/database_value.h"

namespace game::SnapshotReader {

template <typename Visit>
void ForIntKeys(const Snapshot& map, Visit visit) {
    map.ForEachChild([&](const Snapshot& child) {
        if (const std::optional<std::int32_t> key = DatabaseValue::ParseInt(child.Key())) visit(*key, child);
    });
}

template <typename Parent, typename Visit>
void ForIntKeys(Parent& node, ValidKey key, Visit visit) {
    node.ForEachChildOf(key, [&](const Snapshot& child) {
        if (const std::optional<std::int32_t> id = DatabaseValue::ParseInt(child.Key())) visit(*id, child);
    });
}

}  // namespace game::SnapshotReader
