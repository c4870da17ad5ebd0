// Colour conversions.
#include "engine/color.h"

#include <fmt/format.h>

#include "engine/mathf.h"

namespace engine {

// Blends colours channel by channel and writes them as hexadecimal text, two digits a channel
// through ToByte.
Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = Mathf::Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

std::uint8_t Color::ToByte(float component) {
    // Clamping comes before the cast, which would wrap: 1.2 gives 255, where 306 cut to a byte
    // would be 50.
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(component) * 255.0f));
}

std::string Color::ToHtmlStringRGB() const {
    return fmt::format("{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b));
}

std::string Color::ToHtmlStringRGBA() const {
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
}

}  // namespace engine
