#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace greenhold {

// Reads the YAML that content is written in into a value tree: maps and lists in block and flow style, plain, quoted,
// literal and folded texts, comments, anchors and aliases. Only the first document is read. Tags, directives, keys
// that are not texts and tabs in an indent are refused, and so is what YAML does not allow in the ways that a hand
// slips (a key under a deeper map, a quote left open, a value where a map would begin); the error names the line.
// Plain words become `Value::Word`s, quoted and block texts `Value` texts, and `~`, `null` and nothing nulls. Each
// value's source is the line where it starts, and a map's entries that of their key. Owned by whoever reads a text;
// it holds a view of that text.
class YamlReader {
public:
    YamlReader(std::string_view text, const std::string& file);

    // Throws `DataError`.
    Value Read();

private:
    enum class Within { Key, Block, Flow };

    struct Named {
        Value Tree;
        // In the tree, itself included.
        std::size_t Values = 1;
    };

    // The nodes of a block: `indent` is the column of what holds them (the key of a map, the dash of a list), which
    // the lines that continue them must be deeper than.
    Value BlockValue(int indent, bool ofKey);
    Value BlockNode(int indent);
    Value BlockList(int column);
    Value BlockMap(int column);
    Value BlockText(int indent);
    Value InlineNode(int indent);
    Value Plain(int indent, Within within);

    // The nodes of a flow: `[...]` and `{...}`, which may run over lines.
    Value FlowCollection();
    Value FlowNode();
    void SkipFlowSpace();

    Value Quoted();
    Value Alias();
    std::string Anchor();
    Value Anchored(const std::string& anchor, std::size_t valuesBefore, Value value);
    std::string KeyText(const Value& key) const;
    void AddEntry(Value& map, const Value& key, Value value);

    bool AtEnd() const { return _at >= _text.size(); }
    char Peek(std::size_t ahead = 0) const { return _at + ahead < _text.size() ? _text[_at + ahead] : '\n'; }
    bool AtLineEnd() const { return AtEnd() || Peek() == '\n' || Peek() == '\r'; }
    bool EndsToken(std::size_t ahead) const;
    int Column() const { return static_cast<int>(_at - _lineStart); }
    bool AtListEntry() const { return Peek() == '-' && EndsToken(1); }
    bool AtDocumentMarker() const;
    bool AtKey() const;
    void SkipSpaces();
    void NextLine();
    // To the first thing on a later line that is neither blank nor a comment, past the rest of this one.
    void SkipToContent();
    void RefuseTabIndent() const;
    void EndOfValue();
    void Count(std::size_t values);
    Value Begin(Value collection);
    SourceLine Here() const { return {_file, _line}; }
    [[noreturn]] void Fail(std::string_view what) const;

    std::string_view _text;
    std::shared_ptr<const std::string> _file;
    std::size_t _at = 0;
    std::size_t _lineStart = 0;
    int _line = 1;
    int _depth = 0;
    // In the whole document, each alias counting all that it copies.
    std::size_t _values = 0;
    std::map<std::string, Named, std::less<>> _anchors;
    // Anchors whose nodes are being read: an alias inside what it names is null.
    std::set<std::string, std::less<>> _anchoring;
};

} // namespace greenhold
