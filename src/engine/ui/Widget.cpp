/*
 * Finds each widget's rectangle, combines canvas groups and paints partly filled graphics. Groups
 * act in two ways: the static queries walk up from an object through its parents, while `Affect`
 * folds a single group into the painter's current state. `Graphic::Paint` adds its own alpha and
 * grey to that state, narrows the painter to the filled part and leaves the drawing to
 * `PaintInto`.
 */
#include "engine/ui/Widget.h"

#include "engine/ui/Painter.h"

namespace greenhold {

REGISTER(Mask);
REGISTER(CanvasGroup);

namespace {

// For a bool setting the product works as a logical and: one false makes it 0. Alphas of 0.5 and
// 0.5 give 0.25, and an object with no enabled groups gets 1.
template <class T>
T ProductOfGroups(const Object& object, T CanvasGroup::* setting) {
    float product = 1;
    // An object may carry several groups, each of which counts; one that ignores the groups above ends the walk there.
    for (const Object* each = &object; each; each = each->Parent()) {
        bool isTopmost = false;
        for (const auto& component : each->Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (!group || !group->IsEnabled()) continue;
            product *= Clamp01(group->*setting);
            isTopmost |= group->IgnoreParentGroups;
        }
        if (isTopmost) break;
    }
    return static_cast<T>(product);
}

} // namespace

// The lookup happens once, normally from `OnCreate`, and the pointer is kept from then on.
Rect& Widget::GetRect() const {
    if (!_rect) _rect = &Rect::Of(Owner());
    return *_rect;
}

float CanvasGroup::AlphaOf(const Object& object) {
    return ProductOfGroups(object, &CanvasGroup::Alpha);
}

bool CanvasGroup::AllowsInteraction(const Object& object) {
    return ProductOfGroups(object, &CanvasGroup::Interactable);
}

bool CanvasGroup::AllowsTouches(const Object& object) {
    return ProductOfGroups(object, &CanvasGroup::BlocksRaycasts);
}

void CanvasGroup::Affect(Painter& painter) const {
    painter.Now.Alpha = (IgnoreParentGroups ? 1 : painter.Now.Alpha) * Clamp01(Alpha);
    // Only a group with `GreysControls` locks here, whereas `AllowsInteraction` counts every
    // enabled group it meets.
    painter.Now.Locked = (!IgnoreParentGroups && painter.Now.Locked) || (GreysControls && !Interactable);
}

void Graphic::Paint(Painter& painter) {
    const Area area = GetRect().LocalArea();
    if (painter.Now.Alpha * Alpha() * Fill() <= 0 || area.IsEmpty() || painter.Misses(area)) return;

    const Painter::Saved saved(painter);
    painter.Now.Alpha *= Alpha();
    painter.Now.Grey |= Greyed;
    if (Fill() == 1) return PaintInto(painter, area);
    // Relies on the order of `FillDirection`: the two round directions come last, and `Up` and
    // `Down` follow the horizontal ones.
    if (Fills >= FillDirection::Clockwise) return PaintSector(painter, area);

    const int axis = Fills >= FillDirection::Up;
    const bool isForward = Fills == FillDirection::Right || Fills == FillDirection::Up;
    // From 0 to 200 at a fill of 0.25, `Right` shows 0 to 50 and `Left` shows 150 to 200.
    Area shown = area;
    (isForward ? shown.Max : shown.Min)[axis] = Lerp(area.Min[axis], area.Max[axis], isForward ? Fill() : 1 - Fill());
    if (Stretches()) {
        // It stays at least as long as it is thick, which keeps round ends round.
        const float lack = std::min(area.Size().x, area.Size().y) - shown.Size()[axis];
        if (lack <= 0) return PaintInto(painter, shown);
        // The clip is set before the shape is lengthened. A 100 by 20 bar at 0.1 is painted 20
        // long but shows only its first 10.
        painter.ClipTo(shown);
        (isForward ? shown.Max : shown.Min)[axis] += isForward ? lack : -lack;
        return PaintInto(painter, shown);
    }
    painter.ClipTo(shown);
    PaintInto(painter, area);
}

// From twelve o'clock, one half at a time, as only a convex part can be cut out.
void Graphic::PaintSector(Painter& painter, const Area& area) {
    const float way = Fills == FillDirection::Clockwise ? 1.f : -1.f;
    const auto onwards = [&](float turns) { return Vec2(way * std::cos(turns * 2 * Pi), -std::sin(turns * 2 * Pi)); };
    // A fill of 0.75 takes two passes, 0 to 0.5 and 0.5 to 0.75. Each has its own `Saved`, so that
    // the cuts of one half don't narrow the other.
    for (float start = 0; start < Fill(); start += 0.5f) {
        const Painter::Saved saved(painter);
        painter.Cut(area.Centre(), onwards(start));
        painter.Cut(area.Centre(), -onwards(std::min(Fill(), start + 0.5f)));
        PaintInto(painter, area);
    }
}

std::optional<Area> Graphic::TouchArea() const {
    // The whole rectangle stops touches, however little of it the fill shows.
    return Blocks ? std::optional(GetRect().LocalArea()) : std::nullopt;
}

} // namespace greenhold
