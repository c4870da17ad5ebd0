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
#include <string>

#include "platform/database/database_error.h"
#include "platform/database/path.h"

namespace platform::database {

struct Node;
using NodePtr = std::shared_ptr<Node>;
using ChildMap = std::map<std::string, NodePtr, KeyLess>;

struct Node {
    nlohmann::json leaf;  // the primitive of a leaf; null in an interior node
    ChildMap children;    // empty in a leaf
    [[nodiscard]] bool IsLeaf() const { return children.empty(); }
};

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

// Builds the node for a written value: null, an empty map and an empty list give no node (the
// path is removed); a list becomes a map with keys "0".."n-1"; nulls and empty containers inside
// are dropped, and an interior node left without children vanishes with them. Integral numbers
// are stored as integers. Every server-timestamp placeholder becomes `timestampMillis`.
// Fails, naming the key and its path below `where`, on an invalid key, a non-finite number, a
// text that is not UTF-8, or a reserved key that is not the placeholder; and, before it looks
// inside the value, on a path deeper than kMaxDepth or a value reaching below that depth.
[[nodiscard]] Result<NodePtr> NodeFromJson(const nlohmann::json& value, const Path& where,
                                           std::int64_t timestampMillis);

// True when the placeholder occurs anywhere inside `value`.
[[nodiscard]] bool ContainsServerTimestamp(const nlohmann::json& value);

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

// Calls `visit` for every leaf below `node`, in database order, with its path below `prefix`.
void ForEachLeaf(const NodePtr& node, const Path& prefix,
                 const std::function<void(const Path&, const nlohmann::json&)>& visit);

}  // namespace platform::database
