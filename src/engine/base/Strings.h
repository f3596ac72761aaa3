#pragma once

#include <string>
#include <string_view>

namespace greenhold {

std::string_view Trim(std::string_view text);
// Only ASCII letters change, so UTF-8 stays intact.
std::string ToLower(std::string_view text);
// ASCII letters and the accented ones of Latin-1 (as in "ñ" or "é"), so that a name in capitals keeps its accents.
std::string ToUpper(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Well-formed UTF-8: no stray continuation byte, no overlong form, surrogate or code point beyond U+10FFFF.
bool IsUtf8(std::string_view text);

} // namespace greenhold
