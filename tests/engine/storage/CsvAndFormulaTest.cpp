/*
 * Checks the CSV reader and the formula evaluator, both on results and on the text of the errors
 * they throw. Formulas go through one helper that supplies two parameters and two functions of its
 * own, so the expected numbers depend on those.
 */
#include "engine/storage/Csv.h"
#include "engine/storage/Formula.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Csv, ReadsQuotedCellsAndKnowsTheirLines) {
    const auto records = ParseCsv(
        "\xEF\xBB\xBF"
        "a,\"b,\"\"c\"\"\",\r\n\n\"two\r\nlines\",x\nlast",
        "t.csv");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_THAT(records[0].Cells, ElementsAre("a", "b,\"c\"", ""));
    EXPECT_THAT(records[1].Cells, ElementsAre("two\nlines", "x"));
    EXPECT_EQ(records[2].Source.Line, 5);
}

TEST(Csv, NamesTheLineOfABrokenQuote) {
    EXPECT_THAT([] { ParseCsv("a\n\"b\nc", "t.csv"); }, ThrowsMessage<DataError>(HasSubstr("t.csv:2: a quote")));
    EXPECT_THAT([] { ParseCsv("\"a\"b", "t.csv"); }, ThrowsMessage<DataError>(HasSubstr("t.csv:1: text after")));
}

double Evaluate(const std::string& formula) {
    // Functions get their argument as text: day * 100 arrives as "300" and has length 3. The sin
    // given here answers 7, which shows that it goes before a built-in one.
    return EvaluateFormula(formula, {{"day", [] { return 3.f; }}, {"debt", [] { return -2.f; }}},
                           {{"length", [](const std::string& text) { return static_cast<float>(text.size()); }},
                            {"sin", [](const std::string&) { return 7.f; }}});
}

TEST(Formula, Evaluates) {
    const std::pair<const char*, double> cases[] = {
        {"7 / 2", 3.5},
        {"day*100 + 1.5e1", 315},
        {"1 - debt", 3},
        {"debt^2", 4},
        {"day > 2", 1},
        {"max(1, day, 2)", 3},
        {"length ('a,(b') + 1", 5},
        {"length('ab', unknown)", 2},
        {"length(day * 100)", 3},
        {"length(length('0123456789'))", 2},
        {"sin(0)", 7},
    };
    for (const auto& [formula, expected] : cases) EXPECT_DOUBLE_EQ(Evaluate(formula), expected) << formula;
}

TEST(Formula, SaysWhatIsWrong) {
    std::string deep = "1";
    // Nesting this deep has to end in a FormulaError rather than use up the stack.
    for (int i = 0; i < 100; ++i) deep = "length(" + deep + ")";
    const std::pair<std::string, const char*> cases[] = {
        {"Day", "undefined parameter Day"},
        {"Length('a')", "unknown function Length"},
        {"length()", "needs an argument"},
        {"length('a)", "quote is never closed"},
        {"'a' + 1", "only be a function's argument"},
        {"1, 2", "comma"},
        {"1 +", "in the formula \"1 +\""},
        {"", "in the formula"},
        {deep, "too deeply"},
    };
    for (const auto& [formula, message] : cases)
        EXPECT_THAT([&] { Evaluate(formula); }, ThrowsMessage<FormulaError>(HasSubstr(message))) << formula;
}

} // namespace
} // namespace greenhold
