// The world's table of live objects, addressed by {slot, generation} (see SlotTable), and what
// its typed look-ups learned of the objects' classes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/class_cast.h"
#include "engine/slot_table.h"

namespace engine {

class Object;

struct ObjectId {
    std::uint32_t slot = 0;  // 0 is never used: the none id
    std::uint32_t generation = 0;

    [[nodiscard]] bool IsNone() const { return slot == 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class ObjectTable {
public:
    ObjectTable() = default;
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    [[nodiscard]] ObjectId Add(Object* object) { return slots.Add(object); }
    // The id reads as none from now on; the slot is reused later.
    void Release(ObjectId id) { slots.Release(id); }
    // The live object of that id, or null.
    [[nodiscard]] Object* Resolve(ObjectId id) const {
        Object* const* found = slots.Find(id);
        return found != nullptr ? *found : nullptr;
    }
    [[nodiscard]] std::size_t LiveCount() const { return slots.LiveCount(); }
    // What the world's typed look-ups learned of its classes (see class_cast.h).
    [[nodiscard]] detail::ClassCasts& casts() const { return casts_; }

private:
    SlotTable<ObjectId, Object*> slots;
    mutable detail::ClassCasts casts_;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    std::size_t operator()(const engine::ObjectId& id) const noexcept {
        return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(id.generation) << 32) | id.slot);
    }
};
