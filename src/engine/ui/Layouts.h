#pragma once

#include <vector>

#include "engine/ui/Widget.h"

namespace greenhold {

// Gives each active child that is not free a slot, in which the child's own `Rect` sizes and anchors it.
// While it is disabled the children stay where they are.
class Layout : public Widget, public IMeasured {
public:
    virtual void Arrange(const Area& area) = 0;

    const Insets& Padding() const { return _padding; }
    Vec2 Spacing() const { return _spacing; }

protected:
    std::vector<Rect*> Items() const;
    // Where the slots go when they do not use up the room.
    Area Block(const Area& area, Vec2 size) const;

private:
    void OnEnable() override { GetRect().InvalidateLayout(); }
    void OnChildrenChanged() override { GetRect().InvalidateLayout(); }

    Insets _padding;
    Vec2 _spacing{0};
    std::optional<Alignment> _align;

    DESCRIBE(Layout, (Widget), _padding, _spacing, _align);
};

// Children one after the other, centred unless aligned otherwise. Those that `fill` share what the others leave.
class LineLayout : public Layout {
public:
    void Arrange(const Area& area) override;
    float PreferredWidth() const override;
    float PreferredHeight(float width) const override;

protected:
    explicit LineLayout(int axis) : _axis(axis) {}

private:
    // What each item takes up, with its insets, when the layout has that size.
    std::vector<Vec2> Measure(const std::vector<Rect*>& items, Vec2 size) const;
    // Takes what a row is too short by from the items that fit their content.
    void Squeeze(const std::vector<Rect*>& items, Vec2 room, std::vector<Vec2>& sizes) const;
    Vec2 Total(const std::vector<Vec2>& sizes) const;

    int _axis;

    DESCRIBE(LineLayout, (Layout));
};

class Row : public LineLayout {
public:
    Row() : LineLayout(0) {}

    DESCRIBE(Row, (LineLayout));
};

class Column : public LineLayout {
public:
    Column() : LineLayout(1) {}

    DESCRIBE(Column, (LineLayout));
};

// Cells of one size, in rows from the top left.
class Grid : public Layout {
public:
    void Arrange(const Area& area) override;
    float PreferredWidth() const override;
    float PreferredHeight(float width) const override;

private:
    int ColumnsIn(float width) const;
    Vec2 Total(int columns) const;

    Vec2 _cell{100};
    // As many as there is room for when 0.
    int _columns = 0;

    DESCRIBE(Grid, (Layout), _cell, _columns);
};

} // namespace greenhold
