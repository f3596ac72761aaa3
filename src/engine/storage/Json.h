#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace greenhold {

// Throws `DataError` unless the text is one whole JSON value of at most `maxValues` values, counting every item of
// every list and map. The time it takes grows with the text's length, not faster.
Value ParseJson(std::string_view text, std::size_t maxValues = SIZE_MAX);

// JSON has neither infinities nor NaN: the former are written as the largest number, the latter as null.
std::string ToJson(const Value& value);

} // namespace greenhold
