// Log delivery to sinks and the console.
#include "engine/log.h"

#include <cstdio>

#include "engine/world.h"

namespace engine {

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::None: return "none";
    }
    return "unknown";
}

void Log::Write(LogLevel level, std::string message) {
    LogRecord record{level, std::move(message)};
    sinks.Raise(record);
    if (level >= consoleLevel && level != LogLevel::None) {
        std::fprintf(stderr, "[%s] %s\n", ToString(level).data(), record.message.c_str());
    }
}

Log& Log::Current() {
    if (World* w = World::CurrentOrNull()) return w->log();
    static Log fallback;  // before any world exists: console only, nothing game-related
    return fallback;
}

}  // namespace engine
