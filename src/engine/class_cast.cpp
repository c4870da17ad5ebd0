// Class numbers and the learned casts.
#include "engine/class_cast.h"

#include <atomic>

namespace engine::detail {

// Numbers classes from one process-wide atomic counter and records cast offsets by those numbers.
std::uint32_t NextClassIndex() {
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void ClassCasts::Learn(std::uint32_t type, std::uint32_t target, std::int32_t offset) {
    if (type >= rows_.size()) rows_.resize(type + 1);
    std::vector<std::int32_t>& row = rows_[type];
    // New gaps must hold kUnknown: a zero would read as a learned offset of 0.
    if (target >= row.size()) row.resize(target + 1, kUnknown);
    row[target] = offset;
}

}  // namespace engine::detail
