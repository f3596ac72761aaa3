/*
 * Moves the golem's loose parts onto their places and swaps meshes on the finished model. SetPart
 * pairs a loose part with its place by child index, then either snaps it there or plays one
 * sequence of jump, turn and screw that the caller can await. Parts are moved but stay children of
 * the loose container, so hiding by index and switching off the whole container still reach the
 * installed ones.
 */
#include "game/settlement/golem/GolemPlatform.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/settlement/golem/GolemWindow.h"

namespace greenhold::settlement {
namespace {

constexpr float AppearSeconds = 0.8f;
constexpr float AppearStagger = 0.15f;

} // namespace

REGISTER(Golem);
REGISTER(GolemPlatform);

void Golem::Validate() const {
    if (_source.size() != _replaceParts.size()) throw Error("it needs as many replaceParts as source meshes");
    for (const Ref<Renderer>& mesh : _source)
        if (!mesh) throw Error("every source mesh needs a renderer");
}

void Golem::ReplacePart(int index) {
    // Validate keeps both lists the same length, so one bounds check covers the two.
    if (index < 0 || index >= PartsCount() || !_source[index]) return;
    _source[index]->Model = _replaceParts[index];
}

void GolemPlatform::Validate() const {
    if (!_partsContainer || !_constructedPartsContainer) throw Error("it needs a partsContainer and its places");
    if (!_blueprintPrefab) throw Error("it needs a blueprintPrefab");
    if (_flyingTime <= 0 || _screwingTime <= 0) throw Error("flyingTime and screwingTime must be above 0");
}

Task<> GolemPlatform::SetPart(int index, bool isImmediately) {
    if (index < 0 || index >= _partsContainer->ChildCount() || index >= _constructedPartsContainer->ChildCount())
        co_return;
    // Held as a Ref because the landing callback runs later and has to check that the part still
    // exists.
    const Ref<Object> part = &_partsContainer->Child(index);
    const Object& place = _constructedPartsContainer->Child(index);
    const Vec3 position = place.Position();
    const Quat rotation = place.Rotation();
    if (isImmediately) {
        part->SetPosition(position);
        part->SetRotation(rotation);
        co_return;
    }
    // With the default times the turn ends at 0.5 s, just as the screwing starts; the jump lands
    // at 1 s and the screwing ends at 2.5 s.
    const Vec3 angles = EulerAngles(rotation);
    Tween sequence = Tween::Sequence(this);
    sequence.Insert(0, Tween::Jump(this, part, position, _jumpPower, 1, _flyingTime).OnComplete([this, part, rotation] {
        if (_vfx) _vfx->Play();
        if (part) part->SetRotation(rotation);
    }));
    sequence.Insert(0, Tween::Rotate(this, part, angles, _flyingTime * 0.5f));
    // Part 0 has no screwing, so its sequence is over when it lands.
    if (index > 0) {
        // The first level's arms screw in sideways, everything else about its upright.
        const Vec3 screw = index == 2 || index == 3 ? Vec3{360, 0, 0} : Vec3{0, 360, 0};
        sequence.Insert(
            _screwingDelay,
            Tween::Rotate(this, part, angles + screw, _screwingTime, Turn::Beyond360).Ease(Ease::InOutBack));
    }
    co_await sequence;
}

void GolemPlatform::PlayAppearAnimation() {
    for (int i = 0; i < _partsContainer->ChildCount(); ++i) {
        Object& part = _partsContainer->Child(i);
        // Read before the scale is zeroed, as it is what the part grows back to. Part 3, for
        // example, starts after 0.45 s and is full size at 1.25 s.
        const Vec3 scale = part.LocalScale();
        part.SetLocalScale(0);
        Tween::Scale(this, &part, scale, AppearSeconds)
            .Ease(Ease::OutBack)
            .Delay(static_cast<float>(i) * AppearStagger);
    }
}

void GolemPlatform::HidePart(int index) {
    if (index >= 0 && index < _partsContainer->ChildCount()) _partsContainer->Child(index).SetActive(false);
}

void GolemPlatform::TurnOffParts() {
    _partsContainer->SetActive(false);
}

} // namespace greenhold::settlement
