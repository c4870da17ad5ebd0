// A vector lent for the length of a call, from spares of the same element type kept on this
// thread: work that gathers a list each frame (a tree walk, the events an animator fired, a
// table as it stood) reuses the room of earlier calls instead of taking memory anew. Calls may
// nest: each one is lent a spare of its own, or a new vector when none is left.
//
//   engine::ScratchVector<ObjectId> order;
//   order->push_back(id);
//   for (const ObjectId& id : *order) ...
#pragma once

#include <utility>
#include <vector>

namespace engine {

template <typename T>
class [[nodiscard]] ScratchVector {
public:
    ScratchVector() {
        std::vector<std::vector<T>>& spare = Spares();
        if (!spare.empty()) {
            items_ = std::move(spare.back());
            spare.pop_back();
        }
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;
    // Handed back empty, with its room; the elements are destroyed here.
    ~ScratchVector() {
        items_.clear();
        try {
            Spares().push_back(std::move(items_));
        } catch (...) {  // no room to keep it: it simply goes
        }
    }

    std::vector<T>& operator*() noexcept { return items_; }
    std::vector<T>* operator->() noexcept { return &items_; }

private:
    static std::vector<std::vector<T>>& Spares() {
        thread_local std::vector<std::vector<T>> spares;
        return spares;
    }
    std::vector<T> items_;
};

}  // namespace engine
