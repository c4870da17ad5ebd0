// An immutable picture of one node of the tree at one moment: what a read or a listener event
// delivers. Cheap to copy (it shares the tree's nodes) and valid for as long as it is held.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database/node.h"

namespace platform::database {

class Snapshot {
public:
    Snapshot() = default;  // an absent node at the root
    Snapshot(std::string key, NodePtr node) : key_(std::move(key)), node_(std::move(node)) {}

    // The node holds a value (a node exists only while it does).
    [[nodiscard]] bool Exists() const { return node_ != nullptr; }
    // The last key of the node's path; the empty text for the root.
    [[nodiscard]] const std::string& Key() const { return key_; }
    // The value: null when absent, a primitive for a leaf, an object for a node with children
    // (a list that was written reads back as an object with keys "0".."n-1"). The object's own
    // key order is byte order; Children() gives the database order.
    [[nodiscard]] nlohmann::json Value() const { return NodeToJson(node_); }
    // The children in database order (32-bit integer keys first, numerically, then the rest by
    // byte order); empty for a leaf or an absent node.
    [[nodiscard]] std::vector<Snapshot> Children() const;
    [[nodiscard]] std::size_t ChildrenCount() const { return node_ && !node_->IsLeaf() ? node_->children.size() : 0; }
    // `path` is relative ("heroes/0/skills"). Throws InvalidPathError on a malformed path.
    [[nodiscard]] bool HasChild(std::string_view path) const { return Child(path).Exists(); }
    [[nodiscard]] Snapshot Child(std::string_view path) const;
    // The value as JSON text, children in database order; "null" when absent.
    [[nodiscard]] std::string GetRawJsonValue() const { return NodeToJsonText(node_); }

    [[nodiscard]] const NodePtr& node() const { return node_; }

private:
    std::string key_;
    NodePtr node_;
};

}  // namespace platform::database
