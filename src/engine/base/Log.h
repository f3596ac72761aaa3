#pragma once

#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/base/Event.h"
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
    static void Write(LogLevel level, const std::string& text);
    static void Print(LogLevel level, const std::string& text);

    Event<LogLevel, const std::string&> Written;

private:
    bool _writing = false;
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
