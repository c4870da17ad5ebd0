// The tree's nodes. A node is either a leaf holding one primitive value (text, number, flag) or
// an interior node with at least one child; an absent node is a null pointer, so "a node exists
// only while it holds a value" is the representation itself. Children are kept in KeyLess order.
//
// Nodes are shared between the server's tree and every snapshot taken of it: once a node may be
// seen by anyone else it is never changed. AssignAt copies a node on write unless the pointer
// that reaches it is the only one, so snapshots stay valid and cheap. Main thread only (the
// sharing test relies on exact use counts).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/database/child_map.h"
#include "platform/database/database_error.h"
#include "platform/database/path.h"

namespace platform::database {

struct Node;
using NodePtr = std::shared_ptr<Node>;

struct Node {
    nlohmann::json leaf;  // the primitive of a leaf; null in an interior node
    ChildMap children;    // empty in a leaf
    [[nodiscard]] bool IsLeaf() const { return children.empty(); }
};

// A new node, empty or a copy of `node`. Its room comes from blocks of nodes let go earlier on
// this thread, when there are some: writing leaves over leaves takes nothing from the heap.
[[nodiscard]] NodePtr MakeNode();
[[nodiscard]] NodePtr MakeNode(const Node& node);

// One write holds at most this many bytes of JSON text (its value, or its map of paths and
// values, written compactly).
inline constexpr std::size_t kMaxWriteBytes = 16 * 1024 * 1024;

// The levels of keys inside `value`: 0 for a primitive or an empty container, 1 for a map or list
// of primitives. Counting stops past `limit` (the result is then limit + 1). It walks without
// recursion, so any nesting is safe to measure.
[[nodiscard]] std::size_t ValueDepth(const nlohmann::json& value, std::size_t limit);

// The length of `value` as compact JSON text. Counting stops past `limit` (the result is then
// more than `limit`). It walks without recursion.
[[nodiscard]] std::size_t ValueTextSize(const nlohmann::json& value, std::size_t limit);
// ValueTextSize(value, limit) <= limit, mostly without working out the digits of floats.
[[nodiscard]] bool ValueTextFits(const nlohmann::json& value, std::size_t limit);

// Builds the node for a written value: null, an empty map and an empty list give no node (the
// path is removed); a list becomes a map with keys "0".."n-1"; nulls and empty containers inside
// are dropped, and an interior node left without children vanishes with them. Integral numbers
// are stored as integers. Every server-timestamp placeholder becomes `timestampMillis`.
// Fails, naming the key and its path below `where`, on an invalid key, a non-finite number, a
// text that is not UTF-8, or a reserved key that is not the placeholder; and, before it looks
// inside the value, on a path deeper than kMaxDepth or a value reaching below that depth.
[[nodiscard]] Result<NodePtr> NodeFromJson(const nlohmann::json& value, const Path& where,
                                           std::int64_t timestampMillis);

// The fault NodeFromJson(value, where, ...) would report, or none; it makes no node.
[[nodiscard]] std::optional<DatabaseError> ValueProblem(const nlohmann::json& value, const Path& where);

// True when the placeholder occurs anywhere inside `value`.
[[nodiscard]] bool ContainsServerTimestamp(const nlohmann::json& value);

// The compact JSON text of a primitive `value` (what value.dump() gives), into `out`: numbers and
// flags are written at once, without the JSON library's writer.
void PrimitiveText(const nlohmann::json& value, std::string& out);

// The value of a node as JSON: null for no node, a primitive for a leaf, an object otherwise.
[[nodiscard]] nlohmann::json NodeToJson(const NodePtr& node);

// The JSON text of a node with children in database order; "null" for no node. `indent` < 0
// writes it compact.
[[nodiscard]] std::string NodeToJsonText(const NodePtr& node, int indent = -1);

[[nodiscard]] bool NodesEqual(const NodePtr& a, const NodePtr& b);

// The node at `path` below `root` (path keys from index `from` on), or none.
[[nodiscard]] NodePtr NodeAt(const NodePtr& root, const Path& path, std::size_t from = 0);

// Puts `value` (none removes) at `path` below the node held in `slot`, replacing whatever was
// there; a leaf on the way becomes an interior node, and ancestors left empty are pruned (the
// slot itself becomes null when nothing is left).
void AssignAt(NodePtr& slot, const Path& path, NodePtr value);
// The same below a node at `path`'s first `from` keys: `slot` holds that node, and the rest of
// the path's keys lead from it.
void AssignAt(NodePtr& slot, const Path& path, std::size_t from, NodePtr value);

// What the writes since the last save replaced: for each outermost place they changed, the
// subtree that was saved there (none where nothing was). The saved tree is the tree with each
// of these put back: a failed save reverts to it, and a save writes the rows where the two
// differ. Each place is recorded once, before its first change; a place that takes in places
// recorded below it takes their saved subtrees into its own.
class UndoRecord {
public:
    UndoRecord() : entries(1) { entries[0].below.reserve(kBelowRoom); }
    // The subtree at `path` below `root` is about to be replaced by a write there: records the
    // place it changes, `path` itself or the leaf above it that becomes a map, unless a place at
    // or above it is recorded already. A write that changes nothing may be recorded too.
    void Before(const NodePtr& root, const Path& path);
    // Before(root, path), then AssignAt(root, path, value), in one walk down the tree.
    void Assign(NodePtr& root, const Path& path, NodePtr value);
    [[nodiscard]] bool Empty() const { return !entries[0].recorded && entries[0].below.empty(); }
    // Forgets every place; the record keeps its room, so the places of the next writes take none.
    void Clear();
    // Puts every saved subtree back into `root`.
    void Revert(NodePtr& root) const;
    // Calls visit(pathText, saved, current) for each place, with its path as text ("a/b", the
    // empty text for the root), its saved subtree and the subtree at it in `root` now.
    template <typename Visit>
    void ForEach(const NodePtr& root, Visit&& visit) const {
        std::string text;
        Walk(0, &root, text, visit);
    }

private:
    // One level of the record. Entries sit in one list (`entries`, the top first) and name the
    // entries below them by index; clearing keeps every list's and key's room for the next commit.
    struct Entry {
        std::string key;  // its key below the entry above; the top's is empty
        bool recorded = false;
        NodePtr saved;
        std::vector<std::uint32_t> below;  // in the KeyLess order of their keys
    };
    // `current` is the pointer holding the node at the entry's place, null where there is none.
    template <typename Visit>
    void Walk(std::uint32_t at, const NodePtr* current, std::string& text, Visit& visit) const {
        static const NodePtr kNone;
        const Entry& entry = entries[at];
        if (entry.recorded) {
            visit(std::string_view(text), entry.saved, current ? *current : kNone);
            return;
        }
        for (const std::uint32_t inner : entry.below) {
            const std::string& key = entries[inner].key;
            const std::size_t mark = text.size();
            if (mark > 0) text += '/';
            text += key;
            const NodePtr* child = nullptr;
            if (current != nullptr && *current && !(*current)->IsLeaf()) {
                const auto it = (*current)->children.find(KeyLess::Probe(key));
                if (it != (*current)->children.end()) child = &it->second;
            }
            Walk(inner, child, text, visit);
            text.resize(mark);
        }
    }
    // Records the place of `path` at `depth` with what was saved there, unless it or a place
    // above it is recorded already.
    void Record(const Path& path, std::size_t depth, NodePtr saved);
    // Trades entry `at`'s full list of places below for a larger room of an entry that lists no
    // more places (one recorded, one unused since the last Clear, a small one), when there is
    // one: the room of a list that grew once serves whichever entry needs it in later commits.
    void TakeRoom(std::uint32_t at);
    // An entry for a new place, taken from the room kept when there is some.
    std::uint32_t NewEntry();
    // The saved subtrees at and below entry `at`, with their paths.
    void Collect(std::uint32_t at, std::vector<std::string>& keys, std::vector<std::pair<Path, NodePtr>>& out) const;
    // Forgets what entry `at` and the entries below it hold.
    void Release(std::uint32_t at);

    static constexpr std::size_t kBelowRoom = 8;
    std::vector<Entry> entries;
    std::uint32_t used = 1;  // entries in use; the rest are room kept from earlier commits
};

// Calls `visit` for every leaf below `node`, in database order, with its path below `prefix`.
void ForEachLeaf(const NodePtr& node, const Path& prefix,
                 const std::function<void(const Path&, const nlohmann::json&)>& visit);

}  // namespace platform::database
