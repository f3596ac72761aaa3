/*
 * Moves a construction site's pieces in and out and takes in the supplies brought to it. The
 * animator records the resting transforms of its object's children once, and the drop, the removal
 * and the reset all work from that record. A removal leaves a dirty flag behind, which makes the
 * next drop restore everything first. The view starts the drop and holds the height at which the
 * tables float.
 */
#include "game/settlement/construction/ConstructionSiteView.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/core/utility/Objects.h"
#include "game/economy/supplies/SuppliesTransitor.h"
#include "game/economy/supplies/SupplyView.h"
#include "game/settlement/construction/ConstructionSite.h"

namespace greenhold::settlement {
namespace {

constexpr float DropHeight = 200;
constexpr float DropInterval = 0.05f;
constexpr float LandingScale = 0.7f;

bool IsTagged(const Object& piece, std::string_view tag) {
    return piece.Name().find(tag) != std::string::npos;
}

} // namespace

Task<> ConstructionSiteStorageView::Put(Ref<SupplyView> item, Scope* flight) {
    // The item is used up after the transit has ended, so it stays whole while it flies.
    co_await _transitor->Transit(item, Owner(), flight);
    item->Utilize();
}

SupplyView* ConstructionSiteStorageView::TryGetLast() {
    throw Error("Nothing can be taken out of a construction site");
}

Task<> ConstructionAreaAnimator::Play() {
    // Reset also turns the colliders on, which the drop below does not do.
    if (_isDirty) Reset();
    const Tween sequence = Tween::Sequence(this);
    int index = 0;
    for (const auto& [piece, position, scale] : Defaults()) {
        // The index grows before the "-ignore" check, so a skipped child still leaves its gap of
        // 0.05 s. The third child starts at 0.1 s, and with a DropDuration of 0.5 it begins to
        // scale at 0.6 s.
        const float start = DropInterval * static_cast<float>(index++);
        if (IsTagged(*piece, "-ignore")) continue;

        piece->SetLocalPosition(SetY(position, DropHeight));
        // A scale of (1, 2, 1) becomes (1, 1.4, 1) with "-yscale" and (0.7, 1.4, 0.7) without it.
        piece->SetLocalScale(IsTagged(*piece, "-yscale") ? SetY(scale, scale.y * LandingScale) : scale * LandingScale);
        sequence.Insert(start, Tween::LocalMove(this, piece, position, _settings->DropDuration));
        sequence.Insert(start + _settings->DropDuration,
                        Tween::Scale(this, piece, scale, _settings->ScaleDuration).Ease(_settings->ScaleCurve));
    }
    co_await sequence;
}

Task<> ConstructionAreaAnimator::PlayRemove() {
    // Set before the wait, so a removal that is cut short still gets undone by the next Play.
    _isDirty = true;
    if (_doneFX) _doneFX->Play();
    const Tween sequence = Tween::Sequence(this);
    for (const TransformData& each : Defaults())
        if (!IsTagged(*each.Piece, "-ignore"))
            sequence.Insert(0, Tween::Scale(this, each.Piece, 0.f, _settings->FadeScaleDuration).Ease(Ease::InBack));
    co_await sequence;
}

void ConstructionAreaAnimator::Reset() {
    for (Collider* collider : Owner().GetAllInChildren<Collider>()) collider->SetEnabled(true);
    for (const auto& [piece, position, scale] : Defaults()) {
        piece->SetLocalPosition(position);
        piece->SetLocalScale(scale);
    }
    _isDirty = false;
}

void ConstructionAreaAnimator::ToggleDust(bool shown) {
    SafeSetActive(_dust, shown);
}

void ConstructionAreaAnimator::Validate() const {
    if (!_settings) throw Error("it needs settings");
}

const std::vector<ConstructionAreaAnimator::TransformData>& ConstructionAreaAnimator::Defaults() {
    // Filled on the first call and kept, so that call has to come before any piece is moved.
    // Children added later are not animated.
    if (_defaults.empty())
        for (Object* piece : Owner().Children())
            _defaults.push_back({piece, piece->LocalPosition(), piece->LocalScale()});
    return _defaults;
}

void ConstructionSiteView::PlayStart() {
    Owner().Require<ConstructionAreaAnimator>().Play();
}

void ConstructionSiteView::CheckContent() const {
    Owner().Require<ConstructionAreaAnimator>();
    if (!SuppliesContainer) throw Error("it needs a suppliesContainer");
}

// Measured before the pieces leave for the sky.
void ConstructionSiteView::OnCreate() {
    if (_height) return;
    // The box starts as a point at the object's own position. Models that span 1 to 5 above it
    // give a height of 5, not 4, and an object without renderers gives 0.
    Bounds models = Bounds::Around(Owner().Position(), Vec3(0));
    for (const Renderer* renderer : Owner().GetAllInChildren<Renderer>()) models.Include(renderer->WorldBox());
    _height = models.Size().y;
}

REGISTER(ConstructionSiteStorageView);
REGISTER(ConstructionAreaAnimatorSettings);
REGISTER(ConstructionAreaAnimator);
REGISTER(ConstructionSiteView);
void Workbench::Inject(ConstructionSite& site) {
    site.AddWorkbench(*this);
}

REGISTER(Workbench);

} // namespace greenhold::settlement
