// The per-user queue of pending writes.
#include "persistence/pending_updates.h"

#include <utility>
#include <vector>

#include "platform/database/node.h"

namespace game {

namespace {

using json = nlohmann::json;
using platform::database::Path;

// A list is stored as a map with keys "0".."n-1" (a null element leaves its key out).
json AsMap(const json& value) {
    if (!value.is_array()) return value;
    json map = json::object();
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_null()) map[std::to_string(i)] = value[i];
    }
    return map;
}

// Writes `value` at `keys[from..]` inside `target`, as the database applies a write below a
// node: a leaf or a removed node on the way becomes a map, null removes the key.
void AssignInside(json& target, const std::vector<std::string>& keys, std::size_t from, json value) {
    target = AsMap(target);
    if (!target.is_object()) target = json::object();
    const std::string& key = keys[from];
    if (from + 1 == keys.size()) {
        if (value.is_null()) {
            target.erase(key);
        } else {
            target[key] = std::move(value);
        }
        return;
    }
    AssignInside(target[key], keys, from + 1, std::move(value));
}

// Removes `keys[from..]` from inside `target` where it is there; a list on the way is read as
// the map it is stored as.
void EraseInside(json& target, const std::vector<std::string>& keys, std::size_t from) {
    target = AsMap(target);
    if (!target.is_object()) return;
    auto it = target.find(keys[from]);
    if (it == target.end()) return;
    if (from + 1 == keys.size()) {
        target.erase(it);
    } else {
        EraseInside(*it, keys, from + 1);
    }
}

}  // namespace

std::optional<std::string> PendingUpdates::Put(const std::string& userId, std::string_view path, json value) {
    std::string problem;
    const std::optional<Path> parsed = Path::TryParse(path, &problem);
    if (!parsed) return problem;
    if (parsed->IsRoot()) return std::string("the path names the user node itself");
    if (!value.is_null()) {
        const auto node = platform::database::NodeFromJson(value, *parsed, 0);
        if (!node.ok()) return node.error().message;
    }
    Insert(queues[userId], *parsed, std::move(value));
    return std::nullopt;
}

void PendingUpdates::Insert(Queue& queue, const Path& path, json value) {
    // A queued ancestor takes the value inside it.
    for (std::size_t depth = 1; depth < path.size(); ++depth) {
        const auto first = path.keys().begin();
        const Path ancestor = Path::FromValidKeys(std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(depth)));
        auto it = queue.find(ancestor);
        if (it != queue.end()) {
            AssignInside(it->second, path.keys(), depth, std::move(value));
            return;
        }
    }
    // The value replaces whatever was queued at or below the path.
    auto it = queue.lower_bound(path);
    while (it != queue.end() && path.IsAncestorOrSelfOf(it->first)) it = queue.erase(it);
    queue.emplace(path, std::move(value));
}

PendingUpdates::Batch PendingUpdates::Take(const std::string& userId) {
    Batch batch;
    auto found = queues.find(userId);
    if (found == queues.end()) return batch;
    for (auto& [path, value] : found->second) batch.emplace(path.ToString(), std::move(value));
    queues.erase(found);
    return batch;
}

void PendingUpdates::Requeue(const std::string& userId, const Batch& batch) {
    if (batch.empty()) return;
    Queue merged;
    for (const auto& [path, value] : batch) {
        if (const std::optional<Path> parsed = Path::TryParse(path)) Insert(merged, *parsed, value);
    }
    auto current = queues.find(userId);
    if (current != queues.end()) {
        for (auto& [path, value] : current->second) Insert(merged, path, std::move(value));
    }
    queues[userId] = std::move(merged);
}

PendingUpdates::Sending PendingUpdates::TakeToSend(const std::string& userId) {
    Sending sending{Take(userId), ++sequence};
    inFlight[userId].insert(sending.ticket);
    return sending;
}

void PendingUpdates::Requeue(const std::string& userId, const Sending& sending) {
    Requeue(userId, WithoutLaterDrops(userId, sending.batch, sending.ticket));
    Sent(userId, sending.ticket);
}

void PendingUpdates::Sent(const std::string& userId, std::uint64_t ticket) {
    auto found = inFlight.find(userId);
    if (found == inFlight.end()) return;
    found->second.erase(ticket);
    if (!found->second.empty()) return;
    inFlight.erase(found);
    dropsInFlight.erase(userId);
}

PendingUpdates::Batch PendingUpdates::WithoutLaterDrops(const std::string& userId, const Batch& batch,
                                                        std::uint64_t ticket) const {
    auto drops = dropsInFlight.find(userId);
    if (drops == dropsInFlight.end()) return batch;
    Batch kept;
    for (const auto& [text, value] : batch) {
        const std::optional<Path> path = Path::TryParse(text);
        if (!path) continue;
        json remaining = value;
        bool dropped = false;
        for (const auto& [when, prefix] : drops->second) {
            if (when < ticket) continue;
            if (prefix.IsAncestorOrSelfOf(*path)) {
                dropped = true;
                break;
            }
            // The batch writes a node that holds the dropped branch: it goes back without it.
            if (path->IsAncestorOrSelfOf(prefix)) EraseInside(remaining, prefix.keys(), path->size());
        }
        if (!dropped) kept.emplace(text, std::move(remaining));
    }
    return kept;
}

std::size_t PendingUpdates::DropUnder(const std::string& userId, std::string_view path) {
    const std::optional<Path> prefix = Path::TryParse(path);
    if (!prefix) return 0;
    if (inFlight.contains(userId)) dropsInFlight[userId].emplace_back(++sequence, *prefix);
    auto found = queues.find(userId);
    if (found == queues.end()) return 0;
    std::size_t dropped = 0;
    Queue& queue = found->second;
    for (auto it = queue.lower_bound(*prefix); it != queue.end() && prefix->IsAncestorOrSelfOf(it->first);) {
        it = queue.erase(it);
        ++dropped;
    }
    if (queue.empty()) queues.erase(found);
    return dropped;
}

std::size_t PendingUpdates::DropAllBut(const std::string& userId) {
    std::size_t dropped = 0;
    for (auto it = queues.begin(); it != queues.end();) {
        if (it->first == userId && !userId.empty()) {
            ++it;
            continue;
        }
        dropped += it->second.size();
        it = queues.erase(it);
    }
    return dropped;
}

bool PendingUpdates::Empty(const std::string& userId) const { return Count(userId) == 0; }

std::size_t PendingUpdates::Count(const std::string& userId) const {
    auto found = queues.find(userId);
    return found == queues.end() ? 0 : found->second.size();
}

std::size_t PendingUpdates::TotalCount() const {
    std::size_t total = 0;
    for (const auto& [user, queue] : queues) total += queue.size();
    return total;
}

const json* PendingUpdates::Find(const std::string& userId, std::string_view path) const {
    auto found = queues.find(userId);
    const std::optional<Path> parsed = Path::TryParse(path);
    if (found == queues.end() || !parsed) return nullptr;
    auto it = found->second.find(*parsed);
    return it == found->second.end() ? nullptr : &it->second;
}

}  // namespace game
