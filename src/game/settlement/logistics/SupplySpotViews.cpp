/*
 * Shows supply spots being used up: rocks and trees lose parts as Progress drops, and water places
 * tell where a taken unit appears. A tree follows its spot's Changed and Reseted through
 * UpdateState, which shows the parts, poses the trunk or starts Fall, and swaps the two
 * interactables. Hits add only effects, sounds and a wobble, and leave the charges alone. Wobble
 * and fall both turn _view, so they must not run together.
 */
#include "game/settlement/logistics/SupplySpotViews.h"

#include "engine/async/Waits.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "game/core/utility/Morphs.h"
#include "game/economy/supplies/StorageView.h"
#include "game/presentation/effects/VFXFactory.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/settlement/green/Biomes.h"
#include "game/settlement/logistics/SupplySpot.h"

namespace greenhold::settlement {
namespace {

// Weights of the trunk's one morph.
constexpr float DryWood = 0;
constexpr float GreenWood = 50;
constexpr float FelledWood = 100;

// There and back together; Wobble gives each way half of it.
constexpr float WobbleSeconds = 0.6f;
// The trunk leans by one part in this many.
constexpr float WobbleStiffness = 7;

} // namespace

REGISTER(CommonSupplySpotView);
REGISTER(TreeSupplySpotView);
REGISTER(WaterSupplySpotView);
REGISTER(JerrycanSupplySpotView);

void CommonSupplySpotView::Inject(VFXFactory& vfxFactory, Feedbacks& feedbacks) {
    _vfxFactory = &vfxFactory;
    _feedbacks = &feedbacks;
}

void CommonSupplySpotView::OnCreate() {
    _spot->Changed.Subscribe(this, [this] { ShowShare(_parts, _spot->Progress()); });
}

void CommonSupplySpotView::Hit(Vec3 hitPosition) {
    _vfxFactory->Create(VFXType::RocksHit, hitPosition, NoRotation, true);
    _feedbacks->PlayAtPosition(_feedbackType, Owner().Position());
}

void TreeSupplySpotView::Inject(VFXFactory& vfxFactory, Feedbacks& feedbacks) {
    _vfxFactory = &vfxFactory;
    _feedbacks = &feedbacks;
}

void TreeSupplySpotView::OnCreate() {
    // A tree that was left lying is found lying, rather than seen to fall as the game starts.
    _spot->Changed.Subscribe(this, [this] { UpdateState(!_hasStarted, _spot->Progress()); });
    _spot->Reseted.Subscribe(this, &TreeSupplySpotView::SetNew);
    _biomeReactor->Changed.Subscribe(this, &TreeSupplySpotView::UpdateWood);
}

// If the top renderer's object is not among the parts, the search stops at the end and the
// threshold comes out as 1. Emptiness is tested first, because StandThreshold reads back().
void TreeSupplySpotView::CheckContent() const {
    if (_woodRenderers.empty() || StandThreshold() >= 1) throw Error("The trunk's renderers must be among the parts");
}

// With 10 parts and the top of the trunk at index 3 this is 0.3, so a tree of 5 charges stands at
// 2 (0.4) and falls at 1 (0.2).
float TreeSupplySpotView::StandThreshold() const {
    const auto top = std::ranges::find(_parts, Ref(&_woodRenderers.back()->Owner()));
    return static_cast<float>(top - _parts.begin()) / static_cast<float>(_parts.size());
}

bool TreeSupplySpotView::IsFallen() const {
    return !IsStand(_spot->Progress());
}

// Each wood renderer stands for one part, so more shown parts than that means some of the crown is
// left.
bool TreeSupplySpotView::HasLeaves() const {
    const auto shown = std::ranges::count_if(_parts, [](const auto& part) { return part->IsActiveInHierarchy(); });
    return shown > std::ssize(_woodRenderers);
}

// When not immediate, only the step from standing to lying moves the tree, so chopping a lying
// trunk does not replay the fall. A refill does not raise it here either: its Changed shows the
// parts again, and Reseted then stands the tree up through SetNew.
void TreeSupplySpotView::UpdateState(bool immediately, float progress) {
    ShowShare(_parts, progress);
    const bool stands = IsStand(progress);
    if (immediately) {
        // A fall still running would go on moving _view after the pose is set.
        _fallingSequence.Kill();
        _view->SetLocalPosition(stands ? Vec3(0) : _layingPosition);
        _view->SetLocalRotation(stands ? NoRotation : _layingRotation);
        UpdateWood();
    } else if (IsStand(_prevProgress) && !stands) {
        Fall();
    }
    _standingInteractable->SetActive(stands);
    _layingInteractable->SetActive(!stands);
    _prevProgress = progress;
}

void TreeSupplySpotView::UpdateWood() {
    const float weight = IsFallen() ? FelledWood : _biomeReactor->IsGreen() ? GreenWood : DryWood;
    const float seconds = !_hasStarted || _biomeReactor->IsImmediately() ? 0 : 0.4f;
    for (const auto& wood : _woodRenderers) MorphTo(this, *wood, weight, seconds);
}

void TreeSupplySpotView::Fall() {
    _feedbacks->PlayAtPosition(FeedbackType::TreeFalling, Owner().Position());
    const float start = _wobble.Remaining() * 0.5f;
    _fallingSequence =
        Tween::Sequence(this)
            .InsertCallback(start, [this] { Tween::KillAll(_view); })
            .Insert(start, Tween::LocalMove(this, _view, _layingPosition, _fallingDuration).Ease(Ease::InOutCubic))
            .Insert(start, Tween::LocalRotate(this, _view, _layingRotation, _fallingDuration).Ease(_fallingCurve));
    for (const auto& wood : _woodRenderers)
        _fallingSequence.Insert(start + _fallingDuration * 0.5f,
                                MorphTween(this, *wood, FelledWood, _fallingDuration * 0.4f));
}

void TreeSupplySpotView::Hit(Vec3 from, Vec3 hitPosition) {
    if (HasLeaves() && _biomeReactor->IsGreen())
        _vfxFactory->Create(VFXType::TreeLeafs, _view->Position(), LookRotation(from - _view->Position()), true);
    else
        _vfxFactory->Create(VFXType::WoodChopping, hitPosition, NoRotation, true);
    if (!_fallingSequence.IsActive() && !IsFallen()) Wobble(from);
}

// Leans the tree away from the hit and keeps its heading. For a level hit along x, up is (1, 7, 0)
// normalized, about 8 degrees off vertical, and the double cross product leaves the part of
// Forward at right angles to it.
void TreeSupplySpotView::Wobble(Vec3 from) {
    const Vec3 away = Normalized(_view->Position() - from);
    const Vec3 up = Normalized(Vec3(away.x, WobbleStiffness, away.z));
    const Vec3 forward = glm::cross(glm::cross(up, Owner().Forward()), up);
    // A wobble goes back to where it began, so one that began inside another would leave the tree leaning.
    Tween::CompleteAll(_view);
    _wobble = Tween::Rotate(this, _view, LookRotation(forward, up), WobbleSeconds / 2).Loops(2, Loop::Yoyo);
    _feedbacks->PlayAtPosition(FeedbackType::HitTree, Owner().Position());
}

Vec3 WaterSupplySpotView::TakeItem() {
    return _takePosition->Position();
}

void JerrycanSupplySpotView::StartInteraction() {
    _player->Play(_tapClip);
    // Stops a shrink left over from StopInteraction, whose OnComplete would hide the jerrycan
    // again.
    Tween::KillAll(_jerrycan);
    _jerrycan->SetActive(true);
    Tween::Scale(this, _jerrycan, 1.f, 0.3f).From(0).Ease(Ease::OutBack);
}

Vec3 JerrycanSupplySpotView::TakeItem() {
    // Growth is finished first, since the yoyo returns to the scale it starts from.
    Tween::CompleteAll(_jerrycan);
    Tween::Scale(this, _jerrycan, 0.f, 0.2f).Loops(2, Loop::Yoyo);
    return _jerrycan->Position();
}

void JerrycanSupplySpotView::StopInteraction() {
    _player->Stop();
    Tween::KillAll(_jerrycan);
    Tween::Scale(this, _jerrycan, 0.f, 0.3f).OnComplete([this] { _jerrycan->SetActive(false); });
}

} // namespace greenhold::settlement
