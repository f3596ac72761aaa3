/*
 * Scales, sorts and places what floats over the world, and hides it behind interface bars. The
 * scaler and the attacher act on the camera-updated event, while sorting runs on update and the
 * bar check on late update. That check first turns the bars' controls into screen boxes in
 * _covers, then measures each floating element against them, so both sides must be in screen
 * pixels. _held carries the fades from one frame to the next, and IsHidden answers from it.
 */
#include "game/presentation/widgets/WorldCanvas.h"

#include "engine/di/Context.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Widget.h"
#include "game/presentation/widgets/InWorldIndicator.h"
#include "game/presentation/windows/Window.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {
namespace {

const Object& RootOf(const Object& object) {
    return object.Parent() ? RootOf(*object.Parent()) : object;
}

// The upright box round a rectangle's corners, in screen pixels, as the canvas's camera shows them (or as they are on
// an overlay, which has none).
Area ScreenArea(const Camera* camera, const Rect& rect) {
    // Starting from an inverted box makes the first enclosed corner define it. All four corners
    // are needed, since a rotated rectangle can reach furthest at a corner other than its local
    // Min or Max.
    const Area local = rect.LocalArea();
    const Mat4& pose = rect.Owner().WorldMatrix();
    Area screen{Vec2(FloatMax), Vec2(-FloatMax)};
    for (const Vec2& corner : {local.Min, local.Max, Vec2(local.Min.x, local.Max.y), Vec2(local.Max.x, local.Min.y)}) {
        const Vec3 world = Vec3(pose * Vec4(corner, 0, 1));
        const Vec2 point = Vec2(camera ? camera->WorldToScreenPoint(world) : world);
        screen = screen.Enclosing({point, point});
    }
    return screen;
}

// Of what floats, under a control, that hides it.
constexpr float CoveredShare = 0.2f;

bool Floats(const Object& object) {
    return object.Get<ToWorldAttacher>() || object.Get<InWorldIndicator>();
}

// Puts the settings asset into the container, from which WorldCanvasScaler::Inject receives it.
class BasicUIProjectInstaller : public Installer {
public:
    void Validate() const {
        if (!_worldCanvasSettings) throw Error("'worldCanvasSettings' is missing");
    }

private:
    void Install(Container& container) override { container.BindInstance(*_worldCanvasSettings); }

    const WorldCanvasSettings* _worldCanvasSettings = nullptr;

    DESCRIBE(BasicUIProjectInstaller, (Installer), _worldCanvasSettings);
};

REGISTER(BasicUIProjectInstaller);

} // namespace

REGISTER(WorldCanvasSettings);
REGISTER(WorldCanvasScaler);
REGISTER(WorldCanvasSorting);
REGISTER(ToWorldAttacher);
REGISTER(WorldCanvasClearOfBars);

void WorldCanvasScaler::OnEnable() {
    // The subscription lasts only while the component is enabled, so a disabled canvas keeps its
    // last scale.
    CameraRig::Updated().Subscribe(WhileEnabled(), [this](CameraRig& rig) {
        Owner().SetLocalScale(_worldCanvasSettings->ScaleCurve.Evaluate(rig.Owner().Position().y));
    });
}

void WorldCanvasSorting::OnUpdate() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const auto distance = [eye = camera->Owner().Position()](const Object* child) {
        // Squared lengths sort in the same order as lengths and spare the square root.
        return SqrLength(child->Position() - eye);
    };
    // Most of the work is skipped when the order already holds, which leaves the hierarchy
    // untouched.
    if (std::ranges::is_sorted(Owner().Children(), {}, distance)) return;
    std::vector<Object*> children = Owner().Children();
    std::ranges::stable_sort(children, {}, distance);
    // The sorted copy holds the wanted order while the live children are moved. Going upwards,
    // each move leaves the places already filled alone, and the stable sort keeps equally distant
    // children from swapping.
    for (int i = 0; i < std::ssize(children); ++i) children[i]->SetSiblingIndex(i);
}

// Goes by BlocksRaycasts, which Keep flips as a fade starts, so an element counts as hidden while
// it is still fading out and as shown while it is still fading in.
bool WorldCanvasClearOfBars::IsHidden(const Object& floating) const {
    const auto held = std::ranges::find(_held, &floating, [](const Held& each) { return each.Floating.Get(); });
    return held != _held.end() && held->Group && !held->Group->BlocksRaycasts;
}

void WorldCanvasClearOfBars::OnLateUpdate() {
    const Canvas* canvas = Canvas::RootOf(Owner());
    if (!canvas) return;
    // Entries whose object or group is gone must leave before Keep, which uses the group of a
    // found entry without checking it.
    std::erase_if(_held, [](const Held& each) { return !each.Floating || !each.Group; });
    GatherCovers();
    const Camera* camera = canvas->GetCamera();
    for (Object* child : Owner().Children()) {
        if (!child->IsActiveInHierarchy()) continue;
        if (Floats(*child)) {
            Keep(*child, camera);
            continue;
        }
        for (Object* floating : child->Children())
            if (floating->IsActiveInHierarchy()) Keep(*floating, camera);
    }
}

void WorldCanvasClearOfBars::GatherCovers() {
    _covers.clear();
    // The covers are already cleared here, so without a windows manager nothing is covered and
    // hidden elements fade back in.
    if (!_windows) return;
    // Each bar is looked for once, and again only once its window has been made anew.
    _found.resize(_bars.size());
    for (std::size_t i = 0; i < _bars.size(); ++i) {
        Ref<Object>& found = _found[i];
        // A reference is empty before the first find and after its bar is destroyed; if the window
        // does not exist yet, the search is repeated next frame.
        if (!found) {
            const Window* window = _windows->FindWindow(_bars[i].Window);
            found = window ? window->Owner().Find(_bars[i].Bar) : nullptr;
        }
        const Object* bar = found.Get();
        // A bar that is inactive or fully transparent hides nothing from the player, so it casts
        // no cover.
        if (!bar || !bar->IsActiveInHierarchy() || CanvasGroup::AlphaOf(*bar) <= 0) continue;
        const Canvas* canvas = Canvas::RootOf(*bar);
        if (!canvas) continue;
        const Camera* camera = canvas->GetCamera();
        // The bar's own rectangle spans gaps between its controls, where what floats may show; so does that of a
        // column within it, which shows nothing of its own.
        for (const Object* control : bar->Children()) {
            if (!control->IsActiveInHierarchy()) continue;
            if (control->Get<Graphic>()) {
                Cover(camera, *control);
                continue;
            }
            for (const Object* inner : control->Children())
                if (inner->IsActiveInHierarchy()) Cover(camera, *inner);
        }
    }
}

void WorldCanvasClearOfBars::Cover(const Camera* camera, const Object& control) {
    if (const Rect* rect = control.Get<Rect>()) _covers.push_back(ScreenArea(camera, *rect));
}

void WorldCanvasClearOfBars::Keep(Object& floating, const Camera* camera) {
    // It, and what its children hold out beyond it: a floating button stands over its pin.
    Area reach{Vec2(FloatMax), Vec2(-FloatMax)};
    if (const Rect* rect = floating.Get<Rect>()) reach = ScreenArea(camera, *rect);
    for (const Object* part : floating.Children())
        if (const Rect* rect = part->Get<Rect>(); rect && part->IsActiveInHierarchy())
            reach = reach.Enclosing(ScreenArea(camera, *rect));
    // A corner that a control clips is let be: it goes once a good part of it would be out of sight.
    const auto area = [](const Area& box) { return box.IsEmpty() ? 0.f : box.Size().x * box.Size().y; };
    // Each cover is weighed alone; shares under different controls are not added up. For a reach
    // of 100 by 50, or 5000 square pixels, the limit is 1000: an overlap of 30 by 50 hides it, one
    // of 10 by 50 does not.
    const bool covered = !reach.IsEmpty() && std::ranges::any_of(_covers, [&](const Area& cover) {
        return area(reach.Overlap(cover)) >= CoveredShare * area(reach);
    });

    auto held = std::ranges::find(_held, &floating, [](const Held& each) { return each.Floating.Get(); });
    if (held == _held.end()) {
        if (!covered) return;
        // The group is added only when an element is first covered, so those that never meet a bar
        // stay as they were. The entry then remains for the way back.
        auto& group = floating.Add<CanvasGroup>();
        held = _held.insert(_held.end(), {floating, group});
    }
    // Nothing to do if the wanted state is set and its fade is running or finished. A fade that
    // stopped halfway passes this test and is started again, so the alpha still reaches its end.
    if (held->Group->BlocksRaycasts == !covered && (held->Fade.IsPlaying() || held->Group->Alpha == (covered ? 0 : 1)))
        return;
    held->Group->BlocksRaycasts = !covered;
    held->Fade.Kill();
    // No starting value is given, so turning back in mid-fade continues from the current alpha.
    held->Fade = Tween::To(this, held->Group, &CanvasGroup::Alpha, covered ? 0.f : 1.f, _fadeSeconds).Unscaled();
}

void ToWorldAttacher::OnEnable() {
    if (_inspectorPreset) {
        // The preset overwrites whatever code had put in these two fields, on every enabling.
        AttachedTransform = _target;
        Offset = _inspectorOffset;
    }
    CameraRig::Updated().Subscribe(WhileEnabled(), [this](CameraRig& rig) { ForceUpdate(rig.OutputCamera()); });
}

void ToWorldAttacher::ForceUpdate(const Camera& camera) {
    const Canvas* canvas = Owner().GetInParents<Canvas>();
    if (!AttachedPosition && !AttachedTransform) return;
    const Vec3 point = (AttachedPosition ? *AttachedPosition : AttachedTransform->Position()) + Offset;

    if (canvas && canvas->IsOverlay()) {
        // An overlay is placed in screen pixels, so the shift is converted from canvas units: 10
        // units at a scale factor of 2 move it 20 pixels.
        Owner().SetPosition(camera.WorldToScreenPoint(point) + Vec3(CanvasShift * Canvas::ScaleFactor(), 0));
    } else if (!canvas || AttachedPosition || &RootOf(Owner()) == &RootOf(*AttachedTransform)) {
        Owner().SetPosition(point);
    } else {
        // The viewport runs from 0 to 1, so subtracting a half measures from the centre. On a
        // canvas 1920 wide, a point at 0.75 lands 480 units right of the centre, before the shift.
        const Vec2 fromCentre = Vec2(camera.WorldToViewportPoint(point)) - 0.5f;
        Rect::Of(Owner()).SetAnchoredPosition(fromCentre * Rect::Of(canvas->Owner()).Size() + CanvasShift);
    }
}

} // namespace greenhold
