#include "game/presentation/widgets/WorldCanvas.h"

#include "engine/di/Context.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"

namespace greenhold {
namespace {

const Object& RootOf(const Object& object) {
    return object.Parent() ? RootOf(*object.Parent()) : object;
}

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

void WorldCanvasScaler::OnEnable() {
    CameraRig::Updated().Subscribe(WhileEnabled(), [this](CameraRig& rig) {
        Owner().SetLocalScale(_worldCanvasSettings->ScaleCurve.Evaluate(rig.Owner().Position().y));
    });
}

void WorldCanvasSorting::OnUpdate() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const auto distance = [eye = camera->Owner().Position()](const Object* child) {
        return SqrLength(child->Position() - eye);
    };
    if (std::ranges::is_sorted(Owner().Children(), {}, distance)) return;
    std::vector<Object*> children = Owner().Children();
    std::ranges::stable_sort(children, {}, distance);
    for (int i = 0; i < std::ssize(children); ++i) children[i]->SetSiblingIndex(i);
}

void ToWorldAttacher::OnEnable() {
    if (_inspectorPreset) {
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
        Owner().SetPosition(camera.WorldToScreenPoint(point) + Vec3(CanvasShift * Canvas::ScaleFactor(), 0));
    } else if (!canvas || AttachedPosition || &RootOf(Owner()) == &RootOf(*AttachedTransform)) {
        Owner().SetPosition(point);
    } else {
        const Vec2 fromCentre = Vec2(camera.WorldToViewportPoint(point)) - 0.5f;
        Rect::Of(Owner()).SetAnchoredPosition(fromCentre * Rect::Of(canvas->Owner()).Size() + CanvasShift);
    }
}

} // namespace greenhold
