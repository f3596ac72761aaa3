/*
 * Trims, recases, replaces and checks text byte by byte, with no locale and no shared state.
 * `Trim` returns a view into its argument, which must outlive it, while the recasing and replacing
 * functions return new strings.
 */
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
    // An empty `from` would be found at 0 for ever, so it replaces nothing. The search goes on
    // behind each match and never rereads what was put in: "aaa" with "aa" made "a" gives "aa".
    for (std::size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        const std::size_t length = lead < 0x80         ? 1
                                   : lead >> 5 == 0x6  ? 2
                                   : lead >> 4 == 0xE  ? 3
                                   : lead >> 3 == 0x1E ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size()) return false;
        // Drops the length marker from the lead byte. For C3 A9 the mask is 0x1F, leaving 3, and 3
        // << 6 | 0x29 is U+00E9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if (byte(i + k) >> 6 != 0x2) return false;
            point = point << 6 | (byte(i + k) & 0x3F);
        }
        // The least code point that needs each length; C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < Smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += length;
    }
    return true;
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
            // C3 A9 becomes C3 89, so the length never changes. U+00FF stays as it is, since its
            // capital lies outside Latin-1.
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7) next -= 0x20;
        }
    }
    return result;
}

} // namespace greenhold
