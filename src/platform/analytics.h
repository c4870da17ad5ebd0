// The analytics service of one world: a collection switch and logged events, recorded in
// memory and, when asked, written as one line each to the world's log. Nothing is ever sent
// anywhere. Collection is off until switched on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The standard names of the sign-in event.
struct AnalyticsNames {
    static constexpr std::string_view EventLogin = "login";
    static constexpr std::string_view ParameterMethod = "method";
};

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

class Analytics {
public:
    // Oldest events are dropped past this many, so a long run stays small.
    static constexpr std::size_t kMaxRecordedEvents = 1000;

    // The analytics of the current world (created on first use).
    static Analytics& Current();

    void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled = enabled; }
    [[nodiscard]] bool IsCollectionEnabled() const { return collectionEnabled; }

    // Writes each recorded event as one line to the world's log.
    void SetLogLines(bool on) { logLines = on; }

    // Records an event while collection is on. A name (event or parameter) must be 1 to 40
    // letters, digits or _, starting with a letter; an event with a bad name is dropped with a
    // warning. Text values are cut to 100 characters.
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {});
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);

    [[nodiscard]] const std::deque<AnalyticsEvent>& RecordedEvents() const { return events; }
    void ClearRecordedEvents() { events.clear(); }

private:
    bool collectionEnabled = false;
    bool logLines = false;
    std::deque<AnalyticsEvent> events;
};

}  // namespace platform
