// xorshift128 generator with Mersenne-style seeding.
#include "engine/random.h"

namespace engine {

void Random::InitState(std::uint32_t seed) {
    s[0] = seed;
    // Unsigned arithmetic wraps at 32 bits. Adding i separates the words: seed 0 gives s[1] = 1.
    for (int i = 1; i < 4; ++i) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[3] = 1;  // the all-zero state never leaves zero
}

std::uint32_t Random::NextBits() {
    std::uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

// A scripted draw leaves the generator's state alone, so the seeded sequence resumes where it
// stood.
bool Random::PopScripted(double& out) {
    if (script.empty()) return false;
    out = script.front();
    script.pop_front();
    return true;
}

void Random::Script(const std::vector<double>& draws) { script.assign(draws.begin(), draws.end()); }

float Random::value() {
    double d;
    if (PopScripted(d)) return static_cast<float>(d);
    // The mask keeps 23 bits, which a float holds exactly, and the divisor is the mask's own
    // value, so 1 can be reached.
    return static_cast<float>(NextBits() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float a, float b) {
    double d;
    if (PopScripted(d)) return static_cast<float>(d);
    const float t = static_cast<float>(NextBits() & 0x7FFFFFu) / 8388607.0f;
    return a + (b - a) * t;
}

int Random::Range(int a, int b) {
    double d;
    // Not checked against a and b; the fraction is cut off, so 2.9 gives 2.
    if (PopScripted(d)) return static_cast<int>(d);
    if (a == b) return a;
    if (a < b) {
        // Widened first, since b - a can overflow an int.
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>(NextBits() % span));
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(a) - b);
    // Counts down from a: 5 and 2 give 5, 4 or 3.
    return static_cast<int>(a - static_cast<std::int64_t>(NextBits() % span));
}

}  // namespace engine
