// Values addressed by {slot, generation}: releasing a value bumps its slot's generation, so an
// id kept past the release never finds the value that reuses the slot. Slot 0 is never used,
// so a default id is none.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <typename Id, typename Value>
class SlotTable {
public:
    SlotTable() : entries(1) {}

    [[nodiscard]] Id Add(Value value) {
        std::uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(entries.size());
            entries.emplace_back();
        }
        Entry& e = entries[slot];
        e.value = std::move(value);
        e.live = true;
        return Id{slot, e.generation};
    }

    // Room for `count` live values, so adding up to that many takes no memory.
    void Reserve(std::size_t count) {
        entries.reserve(count + 1);
        freeSlots.reserve(count);
    }

    // Takes the value out; the id reads as none from now on.
    Value Release(Id id) {
        Entry* e = Live(id);
        assert(e && "releasing an id that is not live");
        Value value = std::move(e->value);
        e->value = Value{};
        e->live = false;
        if (++e->generation == 0) e->generation = 1;
        freeSlots.push_back(id.slot);
        return value;
    }

    [[nodiscard]] const Value* Find(Id id) const {
        const Entry* e = Live(id);
        return e != nullptr ? &e->value : nullptr;
    }
    [[nodiscard]] Value* Find(Id id) {
        Entry* e = Live(id);
        return e != nullptr ? &e->value : nullptr;
    }

    [[nodiscard]] std::size_t LiveCount() const { return entries.size() - 1 - freeSlots.size(); }

    // The ids of every live value, in slot order.
    [[nodiscard]] std::vector<Id> LiveIds() const {
        std::vector<Id> ids;
        for (std::size_t slot = 1; slot < entries.size(); ++slot) {
            if (entries[slot].live) ids.push_back(Id{static_cast<std::uint32_t>(slot), entries[slot].generation});
        }
        return ids;
    }

private:
    struct Entry {
        Value value{};
        std::uint32_t generation = 1;
        bool live = false;
    };
    Entry* Live(Id id) {
        if (id.slot == 0 || id.slot >= entries.size()) return nullptr;
        Entry& e = entries[id.slot];
        return e.live && e.generation == id.generation ? &e : nullptr;
    }
    const Entry* Live(Id id) const { return const_cast<SlotTable*>(this)->Live(id); }

    std::vector<Entry> entries;
    std::vector<std::uint32_t> freeSlots;
};

}  // namespace engine
