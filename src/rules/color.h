// A colour of the rules' tables (rarities, elements): red, green, blue and alpha in 0..1.
#pragma once

namespace game {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace game
