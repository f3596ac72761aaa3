/*
 * Places rectangles within their parent's area or the slot a layout has given them. A setter that
 * reshapes one places it at once and then tells the layout around it, while `InvalidateLayout`
 * marks it stale and queues the outermost rectangle affected. The queue is emptied in the layout
 * phase or on demand by `RebuildLayout`. `Place` works from the outside in: it settles its own
 * area, lets its layout arrange the slots and then places the children.
 */
#include "engine/ui/Rect.h"

#include "engine/base/Frame.h"
#include "engine/ui/Layouts.h"

namespace greenhold {

REGISTER(Rect);

// The outermost rectangles under which something has changed. One per run, behind `Global`.
class LayoutQueue : public Scope {
public:
    LayoutQueue() { Frame::On(Phase::Layout).Subscribe(this, &LayoutQueue::Flush); }

    void Add(Rect& rect) {
        if (!std::exchange(rect._isQueued, true)) _waiting.emplace_back(rect);
    }

    void Flush() {
        while (!_waiting.empty()) {
            // The list is swapped out because placing may queue more, which the outer loop then
            // takes up. The flag is cleared before `Place` for the same reason: a rectangle can be
            // queued again during its own placing.
            for (const Ref<Rect>& rect : std::exchange(_waiting, {})) {
                if (!rect) continue;
                rect->_isQueued = false;
                rect->Place();
            }
        }
    }

private:
    std::vector<Ref<Rect>> _waiting;
};

void Length::Read(const Value& value, Reader&) {
    if (value.IsNumber()) return void(*this = Fixed(FromValue<float>(value)));
    const std::string& word = value.AsText();
    if (word == "fill") return void(*this = {});
    if (word == "fit") return void(*this = {0, 0, true});
    // `50%` loses its last character and becomes a share of 0.5. The sign itself is checked only
    // afterwards, so `50x` still fails.
    const Value percent = Value::Word(word.substr(0, word.size() - 1));
    if (!word.ends_with('%') || !percent.IsNumber()) value.Fail("expected a number, a percentage, 'fill' or 'fit'");
    *this = {0, FromValue<float>(percent) / 100};
}

Value Length::Write(Writer&) const {
    if (Fits) return "fit";
    return Share == 0 ? Value(Units) : Value(fmt::format("{}%", Share * 100));
}

void Lengths::Read(const Value& value, Reader& reader) {
    if (value.IsList() && value.Items().size() != 2) value.Fail("expected a width and a height");
    // A single value stands for both the width and the height.
    for (int axis : {0, 1}) (*this)[axis].Read(value.IsList() ? value.Items()[axis] : value, reader);
}

Value Lengths::Write(Writer& writer) const {
    return greenhold::Write(std::pair(X, Y), writer);
}

void Rect::RebuildLayout() {
    Global<LayoutQueue>().Flush();
}

Vec2 Rect::Size() const {
    return _placed ? _placed->Size() : SizeIn(Room().Size());
}

Area Rect::LocalArea() const {
    if (_placed) return *_placed;
    const Vec2 size = Size();
    return Area{{}, size}.Moved(-size * Pivot());
}

Area Rect::WorldArea() const {
    const Area area = LocalArea();
    const Bounds box = Bounds{Vec3(area.Min, 0), Vec3(area.Max, 0)}.Transformed(Owner().WorldMatrix());
    return {Vec2(box.Min), Vec2(box.Max)};
}

void Rect::SetLengths(Lengths lengths) {
    _size = lengths;
    Reshape();
}

void Rect::SetAnchoredPosition(Vec2 position) {
    Owner().SetLocalPosition(Vec3(position - _at, Owner().LocalPosition().z));
}

void Rect::SetAnchor(Vec2 anchor) {
    _anchor.Point = anchor;
    Reshape();
}

void Rect::SetPivot(Vec2 pivot) {
    _pivot = Alignment{pivot};
    Reshape();
}

void Rect::SetInset(const Insets& inset) {
    _inset = inset;
    Reshape();
}

void Rect::SetFree(bool free) {
    if (std::exchange(_free, free) == free) return;
    // Remembered because `Place` moves the object once its slot is gone. A freed rectangle stays
    // where it was, while one that returns to the layout drops its offset.
    const Vec3 position = Owner().LocalPosition();
    _slot.reset();
    Place();
    if (free) {
        Owner().SetLocalPosition(position);
    } else {
        SetAnchoredPosition({});
    }
    if (Rect* parent = ParentRect()) parent->InvalidateLayout();
}

void Rect::MoveInto(Object& parent) {
    const Vec3 position = Owner().Position();
    // Read before the change of parent, while a share still refers to the old room.
    SetSize(Size());
    Owner().SetParent(&parent);
    Owner().SetPosition(position);
}

Vec2 Rect::SizeIn(Vec2 room) const {
    const IMeasured* content = Fits() ? Owner().Get<IMeasured>() : nullptr;
    room -= _inset.Total();
    Vec2 size;
    for (int axis : {0, 1}) {
        const Length& length = _size[axis];
        size[axis] = length.Units + length.Share * room[axis];
        // The width is settled and clamped before the height is asked for, as wrapped content
        // depends on it. In a layout with a room of 120, content that prefers 180 gets a width of
        // 120, and its height is measured for that.
        if (length.Fits && content)
            size[axis] = axis == 0 ? content->PreferredWidth() : content->PreferredHeight(size.x);
        // Text that is too long for its place in a layout wraps or shrinks instead of pushing its neighbours out.
        if (axis == 0 && length.Fits && room.x > 0 && IsInLayout()) size.x = std::min(size.x, room.x);
        size[axis] = Clamp(size[axis], _min[axis], _max[axis]);
    }
    return size;
}

// A change travels outwards for as long as it can alter the size of something in a layout.
void Rect::InvalidateLayout() {
    // Without the mark, `Place` would stop at a rectangle whose own area is unchanged and leave
    // the change inside it unarranged.
    _isStale = true;
    if (Fits() && IsInLayout()) {
        ParentRect()->InvalidateLayout();
    } else {
        Global<LayoutQueue>().Add(*this);
    }
}

void Rect::CheckContent() const {
    if (Fits() && !Owner().Get<IMeasured>()) throw Error("'{}' has no text or layout to fit", Owner().Path());
}

void Rect::OnCreate() {
    // An object that only groups others needs no rectangle in content.
    if (Object* parent = Owner().Parent(); parent && parent->GetInParents<Rect>()) Of(*parent);
    _placedUnder = Owner().Parent();
    Place();
}

void Rect::OnEnable() {
    if (IsInLayout()) ParentRect()->InvalidateLayout();
}

void Rect::OnParentChanged() {
    // Nothing is placed anew while the direct parent is the same, so the slot and the offset
    // survive.
    if (_placedUnder == Owner().Parent()) return;
    _slot.reset();
    OnCreate();
    if (IsInLayout()) SetAnchoredPosition({});
}

Rect* Rect::ParentRect() const {
    return Owner().Parent() ? Owner().Parent()->Get<Rect>() : nullptr;
}

bool Rect::IsInLayout() const {
    const Layout* layout = ParentRect() ? Owner().Parent()->Get<Layout>() : nullptr;
    return layout && layout->IsEnabled() && !_free;
}

Area Rect::Room() const {
    if (_slot) return *_slot;
    const Rect* parent = ParentRect();
    return parent ? parent->LocalArea() : Area();
}

void Rect::Reshape() {
    Place();
    if (IsInLayout()) ParentRect()->InvalidateLayout();
}

void Rect::Place() {
    const Area room = Room();
    const Vec2 size = SizeIn(room.Size());
    // Without a pivot of its own, the rectangle is aligned by its anchor. In a room from 0 to 200,
    // an anchor of 1, a size of 50 and a `Pivot()` of 0.5 give 200 + (0.5 - 1) * 50 = 175, so it
    // spans 150 to 200.
    const Vec2 origin = room.Inset(_inset).At(_anchor.Point) + (Pivot() - _pivot.value_or(_anchor).Point) * size;
    if (_at != -origin) {
        // Read before `_at` changes, so the offset from the anchor survives when the origin moves.
        const Vec2 anchored = AnchoredPosition();
        _at = -origin;
        SetAnchoredPosition(anchored);
    }

    const Area area = Area{{}, size}.Moved(-size * Pivot());
    if (!_isStale && _placed == area) return;
    _isStale = false;
    _placed = area;
    // The layout goes first, because the slots it hands out are the room in which the loop below
    // places the children.
    if (Layout* layout = Owner().Get<Layout>(); layout && layout->IsEnabled()) layout->Arrange(area);
    for (Object* child : Owner().Children())
        if (Rect* rect = child->Get<Rect>()) rect->Place();
}

} // namespace greenhold
