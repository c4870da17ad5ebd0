// Random (version 4) GUID texts: 36 characters, lower-case hex in 8-4-4-4-12 groups, such as
// "3f2b8c1e-9d4a-4b7e-a1c3-5e6f7a8b9c0d". Ids made from a world's seeded Random repeat from run
// to run, which tests rely on; the overload without a generator draws from the system.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/random.h"

namespace engine {

using GuidBytes = std::array<std::uint8_t, 16>;

// The GUID text of these bytes with the version (4) and variant (10xx) bits forced.
[[nodiscard]] std::string FormatGuid(GuidBytes bytes);

// A new GUID drawn from `random` (eight draws; a scripted Random serves them from its script).
[[nodiscard]] std::string NewGuid(Random& random);
// A new GUID from a non-deterministic system source.
[[nodiscard]] std::string NewGuid();

// True for 8-4-4-4-12 hex digits (either case) separated by hyphens, whatever the version.
[[nodiscard]] bool IsGuid(std::string_view text);

}  // namespace engine
