#pragma once

#include <span>
#include <vector>

#include "engine/ui/Fonts.h"
#include "engine/ui/RichText.h"

namespace greenhold {

// The room a text is set in, and how.
struct TextFrame {
    // Either side may be infinite, to learn how much room the text would like.
    Vec2 Size{0};
    // Where spare room leaves the text: 0 is left or bottom, 1 is right or top.
    Vec2 Alignment{0.5f};
    FontWeight Weight = FontWeight::Black;
    float LineSpacing = 1;
    bool Wrap = true;
    bool Shrink = true;

    bool operator==(const TextFrame&) const = default;
};

// Where each character of a text goes.
struct TextLayout {
    // In ems: the side of an inline picture, and how far the middle of a capital letter is above the baseline.
    static constexpr float PictureSide = 1.2f;
    static constexpr float Waist = 0.365f;

    // For each character, where it starts on its baseline, from the frame's bottom left.
    std::vector<Vec2> Pens;
    // What shrinking has left of the characters' sizes.
    float Scale = 1;
    Vec2 Extent{0};
};

TextLayout LayOutText(std::span<const RichCharacter> text, const TextFrame& frame, Fonts& fonts);

} // namespace greenhold
