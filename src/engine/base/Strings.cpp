#include "engine/base/Strings.h"

namespace greenhold {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view Spaces = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(Spaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Spaces) - first + 1);
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    for (std::size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    for (std::size_t i = 0; i < result.size(); ++i) {
        auto& byte = reinterpret_cast<unsigned char&>(result[i]);
        if (byte >= 'a' && byte <= 'z') {
            byte -= 'a' - 'A';
        } else if (byte == 0xC3 && i + 1 < result.size()) {
            // U+00E0..U+00FE are the capitals U+00C0..U+00DE, less U+00F7, the division sign.
            auto& next = reinterpret_cast<unsigned char&>(result[++i]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7) next -= 0x20;
        }
    }
    return result;
}

} // namespace greenhold
