/*
 * Turns a formula text into a number by rewriting it for muParser. A single left-to-right scan
 * replaces the caller's variables and function calls with constants and copies built-in calls,
 * numbers and operators through, then the library calculates what was built. An argument that is
 * not a quoted literal goes through the same scan again, with a parser of its own. Failures found
 * here and the library's own errors both leave as FormulaError quoting the whole formula, even
 * from an inner argument.
 */
#include "engine/storage/Formula.h"

#include <algorithm>
#include <cctype>

#include <muParser.h>

#include "engine/base/Strings.h"

namespace greenhold {
namespace {

constexpr int MaxCallDepth = 32;

bool IsWordCharacter(char c) {
    // The dot keeps "3.5" in one word. The cast matters because isalnum is undefined for a
    // negative char.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// The arithmetic library wants each function's argument types fixed and knows no single quotes. So the caller's names
// are worked out here first, and the library sees each of them as a constant.
class Evaluation {
public:
    Evaluation(std::string_view formula, const FormulaVariables& variables, const FormulaFunctions& functions)
        : _formula(formula), _variables(variables), _functions(functions) {}

    double Evaluate(std::string_view rest, int depth) const {
        // Only calls to the caller's functions deepen the recursion: 32 nested ones pass and the
        // 33rd throws. Built-in calls and plain parentheses stay at the same depth.
        if (depth > MaxCallDepth) Fail("calls are nested too deeply");
        mu::Parser parser;
        std::string arithmetic;
        int constants = 0;
        // A constant keeps its sign to itself: with x = -3, "x^2" gives 9, while pasting the
        // digits would give "-3^2", which is -9.
        const auto appendValue = [&](double value) {
            const std::string name = fmt::format("_value{}", constants++);
            parser.DefineConst(name, value);
            arithmetic += name;
        };

        while (!rest.empty()) {
            const std::string_view word = TakeWord(rest);
            if (word.empty()) {
                if (rest.front() == '\'' || rest.front() == '"') Fail("a text can only be a function's argument");
                arithmetic += rest.front();
                rest.remove_prefix(1);
            } else if (Trim(rest).starts_with('(')) {
                rest.remove_prefix(rest.find('('));
                if (const auto function = _functions.find(word); function != _functions.end()) {
                    appendValue(function->second(ArgumentText(word, TakeFirstArgument(rest), depth)));
                } else {
                    if (!parser.GetFunDef().contains(std::string(word))) Fail(fmt::format("unknown function {}", word));
                    // Only the name is copied. The parenthesis and arguments follow in later
                    // rounds of this loop, so variables inside them are replaced too.
                    arithmetic += word;
                }
            } else if (const auto variable = _variables.find(word); variable != _variables.end()) {
                appendValue(variable->second());
            } else {
                // "1e-5" arrives as "1e", "-" and "5", and is whole again once copied in order.
                const bool isNumber = std::isdigit(static_cast<unsigned char>(word.front())) || word.front() == '.';
                if (!isNumber) Fail(fmt::format("undefined parameter {}", word));
                arithmetic += word;
            }
        }
        return Calculate(parser, arithmetic);
    }

private:
    double Calculate(mu::Parser& parser, const std::string& arithmetic) const {
        try {
            parser.SetExpr(arithmetic);
            const double result = parser.Eval();
            // The library accepts "1, 2" as two results and would return the last.
            if (parser.GetNumResults() != 1) Fail("a comma outside a call");
            return result;
        } catch (const mu::ParserError& error) {
            Fail(error.GetMsg());
        }
    }

    std::string ArgumentText(std::string_view function, std::string_view argument, int depth) const {
        if (argument.empty()) Fail(fmt::format("{} needs an argument", function));
        // The second quote must be the last character, so 'A' + 'B' is no literal and fails in
        // Evaluate.
        const bool isLiteral = argument.front() == '\'' && argument.find('\'', 1) == argument.size() - 1;
        if (isLiteral) return std::string(argument.substr(1, argument.size() - 2));
        return fmt::format("{}", Evaluate(argument, depth + 1));
    }

    static std::string_view TakeWord(std::string_view& rest) {
        std::size_t length = 0;
        while (length < rest.size() && IsWordCharacter(rest[length])) ++length;
        const std::string_view word = rest.substr(0, length);
        rest.remove_prefix(length);
        return word;
    }

    // Consumes a whole argument list, from its opening parenthesis to the matching one.
    std::string_view TakeFirstArgument(std::string_view& rest) const {
        std::size_t firstEnd = std::string_view::npos;
        int open = 0;
        bool quoted = false;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '\'') quoted = !quoted;
            if (quoted) continue;
            if (rest[i] == '(') ++open;
            // Only commas directly inside the outer parentheses count: "(max(1, 2), 3)" yields
            // "max(1, 2)". Later arguments are dropped without being evaluated.
            if (rest[i] == ',' && open == 1) firstEnd = std::min(firstEnd, i);
            if (rest[i] == ')' && --open == 0) {
                const std::string_view argument = Trim(rest.substr(1, std::min(firstEnd, i) - 1));
                rest.remove_prefix(i + 1);
                return argument;
            }
        }
        Fail(quoted ? "a quote is never closed" : "a parenthesis is never closed");
    }

    [[noreturn]] void Fail(std::string_view what) const {
        throw FormulaError("{} in the formula \"{}\"", what, _formula);
    }

    // The formula and both maps are borrowed, so they must outlive this object.
    std::string_view _formula;
    const FormulaVariables& _variables;
    const FormulaFunctions& _functions;
};

} // namespace

double EvaluateFormula(std::string_view formula, const FormulaVariables& variables, const FormulaFunctions& functions) {
    return Evaluation(formula, variables, functions).Evaluate(formula, 0);
}

} // namespace greenhold
