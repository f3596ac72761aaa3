/*
 * Reads a text in one pass, by recursive descent, into a tree of `Value`s that remember the lines
 * they came from. `Read` hands the document to `BlockValue`, which settles anchors and then picks
 * a list, a map or an inline form by the first characters; inside brackets `FlowNode` does the
 * same without regard to indent. The methods share a cursor made of `_at`, `_lineStart` and
 * `_line`, and are called with it on the first character of what they read. `_values` and `_depth`
 * bound the size and nesting of the result, and a breach of the rules throws through `Fail`.
 */
#include "engine/assets/YamlReader.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace greenhold {
namespace {

// Aliases copy what they name, so a few lines of them could otherwise fill the memory. No content file comes near this.
constexpr std::size_t MostValues = 1'000'000;
// Each level of nesting is a level of the reader's own calls.
constexpr int DeepestNesting = 200;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsBreak(char c) {
    return c == '\n' || c == '\r';
}

bool IsFlowIndicator(char c) {
    return c == ',' || c == '[' || c == ']' || c == '{' || c == '}';
}

// What a plain text turns to null for. `Quoted` does not ask here, so "null" in quotes stays a
// text.
bool IsNullWord(std::string_view word) {
    return word.empty() || word == "~" || word == "null" || word == "Null" || word == "NULL";
}

// Never cuts below `keep` characters, which lets `Quoted` protect a blank that an escape wrote.
void TrimEnd(std::string& text, std::size_t keep = 0) {
    while (text.size() > keep && IsBlank(text.back())) text.pop_back();
}

// Writes a code point in one to four bytes: 0x85 becomes 0xC2 0x85. It tests no range; `hex` in
// `Quoted` does that before it calls.
void AppendUtf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

YamlReader::YamlReader(std::string_view text, const std::string& file)
    : _text(text), _file(std::make_shared<const std::string>(file)) {
    // `_lineStart` moves past the byte order mark too, so the first character still has column 0.
    // Otherwise a first key would stand at column 3, and the next one would seem shallower.
    if (_text.starts_with("\xEF\xBB\xBF")) _at = _lineStart = 3;
}

// One document to a text: a leading `---` is stepped over, and reading stops at a later `---` or
// `...`.
Value YamlReader::Read() {
    SkipToContent();
    if (AtDocumentMarker() && Peek() == '-') _at += 3;
    SkipToContent();
    // A document of nothing is one null, at its top.
    Value root;
    root.Source = {_file, 1};
    // An indent of -1 lies left of every column, so a value at column 0 counts as deeper than its
    // holder.
    if (!AtEnd() && !AtDocumentMarker()) root = BlockValue(-1, false);
    SkipToContent();
    if (!AtEnd() && !AtDocumentMarker()) Fail("this line is not part of what comes before it");
    return root;
}

// Tells a sign from a character inside a word: `Plain` stops at the colon of `a: b`, but `12:30`
// stays one text.
bool YamlReader::EndsToken(std::size_t ahead) const {
    const char next = Peek(ahead);
    return IsBlank(next) || IsBreak(next);
}

// Only a whole token at column 0 counts; an indented `---` or a `----` is no marker.
bool YamlReader::AtDocumentMarker() const {
    return Column() == 0 && (_text.substr(_at, 3) == "---" || _text.substr(_at, 3) == "...") && EndsToken(3);
}

// Whether a key and its colon begin here, on this line.
bool YamlReader::AtKey() const {
    // Looks ahead with a place of its own and leaves the cursor alone, so callers can ask before
    // they choose how to read. `BlockMap` steps over the colon found here without another look, so
    // this and the reading of keys must agree on where a key ends.
    std::size_t at = _at;
    const auto past = [&](std::size_t place) { return place >= _text.size() || IsBreak(_text[place]); };
    const char first = Peek();
    if (first == '"' || first == '\'') {
        for (++at; !past(at); ++at) {
            // An escape takes the next character with it, so the inner quote of `"a\": b"` does
            // not end the key.
            if (_text[at] == '\\' && first == '"') {
                ++at;
            } else if (_text[at] == first) {
                if (first == '\'' && at + 1 < _text.size() && _text[at + 1] == '\'') {
                    ++at;
                    continue;
                }
                break;
            }
        }
        if (past(at)) return false;
        ++at;
        while (!past(at) && IsBlank(_text[at])) ++at;
        return !past(at) && _text[at] == ':' && (past(at + 1) || IsBlank(_text[at + 1]));
    }
    if (IsFlowIndicator(first) || std::string_view("#&*!|>%@`").find(first) != std::string_view::npos) return false;
    if ((first == '-' || first == '?' || first == ':') && EndsToken(1)) return false;
    for (; !past(at); ++at) {
        if (_text[at] == ':' && (past(at + 1) || IsBlank(_text[at + 1]))) return true;
        // A `#` after a blank opens a comment, and a colon in it makes no key: `word # see: this`
        // is a value, while `a#b: 1` has the key `a#b`.
        if (_text[at] == '#' && at > _at && IsBlank(_text[at - 1])) return false;
    }
    return false;
}

void YamlReader::SkipSpaces() {
    while (!AtEnd() && IsBlank(Peek())) ++_at;
}

// Takes `\n`, `\r\n` or a lone `\r` as one break. The three parts of the cursor change together
// here, so code that goes back must restore all three, as `Plain` and `BlockText` do.
void YamlReader::NextLine() {
    if (Peek() == '\r') ++_at;
    if (!AtEnd() && Peek() == '\n') ++_at;
    _lineStart = _at;
    ++_line;
}

void YamlReader::SkipToContent() {
    while (!AtEnd()) {
        SkipSpaces();
        // A `#` right behind another character is no comment and is left for the caller to judge.
        // The test for the line's start comes first, so `_at - 1` is not taken at the very start
        // of the text.
        if (Peek() == '#' && (_at == _lineStart || IsBlank(_text[_at - 1]))) {
            while (!AtLineEnd()) ++_at;
        }
        if (AtEnd()) return;
        if (!IsBreak(Peek())) break;
        NextLine();
        RefuseTabIndent();
    }
}

// A line's indent is its spaces; a tab among them would leave its depth to the reader's guess.
void YamlReader::RefuseTabIndent() const {
    // Measures from `_at`, so it must run right after `NextLine`, before the blanks are skipped.
    std::size_t at = _at;
    while (at < _text.size() && _text[at] == ' ') ++at;
    if (at == _text.size() || _text[at] != '\t') return;
    while (at < _text.size() && IsBlank(_text[at])) ++at;
    // A line that is blank or holds only a comment has no depth to mistake, so its tabs are let
    // through.
    if (at < _text.size() && !IsBreak(_text[at]) && _text[at] != '#') Fail("a tab cannot indent a line");
}

// Only a comment may follow a value on its line.
void YamlReader::EndOfValue() {
    const std::size_t end = _at;
    SkipSpaces();
    // `_at == end` means that no blank was passed: `"a"#b` is refused, while in `"a" #b` a comment
    // follows.
    if (!AtLineEnd() && (Peek() != '#' || _at == end)) Fail("something follows the value on its line");
}

// `Alias` adds the count of a whole tree before it copies the tree, so the limit acts before the
// memory is taken. A list of 100 aliases to a list of 100 aliases to a list of 100 values counts 1
// + 100 * (1 + 100 * 101) = 1,010,101 and is refused.
void YamlReader::Count(std::size_t values) {
    _values += values;
    if (_values > MostValues) Fail(fmt::format("aliases make over {} values", MostValues));
}

// A map or a list begins here, a level deeper than what holds it; its end takes the level back.
Value YamlReader::Begin(Value collection) {
    // Tested before the calls go deeper: with 200 collections open, the next one is refused.
    if (_depth >= DeepestNesting) Fail(fmt::format("nested more than {} deep", DeepestNesting));
    ++_depth;
    Count(1);
    collection.Source = Here();
    return collection;
}

void YamlReader::Fail(std::string_view what) const {
    throw DataError(Here(), what);
}

// Gives back an empty name where no anchor stands, which `Anchored` takes as nothing to do. A name
// stays in `_anchoring` until its value is complete, so that `Alias` can tell an alias inside its
// own value from an unknown name.
std::string YamlReader::Anchor() {
    if (Peek() == '!') Fail("tags are not read");
    if (Peek() != '&') return {};
    const std::size_t start = ++_at;
    while (!AtEnd() && !EndsToken(0) && !IsFlowIndicator(Peek())) ++_at;
    if (_at == start) Fail("an anchor needs a name");
    std::string name(_text.substr(start, _at - start));
    SkipSpaces();
    if (Peek() == '!') Fail("tags are not read");
    _anchoring.insert(name);
    return name;
}

// Ends what `Anchor` began. The count kept is what the value added to `_values`, so an alias costs
// as much as the tree it copies. A name anchored again replaces the earlier value for the aliases
// that come later.
Value YamlReader::Anchored(const std::string& anchor, std::size_t valuesBefore, Value value) {
    if (anchor.empty()) return value;
    _anchoring.erase(anchor);
    _anchors[anchor] = {value, _values - valuesBefore};
    return value;
}

Value YamlReader::Alias() {
    const SourceLine at = Here();
    const std::size_t start = ++_at;
    while (!AtEnd() && !EndsToken(0) && !IsFlowIndicator(Peek())) ++_at;
    const std::string_view name = _text.substr(start, _at - start);
    Value copy;
    // A finished value under this name comes before one that is still being read.
    if (const auto named = _anchors.find(name); named != _anchors.end()) {
        Count(named->second.Values);
        copy = named->second.Tree;
    } else if (_anchoring.contains(name)) {
        // The tree that this alias names is not complete yet, so it becomes a null: `&a [1, *a]`
        // gives a list of 1 and null.
        Count(1);
    } else {
        Fail(fmt::format("there is no anchor '{}' before this", name));
    }
    // The copy's top points to the alias, not to the line of the anchor.
    copy.Source = at;
    return copy;
}

// After the dash of a list's entry or the colon of a key.
Value YamlReader::BlockValue(int indent, bool ofKey) {
    // `indent` is the column of the list or map that holds this value, or -1 at the top. What
    // stands on a later line is the value only if it is deeper than that, but for a key's list.
    const SourceLine at = Here();
    const std::size_t valuesBefore = _values;
    SkipSpaces();
    const std::string anchor = Anchor();
    SkipSpaces();
    if (AtLineEnd() || Peek() == '#') {
        SkipToContent();
        if (!AtEnd() && !AtDocumentMarker()) {
            if (Column() > indent) {
                Value node = BlockNode(indent);
                // What is anchored starts where its anchor stands.
                if (!anchor.empty()) node.Source = at;
                return Anchored(anchor, valuesBefore, std::move(node));
            }
            // A list may stand at its key's own depth.
            if (ofKey && Column() == indent && AtListEntry()) return Anchored(anchor, valuesBefore, BlockList(indent));
        }
        // The next line belongs to a holder. For `a:` with `b: 1` below it in the same column, `a`
        // is null and the cursor waits on `b` for `BlockMap`.
        Count(1);
        Value nothing;
        nothing.Source = at;
        return Anchored(anchor, valuesBefore, std::move(nothing));
    }
    // Behind a dash, or at the top, a collection may begin on the same line: `- a: 1` at column 0
    // holds a map of column 2, which a `b: 2` below joins if it stands at column 2 too.
    if (!ofKey) return Anchored(anchor, valuesBefore, BlockNode(indent));
    if (AtListEntry()) Fail("a list cannot begin on its key's line");
    if (AtKey()) Fail("a map cannot begin on its key's line");
    return Anchored(anchor, valuesBefore, InlineNode(indent));
}

// The place of the first entry or key becomes the column that the later ones must meet exactly. A
// text gets the holder's `indent` instead, since its further lines need only be deeper than that.
Value YamlReader::BlockNode(int indent) {
    if (AtListEntry()) return BlockList(Column());
    if (AtKey()) return BlockMap(Column());
    return InlineNode(indent);
}

Value YamlReader::BlockList(int column) {
    Value list = Begin(Value::List());
    while (true) {
        // Steps over the dash, which the caller or the end of the last round has seen.
        ++_at;
        list.Add(BlockValue(column, false));
        SkipToContent();
        if (AtEnd() || AtDocumentMarker() || Column() < column) break;
        if (Column() > column) Fail("this line is deeper than the entries of its list");
        // Not an error here: a list may stand at its key's own depth, and then this line is the
        // next key of the map around it.
        if (!AtListEntry()) break;
    }
    --_depth;
    return list;
}

Value YamlReader::BlockMap(int column) {
    Value map = Begin(Value::Map());
    while (true) {
        // `Within::Key` makes `Plain` stop at the colon of this line and not run on to the next.
        Value key = Peek() == '"' || Peek() == '\'' ? Quoted() : Plain(column, Within::Key);
        SkipSpaces();
        ++_at; // the colon, which `AtKey` has seen
        AddEntry(map, key, BlockValue(column, true));
        SkipToContent();
        if (AtEnd() || AtDocumentMarker() || Column() < column) break;
        if (Column() > column) Fail("this line is deeper than the keys of its map");
        // A map stands deeper than what holds it, so a line in its own column can belong to
        // nothing else and is refused, where a list would simply end.
        if (!AtKey()) Fail(AtListEntry() ? "a list's entry stands among a map's keys" : "a key is missing its colon");
    }
    --_depth;
    return map;
}

std::string YamlReader::KeyText(const Value& key) const {
    // A key of nothing, or not a text, is refused as reading it as a text would refuse it.
    if (key.IsNull() || key.IsList() || key.IsMap()) key.Fail("a key must be a text");
    return key.AsText();
}

// A second key of the same text is refused at its own line. The value takes the key's line, so a
// value that begins further down is still reported where its key stands.
void YamlReader::AddEntry(Value& map, const Value& key, Value value) {
    std::string text = KeyText(key);
    if (map.Find(text)) key.Fail("'{}' is given twice", text);
    value.Source = key.Source;
    map.Entries().push_back({std::move(text), std::move(value)});
}

// A value that begins and may end on this line: a flow collection, a quoted or plain text, an alias, or the head of a
// literal or folded text.
Value YamlReader::InlineNode(int indent) {
    Value value;
    switch (Peek()) {
        case '[':
        case '{': value = FlowCollection(); break;
        case '"':
        case '\'': value = Quoted(); break;
        case '*': value = Alias(); break;
        case '|':
        // `BlockText` and `Plain` settle the rest of their line themselves. The other forms stop
        // right behind their last character and need `EndOfValue` below.
        case '>': return BlockText(indent);
        default:
            if (IsFlowIndicator(Peek()) || std::string_view("%@`").find(Peek()) != std::string_view::npos)
                Fail(fmt::format("a value cannot begin with '{}'", Peek()));
            if (Peek() == '?' && EndsToken(1)) Fail("keys that are not texts are not read");
            return Plain(indent, Within::Block);
    }
    EndOfValue();
    return value;
}

// A plain text runs on over the lines deeper than `indent`, each break a space and each blank line a break. A key's
// ends at its colon, on its line.
Value YamlReader::Plain(int indent, Within within) {
    Count(1);
    const SourceLine at = Here();
    const bool inFlow = within == Within::Flow;
    std::string text;
    bool ended = within == Within::Key;
    // Takes this line's share of the text. A comment or a bracket sets `ended`; a colon need not,
    // since the loop below goes on only from a line's end.
    const auto readLine = [&] {
        const std::size_t start = _at;
        while (!AtLineEnd()) {
            const char c = Peek();
            // Inside brackets a colon also counts right before one of their signs, so in `{a:, b:
            // 1}` the key is `a` and its value null.
            if (c == ':' && (EndsToken(1) || (inFlow && IsFlowIndicator(Peek(1))))) {
                if (within == Within::Block) Fail("a map cannot begin inside a value");
                break;
            }
            if (c == '#' && _at > start && IsBlank(_text[_at - 1])) {
                ended = true;
                break;
            }
            if (inFlow && IsFlowIndicator(c)) {
                ended = true;
                break;
            }
            ++_at;
        }
        text.append(_text.substr(start, _at - start));
        TrimEnd(text);
    };
    readLine();
    while (!ended && AtLineEnd() && !AtEnd()) {
        // Where the next line with something on it begins, and how many blank lines come before it.
        const std::size_t before = _at;
        const std::size_t lineStart = _lineStart;
        const int line = _line;
        std::size_t blanks = 0;
        NextLine();
        while (true) {
            if (!inFlow) RefuseTabIndent();
            SkipSpaces();
            if (AtEnd() || !IsBreak(Peek())) break;
            ++blanks;
            NextLine();
        }
        // Inside brackets a line that begins with one of their signs, or with a colon, belongs to
        // the collection and not to the text.
        const bool goesOn = !AtEnd() && Column() > indent && Peek() != '#' && !AtDocumentMarker() &&
                            !(inFlow && (IsFlowIndicator(Peek()) || Peek() == ':'));
        if (!goesOn) {
            // The lines looked at belong to something else, so the cursor returns to the end of
            // the text, with its line number.
            _at = before;
            _lineStart = lineStart;
            _line = line;
            break;
        }
        // `a` and `b` on neighbouring lines give "a b"; with one blank line between them, "a\nb".
        text.append(blanks == 0 ? std::string(" ") : std::string(blanks, '\n'));
        readLine();
    }
    Value word = IsNullWord(text) ? Value() : Value::Word(std::move(text));
    word.Source = at;
    return word;
}

Value YamlReader::Quoted() {
    Count(1);
    const SourceLine at = Here();
    const char quote = Peek();
    ++_at;
    std::string text;
    // What an escape wrote is kept when the spaces before a break are dropped.
    std::size_t kept = 0;
    while (true) {
        if (AtEnd()) Fail("a quoted text is not closed");
        const char c = Peek();
        if (c == quote) {
            if (quote == '\'' && Peek(1) == '\'') {
                text += '\'';
                _at += 2;
                continue;
            }
            ++_at;
            break;
        }
        if (IsBreak(c)) {
            // The blanks on both sides of a break are dropped, and the break then folds as in
            // `Plain`.
            TrimEnd(text, kept);
            int blanks = 0;
            NextLine();
            while (true) {
                SkipSpaces();
                if (AtEnd() || !IsBreak(Peek())) break;
                ++blanks;
                NextLine();
            }
            // A marker at column 0 is taken for a forgotten quote, or the text would run on into
            // the next document.
            if (AtDocumentMarker()) Fail("a quoted text is not closed");
            if (blanks == 0) {
                text += ' ';
            } else {
                text.append(static_cast<std::size_t>(blanks), '\n');
            }
            continue;
        }
        if (c != '\\' || quote == '\'') {
            text += c;
            ++_at;
            continue;
        }
        const char escaped = Peek(1);
        // Steps past the backslash and the character after it. The cases that need to stand on
        // that character again go back by one.
        _at += 2;
        // Reads exactly `digits` digits: `\x41` gives 4 * 16 + 1 = 65, an `A`. Eight digits just
        // fill the 32 bits of `code`, so it cannot overflow before its range is tested.
        const auto hex = [&](int digits) {
            std::uint32_t code = 0;
            for (int digit = 0; digit < digits; ++digit, ++_at) {
                const char h = Peek();
                const int value = h >= '0' && h <= '9'   ? h - '0'
                                  : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                  : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                         : -1;
                if (AtEnd() || value < 0) Fail("an escape wants hexadecimal digits");
                code = code * 16 + static_cast<std::uint32_t>(value);
            }
            if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) Fail("an escape names no character");
            AppendUtf8(text, code);
        };
        switch (escaped) {
            case '0': text += '\0'; break;
            case 'a': text += '\a'; break;
            case 'b': text += '\b'; break;
            case 't':
            case '\t': text += '\t'; break;
            case 'n': text += '\n'; break;
            case 'v': text += '\v'; break;
            case 'f': text += '\f'; break;
            case 'r': text += '\r'; break;
            case 'e': text += '\x1B'; break;
            case ' ': text += ' '; break;
            case '"': text += '"'; break;
            case '/': text += '/'; break;
            case '\\': text += '\\'; break;
            case 'N': AppendUtf8(text, 0x85); break;
            case '_': AppendUtf8(text, 0xA0); break;
            case 'L': AppendUtf8(text, 0x2028); break;
            case 'P': AppendUtf8(text, 0x2029); break;
            case 'x': hex(2); break;
            case 'u': hex(4); break;
            case 'U': hex(8); break;
            case '\r':
            case '\n':
                // The break is escaped: the line goes on after the next one's indent.
                _at -= 1;
                NextLine();
                SkipSpaces();
                break;
            default: _at -= 1; Fail("an unknown escape");
        }
        // Only escapes raise this, so a tab typed before a break is trimmed, while one written as
        // `\t` stays.
        kept = text.size();
    }
    Value quoted(std::move(text));
    quoted.Source = at;
    return quoted;
}

// `|` keeps the breaks of the lines below it, `>` folds them to spaces; `-` drops the last break, `+` keeps every
// break after the last line, and a digit gives the lines' indent beyond the one that holds them.
Value YamlReader::BlockText(int indent) {
    Count(1);
    const SourceLine at = Here();
    const bool literal = Peek() == '|';
    ++_at;
    char chomping = ' ';
    int given = 0;
    // Two rounds, because the sign and the digit may come in either order: `|2-` and `|-2` mean
    // the same.
    for (int header = 0; header < 2; ++header) {
        if ((Peek() == '-' || Peek() == '+') && chomping == ' ') {
            chomping = Peek();
            ++_at;
        } else if (Peek() >= '1' && Peek() <= '9' && given == 0) {
            given = Peek() - '0';
            ++_at;
        }
    }
    EndOfValue();
    while (!AtLineEnd()) ++_at;

    // The lines without their indent (the blank ones empty), and the blank lines after the last of them.
    std::vector<std::string_view> lines;
    std::size_t trailing = 0;
    // With a digit the depth counts from the holder: under a key at column 2, `|2` means four
    // spaces, and the first line may then begin with spaces of its own. Without one, the first
    // line that is not blank sets the depth.
    std::size_t depth = given > 0 ? static_cast<std::size_t>(std::max(indent + given, 0)) : 0;
    bool known = given > 0;
    while (!AtEnd()) {
        const std::size_t at = _at;
        const std::size_t lineStart = _lineStart;
        const int line = _line;
        NextLine();
        const std::size_t end = std::min(_text.find_first_of("\r\n", _at), _text.size());
        // Only spaces count as indent; a tab here is already part of the line.
        const std::size_t spaces = std::min(_text.find_first_not_of(' ', _at), end) - _at;
        if (_at + spaces == end) {
            // A blank line, unless it has spaces beyond the indent, which a text keeps.
            if (end == _text.size()) break;
            if (known && spaces > depth) {
                // Blank lines wait in `trailing` until another line follows them, so those at the
                // very end stay apart for the chomping below.
                lines.insert(lines.end(), trailing, {});
                trailing = 0;
                lines.push_back(_text.substr(_at + depth, end - _at - depth));
            } else {
                ++trailing;
            }
            _at = end;
            continue;
        }
        if (!known) {
            depth = spaces;
            known = true;
        }
        // The second test matters when the depth was just taken from this very line. After an
        // empty `a: |`, a `b: 1` at column 0 sets the depth to 0, and only the comparison with
        // `indent` keeps it out of the text.
        if (spaces < depth || static_cast<int>(spaces) <= indent || AtDocumentMarker()) {
            // Goes back to the end of the last line taken, so the caller finds this one unread.
            _at = at;
            _lineStart = lineStart;
            _line = line;
            break;
        }
        lines.insert(lines.end(), trailing, {});
        trailing = 0;
        lines.push_back(_text.substr(_at + depth, end - _at - depth));
        _at = end;
    }

    std::string text;
    if (literal) {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (index > 0) text += '\n';
            text.append(lines[index]);
        }
    } else {
        // A break between two lines of text is a space, and each blank line between them a break; lines indented
        // deeper than the rest keep their breaks.
        bool first = true;
        bool deeperBefore = false;
        std::size_t blanks = 0;
        for (const std::string_view line : lines) {
            if (line.empty()) {
                ++blanks;
                continue;
            }
            const bool deeper = IsBlank(line.front());
            if (first) {
                // Nothing comes before the first line that could be folded with it, so each blank
                // line above it is a break.
                text.append(blanks, '\n');
            } else if (!deeperBefore && !deeper) {
                text.append(blanks == 0 ? std::string(" ") : std::string(blanks, '\n'));
            } else {
                // Beside a deeper line nothing folds, so the break that ends the line before is
                // written as well, hence the one more: `a`, `  b`, `c` give "a\n  b\nc".
                text.append(blanks + 1, '\n');
            }
            text.append(line);
            first = false;
            deeperBefore = deeper;
            blanks = 0;
        }
    }
    // For a line `a` with one blank line after it, `-` gives "a", no sign "a\n", and `+` "a\n\n".
    // Without lines there is no last break to keep, and only `+` can add any.
    if (chomping != '-' && !lines.empty()) text += '\n';
    if (chomping == '+') text.append(trailing, '\n');
    Value block(std::move(text));
    block.Source = at;
    return block;
}

Value YamlReader::FlowCollection() {
    const bool isMap = Peek() == '{';
    const char closing = isMap ? '}' : ']';
    Value collection = Begin(isMap ? Value::Map() : Value::List());
    ++_at;
    while (true) {
        SkipFlowSpace();
        if (AtEnd()) Fail(fmt::format("'{}' is not closed", isMap ? '{' : '['));
        // This is also reached after a comma, so `[1, 2,]` is a list of two values.
        if (Peek() == closing) {
            ++_at;
            break;
        }
        if (Peek() == ',') Fail("a value is missing before ','");
        if (Peek() == '?' && EndsToken(1)) Fail("keys that are not texts are not read");
        Value first = FlowNode();
        SkipFlowSpace();
        if (AtEnd()) Fail(fmt::format("'{}' is not closed", isMap ? '{' : '['));
        // `{key}` is a key of nothing, and `[key: value]` a map of that one entry.
        Value value;
        bool paired = false;
        // Behind a quoted key the colon needs no blank: `{"a":1}` is a pair, while `{a:1}` is the
        // single key `a:1` with a null.
        if (Peek() == ':') {
            paired = true;
            ++_at;
            SkipFlowSpace();
            if (AtEnd() || Peek() == ',' || Peek() == closing) {
                Count(1);
                value.Source = Here();
            } else {
                value = FlowNode();
            }
            SkipFlowSpace();
            if (AtEnd()) Fail(fmt::format("'{}' is not closed", isMap ? '{' : '['));
        } else if (isMap) {
            Count(1);
        }
        if (isMap) {
            AddEntry(collection, first, std::move(value));
        } else if (paired) {
            // The map of a lone pair does not go through `Begin`, as no bracket of its own opens a
            // level, so it is counted here.
            Count(1);
            Value pair = Value::Map();
            pair.Source = first.Source;
            AddEntry(pair, first, std::move(value));
            collection.Add(std::move(pair));
        } else {
            collection.Add(std::move(first));
        }
        if (Peek() == ',') {
            ++_at;
        } else if (Peek() != closing) {
            Fail(fmt::format("',' or '{}' is missing", closing));
        }
    }
    --_depth;
    return collection;
}

// Does for brackets what `BlockValue` does for lines: it reads the anchor first, and takes the
// count before it so that `Anchored` knows the size of the whole value.
Value YamlReader::FlowNode() {
    const std::size_t valuesBefore = _values;
    const std::string anchor = Anchor();
    SkipFlowSpace();
    switch (Peek()) {
        case '[':
        case '{': return Anchored(anchor, valuesBefore, FlowCollection());
        case '"':
        case '\'': return Anchored(anchor, valuesBefore, Quoted());
        case '*': return Anchored(anchor, valuesBefore, Alias());
        default: break;
    }
    if (Peek() == '-' && EndsToken(1)) Fail("a list's dash cannot stand inside brackets");
    // No value stands here, and the sign is left for `FlowCollection`: `[&x, 1]` anchors a null.
    // In `{: 1}` the null becomes the key, which `KeyText` refuses.
    if (IsFlowIndicator(Peek()) || (Peek() == ':' && (EndsToken(1) || IsFlowIndicator(Peek(1)))) || AtEnd()) {
        Count(1);
        Value nothing;
        nothing.Source = Here();
        return Anchored(anchor, valuesBefore, std::move(nothing));
    }
    if (std::string_view("#|>%@`").find(Peek()) != std::string_view::npos)
        Fail(fmt::format("a value cannot begin with '{}'", Peek()));
    // With -1 the text runs on over lines of any depth, since indent has no meaning inside
    // brackets.
    return Anchored(anchor, valuesBefore, Plain(-1, Within::Flow));
}

// Unlike `SkipToContent` it lets tabs indent a line, and it takes a document marker for a
// forgotten bracket.
void YamlReader::SkipFlowSpace() {
    while (!AtEnd()) {
        if (IsBlank(Peek())) {
            ++_at;
        } else if (IsBreak(Peek())) {
            NextLine();
            if (AtDocumentMarker()) Fail("a flow collection is not closed");
        } else if (Peek() == '#') {
            while (!AtLineEnd()) ++_at;
        } else {
            break;
        }
    }
}

} // namespace greenhold
