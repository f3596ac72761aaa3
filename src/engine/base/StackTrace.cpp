#include "engine/base/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include <fmt/format.h>

namespace greenhold {
namespace {

std::string Demangled(const char* symbol) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 ? name.get() : symbol;
}

std::string_view FileName(const char* path) {
    const std::string_view whole = path ? path : "?";
    return whole.substr(whole.find_last_of('/') + 1);
}

} // namespace

StackTrace StackTrace::Capture(int skip) {
    StackTrace trace;
    std::array<void*, std::tuple_size_v<decltype(_frames)> + 8> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    for (int i = 1 + skip; i < count && trace._count < static_cast<int>(trace._frames.size()); ++i)
        trace._frames[trace._count++] = frames[i];
    return trace;
}

std::string StackTrace::ToString() const {
    std::string text;
    for (int i = 0; i < _count; ++i) {
        // A return address points past its call, which may already be the next function's first byte.
        const auto* address = static_cast<const char*>(_frames[i]) - 1;
        Dl_info info{};
        if (!dladdr(address, &info)) {
            text += fmt::format("{}\n", fmt::ptr(address));
            continue;
        }
        const auto offset = address - static_cast<const char*>(info.dli_fbase);
        const std::string function = info.dli_sname ? Demangled(info.dli_sname) : "?";
        text += fmt::format("{} ({}+{:#x})\n", function, FileName(info.dli_fname), offset);
    }
    if (!text.empty()) text.pop_back();
    return text;
}

} // namespace greenhold
