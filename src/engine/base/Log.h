#pragma once

#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/base/Event.h"
#include "engine/base/StackTrace.h"
#include "engine/base/TypeId.h"

namespace greenhold {

enum class LogLevel { Info, Warning, Error };

// The game's log. Lines go to the listeners of the running engine, or to standard error while there are none.
class Log {
public:
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::vformat(format, fmt::make_format_args(args...)));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
    }
    // Logs an exception as an error; a cancellation is not one and is passed over.
    static void Exception(TypeId source, std::exception_ptr exception = std::current_exception());
    // An error is written with the stack it was raised from: the given one, or else the writer's own.
    static void Write(LogLevel level, const std::string& text, StackTrace trace = {});
    static void Print(LogLevel level, const std::string& text);

    // For a listener of `Written`: the stack of the error being written, empty for lines of the other levels.
    const StackTrace& Trace() const { return _trace; }

    Event<LogLevel, const std::string&> Written;

private:
    bool _writing = false;
    StackTrace _trace;
};

// Runs a callback so that an exception leaving it is logged with its source, and the frame goes on.
template <class Function>
void Guarded(const std::type_info& source, Function&& function) {
    try {
        function();
    } catch (...) {
        Log::Exception(source);
    }
}

} // namespace greenhold
