/*
 * Hands out slots to the items of a rectangle, along one axis or in a grid of equal cells, and
 * tells how much room those items want. Arranging and the preferred sizes share the same measuring
 * and adding up, so a change to either must suit both. Nothing is cached: a call gathers and
 * measures the items anew. Slots lie in the space of the area passed in, where y grows upwards.
 */
#include "engine/ui/Layouts.h"

namespace greenhold {

REGISTER(Row);
REGISTER(Column);
REGISTER(Grid);

std::vector<Rect*> Layout::Items() const {
    std::vector<Rect*> items;
    for (Object* child : Owner().Children()) {
        Rect* rect = child->IsActive() && !child->IsDoomed() ? child->Get<Rect>() : nullptr;
        if (rect && !rect->IsFree()) items.push_back(rect);
    }
    return items;
}

Area Layout::Block(const Area& area, Vec2 size) const {
    const Area inner = area.Inset(_padding);
    return Area{{}, size}.Moved(inner.Min + (inner.Size() - size) * _align.value_or(Alignment()).Point);
}

void LineLayout::Arrange(const Area& area) {
    const std::vector<Rect*> items = Items();
    const std::vector<Vec2> sizes = Measure(items, area.Size());
    Vec2 total = area.Inset(Padding()).Size();
    total[_axis] = Total(sizes)[_axis];

    Area rest = Block(area, total);
    for (std::size_t i = 0; i < items.size(); ++i) {
        Area slot = rest;
        if (_axis == 0) {
            slot.Max.x = slot.Min.x + sizes[i].x;
            rest.Min.x = slot.Max.x + Spacing().x;
        } else {
            slot.Min.y = slot.Max.y - sizes[i].y;
            rest.Max.y = slot.Min.y - Spacing().y;
        }
        items[i]->SetSlot(slot);
    }
}

// Measuring against the padding alone leaves a room of 0, so fillers have nothing to share and a
// row is not squeezed.
float LineLayout::PreferredWidth() const {
    return Total(Measure(Items(), Padding().Total())).x + Padding().Total().x;
}

float LineLayout::PreferredHeight(float width) const {
    return Total(Measure(Items(), {width, Padding().Total().y})).y + Padding().Total().y;
}

std::vector<Vec2> LineLayout::Measure(const std::vector<Rect*>& items, Vec2 size) const {
    Vec2 room = size - Padding().Total();
    // Captures `room` by reference: the second pass below measures against it after it has been
    // narrowed to one filler's part.
    const auto measure = [&](const Rect& item) { return item.SizeIn(room) + item.Inset().Total(); };
    const auto fills = [&](const Rect* item) { return item->GetLengths()[_axis].Share > 0; };

    std::vector<Vec2> sizes(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!fills(items[i])) sizes[i] = measure(*items[i]);
    if (_axis == 0 && room.x > 0) Squeeze(items, room, sizes);
    const auto fillers = std::ranges::count_if(items, fills);
    if (fillers == 0) return sizes;

    // Fillers still count as 0 in the total, but their spacing is in it. With a room of 300, a
    // spacing of 10, one item of 80 and two fillers, 300 - 100 leaves 100 for each.
    room[_axis] = std::max(0.f, room[_axis] - Total(sizes)[_axis]) / static_cast<float>(fillers);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!fills(items[i])) continue;
        sizes[i] = measure(*items[i]);
        sizes[i][_axis] = std::max(sizes[i][_axis], room[_axis]);
    }
    return sizes;
}

// Items give way in proportion to their width. Without spacing, 150 and 50 beside a fixed 40 in a
// room of 200 are 40 over, so both keep 1 - 40 / 200 of theirs and become 120 and 40. Measuring
// again lets the height follow the narrower width.
void LineLayout::Squeeze(const std::vector<Rect*>& items, Vec2 room, std::vector<Vec2>& sizes) const {
    const float excess = Total(sizes).x - room.x;
    float fitted = 0;
    for (std::size_t i = 0; i < items.size(); ++i) fitted += items[i]->GetLengths().X.Fits ? sizes[i].x : 0;
    if (excess <= 0 || fitted <= excess) return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->GetLengths().X.Fits)
            sizes[i] = items[i]->SizeIn({sizes[i].x * (1 - excess / fitted), room.y}) + items[i]->Inset().Total();
    }
}

Vec2 LineLayout::Total(const std::vector<Vec2>& sizes) const {
    Vec2 total{0};
    for (const Vec2& size : sizes) {
        total[_axis] += size[_axis] + (&size == sizes.data() ? 0 : Spacing()[_axis]);
        total[1 - _axis] = std::max(total[1 - _axis], size[1 - _axis]);
    }
    return total;
}

void Grid::Arrange(const Area& area) {
    const int columns = ColumnsIn(area.Size().x);
    const Vec2 first = Block(area, Total(columns)).At({0, 1}) - Vec2(0, _cell.y);
    for (int index = 0; Rect * item : Items()) {
        item->SetSlot(Area{{}, _cell}.Moved(first + Vec2(index % columns, -(index / columns)) * (_cell + Spacing())));
        ++index;
    }
}

float Grid::PreferredWidth() const {
    return Total(_columns > 0 ? _columns : std::max(1, static_cast<int>(Items().size()))).x + Padding().Total().x;
}

float Grid::PreferredHeight(float width) const {
    return Total(ColumnsIn(width)).y + Padding().Total().y;
}

int Grid::ColumnsIn(float width) const {
    // Cells that fit exactly must not be lost to rounding.
    const float room = width - Padding().Total().x + Spacing().x + 0.01f;
    return _columns > 0 ? _columns : Clamp(FloorToInt(room / (_cell.x + Spacing().x)), 1, 1000);
}

// Rounds up, so 7 items in 3 columns take 3 rows. `columns` must not be 0. Without items the
// spacing taken off would leave a negative height, which the maximum lifts to 0.
Vec2 Grid::Total(int columns) const {
    const int rows = (static_cast<int>(Items().size()) + columns - 1) / columns;
    return glm::max(Vec2(columns, rows) * (_cell + Spacing()) - Spacing(), 0.f);
}

} // namespace greenhold
