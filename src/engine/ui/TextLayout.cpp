/*
 * Measures rich text once, breaks it into lines, and gives each character a pen position in the
 * frame. `LayOutText` repeats `BreakLines` and `ExtentOf` at falling scales until the text fits or
 * the last try is reached, then places the lines of that pass from the top down. Advances and line
 * widths stay unscaled throughout; the scale comes in only with the extent and the pens.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace greenhold {
namespace {

constexpr float LineHeight = 1.2f;
// Wider than the font's own, which outlines would close.
constexpr float WordGap = 0.31f;
constexpr float ShrinkStep = 0.95f;
constexpr float SmallestScale = 0.2f;
// A frame that was sized to its text must hold it despite rounding.
constexpr float Slack = 0.05f;

// Covers the characters from `Begin` up to but not including `End`. `Width` stops at the last ink,
// so trailing spaces don't shift an aligned line.
struct Line {
    std::size_t Begin = 0;
    std::size_t End = 0;
    float Width = 0;
    float Size = 0;
};

float Advance(const RichCharacter& character, FontWeight weight, Fonts& fonts) {
    if (character.Code == U'\n') return 0;
    if (character.Code == RichCharacter::Picture) return character.Size * TextLayout::PictureSide;
    return character.Size * (character.Code == U' ' ? WordGap : fonts.Find(character.Code, weight).Advance);
}

// A word longer than the line is cut only when `cutWords` is set; otherwise it sticks out.
Line TakeLine(std::span<const RichCharacter> text, std::span<const float> advances, std::size_t begin, float room,
              bool cutWords) {
    Line line{begin, begin};
    std::optional<Line> atLastSpace;
    float pen = 0;
    for (std::size_t i = begin; i < text.size(); ++i) {
        const bool isInk = text[i].Code != U' ' && text[i].Code != U'\n';
        pen += advances[i];
        // Only ink can overflow; spaces may hang past the edge. With advances of 1, gaps of 0.31
        // and room for 3, "ab cd" reaches 3.31 at "c" and falls back to "ab " with a width of 2.
        if (isInk && pen > room + Slack) {
            if (atLastSpace) return *atLastSpace;
            // `i > begin` lets even a too narrow line take one character; without it `BreakLines`
            // would never advance.
            if (cutWords && i > begin) break;
        }
        line.End = i + 1;
        line.Size = std::max(line.Size, text[i].Size);
        if (text[i].Code == U'\n') break;
        if (isInk) {
            line.Width = pen;
        } else if (line.Width > 0) {
            atLastSpace = line;
        }
    }
    return line;
}

std::vector<Line> BreakLines(std::span<const RichCharacter> text, std::span<const float> advances, float room,
                             bool cutWords) {
    std::vector<Line> lines;
    for (std::size_t begin = 0; begin < text.size(); begin = lines.back().End) {
        lines.push_back(TakeLine(text, advances, begin, room, cutWords));
    }
    return lines;
}

Vec2 ExtentOf(std::span<const Line> lines, float spacing) {
    Vec2 extent{0};
    for (const Line& line : lines) {
        extent.x = std::max(extent.x, line.Width);
        // Spacing applies between lines, not below the last: two lines of size 10 at spacing 1.5
        // take 18 + 12 = 30.
        extent.y += line.Size * LineHeight * (&line == &lines.back() ? 1 : spacing);
    }
    return extent;
}

} // namespace

TextLayout LayOutText(std::span<const RichCharacter> text, const TextFrame& frame, Fonts& fonts) {
    std::vector<float> advances;
    advances.reserve(text.size());
    for (const RichCharacter& character : text) advances.push_back(Advance(character, frame.Weight, fonts));

    TextLayout layout;
    std::vector<Line> lines;
    for (;; layout.Scale *= ShrinkStep) {
        // Words are cut only on the last try, so before that an overlong word makes the text
        // shrink instead.
        const bool isLastTry = !frame.Shrink || layout.Scale < SmallestScale;
        // The room grows as the scale falls, because the advances are unscaled: 100 at scale 0.5
        // holds 200.
        lines = BreakLines(text, advances, frame.Wrap ? frame.Size.x / layout.Scale : Infinity, isLastTry);
        layout.Extent = ExtentOf(lines, frame.LineSpacing) * layout.Scale;
        if (isLastTry || (layout.Extent.x <= frame.Size.x + Slack && layout.Extent.y <= frame.Size.y + Slack)) break;
    }

    // Infinite room counts as no spare, which keeps the pens finite. Spare may be negative: a line
    // of 120 in 100, centred, starts at -10.
    const auto spare = [](float room, float used) { return std::isinf(room) ? 0 : room - used; };
    float top = layout.Extent.y + spare(frame.Size.y, layout.Extent.y) * frame.Alignment.y;
    for (const Line& line : lines) {
        const float size = line.Size * layout.Scale;
        Vec2 pen{spare(frame.Size.x, line.Width * layout.Scale) * frame.Alignment.x,
                 top - size * (LineHeight / 2 + TextLayout::Waist)};
        for (std::size_t i = line.Begin; i < line.End; ++i) {
            // Spaces and line breaks get a pen too, so `Pens` keeps the same indices as `text`.
            layout.Pens.push_back(pen);
            pen.x += advances[i] * layout.Scale;
        }
        top -= size * LineHeight * frame.LineSpacing;
    }
    return layout;
}

} // namespace greenhold
