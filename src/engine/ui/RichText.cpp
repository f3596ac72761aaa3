/*
 * Turns marked-up UTF-8 into a flat list of characters, each with the size, tint and sprite in
 * force where it stood. The parser offers what lies between a '<' and the next '>' to ApplyTag,
 * and when that refuses, takes a single character as plain text. Decoding and encoding one
 * character are free functions, each undoing the other for valid codes.
 */
#include "engine/ui/RichText.h"

#include <bit>
#include <charconv>

namespace greenhold {
namespace {

constexpr char32_t Replacement = U'\uFFFD';
constexpr int LargestSize = 1000;

// No result means a different tag; an empty one means this tag without a value. Quotes go only as
// a pair.
std::optional<std::string_view> ValueAfter(std::string_view tag, std::string_view prefix) {
    if (!tag.starts_with(prefix)) return std::nullopt;
    tag.remove_prefix(prefix.size());
    if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"') return tag.substr(1, tag.size() - 2);
    return tag;
}

// Colours and sizes have a stack each, which is why their tags may overlap.
class RichTextParser {
public:
    explicit RichTextParser(float size) : _sizes{size} {}

    std::vector<RichCharacter> Parse(std::string_view text) {
        while (!text.empty()) {
            const std::size_t end = text.front() == '<' ? text.find('>') : text.npos;
            // A refused tag loses only its '<', so a real tag behind a stray '<' is still found.
            if (end != text.npos && ApplyTag(text.substr(1, end - 1))) {
                text.remove_prefix(end + 1);
            } else if (const char32_t code = TakeCharacter(text); code != U'\r') {
                // Dropping carriage returns makes CRLF a single line break.
                Add(code);
            }
        }
        return std::move(_characters);
    }

private:
    void Add(char32_t code, std::string_view sprite = {}) {
        _characters.push_back({code, _sizes.back(), _tints.back(), std::string(sprite)});
    }

    bool ApplyTag(std::string_view tag) {
        if (tag == "/color") return Close(_tints);
        if (tag == "/size") return Close(_sizes);
        if (const auto colour = ValueAfter(tag, "color=")) return OpenColour(*colour);
        if (const auto size = ValueAfter(tag, "size=")) return OpenSize(*size);
        for (const char* prefix : {"sprite name=", "sprite index="}) {
            if (const auto sprite = ValueAfter(tag, prefix)) {
                Add(RichCharacter::Picture, *sprite);
                return true;
            }
        }
        if (tag == "br") Add(U'\n');
        return tag == "br";
    }

    bool OpenColour(std::string_view value) {
        try {
            _tints.push_back(Colour::Parse(value));
            return true;
        } catch (const DataError&) {
            return false;
        }
    }

    bool OpenSize(std::string_view value) {
        int size = 0;
        // Reading stops at the first non-digit, and leaves 0 when there is no number or it
        // overflows, which the next line refuses.
        std::from_chars(value.data(), value.data() + value.size(), size);
        if (size <= 0 || size > LargestSize) return false;
        // A percentage is of the text's own size, not the enclosing tag's: at 44, 50% gives 22
        // even inside a size of 100.
        _sizes.push_back(value.ends_with('%') ? _sizes.front() * size / 100 : size);
        return true;
    }

    static bool Close(auto& stack) {
        // The bottom entry stays, as Add and OpenSize read the stacks unchecked.
        if (stack.size() > 1) stack.pop_back();
        return true;
    }

    std::vector<float> _sizes;
    std::vector<std::optional<Colour>> _tints{std::nullopt};
    std::vector<RichCharacter> _characters;
};

} // namespace

std::vector<RichCharacter> ParseRichText(std::string_view text, float size) {
    return RichTextParser(size).Parse(text);
}

char32_t TakeCharacter(std::string_view& text) {
    const auto first = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    // The leading one bits give the sequence's length: none for ASCII, two to four for a first
    // byte, one for a stray continuation byte.
    const int length = std::countl_one(first);
    if (length == 0) return first;
    if (length == 1 || length > 4) return Replacement;

    char32_t code = first & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // The byte that does not fit is left in place, to be read as a character of its own.
        if (text.empty() || (text.front() & 0xC0) != 0x80) return Replacement;
        code = code << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    return code;
}

void AppendCharacter(std::string& text, char32_t code) {
    if (code < 0x80) return text.push_back(static_cast<char>(code));
    const int following = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    // The shift leaves the length marker in the low byte: U+20AC has two bytes following, so 0xE0
    // | 2 gives E2, then 82 and AC.
    text.push_back(static_cast<char>(0xFF80 >> following | code >> 6 * following));
    for (int i = following - 1; i >= 0; --i) text.push_back(static_cast<char>(0x80 | (code >> 6 * i & 0x3F)));
}

} // namespace greenhold
