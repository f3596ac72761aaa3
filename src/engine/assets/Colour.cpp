/*
 * Reads colours from content as number lists, hex digits or palette names, and blends between the
 * stops of a gradient. Text may carry a shade and an opacity, which are cut off before the rest is
 * looked up.
 */
#include "engine/assets/Colour.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/assets/Content.h"

namespace greenhold {

NEEDS_CONTENT("settings/palette");

namespace {

// The named colours that all content is painted from.
struct Palette : Asset {
    std::map<std::string, Colour> Colours;

    DESCRIBE(Palette, (Asset), Colours);
};

REGISTER(Palette);

// Takes a trailing "<mark><number>" off the text.
float TakeFactor(std::string& text, char mark, const Value& source) {
    const auto at = text.find(mark);
    if (at == std::string::npos) return 1;
    const Value factor = Value::Word(text.substr(at + 1));
    if (!factor.IsNumber()) source.Fail("'{}' is no colour", source.AsText());
    text.erase(at);
    return static_cast<float>(factor.AsNumber());
}

Colour FromHex(const std::string& text, const Value& source) {
    std::uint32_t bits = 0;
    const char* end = text.data() + text.size();
    // Six or eight digits must follow the '#'. Parsing stops at the first character that is no hex
    // digit, so reaching the end proves that all were read.
    if ((text.size() != 7 && text.size() != 9) || std::from_chars(text.data() + 1, end, bits, 16).ptr != end)
        source.Fail("'{}' is no colour", text);
    // Six digits get full opacity: "#FF8000" becomes FF8000FF, which gives 1, 0.502, 0 and 1.
    if (text.size() == 7) bits = bits << 8 | 0xFF;
    return Colour::From(Vec4(bits >> 24, bits >> 16 & 0xFF, bits >> 8 & 0xFF, bits & 0xFF) / 255.f);
}

Colour FromPalette(const std::string& name, const Value& source) {
    if (const Palette* palette = Content::Find<Palette>("settings/palette"))
        if (const auto colour = palette->Colours.find(name); colour != palette->Colours.end()) return colour->second;
    // A palette that is not found ends in the same error as a name that it lacks.
    source.Fail("the palette has no colour '{}'", name);
}

} // namespace

Colour Colour::Parse(std::string_view text) {
    return FromValue<Colour>(Value(std::string(text)));
}

void Colour::Read(const Value& value, Reader&) {
    if (value.IsList()) {
        *this = From(value.Items().size() == 3 ? Vec4(FromValue<Vec3>(value), 1) : FromValue<Vec4>(value));
        return;
    }
    std::string text = value.AsText();
    // Opacity is taken off first and so must be written last: "gold*0.8/0.5" works, but
    // "gold/0.5*0.8" fails, as "0.5*0.8" is no number.
    const float opacity = TakeFactor(text, '/', value);
    const float shade = TakeFactor(text, '*', value);
    *this = (text.starts_with('#') ? FromHex(text, value) : FromPalette(text, value)).Shaded(shade);
    // Multiplied, so that it adds to the alpha of eight digits: "#FF000080/0.5" ends at about
    // 0.25.
    A *= opacity;
}

Value Colour::Write(Writer& writer) const {
    // Writes plain numbers; a palette name or factors are not kept.
    return greenhold::Write(ToVec4(), writer);
}

Colour Gradient::Evaluate(float position) const {
    if (_stops.empty()) return Colour::White();
    // The first stop beyond the position, so `before` is at or below it and the two never
    // coincide. Of two stops at 0.5, position 0.5 takes the later, which makes a hard edge.
    const auto after = std::ranges::upper_bound(_stops, position, {}, &std::pair<float, Colour>::first);
    if (after == _stops.begin()) return after->second;
    const auto before = std::prev(after);
    if (after == _stops.end()) return before->second;
    return Lerp(before->second, after->second, InverseLerp(before->first, after->first, position));
}

void Gradient::Read(const Value& value, Reader& reader) {
    if (value.IsList())
        greenhold::Read(value, _stops, reader);
    else
        _stops = {{0.f, FromValue<Colour>(value)}};
    // `Evaluate` searches by halves and needs this order; equal positions are allowed.
    if (!std::ranges::is_sorted(_stops, {}, &std::pair<float, Colour>::first)) value.Fail("the stops must be in order");
}

Value Gradient::Write(Writer& writer) const {
    return greenhold::Write(_stops, writer);
}

} // namespace greenhold
