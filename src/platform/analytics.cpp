// In-memory analytics.
#include "platform/analytics.h"

#include <cctype>

#include "engine/log.h"
#include "engine/text.h"
#include "engine/world.h"

namespace platform {

namespace {

// Checks the names in an event, cuts long text values, then logs the event if asked and appends it
// to the record, dropping the oldest past the limit. The overload for a single text parameter
// wraps its pair and takes the same path. Names are checked before the event is logged or stored,
// so it is recorded whole or not at all.
constexpr std::size_t kMaxNameLength = 40;
constexpr std::size_t kMaxTextValueLength = 100;

// The casts matter: isalpha and isalnum are undefined for the negative values a plain char can
// hold. The empty test must stay ahead of front().
bool IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || !std::isalpha(static_cast<unsigned char>(name.front()))) {
        return false;
    }
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

std::string ValueText(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    return fmt::format("{}", std::get<double>(value));
}

}  // namespace

Analytics& Analytics::Current() { return engine::World::Current().registry().GetOrCreate<Analytics>(); }

void Analytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    if (!collectionEnabled) return;
    if (!IsValidName(name)) {
        engine::Log::Warning("analytics: event dropped, its name \"{}\" is not valid", name);
        return;
    }
    for (AnalyticsParameter& p : parameters) {
        if (!IsValidName(p.name)) {
            engine::Log::Warning("analytics: event {} dropped, the parameter name \"{}\" is not valid", name, p.name);
            return;
        }
        if (auto* text = std::get_if<std::string>(&p.value)) *text = engine::text::TruncateCodePoints(*text, kMaxTextValueLength);
    }
    AnalyticsEvent event{std::string(name), std::move(parameters)};
    if (logLines) {
        std::string line = fmt::format("analytics: {}", event.name);
        for (const AnalyticsParameter& p : event.parameters) line += fmt::format(" {}={}", p.name, ValueText(p.value));
        // The line goes in as an argument, not as the format, so braces in a value are not read as
        // placeholders.
        engine::Log::Info("{}", line);
    }
    // Appended first, trimmed after: event 1001 makes the deque 1001 long until the oldest leaves
    // at the front.
    events.push_back(std::move(event));
    while (events.size() > kMaxRecordedEvents) events.pop_front();
}

void Analytics::LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
    LogEvent(name, {AnalyticsParameter{std::string(parameterName), std::string(value)}});
}

}  // namespace platform
