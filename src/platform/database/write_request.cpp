// Expanding write requests into the paths they write.
#include "platform/database/write_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/database/node.h"

namespace platform::database {

namespace {

DatabaseError Invalid(DatabaseErrorCode code, std::string message) { return DatabaseError{code, std::move(message)}; }

const nlohmann::json kNull;

std::optional<DatabaseError> SizeProblem(WriteKind kind, const Path& path, const nlohmann::json& value) {
    if (kind == WriteKind::Remove || ValueTextFits(value, kMaxWriteBytes)) return std::nullopt;
    return Invalid(DatabaseErrorCode::InvalidValue,
                   fmt::format("the write at {} is larger than the {} bytes of JSON text (16 MB) one write may hold",
                               path.Abbreviated(), kMaxWriteBytes));
}

// ExpandWrite once its size is known to fit.
Result<std::vector<WriteEntry>> ExpandFitting(WriteKind kind, const Path& path, const nlohmann::json& value);

}  // namespace

Result<std::vector<WriteEntry>> ExpandWrite(const WriteRequest& request) {
    return ExpandWrite(request.kind, request.path, request.value);
}

Result<std::vector<WriteEntry>> ExpandWrite(WriteKind kind, const Path& path, const nlohmann::json& value) {
    if (auto problem = SizeProblem(kind, path, value)) return *std::move(problem);
    return ExpandFitting(kind, path, value);
}

bool KeptExpansions::SameShape(const Kept& k, WriteKind kind, const Path& path, const nlohmann::json& value) {
    if (!k.used || k.kind != kind || k.path != path) return false;
    if (kind != WriteKind::Update) return true;
    if (!value.is_object() || value.size() != k.relative.size()) return false;
    std::size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        if (it.key() != k.relative[i]) return false;
    }
    return true;
}

Result<WritePaths> KeptExpansions::Expand(WriteKind kind, const Path& path, const nlohmann::json& value,
                                          std::vector<const nlohmann::json*>& values) {
    values.clear();
    if (auto problem = SizeProblem(kind, path, value)) return *std::move(problem);
    for (Kept& k : kept) {
        if (!SameShape(k, kind, path, value)) continue;
        values.reserve(k.paths->size());
        switch (kind) {
            case WriteKind::Set: values.push_back(&value); break;
            case WriteKind::Remove: values.push_back(&kNull); break;
            case WriteKind::Update:
                for (auto it = value.begin(); it != value.end(); ++it) values.push_back(&it.value());
                break;
        }
        last = &k;
        return k.paths;
    }
    last = nullptr;
    auto expanded = ExpandFitting(kind, path, value);
    if (!expanded) return expanded.error();
    std::vector<WriteEntry> entries = std::move(expanded).value();
    if (entries.empty()) return WritePaths();
    auto paths = std::make_shared<std::vector<Path>>();
    paths->reserve(entries.size());
    values.reserve(entries.size());
    for (WriteEntry& entry : entries) {
        values.push_back(entry.value);
        paths->push_back(std::move(entry.path));
    }
    Kept& k = kept[next];
    next = (next + 1) % kept.size();
    k.used = true;
    k.kind = kind;
    k.path = path;
    k.relative.clear();
    if (kind == WriteKind::Update) {
        for (auto it = value.begin(); it != value.end(); ++it) k.relative.push_back(it.key());
    }
    k.paths = std::move(paths);
    k.lastValues.assign(k.paths->size(), nlohmann::json());
    k.lastNodes.assign(k.paths->size(), nullptr);
    last = &k;
    return k.paths;
}

namespace {

// A value small enough to keep a copy of: at most this many values all through.
constexpr std::size_t kKeptValueLimit = 64;

// The number of values in `value` (itself included), counted up to past `limit`.
std::size_t CountValues(const nlohmann::json& value, std::size_t limit, std::size_t count = 0) {
    ++count;
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (count > limit) break;
            count = CountValues(element, limit, count);
        }
    }
    return count;
}

// The same JSON value with the same types all through (1 and 1.0 differ, as do 0.0 and -0.0),
// keys in the same order.
bool SameValue(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case nlohmann::json::value_t::object: {
            if (a.size() != b.size()) return false;
            for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
                if (x.key() != y.key() || !SameValue(x.value(), y.value())) return false;
            }
            return true;
        }
        case nlohmann::json::value_t::array: {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!SameValue(a[i], b[i])) return false;
            }
            return true;
        }
        case nlohmann::json::value_t::number_float: {
            const double x = a.get<double>();
            const double y = b.get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        default:
            return a == b;
    }
}

// `to` becomes a copy of `from`, written into the room `to` already has where the two have the
// same shape (the same keys, the same sizes), so keeping the last value takes no new memory.
void AssignKeepingRoom(nlohmann::json& to, const nlohmann::json& from) {
    if (to.type() == from.type()) {
        switch (from.type()) {
            case nlohmann::json::value_t::object: {
                if (to.size() != from.size()) break;
                bool sameKeys = true;
                auto y = from.begin();
                for (auto x = to.begin(); x != to.end(); ++x, ++y) {
                    if (x.key() != y.key()) {
                        sameKeys = false;
                        break;
                    }
                }
                if (!sameKeys) break;
                y = from.begin();
                for (auto x = to.begin(); x != to.end(); ++x, ++y) AssignKeepingRoom(x.value(), y.value());
                return;
            }
            case nlohmann::json::value_t::array: {
                if (to.size() != from.size()) break;
                for (std::size_t i = 0; i < from.size(); ++i) AssignKeepingRoom(to[i], from[i]);
                return;
            }
            case nlohmann::json::value_t::string:
                to.get_ref<std::string&>() = from.get_ref<const std::string&>();
                return;
            default:
                break;
        }
    }
    to = from;
}

}  // namespace

Result<WritePaths> KeptExpansions::Expand(WriteKind kind, const Path& path, const nlohmann::json& value,
                                          std::vector<const nlohmann::json*>& values, std::vector<NodePtr>& nodes,
                                          std::int64_t timestampMillis) {
    nodes.clear();
    auto paths = Expand(kind, path, value, values);
    if (!paths || !paths.value()) return paths;
    Kept* kept = last;
    nodes.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const nlohmann::json& written = *values[i];
        const bool keepable = kept != nullptr && CountValues(written, kKeptValueLimit) <= kKeptValueLimit &&
                              !ContainsServerTimestamp(written);
        if (keepable && kept->lastNodes[i] && SameValue(kept->lastValues[i], written)) {
            nodes.push_back(kept->lastNodes[i]);
            continue;
        }
        auto node = NodeFromJson(written, (*paths.value())[i], timestampMillis);
        if (!node) return node.error();
        nodes.push_back(std::move(node).value());
        if (kept != nullptr) {
            kept->lastNodes[i] = keepable ? nodes.back() : nullptr;
            if (keepable) {
                AssignKeepingRoom(kept->lastValues[i], written);
            } else {
                kept->lastValues[i] = nullptr;
            }
        }
    }
    return paths;
}

namespace {

Result<std::vector<WriteEntry>> ExpandFitting(WriteKind kind, const Path& path, const nlohmann::json& value) {
    std::vector<WriteEntry> entries;
    switch (kind) {
        case WriteKind::Set:
            entries.push_back({path, &value});
            break;
        case WriteKind::Remove:
            entries.push_back({path, &kNull});
            break;
        case WriteKind::Update: {
            if (!value.is_object()) {
                return Invalid(DatabaseErrorCode::InvalidValue,
                               fmt::format("update at {} needs a map from paths to values, not {}",
                                           path.Describe(), value.type_name()));
            }
            entries.reserve(value.size());
            for (auto it = value.begin(); it != value.end(); ++it) {
                std::string error;
                auto child = path.TryParseChild(it.key(), &error);
                if (!child) {
                    return Invalid(DatabaseErrorCode::InvalidPath,
                                   fmt::format("update at {} refused: {}", path.Describe(), error));
                }
                if (child->size() == path.size()) {
                    return Invalid(DatabaseErrorCode::InvalidPath,
                                   fmt::format("update at {} refused: an empty path names no child",
                                               path.Describe()));
                }
                entries.push_back({*std::move(child), &it.value()});
            }
            // The descendants of a path follow it in this order, so checking neighbours finds
            // every path that is an ancestor of (or equal to) another. All of them start with
            // `path`: only the keys after it are compared.
            const auto below = [base = path.size()](const WriteEntry* e) {
                return std::span(e->path.keys()).subspan(base);
            };
            std::vector<const WriteEntry*> sorted;
            sorted.reserve(entries.size());
            for (const WriteEntry& e : entries) sorted.push_back(&e);
            const auto before = [&](const WriteEntry* a, const WriteEntry* b) {
                const auto ka = below(a);
                const auto kb = below(b);
                return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
            };
            // The map's own order (its key texts') mostly is this one already.
            if (!std::is_sorted(sorted.begin(), sorted.end(), before)) std::sort(sorted.begin(), sorted.end(), before);
            for (std::size_t i = 1; i < sorted.size(); ++i) {
                const auto previous = below(sorted[i - 1]);
                const auto current = below(sorted[i]);
                if (previous.size() <= current.size() && std::equal(previous.begin(), previous.end(), current.begin())) {
                    const auto rel = [&](const Path& p) { return p.Suffix(path.size()).ToString(); };
                    return Invalid(DatabaseErrorCode::InvalidPath,
                                   fmt::format("update at {} refused: \"{}\" is an ancestor of \"{}\" in the same update",
                                               path.Describe(), rel(sorted[i - 1]->path), rel(sorted[i]->path)));
                }
            }
            break;
        }
    }
    return entries;
}

}  // namespace

}  // namespace platform::database
