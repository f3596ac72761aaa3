#pragma once

#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace greenhold {

// Throws `DataError` unless the text is one whole JSON value.
Value ParseJson(std::string_view text);

// JSON has neither infinities nor NaN: the former are written as the largest number, the latter as null.
std::string ToJson(const Value& value);

} // namespace greenhold
