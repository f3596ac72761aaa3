/*
 * Converts edge distances and anchor points between content values and vectors, accepting several
 * spellings when reading but writing just one numeric form of each.
 */
#include "engine/ui/Area.h"

namespace greenhold {

void Insets::Read(const Value& value, Reader&) {
    if (value.IsList() && value.Items().size() == 4) {
        const auto edges = FromValue<Vec4>(value);
        *this = {{edges[0], edges[3]}, {edges[2], edges[1]}};
    } else {
        BottomLeft = TopRight = FromValue<Vec2>(value);
    }
}

Value Insets::Write(Writer&) const {
    return ToValue(Vec4(BottomLeft.x, TopRight.y, TopRight.x, BottomLeft.y));
}

void Alignment::Read(const Value& value, Reader&) {
    if (!value.IsText()) return void(Point = FromValue<Vec2>(value));
    constexpr std::array Names{"bottom-left", "bottom",   "bottom-right", "left",     "centre",
                               "right",       "top-left", "top",          "top-right"};
    const auto index = std::ranges::find(Names, value.AsText()) - Names.begin();
    if (index == std::ssize(Names)) value.Fail("'{}' is no side or corner, nor 'centre'", value.AsText());
    // The names run three to a row from the bottom: `top` has index 7, so column 1 and row 2,
    // which halve to (0.5, 1).
    Point = Vec2(index % 3, index / 3) / 2.f;
}

Value Alignment::Write(Writer&) const {
    return ToValue(Point);
}

} // namespace greenhold
