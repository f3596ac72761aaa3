/*
 * Draws trees of widgets and finds which objects lie under points of the screen. Both walks start
 * at a canvas and stop at canvases nested in it, which are painted and tested on their own, though
 * the outermost canvas decides the camera. Overlays take screen pixels as world units; the others
 * go through a camera. Enabled canvases are kept in one shared list, and layout is rebuilt before
 * touches or visibility are worked out from it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <ranges>

#include "engine/base/Frame.h"
#include "engine/render/Screen.h"
#include "engine/ui/Painter.h"
#include "engine/ui/PointerSystem.h"
#include "engine/ui/Text.h"

namespace greenhold {

REGISTER(Canvas);

namespace {

// For touches, a canvas's order counts within its camera's, and overlays are in front of every camera.
constexpr int OrdersPerCamera = 100'000;
constexpr int OverlayCamera = 10'000;
// Counts only for what is reported as visible; painting and touches do not look at it.
constexpr float FaintestVisible = 0.05f;

// The canvases that have been enabled. One per run, behind `Global`.
struct CanvasList : Scope {
    CanvasList() {
        Global<PointerRaycaster>().Raycasting.Subscribe(this, [](Vec2 point, std::vector<PointerHit>& hits) {
            Rect::RebuildLayout();
            // Of two with one order, the later is drawn over the earlier.
            const std::vector<Canvas*> all = Canvas::All();
            for (const Canvas* canvas : all | std::views::reverse) canvas->Raycast(point, hits);
        });
        Global<PointerSystem>();
    }

    std::vector<Ref<Canvas>> Enabled;
};

// Painting, clipping and touch areas all go through here, so a disabled widget takes part in none
// of them.
void ForEachWidget(const Object& object, const auto& visit) {
    for (const auto& component : object.Components())
        if (auto* widget = dynamic_cast<Widget*>(component.get()); widget && widget->IsEnabled()) visit(*widget);
}

bool Clips(const Object& object) {
    bool clips = false;
    ForEachWidget(object, [&](const Widget& widget) { clips |= widget.Clips(); });
    return clips;
}

Ray RayOf(const Camera* camera, Vec2 point) {
    return camera ? camera->ScreenPointToRay(point) : Ray{Vec3(point, 0)};
}

// Where the ray meets the plane of the object, in the object's space; with `perspective` not behind the ray's origin.
std::optional<Vec2> MeetPlane(const Object& object, const Ray& ray, bool perspective) {
    const Mat4& pose = object.WorldMatrix();
    // Solves origin + t * direction = position + x * right + y * up for (x, y, t). The axes keep
    // their scale, so x and y come out in the object's own units. The determinant is 0 when the
    // ray runs along the plane or the object is scaled to nothing.
    const glm::mat3 axes(Vec3{pose[0]}, Vec3{pose[1]}, -ray.Direction);
    if (glm::determinant(axes) == 0) return std::nullopt;
    const Vec3 solved = glm::inverse(axes) * (ray.Origin - Vec3(pose[3]));
    if (perspective && solved.z < 0) return std::nullopt;
    return Vec2(solved);
}

Area ScreenAreaOf(const Canvas& canvas, const Rect& rect) {
    Area area{Vec2(Infinity), Vec2(-Infinity)};
    const Camera* camera = canvas.GetCamera();
    for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
        const Vec3 world = rect.Owner().TransformPoint(Vec3(rect.LocalArea().At(corner), 0));
        const Vec3 screen = camera ? camera->WorldToScreenPoint(world) : world;
        // A corner behind the camera has no usable projection, so the whole rectangle counts as
        // empty.
        if (camera && screen.z <= 0) return {};
        area = {glm::min(area.Min, Vec2(screen)), glm::max(area.Max, Vec2(screen))};
    }
    return area;
}

} // namespace

// Asks the parents first, so the outermost canvas wins; null if there is none on the way up.
Canvas* Canvas::RootOf(const Object& object) {
    Canvas* outer = object.Parent() ? RootOf(*object.Parent()) : nullptr;
    return outer ? outer : object.Get<Canvas>();
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> all;
    // Disabling does not take a canvas off the list, so those disabled or gone are passed over
    // here.
    for (const Ref<Canvas>& canvas : Global<CanvasList>().Enabled)
        if (canvas && canvas->IsActiveAndEnabled()) all.push_back(canvas.Get());
    return all;
}

float Canvas::ScaleFactor() {
    // The smaller ratio lets the whole reference area fit: a screen 2 times as wide and 1.5 times
    // as high gives 1.5.
    const Vec2 scales = Global<Screen>().Size / ReferenceSize;
    return std::min(scales.x, scales.y);
}

Camera* Canvas::GetCamera() const {
    const Canvas& root = Root();
    // Null also comes back when no camera is found, so callers that must tell the two apart ask
    // `IsOverlay` as well.
    if (root._mode == CanvasMode::Overlay) return nullptr;
    return root._camera ? root._camera.Get() : Camera::Showing(root.Owner().GetLayer());
}

Vec2 Canvas::WorldToScreen(Vec3 point) const {
    const Camera* camera = GetCamera();
    return Vec2(camera ? camera->WorldToScreenPoint(point) : point);
}

std::optional<Vec2> Canvas::ScreenToLocal(const Object& object, Vec2 point) const {
    const Camera* camera = GetCamera();
    return MeetPlane(object, RayOf(camera, point), camera != nullptr);
}

// What a raycast reads once for all of its points.
struct Canvas::Sweep {
    // One list for each point, at the same index as its ray.
    std::span<std::vector<PointerHit>> Hits;
    std::vector<Ray> Rays;
    bool Perspective = false;
    // Only the order and distance, which are the same for every hit on this canvas.
    PointerHit Model;
    // Lists of indices of the points, one after another: each clipping object lists those that reach inside it.
    std::vector<std::uint32_t> Reaching;
    // The widgets of each object on the way down, and the touch areas of the one whose points are looked at.
    std::vector<const Widget*> Widgets;
    std::vector<Area> TouchAreas;
};

void Canvas::Raycast(Vec2 point, std::vector<PointerHit>& hits) const {
    Raycast(std::span(&point, 1), std::span(&hits, 1));
}

void Canvas::Raycast(std::span<const Vec2> points, std::span<std::vector<PointerHit>> hits) const {
    if (hits.size() != points.size())
        throw Error("A raycast of {} points was given {} lists of hits", points.size(), hits.size());
    const Camera* camera = GetCamera();
    if (!Touchable || (!camera && !IsOverlay()) || points.empty()) return;
    Sweep sweep{.Hits = hits, .Perspective = camera != nullptr};
    // A canvas of order 5 under a camera of order 2 gets 200,005, and an overlay of order 5 gets
    // 1,000,000,005. An order of 100,000 or more would reach into the next camera's range.
    sweep.Model = {.Order = (camera ? camera->Order : OverlayCamera) * OrdersPerCamera + Order,
                   .Distance = camera ? Distance(camera->Owner().Position(), Owner().Position()) : 0};
    sweep.Rays.reserve(points.size());
    sweep.Reaching.reserve(points.size() * 2);
    for (std::uint32_t index = 0; index < points.size(); ++index) {
        sweep.Rays.push_back(RayOf(camera, points[index]));
        sweep.Reaching.push_back(index);
    }
    RaycastTree(Owner(), sweep, 0, points.size());
}

void Canvas::Draw(const Camera& camera, DrawList& list) {
    const CanvasMode mode = Root()._mode;
    // A world canvas is painted for whichever camera is drawing, the other kind only for its own.
    if (mode == CanvasMode::World || (mode == CanvasMode::Camera && &camera == GetCamera())) Paint(list, &camera);
}

void Canvas::DrawOverlay(DrawList& list) {
    if (IsOverlay()) Paint(list, nullptr);
}

void Canvas::OnEnable() {
    Drawable::OnEnable();
    auto& enabled = Global<CanvasList>().Enabled;
    // Removing the old entry first puts a canvas that is enabled again at the end of the list,
    // without a duplicate.
    std::erase_if(enabled, [this](const Ref<Canvas>& each) { return !each || each == this; });
    enabled.emplace_back(this);

    Rect::Of(Owner());
    // A canvas inside another is drawn by the same cameras.
    Owner().SetLayer(Root().Owner().GetLayer());
    if (_mode == CanvasMode::World) return;
    FitScreen();
    Frame::On(Phase::CamerasPlaced).Subscribe(WhileEnabled(), [this] { FitScreen(); });
}

void Canvas::FitScreen() {
    // A nested canvas keeps its own size and place. A screen without area would make the division
    // below meaningless.
    if (&Root() != this || ScaleFactor() <= 0) return;
    const Vec2 screen = Global<Screen>().Size;
    Rect& rect = Rect::Of(Owner());
    // In canvas units: 1500 by 900 pixels at a factor of 1.5 make 1000 by 600. One side equals the
    // reference and the other is at least as long.
    const Vec2 size = screen / ScaleFactor();
    if (rect.Size() != size) rect.SetSize(size);

    if (_mode == CanvasMode::Overlay) {
        Owner().SetLocalPosition(Vec3(screen / 2.f, 0));
        Owner().SetLocalScale(ScaleFactor());
    } else if (const Camera* camera = GetCamera()) {
        const Vec3 centre = camera->ViewportToWorldPoint({0.5f, 0.5f, _distance});
        Owner().SetPosition(centre);
        Owner().SetRotation(camera->Owner().Rotation());
        // Twice the distance from the centre of the view to its top edge is the height seen at
        // that depth. If that is 10 world units and the canvas is 1000 high, the scale is 0.01.
        Owner().SetLocalScale(2 * Distance(centre, camera->ViewportToWorldPoint({0.5f, 1, _distance})) / size.y);
    }
}

void Canvas::Paint(DrawList& list, const Camera* camera) {
    const Canvas& root = Root();
    Painter painter(list, camera, root._depthTest || root._mode == CanvasMode::Camera, ScaleFactor());
    painter.Now.Matrix = Owner().WorldMatrix();
    // `PaintTree` starts at the canvas itself, so the alpha of groups further up has to be brought
    // in here.
    if (Owner().Parent()) painter.Now.Alpha = CanvasGroup::AlphaOf(*Owner().Parent());
    PaintTree(Owner(), painter);
}

// An inactive child drops out with everything below it; a child with a canvas is left to that
// canvas.
bool Canvas::Holds(const Object& child) {
    return child.IsActive() && !child.Get<Canvas>();
}

void Canvas::PaintTree(Object& object, Painter& painter) const {
    bool clips = false;
    // All widgets of the object affect the painter before the first one paints, so the order of
    // its components does not decide which of them are affected.
    ForEachWidget(object, [&](const Widget& widget) {
        widget.Affect(painter);
        clips |= widget.Clips();
    });
    ForEachWidget(object, [&](Widget& widget) { widget.Paint(painter); });
    // Clipping starts after the object's own widgets are painted, so it cuts only the children.
    if (clips) painter.ClipTo(object.Require<Rect>().LocalArea());

    for (Object* child : object.Children()) {
        if (!Holds(*child)) continue;
        const Painter::Saved saved(painter);
        // The state is put back after each child; otherwise its matrix and clip would carry over
        // to its siblings.
        painter.Now.Matrix *= Compose(child->LocalPosition(), child->LocalRotation(), child->LocalScale());
        PaintTree(*child, painter);
    }
}

// Tests the points listed in `Reaching` from `from` up to `to` against the object and what is
// below it. The lists in the sweep serve as stacks: each call appends its own entries and cuts
// them off before it returns, so the caller's ranges stay valid. They are read by index because
// deeper calls may move their storage.
void Canvas::RaycastTree(Object& object, Sweep& sweep, std::size_t from, std::size_t to) const {
    bool clips = false;
    const std::size_t ownFirst = sweep.Widgets.size();
    ForEachWidget(object, [&](const Widget& widget) {
        clips |= widget.Clips();
        sweep.Widgets.push_back(&widget);
    });
    const std::size_t ownLast = sweep.Widgets.size();
    const std::size_t listed = sweep.Reaching.size();
    // With four points listed, of which 1 and 3 are inside, those two are appended at 4 and 5, and
    // the range becomes 4 to 6. The narrowed range also holds for the object's own touch areas.
    if (clips) {
        const Area area = object.Require<Rect>().LocalArea();
        for (std::size_t at = from; at < to; ++at) {
            const std::uint32_t index = sweep.Reaching[at];
            const std::optional<Vec2> local = MeetPlane(object, sweep.Rays[index], sweep.Perspective);
            if (local && area.Contains(*local)) sweep.Reaching.push_back(index);
        }
        from = listed;
        to = sweep.Reaching.size();
    }

    if (from < to) {
        // Children come before their parent and later siblings before earlier ones, the reverse of
        // painting, so hits are listed from front to back.
        for (Object* child : object.Children() | std::views::reverse)
            if (Holds(*child)) RaycastTree(*child, sweep, from, to);

        const std::size_t areasFirst = sweep.TouchAreas.size();
        for (std::size_t widget = ownFirst; widget < ownLast; ++widget)
            if (const std::optional<Area> area = sweep.Widgets[widget]->TouchArea()) sweep.TouchAreas.push_back(*area);
        // Taken only once the children are done, since their areas could move the storage that the
        // span points into.
        const auto areas = std::span(sweep.TouchAreas).subspan(areasFirst);
        // Asked at most once for an object, and only when a point lands on it.
        std::optional<bool> allows;
        for (std::size_t at = from; at < to && !areas.empty(); ++at) {
            const std::uint32_t index = sweep.Reaching[at];
            const std::optional<Vec2> local = MeetPlane(object, sweep.Rays[index], sweep.Perspective);
            // One matching area is enough, so overlapping areas of several widgets still give a
            // single hit for a point.
            if (!local || std::ranges::none_of(areas, [&](const Area& area) { return area.Contains(*local); }))
                continue;
            if (!allows) allows = CanvasGroup::AllowsTouches(object);
            if (*allows)
                sweep.Hits[index].push_back(
                    {object, object.TransformPoint(Vec3(*local, 0)), sweep.Model.Order, sweep.Model.Distance});
        }
        sweep.TouchAreas.resize(areasFirst);
    }
    sweep.Reaching.resize(listed);
    sweep.Widgets.resize(ownFirst);
}

std::optional<Area> VisibleArea(const Object& object) {
    Rect::RebuildLayout();
    const Canvas* canvas = object.GetInParents<Canvas>();
    const Rect* rect = object.Get<Rect>();
    if (!canvas || !canvas->IsActiveAndEnabled() || !rect || !object.IsActiveInHierarchy()) return std::nullopt;
    if ((!canvas->IsOverlay() && !canvas->GetCamera()) || CanvasGroup::AlphaOf(object) < FaintestVisible)
        return std::nullopt;

    Area area = ScreenAreaOf(*canvas, *rect).Overlap({{}, Global<Screen>().Size});
    // Goes up to and including the canvas's object. Clips further out do not count, as a nested
    // canvas is painted without them.
    for (const Object* each = &object; each != canvas->Owner().Parent(); each = each->Parent())
        if (Clips(*each)) area = area.Overlap(ScreenAreaOf(*canvas, each->Require<Rect>()));
    return area.IsEmpty() ? std::nullopt : std::optional(area);
}

std::vector<VisibleElement> VisibleElements() {
    std::vector<VisibleElement> elements;
    for (const Canvas* canvas : Canvas::All()) {
        // The search from an outermost canvas also covers those nested in it; starting from them
        // too would list their elements twice.
        if (Canvas::RootOf(canvas->Owner()) != canvas) continue;
        canvas->Owner().Search(Inactive::Skip, [&](Object& object) {
            VisibleElement element{.Source = &object, .IsPressable = object.Get<IPressHandler>() != nullptr};
            const Text* text = object.Get<Text>();
            // Text that is too faint stays empty here, but a pressable object is still listed
            // without it.
            if (text && text->IsEnabled() && text->Alpha() >= FaintestVisible) element.Text = text->PlainText();
            const auto area = element.IsPressable || !element.Text.empty() ? VisibleArea(object) : std::nullopt;
            if (area) elements.emplace_back(std::move(element)).ScreenArea = *area;
            return false;
        });
    }
    return elements;
}

} // namespace greenhold
