// Levelled log of one world. Messages go to the sinks of the current world (tests capture them)
// and, from the console level up, to standard error. Never log a secret.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/event.h"

namespace engine {

enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error, None };

[[nodiscard]] std::string_view ToString(LogLevel level);

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string message;
};

class Log {
public:
    // Receives every record of this log, whatever the console level.
    [[nodiscard]] Subscription AddSink(std::function<void(const LogRecord&)> sink) {
        return sinks.Subscribe(std::move(sink));
    }
    // Records at or above this level are also printed to standard error (None: nothing).
    void SetConsoleLevel(LogLevel level) { consoleLevel = level; }
    [[nodiscard]] LogLevel ConsoleLevel() const { return consoleLevel; }

    void Write(LogLevel level, std::string message);

    // The log of the current world, or a process fallback that prints only, before any world.
    static Log& Current();

    template <typename... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        Current().Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Current().Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Current().Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Current().Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

private:
    Event<const LogRecord&> sinks;
    LogLevel consoleLevel = LogLevel::Warning;
};

}  // namespace engine
