/*
 * Divides a number by the largest threshold that its magnitude reaches and appends the suffix, or
 * prints it unchanged below 1000.
 */
#include "game/core/utility/NumberConverter.h"

#include <fmt/format.h>

#include <cmath>

namespace greenhold::NumberConverter {
namespace {

struct Abbreviation {
    int Threshold;
    char Suffix;
};

// Largest first, because the search stops at the first threshold reached.
constexpr Abbreviation Abbreviations[] = {{1'000'000'000, 'B'}, {1'000'000, 'M'}, {1'000, 'K'}};

// A half rounds away from zero (1250 is 1.3K); the formatter alone would round it to even.
std::string WithOneDecimal(float value, bool withSpaceSeparator) {
    std::string text = fmt::format("{:.1f}", std::round(value * 10.f) / 10.0);
    if (withSpaceSeparator) text.replace(text.find('.'), 1, " . ");
    return text;
}

template <class Number>
std::string Convert(Number number, bool withSpaceSeparator) {
    for (const auto [threshold, suffix] : Abbreviations) {
        // Widened to double before abs, since the lowest int has no positive counterpart in int.
        if (std::abs(static_cast<double>(number)) >= threshold) {
            const float quotient = static_cast<float>(number) / static_cast<float>(threshold);
            // A whole quotient gets no decimal: 2000 is 2K, 1500 is 1.5K. Infinity also leaves
            // here, so the text built below always has a point to replace.
            if (quotient == std::trunc(quotient)) return fmt::format("{:.0f}{}", quotient, suffix);
            return WithOneDecimal(quotient, withSpaceSeparator) + suffix;
        }
    }
    return fmt::format("{}", number);
}

} // namespace

std::string ToAbbreviationString(int number, bool withSpaceSeparator) {
    return Convert(number, withSpaceSeparator);
}

std::string ToAbbreviationString(float number, bool withSpaceSeparator) {
    return Convert(number, withSpaceSeparator);
}

// The comparison is signed: with a `value` of 10000, 1500 stays 1500 and 12500 becomes 12.5K, but
// -20000 is written in full.
std::string ToAbbreviationStringIgnoreLessValue(int number, int value, bool withSpaceSeparator) {
    return number < value ? fmt::format("{}", number) : Convert(number, withSpaceSeparator);
}

std::string ToAbbreviationStringIgnoreLessValue(float number, int value, bool withSpaceSeparator) {
    return number < static_cast<float>(value) ? fmt::format("{}", number) : Convert(number, withSpaceSeparator);
}

} // namespace greenhold::NumberConverter
