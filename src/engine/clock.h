// UTC clocks. One backend clock is shared by every server half of a process (database server
// time, token times); each world's device clock is that clock plus the world's own skew. Under
// test the backend clock is manual and only advances when told to.
#pragma once

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace engine {

class UtcClock {
public:
    virtual ~UtcClock() = default;
    // Microseconds since the Unix epoch.
    [[nodiscard]] virtual std::int64_t NowMicros() const = 0;
    [[nodiscard]] std::int64_t NowMillis() const { return FloorDiv(NowMicros(), 1000); }
    [[nodiscard]] virtual bool IsManual() const { return false; }

    static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
    }
};

// Wall time.
class SystemUtcClock final : public UtcClock {
public:
    [[nodiscard]] std::int64_t NowMicros() const override {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    }
};

// Time that moves only when advanced: deterministic tests and stepped harnesses.
class ManualUtcClock final : public UtcClock {
public:
    // Starts at 2026-01-01T00:00:00Z unless told otherwise.
    explicit ManualUtcClock(std::int64_t startMicros = 1767225600000000LL) : micros(startMicros) {}

    [[nodiscard]] std::int64_t NowMicros() const override { return micros.load(); }
    [[nodiscard]] bool IsManual() const override { return true; }

    void AdvanceSeconds(double seconds) { micros += std::llround(seconds * 1e6); }
    void AdvanceMillis(std::int64_t ms) { micros += ms * 1000; }
    void SetMillis(std::int64_t ms) { micros = ms * 1000; }

private:
    std::atomic<std::int64_t> micros;
};

}  // namespace engine
