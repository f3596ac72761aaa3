#include "engine/base/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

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

// The line of one frame. Naming an address searches its object's whole table of symbols, and ours exports every
// function, so each error logged paid that for each of its frames; the program's own frames are named once for the
// process, as it is never unloaded, while a library's may be let go and another come to stand at its addresses.
std::string FrameLine(const char* address) {
    static std::mutex guard;
    static std::unordered_map<const char*, std::string> named;
    {
        const std::lock_guard lock(guard);
        if (const auto found = named.find(address); found != named.end()) return found->second;
    }
    Dl_info info{};
    if (!dladdr(address, &info)) return fmt::format("{}", fmt::ptr(address));
    const auto offset = address - static_cast<const char*>(info.dli_fbase);
    const std::string function = info.dli_sname ? Demangled(info.dli_sname) : "?";
    std::string line = fmt::format("{} ({}+{:#x})", function, FileName(info.dli_fname), offset);
    static const void* const program = [] {
        Dl_info own{};
        return dladdr(reinterpret_cast<const void*>(&Demangled), &own) ? own.dli_fbase : nullptr;
    }();
    if (info.dli_fbase == program) {
        const std::lock_guard lock(guard);
        named.emplace(address, line);
    }
    return line;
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
    // A return address points past its call, which may already be the next function's first byte.
    for (int i = 0; i < _count; ++i) text += FrameLine(static_cast<const char*>(_frames[i]) - 1) + '\n';
    if (!text.empty()) text.pop_back();
    return text;
}

} // namespace greenhold
