// An immutable picture of one node of the tree at one moment: what a read or a listener event
// delivers. Cheap to copy (it shares the tree's nodes) and valid for as long as it is held.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/database/node.h"

namespace platform::database {

class Snapshot {
public:
    Snapshot() = default;  // an absent node at the root
    Snapshot(std::string key, NodePtr node) : ownedKey_(std::move(key)), ownedNode_(std::move(node)) {}
    // A copy owns its key and node, also when made from a child that ForEachChild lends.
    Snapshot(const Snapshot& other) : ownedKey_(other.Key()), ownedNode_(other.node()) {}
    Snapshot(Snapshot&& other) : ownedKey_(other.TakeKey()), ownedNode_(other.TakeNode()) {}
    Snapshot& operator=(const Snapshot& other) {
        if (this != &other) {
            ownedKey_ = other.Key();
            ownedNode_ = other.node();
            key_ = nullptr;
            node_ = nullptr;
        }
        return *this;
    }
    Snapshot& operator=(Snapshot&& other) {
        if (this != &other) {
            ownedKey_ = other.TakeKey();
            ownedNode_ = other.TakeNode();
            key_ = nullptr;
            node_ = nullptr;
        }
        return *this;
    }
    ~Snapshot() = default;

    // The node holds a value (a node exists only while it does).
    [[nodiscard]] bool Exists() const { return node() != nullptr; }
    // The last key of the node's path; the empty text for the root.
    [[nodiscard]] const std::string& Key() const { return key_ ? *key_ : ownedKey_; }
    // The value: null when absent, a primitive for a leaf, an object for a node with children
    // (a list that was written reads back as an object with keys "0".."n-1"). The object's own
    // key order is byte order; Children() gives the database order.
    [[nodiscard]] nlohmann::json Value() const { return NodeToJson(node()); }
    // The children in database order (32-bit integer keys first, numerically, then the rest by
    // byte order); empty for a leaf or an absent node.
    [[nodiscard]] std::vector<Snapshot> Children() const;
    [[nodiscard]] std::size_t ChildrenCount() const {
        const Node* n = node().get();
        return n && !n->IsLeaf() ? n->children.size() : 0;
    }
    // Calls visit(child) for each child, in database order, with a snapshot that shares the key
    // and node of this one's tree: valid during the call (a copy of it keeps its own).
    template <typename Visit>
    void ForEachChild(Visit&& visit) const {
        VisitChildren(node().get(), visit);
    }
    // The same for the children of the child `key`.
    template <typename Visit>
    void ForEachChildOf(ValidKey key, Visit&& visit) const {
        VisitChildren(ChildNode(key), visit);
    }
    // `path` is relative ("heroes/0/skills"). Throws InvalidPathError on a malformed path.
    [[nodiscard]] bool HasChild(std::string_view path) const { return Child(path).Exists(); }
    [[nodiscard]] Snapshot Child(std::string_view path) const;
    // The child at one key of the program's own, found without parsing or checking it.
    [[nodiscard]] bool HasChild(ValidKey key) const { return ChildNode(key) != nullptr; }
    [[nodiscard]] Snapshot Child(ValidKey key) const;
    // The child's node itself, or null: what a typed read of a leaf looks at.
    [[nodiscard]] const Node* ChildNode(ValidKey key) const;
    // The value as JSON text, children in database order; "null" when absent.
    [[nodiscard]] std::string GetRawJsonValue() const { return NodeToJsonText(node()); }

    [[nodiscard]] const NodePtr& node() const { return node_ ? *node_ : ownedNode_; }

private:
    friend class ChildCursor;
    struct Lent {};
    // A child lent by ForEachChild: the key and the node stay in the parent's map.
    Snapshot(Lent, const std::string& key, const NodePtr& node) : key_(&key), node_(&node) {}

    template <typename Visit>
    static void VisitChildren(const Node* parent, Visit& visit) {
        if (parent == nullptr || parent->IsLeaf()) return;
        for (const auto& [key, child] : parent->children) {
            const Snapshot lent(Lent{}, key, child);
            visit(lent);
        }
    }
    std::string TakeKey() { return key_ ? *key_ : std::move(ownedKey_); }
    NodePtr TakeNode() { return node_ ? *node_ : std::move(ownedNode_); }

    std::string ownedKey_;
    NodePtr ownedNode_;
    const std::string* key_ = nullptr;  // a lent child's key, else null
    const NodePtr* node_ = nullptr;     // a lent child's node, else null
};

// The children of one node found by keys of the program's own, each look-up going on from where
// the last one stopped: a reader that asks for the keys it knows in database order visits each
// child once instead of searching the map for each. A key asked out of that order is still
// found, by a search. Valid while the snapshot it was made from is held.
class ChildCursor {
public:
    explicit ChildCursor(const Snapshot& parent);

    // The child's node, or null: as Snapshot::ChildNode.
    [[nodiscard]] const Node* ChildNode(ValidKey key);
    [[nodiscard]] bool HasChild(ValidKey key) { return ChildNode(key) != nullptr; }
    // As Snapshot::ForEachChildOf; true when the child exists (a leaf has no children to visit).
    template <typename Visit>
    bool ForEachChildOf(ValidKey key, Visit&& visit) {
        const Node* child = ChildNode(key);
        Snapshot::VisitChildren(child, visit);
        return child != nullptr;
    }

private:
    const ChildMap* children = nullptr;  // null for a leaf or an absent node
    ChildMap::const_iterator next;       // the first child after the last one found
    // Every child before `next` is at or before this key (empty before the first look-up).
    std::string_view passed;
};

}  // namespace platform::database
