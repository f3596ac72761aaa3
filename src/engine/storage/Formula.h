#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/base/Error.h"

namespace greenhold {

using FormulaVariables = std::map<std::string, std::function<float()>, std::less<>>;
using FormulaFunctions = std::map<std::string, std::function<float(const std::string&)>, std::less<>>;

// Bad syntax or an unknown name; the message quotes the formula.
class FormulaError : public Error {
public:
    using Error::Error;
};

// Evaluates a text such as "max(1, day_number / 2) + estate_level('CAMPFIRE')". Division is never whole, and a
// comparison gives 1 or 0. One of `functions` gets its first argument as text (a literal in single quotes, or the
// digits of a number) and hides a built-in function of the same name. What a variable or function throws reaches the
// caller.
double EvaluateFormula(std::string_view formula, const FormulaVariables& variables, const FormulaFunctions& functions);

} // namespace greenhold
