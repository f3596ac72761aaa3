/*
 * Carries a delivery order from source to destination in two states, each working through a
 * coroutine. Gathering picks a routine by the view it finds on the source, and hits of the
 * animation move units into the backpack until IsGatheringFinished says stop. It then sets
 * IsLoadingFinished on the order, which closes the gathering state and, once something lies in the
 * backpack, opens the delivering one. Both states compare their order with the harvester's current
 * one, so a replaced order stops the transfer.
 */
#include "game/settlement/survivors/CarryingStates.h"

#include "engine/base/Time.h"
#include "game/economy/supplies/StorageView.h"
#include "game/economy/supplies/SupplyView.h"
#include "game/settlement/logistics/SupplySpotViews.h"

namespace greenhold::settlement {
namespace {

// The least a unit may cost, in seconds. With a gathering time of 0 the time worked would never
// run out, and one hit would load the whole order; with this floor a second pays for about 100
// units.
constexpr float ShortestGatheringTime = 0.01f;
constexpr float WaterLevel = -0.46f;

// A storage's view sits somewhere inside its building, and the places are round the building.
const Object& PlaceOf(const Object& object) {
    const Object* place = &object;
    while (place->Parent() && !place->Get<IInteractable>()) place = place->Parent();
    return *place;
}

// For tools that run, such as a chain saw.
void SetRunning(const Ref<Object>& tool, bool isRunning) {
    if (!tool) return;
    if (auto* animation = tool->Get<ToolAnimation>()) isRunning ? animation->Play() : animation->Stop();
    // Stopping switches the effect's object off, so the search has to include inactive objects, or
    // the effect could not be found again to start it.
    if (auto* effect = tool->GetInChildren<ParticleSystem>(Inactive::Include)) effect->Owner().SetActive(isRunning);
}

} // namespace

SuppliesGathering::SuppliesGathering(INavAgent& navAgent, IHarvester& harvester, Storage& backpack,
                                     GatheringAnimator& animator, InGameSurvivor& survivor,
                                     SuppliesFactory& suppliesFactory, VFXFactory& vfxFactory)
    : WalkingState(navAgent),
      _harvester(harvester),
      _backpack(backpack),
      _animator(animator),
      _survivor(survivor),
      _suppliesFactory(suppliesFactory),
      _vfxFactory(vfxFactory) {}

void SuppliesGathering::Execute() {
    _order = _harvester.Order();
    if (_order->Source)
        StartCoroutineInState([this] { return Gather(); });
    else
        _harvester.SetDeliveryOrder(nullptr);
}

void SuppliesGathering::OnExit() {
    _animator.Stop();
    _animator.RemoveTool();
    WalkingState::OnExit();
    // Set only while water is being drawn. DrawWater empties it when it ends the interaction
    // itself, so the spot is stopped once on either way out.
    if (const auto view = std::exchange(_waterView, nullptr)) view->StopInteraction();
    // The state can be left after the last unit was taken but before Gather reached its last line;
    // the order must still count as loaded, or delivery would not begin.
    if (IsGatheringFinished()) _order->IsLoadingFinished = true;
}

Task<> SuppliesGathering::Gather() {
    if (!IsGatheringFinished()) {
        const Ref place = _order->Source->Transform();
        if (auto* tree = place->Get<TreeSupplySpotView>())
            co_await Chop(tree);
        else if (auto* water = place->Get<WaterSupplySpotView>())
            co_await DrawWater(water);
        else if (auto* spot = place->Get<CommonSupplySpotView>())
            co_await Mine(spot);
        else
            co_await PickUp(place);
    }
    _order->IsLoadingFinished = true;
}

Task<> SuppliesGathering::Chop(Ref<TreeSupplySpotView> tree) {
    while (!IsGatheringFinished()) {
        _animator.RemoveTool();
        co_await WalkTo(tree->Owner());
        const Ref tool = _animator.SetTool(_animator.Chop(false).Tool);
        co_await While([tree] { return tree->IsFallingProcess(); });

        const GatheringAnimation chop = _animator.Chop(tree->IsFallen());
        co_await End(_animator.PlayOnce(chop.EntryClip));
        SetRunning(tool, true);
        const Playing chopping = _animator.PlayWorkingAnimation(chop.Clip, WorkType::GatheringWood);
        chopping->OnHit(this, [this, tree, tool] {
            tree->Hit(_harvester.Position(), tool ? tool->Position() : _survivor.Position());
        });
        GatherOnHits(chopping, [tree] { return tree->Owner().Position() + Axis::Up * 2.f; });
        // A tree that starts to fall breaks the chopping off although units are still wanted; the
        // next round waits out the fall and takes the clips for a lying tree.
        co_await Until([this, tree] { return IsGatheringFinished() || tree->IsFallingProcess(); });

        SetRunning(tool, false);
        co_await End(_animator.PlayOnce(chop.ExitClip));
        _animator.Stop();
        // The tree has begun to fall: it is chopped up where it comes to lie.
        if (!IsGatheringFinished()) co_await Delay(0.2f);
    }
    co_await ItemsLanded();
}

Task<> SuppliesGathering::DrawWater(Ref<WaterSupplySpotView> spot) {
    co_await WalkTo(spot->Owner());
    _waterView = spot;
    spot->StartInteraction();
    const Ref can = spot->NeedJerrycanInHands ? _animator.SetTool(Tool::Jerrycan) : nullptr;
    co_await End(_animator.PlayWorkingAnimation(spot->StartAnimation, WorkType::GatheringWater, true));

    if (spot->TouchVfx && can)
        _vfxFactory.Create(VFXType::TouchWater, {can->Position().x, WaterLevel, can->Position().z}, NoRotation, true);
    GatherOnHits(_animator.PlayWorkingAnimation(spot->LoopAnimation, WorkType::GatheringWater),
                 [spot] { return spot->TakeItem(); });
    co_await GatheringFinished();

    std::exchange(_waterView, nullptr)->StopInteraction();
    _animator.RemoveTool();
    co_await End(_animator.PlayWorkingAnimation(spot->EndAnimation, WorkType::GatheringWater, true));
}

Task<> SuppliesGathering::Mine(Ref<CommonSupplySpotView> spot) {
    // Read before the walk, as the source may be gone by its end, and the type is still needed to
    // choose the clip.
    const SupplyType type = _order->Source->Type();
    co_await WalkTo(spot->Owner());
    const GatheringAnimation& mining = _animator.Gathering(type);
    SetRunning(_animator.SetTool(mining.Tool), true);
    const Playing playing = _animator.PlayWorkingAnimation(mining.Clip, GatheringWorkOf(type));
    playing->OnHit(this, [this, spot] { spot->Hit(_survivor.Position() + _survivor.Owner().Forward()); });
    GatherOnHits(playing, [spot] { return spot->Owner().Position() + Axis::Up; });
    co_await GatheringFinished();
    _animator.Stop();
}

Task<> SuppliesGathering::PickUp(Ref<Object> place) {
    const Vec3 start = place->Position();
    co_await WalkTo(PlaceOf(*place));
    const Playing pickup = _animator.PlayPickup();
    pickup->OnHit(this, [this, start] {
        while (!IsGatheringFinished()) TakeUnit(start);
    });
    co_await End(pickup);
    co_await ItemsLanded();
}

void SuppliesGathering::GatherOnHits(const Playing& animation, std::function<Vec3()> itemStart) {
    animation->OnHit(this, [this, itemStart, since = Time::Now()] {
        for (float worked = Time::Now() - since; !IsGatheringFinished(); TakeUnit(itemStart())) {
            float multiplicator = 1;
            // Each unit is paid for before it is taken, since TakeUnit stands in the loop's step.
            // With 2.5 seconds worked and 1 second a unit, worked goes to 1.5, 0.5 and -0.5, and
            // the hit yields two units.
            worked -= std::max(_harvester.GetGatheringTime(*_order->Source, multiplicator), ShortestGatheringTime);
            if (worked < 0) return;
        }
    });
}

void SuppliesGathering::TakeUnit(Vec3 itemStart) {
    _order->Source->Take(1);
    SupplyView& item = _suppliesFactory.Create(_order->Type());
    item.Owner().SetPosition(itemStart);
    _backpack.Put(item);
}

bool SuppliesGathering::IsGatheringFinished() const {
    if (_harvester.Order() != _order || !_order->Source || _order->Source->Count() <= 0) return true;
    // Units on their way count too, or hits would take more than fits. With 10 ordered, room for
    // 6, 4 landed and 2 incoming, the work is finished.
    return _backpack.CountWithIncoming() >= std::min(_order->Count, _backpack.Capacity());
}

PolledWait SuppliesGathering::GatheringFinished() const {
    return Until([this] { return IsGatheringFinished(); });
}

// Delivery looks at folded items only, so chopping and picking up wait here until nothing is on
// its way into the backpack.
PolledWait SuppliesGathering::ItemsLanded() const {
    return Until([this] { return _backpack.CountIncoming() == 0; });
}

bool SuppliesDelivering::CanExecute() {
    return _harvester.Order() && _harvester.Order()->IsLoadingFinished && _backpack.CountFolded() > 0;
}

// Holds the order by value, so it outlives being replaced at the harvester during the walk; the
// loop then sees the difference and moves nothing.
Task<> SuppliesDelivering::Deliver(std::shared_ptr<DeliveryOrder> order) {
    if (!order) co_return;
    const Ref<Storage> destination = order->Request->Destination;
    const Ref<Object> view = destination->Transform();
    co_await WalkTo(PlaceOf(*view));
    // The site may finish with the first item, and take its storage along.
    while (destination && order == _harvester.Order()) {
        SupplyView* item = _backpack.TryTake();
        if (!item) break;
        destination->Put(item);
    }
    order->IsUnloadFinished = true;
}

} // namespace greenhold::settlement
