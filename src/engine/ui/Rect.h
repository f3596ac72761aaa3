#pragma once

#include <optional>

#include "engine/scene/Object.h"
#include "engine/ui/Area.h"

namespace greenhold {

// One side of a rectangle. In content: units, `fill` or `50%` of the room it is given, or `fit` round what it holds.
struct Length {
    float Units = 0;
    float Share = 1;
    bool Fits = false;

    static Length Fixed(float units) { return {units, 0}; }

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;
};

// Width and height. In content: a pair, or one length for both.
struct Lengths {
    Length X;
    Length Y;

    Length& operator[](int axis) { return axis == 0 ? X : Y; }
    const Length& operator[](int axis) const { return axis == 0 ? X : Y; }

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;
};

// A component that knows how large a rectangle must be to `fit` it.
class IMeasured {
public:
    virtual float PreferredWidth() const = 0;
    virtual float PreferredHeight(float width) const = 0;

protected:
    ~IMeasured() = default;
};

// The place of an object in the interface. It is given room (its parent's rectangle, or a slot of the parent's layout),
// takes its size from that, and sits at an anchor of it. By default it fills the room.
// The object's pose stays free to be moved, turned, scaled and tweened: layout only ever shifts it by what has changed.
class Rect final : public Component {
public:
    // Gives the object one that fills its room if it has none.
    static Rect& Of(Object& object) { return object.GetOrAdd<Rect>(); }
    // Layout runs before each frame is drawn, and only where something changed. This runs it now.
    static void RebuildLayout();

    Vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // In the object's own space, whose origin is the pivot.
    Area LocalArea() const;
    // The upright box round its corners. On an overlay canvas, world space is screen pixels.
    Area WorldArea() const;
    // Each fixes the sides it names, whatever they followed before.
    void SetSize(Vec2 size) { SetLengths({Length::Fixed(size.x), Length::Fixed(size.y)}); }
    void SetWidth(float width) { SetLengths({Length::Fixed(width), _size.Y}); }
    void SetHeight(float height) { SetLengths({_size.X, Length::Fixed(height)}); }
    const Lengths& GetLengths() const { return _size; }
    void SetLengths(Lengths lengths);
    bool Fits() const { return _size.X.Fits || _size.Y.Fits; }

    // The offset from its anchor; y is up.
    Vec2 AnchoredPosition() const { return Vec2(Owner().LocalPosition()) + _at; }
    void SetAnchoredPosition(Vec2 position);
    Vec2 Anchor() const { return _anchor.Point; }
    void SetAnchor(Vec2 anchor);
    // What it turns and scales about. Once one is given, it is also the point that sits on the anchor.
    Vec2 Pivot() const { return _pivot.value_or(Alignment()).Point; }
    void SetPivot(Vec2 pivot);
    const Insets& Inset() const { return _inset; }
    void SetInset(const Insets& inset);
    // A free rectangle is passed over by its parent's layout.
    bool IsFree() const { return _free; }
    void SetFree(bool free);

    // `SetParent` keeps a rectangle's offset from its anchor. This keeps its size and its place on screen instead.
    void MoveInto(Object& parent);

    // For layouts and measured components.
    Vec2 SizeIn(Vec2 room) const;
    void SetSlot(const Area& slot) { _slot = slot; }
    void InvalidateLayout();

    void CheckContent() const override;

private:
    friend class LayoutQueue;

    void OnCreate() override;
    void OnEnable() override;
    void OnParentChanged() override;

    Rect* ParentRect() const;
    bool IsInLayout() const;
    Area Room() const;
    void Reshape();
    void Place();

    Alignment _anchor;
    std::optional<Alignment> _pivot;
    // What the anchored position is beyond the object's local position. That is content's `at` until first placed.
    Vec2 _at{0};
    Lengths _size;
    Insets _inset;
    Vec2 _min{0};
    Vec2 _max{FloatMax};
    bool _free = false;

    std::optional<Area> _slot;
    std::optional<Area> _placed;
    const Object* _placedUnder = nullptr;
    bool _isStale = false;
    bool _isQueued = false;

    DESCRIBE(Rect, (Component), _anchor, _pivot, _at, _size, _inset, _min, _max, _free);
};

} // namespace greenhold
