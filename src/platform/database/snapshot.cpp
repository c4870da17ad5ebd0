// Snapshot accessors.
#include "platform/database/snapshot.h"

namespace platform::database {

std::vector<Snapshot> Snapshot::Children() const {
    std::vector<Snapshot> out;
    if (!node_ || node_->IsLeaf()) return out;
    out.reserve(node_->children.size());
    for (const auto& [key, child] : node_->children) out.emplace_back(key, child);
    return out;
}

Snapshot Snapshot::Child(std::string_view path) const {
    const Path parsed = Path::Parse(path);
    if (parsed.IsRoot()) return *this;
    return Snapshot(std::string(parsed.Key()), NodeAt(node_, parsed));
}

}  // namespace platform::database
