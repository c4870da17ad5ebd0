// The world's random generator: seeded, reproducible, and scriptable so tests can dictate the
// exact values that each call returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

namespace engine {

class Random {
public:
    Random() { InitState(0x5EEDu); }
    explicit Random(std::uint32_t seed) { InitState(seed); }

    void InitState(std::uint32_t seed);

    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform in [a, b], both ends included.
    float Range(float a, float b);
    // Uniform integer in [a, b); a when a == b; in (b, a] when b < a.
    int Range(int a, int b);

    // Scripted draws: each call above returns the next scripted value as it is (converted to
    // the call's type) until the script runs out, then the generator takes over again.
    void Script(std::initializer_list<double> draws) { Script(std::vector<double>(draws)); }
    void Script(const std::vector<double>& draws);
    void ClearScript() { script.clear(); }
    [[nodiscard]] std::size_t ScriptRemaining() const { return script.size(); }

private:
    std::uint32_t NextBits();
    bool PopScripted(double& out);

    std::uint32_t s[4] = {};
    std::deque<double> script;
};

}  // namespace engine
