#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "engine/ui/PointerSystem.h"
#include "engine/ui/Widget.h"

namespace greenhold {

// A window onto a longer child, which a finger drags and flings and which springs back at its ends.
// The content is anchored at the top, or at the left of a horizontal view.
class ScrollView : public Widget, public IDragHandler {
public:
    Rect& GetContent() const { return *_content; }
    bool IsHorizontal() const { return _horizontal; }
    // How far it is from its start, and how far it can go.
    float Offset() const;
    float Range() const;
    // Ends any fling or glide. Over `seconds` it glides, until a finger takes over.
    void ScrollTo(float offset, float seconds = 0);
    // Brings something inside the content as near to the middle as it can get.
    void Reveal(const Rect& item, float seconds = 0);
    // Flung, gliding or dragged: what a tap on it then means is better left unread.
    bool IsMoving() const { return _grip || _glide || _speed != 0; }

    bool Clips() const override { return true; }
    std::optional<Area> TouchArea() const override { return GetRect().LocalArea(); }
    bool WantsDrag(const PointerEvent& event) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override { _grip.reset(); }
    void OnWheel(float notches) override;

    void Validate() const;

    Event<> Scrolled;

    // Off, a finger or the wheel no longer moves it; the code still can.
    bool Scrollable = true;

private:
    struct Glide {
        float From = 0;
        float To = 0;
        float Seconds = 0;
        float Elapsed = 0;
    };

    void OnDisable() override;
    void OnLateUpdate() override;

    // The part of a vector that scrolls onwards.
    float Along(Vec2 vector) const { return _horizontal ? -vector.x : vector.y; }
    void SetOffset(float offset);
    void Coast(float seconds);

    Ref<Rect> _content;
    bool _horizontal = false;

    // While dragged: the offset less the finger's place.
    std::optional<float> _grip;
    std::optional<Glide> _glide;
    float _speed = 0;

    DESCRIBE(ScrollView, (Widget), _content, _horizontal);
};

// Shows any number of items in the scroll view of its object with only as many cells as can be seen at once.
// The cell's template fixes their length; the view's content has no layout.
class RecyclingList : public Widget {
public:
    int Count() const { return _count; }
    // Fills every visible cell anew.
    void Reload(int count);
    // Null when the item is out of sight.
    Object* CellAt(int index) const;
    float CellLength() const;
    int WholeCellsInView() const;
    // Brings the item to the start of the view, as far as the list's end allows.
    void JumpTo(int index, float seconds = 0);

    void CheckContent() const override;

    Event<Object&> CellCreated;
    // A cell is about to show the item with that index.
    Event<Object&, int> Filling;

private:
    struct Cell {
        Ref<Rect> Place;
        std::optional<int> Index;
    };

    void OnCreate() override;
    void OnLateUpdate() override { Refresh(); }

    ScrollView& View() const { return Owner().Require<ScrollView>(); }
    float StartOf(int index) const { return _padding + static_cast<float>(index) * (CellLength() + _spacing); }
    void Refresh();
    void Show(int index);

    TemplateOf<Rect> _cell;
    float _spacing = 0;
    // Before the first cell and after the last.
    float _padding = 0;

    int _count = 0;
    std::vector<Cell> _cells;

    DESCRIBE(RecyclingList, (Widget), _cell, _spacing, _padding);
};

} // namespace greenhold
