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

// Batches settled keep their room for the next ones, but not in the sanitizer build, which must
// see every use of a batch after it was settled.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSpareBatches = 0;
constexpr std::size_t kSpareTexts = 0;
#else
constexpr std::size_t kSpareBatches = 2;
constexpr std::size_t kSpareTexts = 8;
#endif

// `path` as its text, written into `text`'s room.
void AssignText(std::string& text, const Path& path) {
    text.clear();
    for (std::size_t i = 0; i < path.keys().size(); ++i) {
        if (i > 0) text += '/';
        text += path.keys()[i];
    }
}

// The entry of `queue` at a strict ancestor of `path`, or the end (the queue never holds two
// paths of which one is an ancestor of the other, so there is at most one). Paths sort key by key
// with an ancestor first, so anything between an ancestor and `path` would lie below the
// ancestor too: the ancestor, when queued, is the entry just before where `path` would go.
template <typename Queue>
auto FindAncestor(Queue& queue, const Path& path) -> decltype(queue.begin()) {
    auto it = queue.lower_bound(path);
    if (it == queue.begin()) return queue.end();
    --it;
    if (it->first.size() < path.size() && it->first.IsAncestorOrSelfOf(path)) return it;
    return queue.end();
}

}  // namespace

std::optional<std::string> PendingUpdates::Check(std::string_view path, const json& value, Path& parsed) {
    std::string problem;
    std::optional<Path> valid = Path::TryParse(path, &problem);
    if (!valid) return problem;
    if (valid->IsRoot()) return std::string("the path names the user node itself");
    if (!value.is_null()) {
        if (auto problem = platform::database::ValueProblem(value, *valid)) return problem->message;
    }
    parsed = std::move(*valid);
    return std::nullopt;
}

std::optional<std::string> PendingUpdates::Put(const std::string& userId, std::string_view path, json value) {
    KeptPath* kept = nullptr;
    for (KeptPath& k : keptPaths) {
        if (k.used && k.text == path) kept = &k;
    }
    if (kept != nullptr) {
        // Known to be a valid path below the user node: only the value is left to check.
        if (!value.is_null()) {
            if (auto problem = platform::database::ValueProblem(value, kept->path)) return problem->message;
        }
    } else {
        Path parsed;
        if (auto problem = Check(path, value, parsed)) return problem;
        kept = &keptPaths[nextKept];
        nextKept = (nextKept + 1) % keptPaths.size();
        kept->text.assign(path);
        kept->path = std::move(parsed);
        kept->used = true;
    }
    auto queue = queues.find(userId);
    if (queue == queues.end()) queue = queues.try_emplace(userId).first;
    Insert(queue->second, kept->path, std::move(value));
    return std::nullopt;
}

void PendingUpdates::Insert(Queue& queue, const Path& path, json value) {
    // A queued ancestor takes the value inside it.
    if (auto ancestor = FindAncestor(queue, path); ancestor != queue.end()) {
        AssignInside(ancestor->second, path.keys(), ancestor->first.size(), std::move(value));
        return;
    }
    // The value replaces whatever was queued at or below the path: in place when the path itself
    // is queued (a value written again and again keeps its entry).
    auto it = queue.lower_bound(path);
    if (it != queue.end() && it->first == path) {
        it->second = std::move(value);
        ++it;
        while (it != queue.end() && path.IsAncestorOrSelfOf(it->first)) it = queue.erase(it);
        return;
    }
    while (it != queue.end() && path.IsAncestorOrSelfOf(it->first)) it = queue.erase(it);
    if (spareEntries.empty()) {
        queue.emplace_hint(it, path, std::move(value));
        return;
    }
    Queue::node_type entry = std::move(spareEntries.back());
    spareEntries.pop_back();
    entry.key() = path;  // keeps the room of the kept path's keys
    entry.mapped() = std::move(value);
    queue.insert(it, std::move(entry));
}

PendingUpdates::Batch PendingUpdates::Take(const std::string& userId) {
    Batch batch;
    auto found = queues.find(userId);
    if (found == queues.end()) return batch;
    for (auto& [path, value] : found->second) batch.emplace(path.ToString(), std::move(value));
    found->second.clear();  // the user's entry stays for the next write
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
    Queue batch;
    if (auto found = queues.find(userId); found != queues.end()) {
        batch.swap(found->second);  // the user's entry stays, empty, for the next write
    }
    return Launch(userId, std::move(batch));
}

std::optional<std::string> PendingUpdates::TakeWith(const std::string& userId, const Batch& updates, Sending& sending) {
    std::vector<std::pair<Path, json>> writes;
    for (const auto& [text, value] : updates) {
        Path path;
        if (auto problem = Check(text, value, path)) return problem;
        writes.emplace_back(std::move(path), value);
    }
    Queue batch;
    if (auto found = queues.find(userId); found != queues.end()) {
        Queue& queue = found->second;
        for (const auto& [path, value] : writes) {
            if (auto ancestor = FindAncestor(queue, path); ancestor != queue.end()) {
                batch.insert(queue.extract(ancestor));
            }
            for (auto it = queue.lower_bound(path); it != queue.end() && path.IsAncestorOrSelfOf(it->first);) {
                batch.insert(queue.extract(it++));
            }
        }
        if (queue.empty()) queues.erase(found);
    }
    for (auto& [path, value] : writes) Insert(batch, path, std::move(value));
    sending = Launch(userId, std::move(batch));
    return std::nullopt;
}

PendingUpdates::Sending PendingUpdates::Launch(const std::string& userId, Queue batch) {
    Sending sending{{}, ++sequence};
    std::vector<std::uint64_t>& flying = inFlight[userId];
    // An earlier batch that fails goes back as this one leaves it.
    if (!flying.empty()) {
        std::vector<LaterChange>& later = changesInFlight[userId];
        for (const auto& [path, value] : batch) later.push_back({sending.ticket, path, value});
    }
    flying.push_back(sending.ticket);
    if (spareBatches.empty()) {
        sending.batch = json::object();
    } else {
        sending.batch = std::move(spareBatches.back());
        spareBatches.pop_back();
    }
    json::object_t& update = sending.batch.get_ref<json::object_t&>();
    for (auto& [path, value] : batch) {
        if (spareTexts.empty()) {
            update.emplace(path.ToString(), std::move(value));
            continue;
        }
        json::object_t::node_type entry = std::move(spareTexts.back());
        spareTexts.pop_back();
        AssignText(entry.key(), path);
        entry.mapped() = std::move(value);
        update.insert(std::move(entry));
    }
    while (!batch.empty() && spareEntries.size() < kSpareEntries) {
        spareEntries.push_back(batch.extract(batch.begin()));
        spareEntries.back().mapped() = nullptr;
    }
    return sending;
}

void PendingUpdates::Requeue(const std::string& userId, const Sending& sending) {
    Requeue(userId, AsLaterChangesLeftIt(userId, sending.batch, sending.ticket));
    Sent(userId, sending.ticket);
}

void PendingUpdates::Recycle(Sending&& sending) {
    if (!sending.batch.is_object()) return;
    json::object_t& update = sending.batch.get_ref<json::object_t&>();
    while (!update.empty() && spareTexts.size() < kSpareTexts) {
        spareTexts.push_back(update.extract(update.begin()));
        spareTexts.back().mapped() = nullptr;
    }
    update.clear();
    if (spareBatches.size() < kSpareBatches) spareBatches.push_back(std::move(sending.batch));
    sending.batch = nullptr;
}

void PendingUpdates::Sent(const std::string& userId, std::uint64_t ticket) {
    auto found = inFlight.find(userId);
    if (found == inFlight.end()) return;
    std::erase(found->second, ticket);
    if (!found->second.empty()) return;
    // Nothing of the user's is in flight: the entries stay, empty, for the next batch.
    if (auto changes = changesInFlight.find(userId); changes != changesInFlight.end()) changes->second.clear();
}

PendingUpdates::Batch PendingUpdates::AsLaterChangesLeftIt(const std::string& userId, const json& batch,
                                                           std::uint64_t ticket) const {
    Queue entries;
    if (batch.is_object()) {
        for (const auto& [text, value] : batch.items()) {
            if (std::optional<Path> path = Path::TryParse(text)) entries.emplace(std::move(*path), value);
        }
    }
    if (auto changes = changesInFlight.find(userId); changes != changesInFlight.end()) {
        for (const LaterChange& change : changes->second) {
            if (change.sequence <= ticket) continue;
            for (auto it = entries.begin(); it != entries.end();) {
                // Dropped, or written anew by a later batch, which lands or goes back itself.
                if (change.path.IsAncestorOrSelfOf(it->first)) {
                    it = entries.erase(it);
                    continue;
                }
                // The entry writes a node that holds the changed one: it goes back with the change.
                if (it->first.IsAncestorOrSelfOf(change.path)) {
                    if (change.written) {
                        AssignInside(it->second, change.path.keys(), it->first.size(), *change.written);
                    } else {
                        EraseInside(it->second, change.path.keys(), it->first.size());
                    }
                }
                ++it;
            }
        }
    }
    Batch kept;
    for (auto& [path, value] : entries) kept.emplace(path.ToString(), std::move(value));
    return kept;
}

std::size_t PendingUpdates::DropUnder(const std::string& userId, std::string_view path) {
    const std::optional<Path> prefix = Path::TryParse(path);
    if (!prefix) return 0;
    if (auto flying = inFlight.find(userId); flying != inFlight.end() && !flying->second.empty()) changesInFlight[userId].push_back({++sequence, *prefix, std::nullopt});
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
