// Lenient typed reads of snapshots.
#include "persistence/snapshot_reader.h"

#include <exception>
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

template <typename T, typename Parse>
std::optional<T> FromText(const Snapshot& child, Parse parse) {
    const std::optional<std::string> text = V::TextOf(child);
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

std::optional<std::int32_t> IntText(const Snapshot& child) { return FromText<std::int32_t>(child, V::ParseInt); }
std::optional<std::int64_t> LongText(const Snapshot& child) { return FromText<std::int64_t>(child, V::ParseLong); }
std::optional<float> FloatText(const Snapshot& child) { return FromText<float>(child, V::ParseFloat); }
std::optional<bool> BoolText(const Snapshot& child) { return FromText<bool>(child, V::ParseBool); }

}  // namespace game::SnapshotReader
