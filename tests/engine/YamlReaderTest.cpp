/*
 * Checks the YAML reader against tables of short texts: what it reads, which line it gives to each
 * value, and which message it refuses a text with. Shown flattens a value tree into one line, so
 * that a whole document can be compared with a single string. Read names the source "test.yaml",
 * the name that locations and errors then carry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/YamlReader.h"

namespace greenhold {
namespace {

using testing::HasSubstr;

// The tree in one line: texts quoted with their breaks shown, nothing as `~`.
std::string Shown(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Null: return "~";
        case Value::Kind::List: {
            std::vector<std::string> items;
            for (const Value& item : value.Items()) items.push_back(Shown(item));
            return fmt::format("[{}]", fmt::join(items, ", "));
        }
        case Value::Kind::Map: {
            std::vector<std::string> entries;
            for (const auto& [key, item] : value.Entries()) entries.push_back(key + ": " + Shown(item));
            return fmt::format("{{{}}}", fmt::join(entries, ", "));
        }
        case Value::Kind::Text: {
            std::string text = value.AsText();
            // Puts a backslash and an n in place of the line break, then moves two characters on,
            // past what was just inserted.
            for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
                text.replace(at, 1, "\\n");
            return '"' + text + '"';
        }
        // Numbers and booleans stay without quotes, so a text "1" and a number 1 look different in
        // the comparison.
        default: return value.AsText();
    }
}

Value Read(const std::string& yaml) {
    return YamlReader(yaml, "test.yaml").Read();
}

TEST(YamlReaderTest, ReadsWhatContentIsWrittenIn) {
    // Each pair holds the source and its Shown form. For plain text over several lines, one break
    // becomes a space and a blank line becomes a break, so "one", "two", blank, "three" gives "one
    // two\nthree". A block's + keeps its closing breaks and its - drops them. A # starts a comment
    // only after a space, so x#y stays whole, and what follows the closing dots is not read, even
    // if it is malformed.
    const std::pair<std::string, std::string> cases[] = {
        {"a: 1\nb: [x, 'y z', \"q\\n\"]\nc: true", R"({a: 1, b: ["x", "y z", "q\n"], c: true})"},
        {"a:\n- 1\n- 2\nb:\n  c: ~\n  d:\n  e: null", "{a: [1, 2], b: {c: ~, d: ~, e: ~}}"},
        {"- a: 1\n  b: 2\n- c\n-\n- - 3\n  - 4", R"([{a: 1, b: 2}, "c", ~, [3, 4]])"},
        {"a: one\n  two\n\n  three\nb: x", R"({a: "one two\nthree", b: "x"})"},
        {"a: 1 # one\n# a line of its own\nb: x#y\n'c d': \"e\"  # after", R"({a: 1, b: "x#y", c d: "e"})"},
        {"u: http://x.y/z:1\nv: -5\nw: a - b", R"({u: "http://x.y/z:1", v: -5, w: "a - b"})"},
        {"a: 'it''s\n  fine'\nb: \"\\u00e9\\tx\\\n   y\"", "{a: \"it's fine\", b: \"\xC3\xA9\txy\"}"},
        {"a: |\n  x\n   y\n\n  z\nb: >-\n  p\n  q\n\n  r\n   s\nc: 1", R"({a: "x\n y\n\nz\n", b: "p q\nr\n s", c: 1})"},
        {"a: |+\n  x\n\nb: |-\n  y\n\nc: >\n\n  z\n", R"({a: "x\n\n", b: "y", c: "\nz\n"})"},
        {"{a: [1,\n  2], b, c: , 'd':e}", R"({a: [1, 2], b: ~, c: ~, d: "e"})"},
        {"[a: 1, [], {}, \"\"]", R"([{a: 1}, [], {}, ""])"},
        {"a: &p {x: [1]}\nb: *p\nc: &q\n  - y\nd: *q", R"({a: {x: [1]}, b: {x: [1]}, c: ["y"], d: ["y"]})"},
        {"\xEF\xBB\xBF--- # the document\na: 1\n...\nwhat follows: [", "{a: 1}"},
        {"a: 1\r\nb:\r\n  - x\r\n", R"({a: 1, b: ["x"]})"},
        {"", "~"},
        {"# nothing but this\n", "~"},
        {"just words\n  over two lines", R"("just words over two lines")"},
    };
    // The source is printed on failure, since the line of this loop does not tell which case
    // broke.
    for (const auto& [yaml, shown] : cases) EXPECT_EQ(Shown(Read(yaml)), shown) << yaml;
}

TEST(YamlReaderTest, EachValueKnowsItsLineAndAnEntryItsKeys) {
    const Value read = Read("# first\na: 1\nlist:\n  - x\n  -\n  - {k: v,\n     l: w}\nlast:\n  deep: 2\n");
    EXPECT_EQ(read.Source.Line, 2);
    EXPECT_EQ(read.Find("a")->Source.Line, 2);
    const Value& list = *read.Find("list");
    EXPECT_EQ(list.Source.Line, 3);
    EXPECT_EQ(list.Items()[0].Source.Line, 4);
    // An empty item has no text of its own and still knows the line of its dash.
    EXPECT_EQ(list.Items()[1].Source.Line, 5);
    EXPECT_EQ(list.Items()[2].Find("l")->Source.Line, 7);
    EXPECT_EQ(read.Find("last")->Find("deep")->Source.Line, 9);
    EXPECT_EQ(*read.Source.File, "test.yaml");
}

TEST(YamlReaderTest, RefusesWhatItDoesNotReadAtItsLine) {
    // More opening brackets than the limit of 200, so the reader must refuse the depth before it
    // could complain that they are not closed.
    std::string deep(300, '[');
    const std::pair<std::string, std::string> cases[] = {
        {"a: 1\n\tb: 2", "test.yaml:2: a tab cannot indent a line"},
        {"a: b: c", ":1: a map cannot begin on its key's line"},
        {"a: - b", ":1: a list cannot begin on its key's line"},
        {"a: 1\n  b: 2", ":2: a map cannot begin inside a value"},
        {"a:\n  b: 1\n c: 2", ":3: this line is deeper than the keys of its map"},
        {"- a\nb: 1", ":2: this line is not part of what comes before it"},
        {"a: 1\nb\nc: 2", ":2: a key is missing its colon"},
        {"a: 1\na: 2", ":2: 'a' is given twice"},
        {"a: [1,\n  2", ":2: '[' is not closed"},
        {"a: {b: 1]}", ":1: ',' or '}' is missing"},
        {"a: [1, , 2]", ":1: a value is missing before ','"},
        {"a: 'x\n\nb: 1", ":3: a quoted text is not closed"},
        {"a: \"\\q\"", ":1: an unknown escape"},
        {"a: \"\\uD800\"", ":1: an escape names no character"},
        {"a: \"x\" y", ":1: something follows the value on its line"},
        {"a: !!str x", ":1: tags are not read"},
        {"a: *nothing", ":1: there is no anchor 'nothing' before this"},
        {"? a\n: b", ":1: keys that are not texts are not read"},
        {"[1, 2]: a", ":1: something follows the value on its line"},
        {"a: [1, - 2]", ":1: a list's dash cannot stand inside brackets"},
        {"a: %x", ":1: a value cannot begin with '%'"},
        {"~: 1", ":1: a key must be a text"},
        {deep, ":1: nested more than 200 deep"},
    };
    for (const auto& [yaml, message] : cases) {
        // ThrowsMessage needs something to call, hence the lambda; another type of exception than
        // DataError fails the case as well.
        EXPECT_THAT([&] { Read(yaml); }, testing::ThrowsMessage<DataError>(HasSubstr(message))) << yaml;
    }
}

} // namespace
} // namespace greenhold
