#pragma once

#include "engine/base/Describe.h"

namespace greenhold {

// Distances inwards from four edges. In content: one number, `[sides, ends]` or `[left, top, right, bottom]`.
struct Insets {
    Vec2 BottomLeft{0};
    Vec2 TopRight{0};

    Vec2 Total() const { return BottomLeft + TopRight; }

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;
};

// A point of a rectangle, from (0, 0) at its bottom left to (1, 1) at its top right.
// In content: `[x, y]`, `centre`, a side (`top`) or a corner (`bottom-left`).
struct Alignment {
    Vec2 Point{0.5f};

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;
};

// An upright rectangle; y is up.
struct Area {
    Vec2 Min{0};
    Vec2 Max{0};

    static Area Around(Vec2 centre, Vec2 size) { return {centre - size / 2.f, centre + size / 2.f}; }

    Vec2 Size() const { return Max - Min; }
    Vec2 Centre() const { return At(Vec2(0.5f)); }
    Vec2 At(Vec2 fraction) const { return Min + Size() * fraction; }
    bool IsEmpty() const { return !(Min.x < Max.x && Min.y < Max.y); }
    bool Contains(Vec2 point) const {
        return point.x >= Min.x && point.x <= Max.x && point.y >= Min.y && point.y <= Max.y;
    }
    Area Inset(const Insets& insets) const { return {Min + insets.BottomLeft, Max - insets.TopRight}; }
    Area Grown(float by) const { return {Min - by, Max + by}; }
    Area Moved(Vec2 by) const { return {Min + by, Max + by}; }
    Area Overlap(const Area& other) const { return {glm::max(Min, other.Min), glm::min(Max, other.Max)}; }
    Area Enclosing(const Area& other) const { return {glm::min(Min, other.Min), glm::max(Max, other.Max)}; }
    // The least move that brings it inside the room; one too big for the room keeps to the room's bottom left.
    Vec2 ShiftInto(const Area& room) const {
        const Vec2 shift = glm::min(Vec2(0), room.Max - Max);
        return glm::max(shift, room.Min - Min);
    }
    bool operator==(const Area&) const = default;
};

} // namespace greenhold
