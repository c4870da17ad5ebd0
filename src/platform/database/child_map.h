// The children of a tree node: (key, node) entries in one vector sorted in KeyLess order. A
// look-up is a binary search over entries that sit side by side (short keys inside them), so it
// touches a few cache lines where a tree of map nodes misses the cache at every level. The calls
// are the map's the tree's code uses: iteration in order as pairs, find, count, lower_bound,
// emplace, erase.
//
// An insertion or an erasure moves the entries after it: an iterator, or a reference into an
// entry, lasts only until the map next changes (the tree changes a node's map only while no one
// else sees the node, see node.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/database/path.h"

namespace platform::database {

struct Node;

class ChildMap {
public:
    using value_type = std::pair<std::string, std::shared_ptr<Node>>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    ChildMap() = default;
    // Entries with distinct keys in any order (as the JSON library keeps an object's keys:
    // "10" before "9"), put in database order once.
    explicit ChildMap(std::vector<value_type> entries) : entries_(std::move(entries)) {
        const auto less = [](const value_type& a, const value_type& b) { return KeyLess{}(a.first, b.first); };
        if (!std::is_sorted(entries_.begin(), entries_.end(), less)) std::sort(entries_.begin(), entries_.end(), less);
    }

    [[nodiscard]] iterator begin() { return entries_.begin(); }
    [[nodiscard]] iterator end() { return entries_.end(); }
    [[nodiscard]] const_iterator begin() const { return entries_.begin(); }
    [[nodiscard]] const_iterator end() const { return entries_.end(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    void reserve(std::size_t count) { entries_.reserve(count); }

    // The first entry whose key is not before `key`.
    [[nodiscard]] iterator lower_bound(const KeyLess::Probe& key) { return begin() + Bound(key); }
    [[nodiscard]] const_iterator lower_bound(const KeyLess::Probe& key) const { return begin() + Bound(key); }
    [[nodiscard]] iterator lower_bound(std::string_view key) { return lower_bound(KeyLess::Probe(key)); }
    [[nodiscard]] const_iterator lower_bound(std::string_view key) const { return lower_bound(KeyLess::Probe(key)); }

    [[nodiscard]] iterator find(const KeyLess::Probe& key) { return begin() + Found(key); }
    [[nodiscard]] const_iterator find(const KeyLess::Probe& key) const { return begin() + Found(key); }
    [[nodiscard]] iterator find(std::string_view key) { return find(KeyLess::Probe(key)); }
    [[nodiscard]] const_iterator find(std::string_view key) const { return find(KeyLess::Probe(key)); }
    [[nodiscard]] std::size_t count(std::string_view key) const { return find(key) == end() ? 0 : 1; }

    // Adds the entry unless the key is there; the entry with the key, and whether it was added.
    // A key after every other (a list's next index, keys given in order) is appended at once.
    std::pair<iterator, bool> emplace(std::string key, std::shared_ptr<Node> node) {
        const KeyLess::Probe probe(key);
        std::size_t at = entries_.size();
        if (!entries_.empty() && !KeyLess{}(std::string_view(entries_.back().first), probe)) {
            at = Bound(probe);
            if (entries_[at].first == probe.key) return {begin() + static_cast<std::ptrdiff_t>(at), false};
        }
        const auto it = entries_.emplace(begin() + static_cast<std::ptrdiff_t>(at), std::move(key), std::move(node));
        return {it, true};
    }
    iterator erase(const_iterator at) { return entries_.erase(at); }

private:
    [[nodiscard]] std::ptrdiff_t Bound(const KeyLess::Probe& key) const {
        const auto it = std::lower_bound(entries_.begin(), entries_.end(), key, [](const value_type& entry, const KeyLess::Probe& k) {
            return KeyLess{}(std::string_view(entry.first), k);
        });
        return it - entries_.begin();
    }
    // Distinct keys are never equivalent in KeyLess order, so a found key is equal as bytes.
    [[nodiscard]] std::ptrdiff_t Found(const KeyLess::Probe& key) const {
        const std::ptrdiff_t at = Bound(key);
        const auto size = static_cast<std::ptrdiff_t>(entries_.size());
        return at != size && entries_[static_cast<std::size_t>(at)].first == key.key ? at : size;
    }

    std::vector<value_type> entries_;
};

}  // namespace platform::database
