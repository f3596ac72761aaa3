/*
 * Scrolls a content rectangle by writing its anchored position, and shows long lists in it with a
 * few reused cells. Dragging, the wheel and ScrollTo set a grip, a glide or a speed, and the late
 * update then moves the content by glide or speed unless a finger holds it. All these moves end in
 * SetOffset, which raises Scrolled, and the list answers by handing its cells to the items now in
 * sight. A list shows nothing until Reload gives it a count.
 */
#include "engine/ui/ScrollView.h"

#include "engine/base/Time.h"

namespace greenhold {

REGISTER(ScrollView);
REGISTER(RecyclingList);

namespace {

// Per second: how fast a fling dies, and how fast an overshoot is taken back.
constexpr float Friction = 3;
constexpr float Spring = 14;
// How much of a drag beyond an end the content follows.
constexpr float Give = 0.35f;
// Without this floor the speed would shrink for a long time, and IsMoving would stay true
// meanwhile.
constexpr float RestingSpeed = 8;
constexpr float WheelStep = 180;
constexpr float WheelSeconds = 0.15f;

} // namespace

// Read back from the content, not stored, so there is no second copy to keep in step.
float ScrollView::Offset() const {
    return Along(_content->AnchoredPosition());
}

// A content of 1000 in a view of 600 can go 400; one shorter than the view cannot move.
float ScrollView::Range() const {
    return std::max(0.f, (_content->Size() - GetRect().Size())[_horizontal ? 0 : 1]);
}

void ScrollView::ScrollTo(float offset, float seconds) {
    // Sizes may have changed since the last layout, and the clamp needs the current ones.
    Rect::RebuildLayout();
    offset = Clamp(offset, 0.f, Range());
    _speed = 0;
    _glide.reset();
    if (seconds > 0) {
        _glide = Glide{Offset(), offset, seconds};
    } else {
        SetOffset(offset);
    }
}

void ScrollView::Reveal(const Rect& item, float seconds) {
    Rect::RebuildLayout();
    const Vec3 centre = item.Owner().TransformPoint(Vec3(item.LocalArea().Centre(), 0));
    // The distance from the item's centre to the view's is how much further to scroll: an item 300
    // below the middle adds 300. ScrollTo clamps the sum.
    ScrollTo(Offset() + Along(GetRect().LocalArea().Centre() - Vec2(Owner().InverseTransformPoint(centre))), seconds);
}

bool ScrollView::WantsDrag(const PointerEvent& event) const {
    if (!Scrollable) return false;
    const Vec2 travel = glm::abs(event.Position - event.PressPosition);
    // Only a drag mainly along its own axis is wanted; a tie counts as vertical.
    return (travel.x > travel.y) == _horizontal;
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    _glide.reset();
    _speed = 0;
    // Keeps the content under the finger: at offset 100 with the finger at 40 the grip is 60, so
    // moving to 70 asks for 130.
    _grip = Offset() - Along(event.LocalTo(Owner()).value_or(Vec2()));
}

void ScrollView::OnDrag(const PointerEvent& event) {
    const std::optional<Vec2> finger = event.LocalTo(Owner());
    if (!finger || !_grip) return;
    const float wanted = *_grip + Along(*finger);
    // Within the range both ends of the blend are equal. Beyond it, with a range of 400, a wanted
    // 500 gives 435.
    const float offset = Lerp(Clamp(wanted, 0.f, Range()), wanted, Give);
    // Must come before SetOffset, as it measures against the old offset. Blending evens out jumpy
    // frames.
    if (Time::UnscaledDelta() > 0) _speed = Lerp(_speed, (offset - Offset()) / Time::UnscaledDelta(), 0.4f);
    SetOffset(offset);
}

void ScrollView::OnWheel(float notches) {
    if (!Scrollable) return;
    // Starts from the glide's target, so quick notches add up: two of -1 from 0 aim at 360.
    ScrollTo((_glide ? _glide->To : Offset()) - notches * WheelStep, WheelSeconds);
}

void ScrollView::Validate() const {
    if (!_content) throw Error("it needs a content");
}

void ScrollView::OnDisable() {
    // A grip left behind would keep the late update from moving the content once enabled again.
    _grip.reset();
    _glide.reset();
    _speed = 0;
}

void ScrollView::OnLateUpdate() {
    if (_grip) return;
    if (!_glide) return Coast(Time::UnscaledDelta());
    _glide->Elapsed += Time::UnscaledDelta();
    // Copied, because the last step still needs both ends after the glide is reset. Smoothstep
    // clamps, so a late frame lands on the target.
    const Glide glide = *_glide;
    if (glide.Elapsed >= glide.Seconds) _glide.reset();
    SetOffset(Lerp(glide.From, glide.To, glm::smoothstep(0.f, glide.Seconds, glide.Elapsed)));
}

void ScrollView::SetOffset(float offset) {
    // Coast calls this even at rest; returning here keeps Scrolled for real moves.
    if (offset == Offset()) return;
    const Vec2 position = _content->AnchoredPosition();
    _content->SetAnchoredPosition(_horizontal ? Vec2(-offset, position.y) : Vec2(position.x, offset));
    Scrolled.Raise();
}

void ScrollView::Coast(float seconds) {
    const float offset = Offset() + _speed * seconds;
    const float within = Clamp(offset, 0.f, Range());
    // The part beyond an end decays while the rest stays: 20 too far becomes about 15.8 after a
    // sixtieth of a second. This also brings the content back when its range has shrunk.
    const float overshoot = (offset - within) * std::exp(-Spring * seconds);
    _speed *= std::exp(-(overshoot == 0 ? Friction : 2 * Spring) * seconds);
    if (std::abs(_speed) < RestingSpeed) _speed = 0;
    SetOffset(std::abs(overshoot) < 0.5f ? within : within + overshoot);
}

void RecyclingList::Reload(int count) {
    _count = count;
    // Cells without an index count as spare, so Refresh fills them again even for the same items.
    for (Cell& cell : _cells) cell.Index.reset();
    // StartOf(count) includes a gap after the last cell, which the end padding replaces: three
    // cells of 100, spacing 5 and padding 10 give 325 - 5 + 10 = 330.
    const float length = StartOf(count) - _spacing + _padding;
    Rect& content = View().GetContent();
    View().IsHorizontal() ? content.SetWidth(length) : content.SetHeight(length);
    // Clamps the old offset to the new range. If it does not move, Scrolled stays silent, hence
    // the Refresh below.
    View().ScrollTo(View().Offset());
    Refresh();
}

Object* RecyclingList::CellAt(int index) const {
    const auto cell = std::ranges::find(_cells, std::optional(index), &Cell::Index);
    return cell == _cells.end() ? nullptr : &cell->Place->Owner();
}

float RecyclingList::CellLength() const {
    return _cell.Prototype().GetLengths()[View().IsHorizontal() ? 0 : 1].Units;
}

int RecyclingList::WholeCellsInView() const {
    return FloorToInt(GetRect().Size()[View().IsHorizontal() ? 0 : 1] / (CellLength() + _spacing));
}

void RecyclingList::JumpTo(int index, float seconds) {
    View().ScrollTo(StartOf(index) - _padding, seconds);
}

void RecyclingList::CheckContent() const {
    if (!_cell || CellLength() <= 0) throw Error("'{}' needs a cell of a fixed length", Owner().Path());
}

void RecyclingList::OnCreate() {
    Widget::OnCreate();
    View().Scrolled.Subscribe(this, &RecyclingList::Refresh);
}

void RecyclingList::Refresh() {
    // A list reloaded with 0 still goes on if it has cells, to switch them off.
    if (_count == 0 && _cells.empty()) return;
    const float start = View().Offset() - _padding;
    const float end = start + GetRect().Size()[View().IsHorizontal() ? 0 : 1];
    // With cells of 100, spacing 20, no padding and a view of 300 at offset 250, items 2 to 4 are
    // shown.
    const int first = std::max(0, FloorToInt(start / (CellLength() + _spacing)));
    const int last = std::min(_count - 1, FloorToInt(end / (CellLength() + _spacing)));

    // A cell is switched off between two items, which ends what it was doing for the first.
    for (Cell& cell : _cells) {
        if (cell.Index && *cell.Index >= first && *cell.Index <= last) continue;
        cell.Index.reset();
        cell.Place->Owner().SetActive(false);
    }
    // Runs after the release above, so that Show finds spare cells. The count is tested again
    // because a Filling handler may call Reload.
    for (int index = first; index <= last && index < _count; ++index)
        if (!CellAt(index)) Show(index);
}

void RecyclingList::Show(int index) {
    const bool horizontal = View().IsHorizontal();
    const auto spare = std::ranges::find(_cells, std::optional<int>(), &Cell::Index);
    const bool isNew = spare == _cells.end();
    Cell& cell = isNew ? _cells.emplace_back(Instantiate(_cell, &View().GetContent().Owner())) : *spare;
    // Set before the events, so that CellAt finds the cell from within a handler.
    cell.Index = index;

    // Held directly, as a handler that scrolls may grow the vector and leave `cell` dangling.
    Rect& place = *cell.Place;
    place.SetAnchor(horizontal ? Vec2(0, 0.5f) : Vec2(0.5f, 1));
    place.SetAnchoredPosition(horizontal ? Vec2(StartOf(index), 0) : Vec2(0, -StartOf(index)));
    place.Owner().SetActive(true);
    // Raised once per cell and before its first Filling, so one-time set-up is done by then.
    if (isNew) CellCreated.Raise(place.Owner());
    Filling.Raise(place.Owner(), index);
}

} // namespace greenhold
