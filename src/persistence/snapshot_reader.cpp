// Lenient typed reads of snapshots.
#include "persistence/snapshot_reader.h"

#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "persistence/database_value.h"

namespace game::SnapshotReader {

namespace {

namespace V = DatabaseValue;

template <typename T, typename Convert>
T ReadChild(const Snapshot& snapshot, std::string_view path, T fallback, Convert convert) {
    try {
        const Snapshot child = snapshot.Child(path);
        if (!child.Exists()) return fallback;  // a null value is an absent node
        std::optional<T> converted = convert(child.Value());
        return converted ? std::move(*converted) : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

// A child at one key: absent, or a map, which no conversion reads, gives the fallback.
template <typename T, typename Parent, typename Convert>
T ReadLeaf(Parent& parent, ValidKey key, T fallback, Convert convert) {
    const platform::database::Node* child = parent.ChildNode(key);
    if (child == nullptr || !child->IsLeaf()) return fallback;
    std::optional<T> converted = convert(child->leaf);
    return converted ? std::move(*converted) : fallback;
}

// The leaf value of `child`, or null for an absent node or a map (whose text form is none).
const nlohmann::json* LeafOf(const Snapshot& child) {
    const platform::database::Node* node = child.node().get();
    return node != nullptr && node->IsLeaf() ? &node->leaf : nullptr;
}

// What parse(text form of `value`) gives, for a number or a text read without making the text of
// an integer: the decimal text of an integer in the range of Int parses back to it, and out of
// that range it parses to nothing; a text is its own text form; a flag's ("True", "False") is
// no number.
template <typename Int, typename Parse>
std::optional<Int> IntegerAsText(const nlohmann::json& value, Parse parse) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return std::nullopt;
        return static_cast<Int>(v);
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
        return static_cast<Int>(v);
    }
    if (value.is_string()) return parse(value.get_ref<const std::string&>());
    if (value.is_boolean()) return std::nullopt;
    const std::optional<std::string> text = V::ToText(value);  // a fraction: its own digits
    return text ? parse(*text) : std::nullopt;
}

}  // namespace

std::int32_t Int(const Snapshot& snapshot, std::string_view path, std::int32_t fallback) {
    return ReadChild(snapshot, path, fallback, V::ToInt);
}

std::int64_t Long(const Snapshot& snapshot, std::string_view path, std::int64_t fallback) {
    return ReadChild(snapshot, path, fallback, V::ToLong);
}

float Float(const Snapshot& snapshot, std::string_view path, float fallback) {
    return ReadChild(snapshot, path, fallback, V::ToFloat);
}

bool Bool(const Snapshot& snapshot, std::string_view path, bool fallback) {
    return ReadChild(snapshot, path, fallback, V::ToBool);
}

std::string Text(const Snapshot& snapshot, std::string_view path, std::string_view fallback) {
    return ReadChild(snapshot, path, std::string(fallback), V::ToText);
}

std::int64_t Timestamp(const Snapshot& snapshot, std::string_view path, std::int64_t fallback) {
    return ReadChild(snapshot, path, fallback, V::ToTimestamp);
}

std::int32_t Int(const Snapshot& snapshot, ValidKey key, std::int32_t fallback) {
    return ReadLeaf(snapshot, key, fallback, V::ToInt);
}

std::int64_t Long(const Snapshot& snapshot, ValidKey key, std::int64_t fallback) {
    return ReadLeaf(snapshot, key, fallback, V::ToLong);
}

float Float(const Snapshot& snapshot, ValidKey key, float fallback) { return ReadLeaf(snapshot, key, fallback, V::ToFloat); }

bool Bool(const Snapshot& snapshot, ValidKey key, bool fallback) { return ReadLeaf(snapshot, key, fallback, V::ToBool); }

std::string Text(const Snapshot& snapshot, ValidKey key, std::string_view fallback) {
    return ReadLeaf(snapshot, key, std::string(fallback), V::ToText);
}

std::int64_t Timestamp(const Snapshot& snapshot, ValidKey key, std::int64_t fallback) {
    return ReadLeaf(snapshot, key, fallback, V::ToTimestamp);
}

std::int32_t Int(ChildCursor& fields, ValidKey key, std::int32_t fallback) { return ReadLeaf(fields, key, fallback, V::ToInt); }

std::int64_t Long(ChildCursor& fields, ValidKey key, std::int64_t fallback) {
    return ReadLeaf(fields, key, fallback, V::ToLong);
}

float Float(ChildCursor& fields, ValidKey key, float fallback) { return ReadLeaf(fields, key, fallback, V::ToFloat); }

bool Bool(ChildCursor& fields, ValidKey key, bool fallback) { return ReadLeaf(fields, key, fallback, V::ToBool); }

std::string Text(ChildCursor& fields, ValidKey key, std::string_view fallback) {
    return ReadLeaf(fields, key, std::string(fallback), V::ToText);
}

std::optional<std::int32_t> IntText(const Snapshot& child) {
    const nlohmann::json* value = LeafOf(child);
    return value ? IntegerAsText<std::int32_t>(*value, V::ParseInt) : std::nullopt;
}

std::optional<std::int64_t> LongText(const Snapshot& child) {
    const nlohmann::json* value = LeafOf(child);
    return value ? IntegerAsText<std::int64_t>(*value, V::ParseLong) : std::nullopt;
}

std::optional<float> FloatText(const Snapshot& child) {
    const nlohmann::json* value = LeafOf(child);
    if (value == nullptr || value->is_boolean()) return std::nullopt;
    if (value->is_string()) return V::ParseFloat(value->get_ref<const std::string&>());
    // A number's text form is its shortest exact digits, which read back as the same double.
    const float f = static_cast<float>(value->get<double>());
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<bool> BoolText(const Snapshot& child) {
    const nlohmann::json* value = LeafOf(child);
    if (value == nullptr) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_string()) return V::ParseBool(value->get_ref<const std::string&>());
    return std::nullopt;  // a number's text is no flag
}

}  // namespace game::SnapshotReader
