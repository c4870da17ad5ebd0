// Typed look-ups without dynamic_cast on every call. Each component knows the small number of
// its class; where the part of type T of a component of that class sits (or that it has none)
// is asked of dynamic_cast once per world and kept in the world's object table.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace engine::detail {

// Small numbers for classes, handed out on first use; 0 is none.
std::uint32_t NextClassIndex();
template <typename T>
std::uint32_t ClassIndexOf() {
    static const std::uint32_t index = NextClassIndex();
    return index;
}

// Offsets from a component to its part of type T, by (class of component, T).
class ClassCasts {
public:
    static constexpr std::int32_t kUnknown = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int32_t kNone = kUnknown + 1;  // the class is not a T

    [[nodiscard]] std::int32_t Find(std::uint32_t type, std::uint32_t target) const {
        if (type >= rows_.size()) return kUnknown;
        const std::vector<std::int32_t>& row = rows_[type];
        return target < row.size() ? row[target] : kUnknown;
    }
    void Learn(std::uint32_t type, std::uint32_t target, std::int32_t offset);

private:
    std::vector<std::vector<std::int32_t>> rows_;
};

}  // namespace engine::detail
