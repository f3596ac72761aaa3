#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Colour.h"

namespace greenhold {

// One character of a text, with what the tags round it said.
struct RichCharacter {
    static constexpr char32_t Picture = U'\uFFFC';

    char32_t Code = 0;
    float Size = 0;
    std::optional<Colour> Tint;
    // For a `Picture`: the icon's path under icons/, or its number among the text's own sprites.
    std::string Sprite;
};

// Reads UTF-8 with the tags <color=#hex or name>, <size=40 or 120%>, <sprite name=path>, <sprite index=0> and <br>.
// Tags need not nest or be closed, and whatever is not one of them is shown as it stands.
std::vector<RichCharacter> ParseRichText(std::string_view text, float size);

// Takes the first character off a text that is not empty. A byte that is not UTF-8 gives the replacement character.
char32_t TakeCharacter(std::string_view& text);
void AppendCharacter(std::string& text, char32_t code);

} // namespace greenhold
