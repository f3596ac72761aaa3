/*
 * Turns exceptions into lines of text and passes lines to the listeners of Written, or prints them
 * when there is no log or no listener. While a line is being raised, the log holds its stack and a
 * flag that sends nested lines to standard error.
 */
#include "engine/base/Log.h"

#include <cstdio>

#include "engine/base/Error.h"
#include "engine/base/Global.h"

namespace greenhold {

void Log::Exception(TypeId source, std::exception_ptr exception) {
    try {
        std::rethrow_exception(std::move(exception));
    } catch (const Cancelled&) {
        return;
    } catch (const greenhold::Error& error) {
        // This type is itself a std::exception, so it must be caught first or its trace would be
        // lost.
        Write(LogLevel::Error, fmt::format("[{}] {}", source.Name(), error.what()), error.Trace());
    } catch (const std::exception& error) {
        Error("[{}] {}", source.Name(), error.what());
    } catch (...) {
        Error("[{}] Unknown exception", source.Name());
    }
}

void Log::Write(LogLevel level, const std::string& text, StackTrace trace) {
    Log* log = Globals::Find<Log>();
    // What a listener itself logs is only printed, or it would be handed its own lines for ever.
    if (!log || log->_writing || !log->Written.HasListeners()) return Print(level, text);
    // Without this function's own frame.
    if (level == LogLevel::Error && trace.IsEmpty()) trace = StackTrace::Capture(1);
    log->_writing = true;
    log->_trace = level == LogLevel::Error ? trace : StackTrace();
    // A listener that throws is caught inside Raise and its error comes back to Write as a printed
    // line, so the resets below still run.
    log->Written.Raise(level, text);
    log->_trace = {};
    log->_writing = false;
}

void Log::Print(LogLevel level, const std::string& text) {
    constexpr const char* Prefixes[] = {"", "warning: ", "error: "};
    std::fprintf(stderr, "%s%s\n", Prefixes[static_cast<int>(level)], text.c_str());
}

} // namespace greenhold
