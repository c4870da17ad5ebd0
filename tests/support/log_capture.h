// Collects the records a world logs while the capture lives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace testing_support {

class LogCapture {
public:
    explicit LogCapture(engine::World& world)
        : sink(world.log().AddSink([this](const engine::LogRecord& r) { records.push_back(r); })) {}

    std::vector<engine::LogRecord> records;

    // Records at `level` whose message holds `part`.
    [[nodiscard]] int Count(engine::LogLevel level, std::string_view part = "") const {
        int n = 0;
        for (const auto& r : records) {
            if (r.level == level && r.message.find(part) != std::string::npos) ++n;
        }
        return n;
    }
    void Clear() { records.clear(); }

private:
    engine::Subscription sink;
};

}  // namespace testing_support
