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

// Has static lifetime, so the pointer a Remove hands out stays valid after the call that produced
// it.
const nlohmann::json kNull;

// An update is measured as one whole map, not path by path. A Remove is not measured, because its
// value is never used.
std::optional<DatabaseError> SizeProblem(WriteKind kind, const Path& path, const nlohmann::json& value) {
    if (kind == WriteKind::Remove || ValueTextFits(value, kMaxWriteBytes)) return std::nullopt;
    return Invalid(DatabaseErrorCode::InvalidValue,
                   fmt::format("the write at {} is larger than the {} bytes of JSON text (16 MB) one write may hold",
                               path.Abbreviated(), kMaxWriteBytes));
}

// ExpandWrite once its size is known to fit: the paths written into `paths` (into the room they
// have), each value's pointer in `values`; `order` is room for the check of ancestors.
std::optional<DatabaseError> ExpandInto(WriteKind kind, const Path& path, const nlohmann::json& value,
                                        std::vector<Path>& paths, std::vector<const nlohmann::json*>& values,
                                        std::vector<std::size_t>& order);

// Starts from empty lists on each call, so nothing is shared with KeptExpansions. The size must
// already have been checked by the caller.
Result<std::vector<WriteEntry>> ExpandFitting(WriteKind kind, const Path& path, const nlohmann::json& value) {
    std::vector<Path> paths;
    std::vector<const nlohmann::json*> values;
    std::vector<std::size_t> order;
    if (auto problem = ExpandInto(kind, path, value, paths, values, order)) return *std::move(problem);
    std::vector<WriteEntry> entries;
    entries.reserve(paths.size());
    // Paths and values match by index. The paths are local and can be moved out, but each value
    // pointer still refers to the caller's JSON, which must outlive the entries.
    for (std::size_t i = 0; i < paths.size(); ++i) entries.push_back({std::move(paths[i]), values[i]});
    return entries;
}

}  // namespace

void AssignKeepingRoom(nlohmann::json& to, const nlohmann::json& from) {
    // Differing types go straight to the whole copy at the end. That includes an integer turning
    // into a float, so the stored type always follows `from`.
    if (to.type() == from.type()) {
        switch (from.type()) {
            case nlohmann::json::value_t::object: {
                // Keys both have are written in place; only a key new to `to` is copied whole.
                for (auto x = to.begin(); x != to.end();) {
                    // Keys missing from `from` go first, and erase returns the next valid
                    // iterator. After this loop `to` holds only shared keys, so the second loop
                    // just overwrites or adds.
                    if (from.contains(x.key())) {
                        ++x;
                    } else {
                        x = to.erase(x);
                    }
                }
                for (auto y = from.begin(); y != from.end(); ++y) {
                    if (auto x = to.find(y.key()); x != to.end()) {
                        AssignKeepingRoom(*x, y.value());
                    } else {
                        to.emplace(y.key(), y.value());
                    }
                }
                return;
            }
            case nlohmann::json::value_t::array: {
                auto& elements = to.get_ref<nlohmann::json::array_t&>();
                // Only shrinks. With 5 elements held and 3 wanted, the last 2 are dropped and the
                // first 3 rewritten in place; with 2 held and 3 wanted, the third is appended
                // below.
                if (elements.size() > from.size()) elements.resize(from.size());
                for (std::size_t i = 0; i < from.size(); ++i) {
                    if (i < elements.size()) {
                        AssignKeepingRoom(elements[i], from[i]);
                    } else {
                        elements.push_back(from[i]);
                    }
                }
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

// The entries point into `request.value`, so the request must stay alive and unchanged while they
// are in use.
Result<std::vector<WriteEntry>> ExpandWrite(const WriteRequest& request) {
    return ExpandWrite(request.kind, request.path, request.value);
}

Result<std::vector<WriteEntry>> ExpandWrite(WriteKind kind, const Path& path, const nlohmann::json& value) {
    if (auto problem = SizeProblem(kind, path, value)) return *std::move(problem);
    return ExpandFitting(kind, path, value);
}

// For Set and Remove the path alone decides the result, so the value is not looked at. For an
// Update only the key texts count; its values may differ freely.
bool KeptExpansions::SameShape(const Kept& k, WriteKind kind, const Path& path, const nlohmann::json& value) {
    if (!k.used || k.kind != kind || k.path != path) return false;
    if (kind != WriteKind::Update) return true;
    // Equal sizes keep the index into `relative` within range below. An update that is not a map
    // never matches, so it goes on to ExpandInto and is refused there.
    if (!value.is_object() || value.size() != k.relative.size()) return false;
    std::size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        if (it.key() != k.relative[i]) return false;
    }
    return true;
}

// Looks for a kept shape first and fills a slot only on a miss. In both cases `last` ends up
// pointing at the slot used, which the overload that builds nodes relies on right after this call.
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
                // SameShape has matched the key texts in this same iteration order, so value i
                // belongs to kept path i.
                for (auto it = value.begin(); it != value.end(); ++it) values.push_back(&it.value());
                break;
        }
        last = &k;
        return WritePaths(k.paths);
    }
    // Cleared before the ways out below, so neither an empty update nor a refused one leaves
    // `last` pointing at an earlier write's slot.
    last = nullptr;
    // Returns a null list and takes no slot. The is_object test matters because a JSON null also
    // counts as empty, and it must be refused as not being a map.
    if (kind == WriteKind::Update && value.is_object() && value.empty()) return WritePaths();  // writes nothing
    // A new shape takes the oldest slot; its lists are written in place when nothing else
    // holds them (no request on its way, no change being delivered).
    Kept& k = kept[next];
    // Whoever still holds the old list keeps it unchanged, since a new vector is then made for
    // this shape. Overwriting a shared list would alter the paths of a write still in progress.
    std::shared_ptr<std::vector<Path>> paths =
        k.paths && k.paths.use_count() == 1 ? std::move(k.paths) : std::make_shared<std::vector<Path>>();
    k.paths.reset();
    k.used = false;  // until it holds this shape
    // On refusal `next` does not advance, so the same slot, now unused, takes the next new shape.
    // `values` may be partly filled by then and is emptied for the caller.
    if (auto problem = ExpandInto(kind, path, value, *paths, values, order)) {
        values.clear();
        k.paths = std::move(paths);  // its room, for the next shape
        return *std::move(problem);
    }
    // Slots are replaced in the order they were filled, wrapping from 7 to 0. Finding a shape
    // again does not postpone its replacement.
    next = (next + 1) % kept.size();
    k.used = true;
    k.kind = kind;
    k.path = path;
    std::size_t count = 0;
    if (kind == WriteKind::Update) {
        for (auto it = value.begin(); it != value.end(); ++it, ++count) {
            if (count < k.relative.size()) {
                k.relative[count].assign(it.key());
            } else {
                k.relative.push_back(it.key());
            }
        }
    }
    // Drops key texts left by a longer earlier update. For Set and Remove the count is 0, so the
    // list becomes empty.
    k.relative.resize(count);
    k.paths = std::move(paths);
    // The last values stay as room: a path's value counts as kept only with its node.
    k.lastValues.resize(k.paths->size());
    // Without this, a value equal to one left from the slot's previous shape could bring back a
    // node built for another path.
    k.lastNodes.assign(k.paths->size(), nullptr);
    last = &k;
    return WritePaths(k.paths);
}

namespace {

// A value small enough to keep a copy of: at most this many values all through.
constexpr std::size_t kKeptValueLimit = 64;

// The number of values in `value` (itself included), counted up to past `limit`.
std::size_t CountValues(const nlohmann::json& value, std::size_t limit, std::size_t count = 0) {
    ++count;
    // A container counts itself plus its contents, so [1, [2, 3]] gives 5. With a limit of 64, an
    // array of 63 numbers counts 64 and may be kept; one of 64 or more stops at 65 and may not. A
    // string counts as one whatever its length.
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
    // Needed because the library's own comparison treats numbers of different types as equal, such
    // as 1 and 1.0.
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
            // Compares the bits, since == would call 0.0 and -0.0 equal.
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        default:
            return a == b;
    }
}


}  // namespace

Result<WritePaths> KeptExpansions::Expand(WriteKind kind, const Path& path, const nlohmann::json& value,
                                          std::vector<const nlohmann::json*>& values, std::vector<NodePtr>& nodes,
                                          std::int64_t timestampMillis) {
    nodes.clear();
    auto paths = Expand(kind, path, value, values);
    // Passes on a refusal, or the null list of an empty update, with `nodes` left empty.
    if (!paths || !paths.value()) return paths;
    // This local hides the member array of the same name; from here on `kept` is the one slot the
    // call above used.
    Kept* kept = last;
    nodes.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const nlohmann::json& written = *values[i];
        // The bounded count comes first, so the search for the placeholder walks only small
        // values. A value with the placeholder must be built anew each time, as its node depends
        // on `timestampMillis`.
        const bool keepable = kept != nullptr && CountValues(written, kKeptValueLimit) <= kKeptValueLimit &&
                              !ContainsServerTimestamp(written);
        if (keepable && kept->lastNodes[i] && SameValue(kept->lastValues[i], written)) {
            nodes.push_back(kept->lastNodes[i]);
            continue;
        }
        auto node = NodeFromJson(written, (*paths.value())[i], timestampMillis);
        // Stops at the first fault. Nodes already built stay in `nodes`, so the caller must not
        // use them after an error.
        if (!node) return node.error();
        nodes.push_back(std::move(node).value());
        if (kept != nullptr) {
            // The node and its value are replaced together. A value that cannot be kept clears the
            // node, and the null marks the old value as mere room.
            kept->lastNodes[i] = keepable ? nodes.back() : nullptr;
            if (keepable) AssignKeepingRoom(kept->lastValues[i], written);
        }
    }
    return paths;
}

namespace {

std::optional<DatabaseError> ExpandInto(WriteKind kind, const Path& path, const nlohmann::json& value,
                                        std::vector<Path>& paths, std::vector<const nlohmann::json*>& values,
                                        std::vector<std::size_t>& order) {
    values.clear();
    switch (kind) {
        case WriteKind::Set:
        case WriteKind::Remove:
            paths.resize(1);
            paths[0] = path;
            values.push_back(kind == WriteKind::Set ? &value : &kNull);
            return std::nullopt;
        case WriteKind::Update:
            break;
    }
    if (!value.is_object()) {
        return Invalid(DatabaseErrorCode::InvalidValue, fmt::format("update at {} needs a map from paths to values, not {}",
                                                                    path.Describe(), value.type_name()));
    }
    values.reserve(value.size());
    paths.reserve(value.size());
    std::size_t count = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++count) {
        // `paths` may still hold entries from an earlier shape. These are overwritten first, and
        // the vector grows only once they run out.
        if (count == paths.size()) paths.emplace_back();
        Path& child = paths[count];
        std::string error;
        if (!child.AssignChild(path, it.key(), &error)) {
            return Invalid(DatabaseErrorCode::InvalidPath, fmt::format("update at {} refused: {}", path.Describe(), error));
        }
        // A key that adds nothing to `path` would make the update write its own base.
        if (child.size() == path.size()) {
            return Invalid(DatabaseErrorCode::InvalidPath,
                           fmt::format("update at {} refused: an empty path names no child", path.Describe()));
        }
        values.push_back(&it.value());
    }
    // Cuts off entries left from a longer earlier shape, so paths and values have equal length
    // again.
    paths.resize(count);
    // The descendants of a path follow it in this order, so checking neighbours finds every
    // path that is an ancestor of (or equal to) another. All of them start with `path`: only the
    // keys after it are compared.
    const auto below = [&, base = path.size()](std::size_t i) { return std::span(paths[i].keys()).subspan(base); };
    // Indices are sorted instead of the paths, so paths and values stay paired in the map's order.
    order.clear();
    for (std::size_t i = 0; i < count; ++i) order.push_back(i);
    // Compares key by key, with a prefix before anything longer. Paths with the keys [a], [a-b]
    // and [a, c] sort to [a], [a, c], [a-b], which puts [a] right beside its descendant.
    const auto before = [&](std::size_t a, std::size_t b) {
        const auto ka = below(a);
        const auto kb = below(b);
        return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
    };
    // The map's own order (its key texts') mostly is this one already.
    if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
    for (std::size_t i = 1; i < order.size(); ++i) {
        const auto previous = below(order[i - 1]);
        const auto current = below(order[i]);
        // The size test keeps std::equal from reading past `current`. [a] before [a, c] is
        // refused, as are two equal paths, while [a, b] before [a, c] passes because the second
        // keys differ.
        if (previous.size() <= current.size() && std::equal(previous.begin(), previous.end(), current.begin())) {
            const auto rel = [&](const Path& p) { return p.Suffix(path.size()).ToString(); };
            return Invalid(DatabaseErrorCode::InvalidPath,
                           fmt::format("update at {} refused: \"{}\" is an ancestor of \"{}\" in the same update",
                                       path.Describe(), rel(paths[order[i - 1]]), rel(paths[order[i]])));
        }
    }
    return std::nullopt;
}

}  // namespace

}  // namespace platform::database
