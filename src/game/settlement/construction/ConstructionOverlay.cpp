/*
 * Picks out the ground open to a moving building and marks what already stands there. Scene
 * injection hands over the area object, which must happen before the service initialises, since
 * that hides the area and makes the pool of holes. Each showing takes holes from the pool for
 * nearby colliders, and hiding gives them back. The zones test whether a footprint fits in their
 * polygon, using the same point test that other code can call.
 */
#include "game/settlement/construction/ConstructionOverlay.h"

#include "engine/physics/Physics.h"
#include "game/core/utility/Objects.h"
#include "game/core/utility/TemplatePool.h"
#include "game/presentation/camera/CameraUtils.h"
#include "game/settlement/construction/ConstructionSettings.h"

namespace greenhold::settlement {
namespace {

constexpr float HolesRadius = 70;
constexpr std::size_t MostHoles = 128;
// Serves twice: holes are laid at this height, and a collider whose top does not rise above it
// gets no hole.
constexpr float HoleHeight = 0.06f;

} // namespace

bool Covers(const PolygonShape& polygon, Vec3 point) {
    // In the polygon's own space its outline is flat, so dropping the third coordinate leaves the
    // position on the ground. Fewer than three points enclose nothing, so the answer is then no.
    const Vec2 local(polygon.Owner().InverseTransformPoint(point));
    return polygon.Points.size() >= 3 && PolygonUtility(polygon).IsPointInPolygon(local);
}

bool WatchTowerZone::IsInside(const Collider& collider) const {
    const Bounds bounds = collider.WorldBounds();
    const auto* box = dynamic_cast<const BoxCollider*>(&collider);
    // A box gives its own size, because its world bounds grow as it turns. A box of 4 by 2 turned
    // by 90 degrees has corners 2 and 1 from its centre, which the rotation below carries to 1 and
    // 2.
    const Vec3 half = (box ? box->Size() : bounds.Size()) / 2.f;
    const auto isInside = [&](float x, float z) {
        return Covers(Owner().Require<PolygonShape>(), bounds.Centre() + collider.Owner().Rotation() * Vec3(x, 0, z));
    };
    return isInside(-half.x, -half.z) && isInside(half.x, -half.z) && isInside(half.x, half.z) &&
           isInside(-half.x, half.z);
}

void WatchTowerZone::CheckContent() const {
    Owner().Require<PolygonShape>();
}

void TowersConstructionOverlay::Inject(ConstructionOverlay& overlay) {
    overlay.SetArea(*this);
}

void ConstructionOverlay::SetArea(TowersConstructionOverlay& area) {
    if (!_areaOverlay) _areaOverlay = area.Owner();
}

void ConstructionOverlay::Initialize() {
    if (!_areaOverlay) throw Error("The scene has no TowersConstructionOverlay");
    Hide(*_areaOverlay);
    _wholesPool = MakeTemplatePool(_settings.WholePrefab, *_areaOverlay);
}

std::vector<PolygonShape*> ConstructionOverlay::ShowOverlay() {
    const Vec3 centre = _areaOverlay->Position();
    std::vector<Collider*> colliders = Physics::OverlapSphere(centre, HolesRadius, LayerMask::Of({"Default"}));
    // The ground itself takes up no room.
    std::erase_if(colliders, [](const Collider* each) { return each->WorldBounds().Max.y <= HoleHeight; });
    // The nearest, since the cliffs alone could use up all the holes.
    std::ranges::stable_sort(colliders, {},
                             [&](const Collider* each) { return Distance(each->WorldBounds().Centre(), centre); });
    if (colliders.size() > MostHoles) colliders.resize(MostHoles);

    for (const Collider* collider : colliders) {
        const Bounds bounds = collider->WorldBounds();
        const Ref<RectangleShape> hole = _activeWholes.emplace_back(_wholesPool->Take());
        hole->Width = bounds.Size().x;
        hole->Height = bounds.Size().z;
        hole->Owner().SetPosition(SetY(bounds.Centre(), HoleHeight));
        hole->Owner().SetRotation(Euler({-90, EulerAngles(collider->Owner().Rotation()).y, 0}));
    }
    Show(*_areaOverlay);
    return _areaOverlay->GetAllInChildren<PolygonShape>();
}

void ConstructionOverlay::HideOverlay() {
    Hide(*_areaOverlay);
    // The list is emptied as it is read, so hiding twice returns no hole to the pool a second
    // time.
    for (const Ref<RectangleShape>& hole : std::exchange(_activeWholes, {})) _wholesPool->Return(hole);
}

REGISTER(TowersConstructionOverlay);
REGISTER(WatchTowerZone);

} // namespace greenhold::settlement
