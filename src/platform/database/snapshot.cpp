// Snapshot accessors.
#include "platform/database/snapshot.h"

namespace platform::database {

// Finds and lists the children of a snapshot's node; a leaf or an absent node simply has none.
// Snapshots returned here share ownership of the nodes, while the bare pointers from ChildNode own
// nothing and need the tree held elsewhere. The cursor answers the same look-ups by moving forward
// through the ordered children.
std::vector<Snapshot> Snapshot::Children() const {
    std::vector<Snapshot> out;
    const Node* n = node().get();
    if (!n || n->IsLeaf()) return out;
    out.reserve(n->children.size());
    for (const auto& [key, child] : n->children) out.emplace_back(key, child);
    return out;
}

Snapshot Snapshot::Child(std::string_view path) const {
    const Path parsed = Path::Parse(path);
    if (parsed.IsRoot()) return *this;
    // The result keeps the asked key even when nothing is there: an absent "a/b" gives key "b" and
    // no node.
    return Snapshot(std::string(parsed.Key()), NodeAt(node(), parsed));
}

Snapshot Snapshot::Child(ValidKey key) const {
    const Node* n = node().get();
    if (n == nullptr || n->IsLeaf()) return Snapshot(std::string(key), nullptr);
    const auto it = n->children.find(KeyLess::Probe(key));
    return Snapshot(std::string(key), it == n->children.end() ? nullptr : it->second);
}

const Node* Snapshot::ChildNode(ValidKey key) const {
    const Node* n = node().get();
    if (n == nullptr || n->IsLeaf()) return nullptr;
    const auto it = n->children.find(KeyLess::Probe(key));
    return it == n->children.end() ? nullptr : it->second.get();
}

ChildCursor::ChildCursor(const Snapshot& parent) {
    const Node* n = parent.node().get();
    if (n == nullptr || n->IsLeaf()) return;
    children = &n->children;
    next = children->begin();
}

// After "c", asking for "b" or "c" again takes the search at the end and leaves the cursor where
// it was. `passed` only views the key, so its text must outlive the next look-up.
const Node* ChildCursor::ChildNode(ValidKey key) {
    if (children == nullptr) return nullptr;
    if (passed.empty() || KeyLess::Compare(passed, key) < 0) {
        // Nothing before `next` can be the key: it is ahead, or absent.
        passed = key;
        for (; next != children->end(); ++next) {
            const int order = KeyLess::Compare(next->first, key);
            // `next` stays on the larger child: with "a" and "c" stored, asking for "b" stops at
            // "c", ready for a later "c".
            if (order > 0) return nullptr;
            if (order == 0) return (next++)->second.get();
        }
        return nullptr;
    }
    const auto it = children->find(key);
    return it == children->end() ? nullptr : it->second.get();
}

}  // namespace platform::database
