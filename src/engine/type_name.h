// Readable C++ type names for logs and error messages.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// "game::HeroProcessor" rather than the mangled name.
[[nodiscard]] std::string TypeName(const std::type_info& type);

}  // namespace engine
