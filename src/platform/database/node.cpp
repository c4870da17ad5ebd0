// Conversion between written JSON values and tree nodes, and copy-on-write assignment.
#include "platform/database/node.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/text.h"
#include "platform/database/server_value.h"

namespace platform::database {

namespace {

using json = nlohmann::json;

// The blocks of nodes let go on this thread, for the next nodes made on it. A block holds a node
// and its use counts, all of one size. A build with the address checker keeps none, so a node
// used after it was let go is still caught.
class KeptBlocks {
public:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr std::size_t kKept = 0;
#else
    static constexpr std::size_t kKept = 4096;
#endif
    ~KeptBlocks() {
        for (void* block : blocks) ::operator delete(block);
        blocks.clear();
        alive = false;
    }
    static void* Take(std::size_t bytes) {
        if (alive) {
            KeptBlocks& kept = Here();
            if (bytes == kept.bytes && !kept.blocks.empty()) {
                void* block = kept.blocks.back();
                kept.blocks.pop_back();
                return block;
            }
        }
        return ::operator new(bytes);
    }
    static void Give(void* block, std::size_t bytes) noexcept {
        if (alive && kKept > 0) {
            KeptBlocks& kept = Here();
            if (kept.bytes == 0) kept.bytes = bytes;
            if (bytes == kept.bytes && kept.blocks.size() < kKept) {
                try {
                    if (kept.blocks.capacity() == 0) kept.blocks.reserve(kKept);  // once: no give allocates after
                    kept.blocks.push_back(block);
                    return;
                } catch (const std::bad_alloc&) {
                    // no room for the list: the block goes back to the heap
                }
            }
        }
        ::operator delete(block);
    }

private:
    static KeptBlocks& Here() {
        static thread_local KeptBlocks kept;
        return kept;
    }
    // False once this thread's list is gone (a node let go while the thread ends is freed).
    static inline thread_local bool alive = true;
    std::vector<void*> blocks;
    std::size_t bytes = 0;
};

template <typename T>
struct KeptAllocator {
    using value_type = T;
    KeptAllocator() = default;
    template <typename U>
    KeptAllocator(const KeptAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(KeptBlocks::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { KeptBlocks::Give(p, n * sizeof(T)); }
    friend bool operator==(const KeptAllocator&, const KeptAllocator&) { return true; }
};

class Builder {
public:
    // A builder that only checks (`checkOnly`) finds the same faults and makes no nodes.
    Builder(const Path& where, std::int64_t timestampMillis, bool checkOnly = false)
        : where(where), timestampMillis(timestampMillis), checkOnly(checkOnly) {}

    // Returns false and sets `error` on the first bad key or value.
    bool Build(const json& value, NodePtr& out) {
        out.reset();
        switch (value.type()) {
            case json::value_t::null:
            case json::value_t::discarded:
                return true;
            case json::value_t::boolean:
            case json::value_t::number_integer:
                return Leaf(value, out);
            case json::value_t::number_unsigned: {
                const auto u = value.get<std::uint64_t>();
                if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                    return Leaf(json(static_cast<std::int64_t>(u)), out);
                }
                return Leaf(value, out);
            }
            case json::value_t::number_float:
                return Float(value.get<double>(), out);
            case json::value_t::string:
                if (!engine::text::IsValidUtf8(value.get_ref<const std::string&>())) return Fail("a text that is not valid UTF-8");
                return Leaf(value, out);
            case json::value_t::binary:
                return Fail("a binary value, which the database cannot hold");
            case json::value_t::array: {
                std::vector<ChildMap::value_type> children;
                if (!checkOnly) children.reserve(value.size());
                for (std::size_t i = 0; i < value.size(); ++i) {
                    if (!Child(std::to_string(i), value[i], children)) return false;
                }
                return Interior(std::move(children), out);
            }
            case json::value_t::object: {
                if (ServerValue::IsTimestamp(value)) return Leaf(json(timestampMillis), out);
                std::vector<ChildMap::value_type> children;
                if (!checkOnly) children.reserve(value.size());
                for (auto it = value.begin(); it != value.end(); ++it) {
                    if (auto problem = KeyProblem(it.key())) {
                        keys.push_back(it.key());
                        return Fail(*problem, DatabaseErrorCode::InvalidPath);
                    }
                    if (!Child(it.key(), it.value(), children)) return false;
                }
                return Interior(std::move(children), out);
            }
        }
        return Fail("a value of unknown kind");
    }

    DatabaseError error;

private:
    bool Child(const std::string& key, const json& value, std::vector<ChildMap::value_type>& children) {
        keys.push_back(key);  // a view: the key outlives this call
        NodePtr child;
        const bool ok = Build(value, child);
        keys.pop_back();
        if (!ok) return false;
        if (child) children.emplace_back(key, std::move(child));
        return true;
    }

    // The map of the children kept (none when all were dropped), sorted once.
    bool Interior(std::vector<ChildMap::value_type> children, NodePtr& out) {
        if (checkOnly || children.empty()) return true;
        auto node = MakeNode();
        node->children = ChildMap(std::move(children));
        out = std::move(node);
        return true;
    }

    bool Leaf(const json& value, NodePtr& out) {
        if (checkOnly) return true;
        auto node = MakeNode();
        node->leaf = value;
        out = std::move(node);
        return true;
    }

    bool Float(double d, NodePtr& out) {
        if (!std::isfinite(d)) return Fail("a number that is not finite");
        // Integral numbers are integers, so times in milliseconds read back in plain digits.
        constexpr double kTwo63 = 9223372036854775808.0;
        if (d == std::trunc(d) && d >= -kTwo63 && d < kTwo63) {
            return Leaf(json(static_cast<std::int64_t>(d)), out);
        }
        return Leaf(json(d), out);
    }

    bool Fail(const std::string& what, DatabaseErrorCode code = DatabaseErrorCode::InvalidValue) {
        std::string inside;
        for (const std::string_view k : keys) {
            inside += '/';
            inside += k;
        }
        const std::string at = keys.empty() ? std::string() : fmt::format(" (inside the value, at {}{})",
                                                                          where.IsRoot() ? "" : where.ToString(), inside);
        error = DatabaseError{code, fmt::format("invalid value written at {}: {}{}", where.Describe(), what, at)};
        return false;
    }

    const Path& where;
    std::int64_t timestampMillis;
    bool checkOnly;
    std::vector<std::string_view> keys;  // keys of the value above the current position
};

void AppendText(const NodePtr& node, std::string& out, int indent, int depth) {
    if (!node) {
        out += "null";
        return;
    }
    if (node->IsLeaf()) {
        out += node->leaf.dump(-1, ' ', false, json::error_handler_t::replace);
        return;
    }
    out += '{';
    bool first = true;
    for (const auto& [key, child] : node->children) {
        if (!first) out += ',';
        first = false;
        if (indent >= 0) {
            out += '\n';
            out.append(static_cast<std::size_t>(indent * (depth + 1)), ' ');
        }
        out += json(key).dump();
        out += indent >= 0 ? ": " : ":";
        AppendText(child, out, indent, depth + 1);
    }
    if (indent >= 0) {
        out += '\n';
        out.append(static_cast<std::size_t>(indent * depth), ' ');
    }
    out += '}';
}

// Where a write changes the saved tree (see UndoRecord): the depth of its place and what was
// there before.
struct Place {
    std::size_t depth;
    NodePtr saved;
};

// Puts `value` (none: removes) at `path` below `slot` from key `i` on, copying every node someone
// else still sees. With `place`, also finds on the way down the place of the write (until it is
// found): the path, or the first leaf on the way, taken before anything there changes.
void AssignFrom(NodePtr& slot, const Path& path, std::size_t i, NodePtr& value, Place* place) {
    if (place != nullptr && (i == path.size() || !slot || slot->IsLeaf())) {
        *place = slot && (i == path.size() || slot->IsLeaf()) ? Place{i, slot} : Place{path.size(), nullptr};
        place = nullptr;
    }
    if (i == path.size()) {
        slot = std::move(value);
        return;
    }
    if (!value && (!slot || slot->IsLeaf())) return;  // nothing there to remove
    if (!slot || slot->IsLeaf()) {
        slot = MakeNode();
    } else if (slot.use_count() > 1) {
        slot = MakeNode(*slot);  // someone else sees this node: copy, never change it
    }
    auto& children = slot->children;
    const std::string& key = path.keys()[i];
    auto it = children.find(KeyLess::Probe(key));
    if (it == children.end()) {
        if (place != nullptr) {
            *place = Place{path.size(), nullptr};  // absent on the way: the path, where nothing was
            place = nullptr;
        }
        if (!value) return;
        it = children.emplace(key, nullptr).first;
    }
    AssignFrom(it->second, path, i + 1, value, place);
    if (!it->second) children.erase(it);
    if (children.empty()) slot.reset();
}

void VisitLeaves(const NodePtr& node, std::vector<std::string>& keys,
                 const std::function<void(const Path&, const nlohmann::json&)>& visit) {
    if (!node) return;
    if (node->IsLeaf()) {
        visit(Path::FromValidKeys(keys), node->leaf);
        return;
    }
    for (const auto& [key, child] : node->children) {
        keys.push_back(key);
        VisitLeaves(child, keys, visit);
        keys.pop_back();
    }
}

// A number as the JSON library writes it: integers in decimal, other numbers by its own
// shortest exact digits (the routine its writer uses), not finite ones as null.
char* NumberText(const json& value, char* first, char* last) {
    switch (value.type()) {
        case json::value_t::number_integer:
            return std::to_chars(first, last, *value.get_ptr<const json::number_integer_t*>()).ptr;
        case json::value_t::number_unsigned:
            return std::to_chars(first, last, *value.get_ptr<const json::number_unsigned_t*>()).ptr;
        default: {
            const double d = *value.get_ptr<const json::number_float_t*>();
            if (!std::isfinite(d)) return std::copy_n("null", 4, first);
            return nlohmann::detail::to_chars(first, last, d);
        }
    }
}
constexpr std::size_t kNumberTextBytes = 64;  // as the JSON library's writer holds

// The length of `text` as a JSON string, quotes and escapes included.
std::size_t EscapedSize(std::string_view text) {
    std::size_t size = 2;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') {
            size += 2;
        } else if (c < 0x20) {
            size += 6;  // \u00XX
        } else {
            ++size;
        }
    }
    return size;
}

// A work list lent to one walk on this thread (the walks call nothing that walks again): it keeps
// its room for the next, so checking a value takes nothing from the heap, unless a large value
// made it large.
template <typename T>
struct Lent {
    explicit Lent(std::vector<T>& list) : list(list) { list.clear(); }
    ~Lent() {
        if (list.capacity() > kKeptRoom) std::vector<T>().swap(list);
    }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
    static constexpr std::size_t kKeptRoom = 4096;
    std::vector<T>& list;
};

}  // namespace

std::size_t ValueDepth(const nlohmann::json& value, std::size_t limit) {
    if (!value.is_structured()) return 0;
    std::size_t deepest = 0;
    static thread_local std::vector<std::pair<const json*, std::size_t>> kept;
    const Lent lent(kept);
    auto& pending = lent.list;
    pending.emplace_back(&value, 0);
    while (!pending.empty()) {
        const auto [v, depth] = pending.back();
        pending.pop_back();
        if (!v->is_structured() || v->empty() || ServerValue::IsTimestamp(*v)) continue;
        const std::size_t inside = depth + 1;
        if (inside > deepest) {
            deepest = inside;
            if (deepest > limit) return limit + 1;
        }
        for (const json& child : *v) pending.emplace_back(&child, inside);
    }
    return deepest;
}

namespace {

// More than the text of any float the writer gives ("-2.2250738585072014e-308" is 24 bytes).
constexpr std::size_t kLongestFloatText = 32;

// The compact text's length as ValueTextSize counts it; with `exactFloats` false a float counts
// as kLongestFloatText, so no digits are worked out and the length is an upper bound.
template <bool exactFloats>
std::size_t TextSize(const nlohmann::json& value, std::size_t limit) {
    std::size_t size = 0;
    static thread_local std::vector<const json*> kept;
    const Lent lent(kept);
    auto& pending = lent.list;
    pending.push_back(&value);
    while (!pending.empty() && size <= limit) {
        const json* v = pending.back();
        pending.pop_back();
        switch (v->type()) {
            case json::value_t::object:
                size += v->empty() ? 2 : v->size() + 1;  // braces and commas
                for (auto it = v->begin(); it != v->end(); ++it) {
                    size += EscapedSize(it.key()) + 1;  // and the colon
                    pending.push_back(&it.value());
                }
                break;
            case json::value_t::array:
                size += v->empty() ? 2 : v->size() + 1;
                for (const json& element : *v) pending.push_back(&element);
                break;
            case json::value_t::string:
                size += EscapedSize(v->get_ref<const std::string&>());
                break;
            case json::value_t::number_float:
                if constexpr (!exactFloats) {
                    size += kLongestFloatText;
                    break;
                }
                [[fallthrough]];
            case json::value_t::number_integer:
            case json::value_t::number_unsigned: {
                char text[kNumberTextBytes];
                size += static_cast<std::size_t>(NumberText(*v, text, text + sizeof text) - text);
                break;
            }
            case json::value_t::boolean:
                size += v->get<bool>() ? 4 : 5;
                break;
            default:
                size += 4;  // null
                break;
        }
    }
    return size;
}

}  // namespace

std::size_t ValueTextSize(const nlohmann::json& value, std::size_t limit) { return TextSize<true>(value, limit); }

bool ValueTextFits(const nlohmann::json& value, std::size_t limit) {
    // Most writes are far below the limit: the bound settles them without writing any float's digits.
    return TextSize<false>(value, limit) <= limit || TextSize<true>(value, limit) <= limit;
}

namespace {

// The fault NodeFromJson would report, building (into `node`) only when asked.
std::optional<DatabaseError> BuildNode(const nlohmann::json& value, const Path& where, std::int64_t timestampMillis,
                                       NodePtr* node) {
    // Depth first, without recursion: the builder below recurses into the value.
    if (auto problem = PathDepthProblem(where)) return DatabaseError{DatabaseErrorCode::InvalidPath, *problem};
    const std::size_t room = kMaxDepth - where.size();
    if (ValueDepth(value, room) > room) {
        return DatabaseError{DatabaseErrorCode::InvalidValue,
                             fmt::format("invalid value written at {}: it nests more than {} levels below this path, "
                                         "and the database holds at most {} levels",
                                         where.Abbreviated(), room, kMaxDepth)};
    }
    Builder builder(where, timestampMillis, node == nullptr);
    NodePtr unused;
    if (!builder.Build(value, node != nullptr ? *node : unused)) return builder.error;
    return std::nullopt;
}

}  // namespace

NodePtr MakeNode() { return std::allocate_shared<Node>(KeptAllocator<Node>{}); }
NodePtr MakeNode(const Node& node) { return std::allocate_shared<Node>(KeptAllocator<Node>{}, node); }

Result<NodePtr> NodeFromJson(const nlohmann::json& value, const Path& where, std::int64_t timestampMillis) {
    NodePtr node;
    if (auto problem = BuildNode(value, where, timestampMillis, &node)) return *problem;
    return node;
}

std::optional<DatabaseError> ValueProblem(const nlohmann::json& value, const Path& where) {
    return BuildNode(value, where, 0, nullptr);
}

bool ContainsServerTimestamp(const nlohmann::json& value) {
    if (ServerValue::IsTimestamp(value)) return true;
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (ContainsServerTimestamp(element)) return true;
        }
    }
    return false;
}

void PrimitiveText(const nlohmann::json& value, std::string& out) {
    switch (value.type()) {
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: {
            char text[kNumberTextBytes];
            out.assign(text, NumberText(value, text, text + sizeof text));
            return;
        }
        case json::value_t::boolean:
            out.assign(value.get<bool>() ? "true" : "false");
            return;
        default:
            out = value.dump();
            return;
    }
}

nlohmann::json NodeToJson(const NodePtr& node) {
    if (!node) return nullptr;
    if (node->IsLeaf()) return node->leaf;
    json out = json::object();
    for (const auto& [key, child] : node->children) out.emplace(key, NodeToJson(child));
    return out;
}

std::string NodeToJsonText(const NodePtr& node, int indent) {
    std::string out;
    AppendText(node, out, indent, 0);
    return out;
}

bool NodesEqual(const NodePtr& a, const NodePtr& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    if (a->IsLeaf() != b->IsLeaf()) return false;
    if (a->IsLeaf()) return a->leaf == b->leaf;
    if (a->children.size() != b->children.size()) return false;
    auto ib = b->children.begin();
    for (auto ia = a->children.begin(); ia != a->children.end(); ++ia, ++ib) {
        if (ia->first != ib->first || !NodesEqual(ia->second, ib->second)) return false;
    }
    return true;
}

NodePtr NodeAt(const NodePtr& root, const Path& path, std::size_t from) {
    const Node* node = root.get();
    const NodePtr* holder = &root;
    for (std::size_t i = from; i < path.size(); ++i) {
        if (!node || node->IsLeaf()) return nullptr;
        auto it = node->children.find(KeyLess::Probe(path.keys()[i]));
        if (it == node->children.end()) return nullptr;
        holder = &it->second;
        node = holder->get();
    }
    return *holder;
}

void AssignAt(NodePtr& slot, const Path& path, NodePtr value) { AssignFrom(slot, path, 0, value, nullptr); }
void AssignAt(NodePtr& slot, const Path& path, std::size_t from, NodePtr value) {
    AssignFrom(slot, path, from, value, nullptr);
}

void UndoRecord::Before(const NodePtr& root, const Path& path) {
    // The place: the path, or the first leaf on the way to it, which the write makes a map.
    const NodePtr* holder = &root;
    std::size_t depth = path.size();
    bool absent = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const NodePtr& node = *holder;
        if (!node) {
            absent = true;
            break;
        }
        if (node->IsLeaf()) {
            depth = i;
            break;
        }
        const auto it = node->children.find(KeyLess::Probe(path.keys()[i]));
        if (it == node->children.end()) {
            absent = true;
            break;
        }
        holder = &it->second;
    }
    Record(path, depth, absent ? nullptr : *holder);
}

void UndoRecord::Assign(NodePtr& root, const Path& path, NodePtr value) {
    Place place{path.size(), nullptr};
    AssignFrom(root, path, 0, value, &place);
    Record(path, place.depth, std::move(place.saved));
}

void UndoRecord::Clear() {
    for (std::uint32_t i = 0; i < used; ++i) {
        Entry& entry = entries[i];
        entry.recorded = false;
        entry.saved.reset();
        entry.below.clear();
    }
    used = 1;
}

std::uint32_t UndoRecord::NewEntry() {
    // Entries past `used` were emptied by Clear. After a Clear an entry serves other places, so
    // each is made with room for a few places below it: most places of a later commit then
    // find the room they need.
    if (used == entries.size()) entries.emplace_back().below.reserve(kBelowRoom);
    return used++;
}

void UndoRecord::TakeRoom(std::uint32_t at) {
    std::vector<std::uint32_t>& full = entries[at].below;
    for (Entry& entry : entries) {
        std::vector<std::uint32_t>& other = entry.below;
        if (other.size() > full.size() || other.capacity() <= full.capacity()) continue;
        // The two lists trade rooms, each keeping its own places.
        const std::size_t count = other.size();
        other.resize(full.size());  // within its room
        std::swap_ranges(full.begin(), full.end(), other.begin());
        full.swap(other);
        other.resize(count);
        return;
    }
}

void UndoRecord::Record(const Path& path, std::size_t depth, NodePtr saved) {
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < depth; ++i) {
        if (entries[at].recorded) return;  // a place above it holds what was saved
        const std::string& key = path.keys()[i];
        const auto& below = entries[at].below;
        const KeyLess::Probe probe(key);
        const auto it = std::lower_bound(below.begin(), below.end(), probe, [&](std::uint32_t inner, const KeyLess::Probe& k) {
            return KeyLess{}(std::string_view(entries[inner].key), k);
        });
        if (it != below.end() && entries[*it].key == key) {
            at = *it;
            continue;
        }
        const auto offset = it - below.begin();
        const std::uint32_t inner = NewEntry();  // may move `entries`: `below` is found again
        entries[inner].key.assign(key);
        auto& into = entries[at].below;
        if (into.size() == into.capacity()) TakeRoom(at);
        into.insert(into.begin() + offset, inner);
        at = inner;
    }
    Entry& entry = entries[at];
    if (entry.recorded) return;
    // Places recorded below this one hold what was saved there: their subtrees go back into it
    // (copied where anyone else still sees a node).
    if (!entry.below.empty()) {
        std::vector<std::string> keys;
        std::vector<std::pair<Path, NodePtr>> inner;
        Collect(at, keys, inner);
        Release(at);  // its entries below stay unused until Clear
        for (auto& [where, subtree] : inner) AssignAt(saved, where, std::move(subtree));
    }
    Entry& place = entries[at];
    place.below.clear();
    place.recorded = true;
    place.saved = std::move(saved);
}

void UndoRecord::Collect(std::uint32_t at, std::vector<std::string>& keys,
                         std::vector<std::pair<Path, NodePtr>>& out) const {
    const Entry& entry = entries[at];
    if (entry.recorded) {
        out.emplace_back(Path::FromValidKeys(keys), entry.saved);
        return;
    }
    for (const std::uint32_t below : entry.below) {
        keys.push_back(entries[below].key);
        Collect(below, keys, out);
        keys.pop_back();
    }
}

void UndoRecord::Release(std::uint32_t at) {
    Entry& entry = entries[at];
    for (const std::uint32_t below : entry.below) Release(below);
    entry.recorded = false;
    entry.saved.reset();
    entry.below.clear();
}

void UndoRecord::Revert(NodePtr& root) const {
    std::vector<std::string> keys;
    std::vector<std::pair<Path, NodePtr>> places;
    Collect(0, keys, places);
    for (auto& [at, saved] : places) AssignAt(root, at, std::move(saved));
}

void ForEachLeaf(const NodePtr& node, const Path& prefix,
                 const std::function<void(const Path&, const nlohmann::json&)>& visit) {
    std::vector<std::string> keys = prefix.keys();
    VisitLeaves(node, keys, visit);
}

}  // namespace platform::database
