#pragma once

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/base/StackTrace.h"

namespace greenhold {

// Knows where it was made, so that the log can tell where an error was raised rather than only where it was caught.
class Error : public std::runtime_error {
public:
    template <class... Args>
    explicit Error(fmt::format_string<Args...> format, Args&&... args)
        : std::runtime_error(fmt::vformat(format, fmt::make_format_args(args...))), _trace(StackTrace::Capture()) {}

    const StackTrace& Trace() const { return _trace; }

private:
    StackTrace _trace;
};

// A handle was used after its target had gone.
class MissingObject : public Error {
public:
    using Error::Error;
};

// Thrown out of a wait whose scope was cancelled. It is not a std::exception, so that code which handles errors
// never swallows it by accident.
struct Cancelled {};

} // namespace greenhold
