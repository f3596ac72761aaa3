#pragma once

#include <string>

// Writes large counts compactly for counters, prices and rewards: 999, 1K, 1.5K, 2M, 1B.
namespace greenhold::NumberConverter {

// `withSpaceSeparator` writes "1 . 5K", for type so heavy that a bare point gets lost in it.
std::string ToAbbreviationString(int number, bool withSpaceSeparator = false);
std::string ToAbbreviationString(float number, bool withSpaceSeparator = false);

// A number below `value` is written out in full.
std::string ToAbbreviationStringIgnoreLessValue(int number, int value, bool withSpaceSeparator = false);
std::string ToAbbreviationStringIgnoreLessValue(float number, int value, bool withSpaceSeparator = false);

} // namespace greenhold::NumberConverter
