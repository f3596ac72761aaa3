/*
 * Grows and shrinks the green round the main building, and greens single pieces of land as their
 * triggers fire. Initialize puts the main area straight into its grown state, and shows each piece
 * finished or hides it behind a listener. When the building's view changes, Regrow shrinks the
 * area, waits and grows it again; VODEArea plays both from one timeline, which OnUpdate holds at
 * its middle.
 */
#include "game/settlement/green/GreenAreas.h"

#include <utility>

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "game/core/triggers/GameObserver.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/green/Biomes.h"
#include "game/settlement/green/EnvToggler.h"

namespace greenhold::settlement {
namespace {

// Where an area's timeline shows it grown.
constexpr float Grown = 0.5f;
constexpr float RegrowthDelay = 3;

} // namespace

REGISTER(VODESettings);
REGISTER(VODEArea);
REGISTER(VODEBuildingView);
REGISTER(MakeGreenAfterTrigger);

void VODEArea::MakeGreen(int level, bool immediately) {
    if (level < 0 || _levels.empty()) return;
    // Two levels bought within one regrowth would otherwise leave the first of them standing.
    MakeDirty(true);
    // With three levels, a level of 5 gives min(5, 2) = 2, the last one.
    _director = _levels[std::min<std::size_t>(level, _levels.size() - 1)];
    _director->Owner().SetActive(true);
    _setGreen = true;
    _director->Play(_timeline).SetNormalizedTime(immediately ? Grown : 0);
}

void VODEArea::MakeDirty(bool immediately) {
    if (!_director) return;
    _setGreen = false;
    // Clearing the director also puts OnUpdate to rest until the next MakeGreen.
    if (immediately)
        std::exchange(_director, nullptr)->Owner().SetActive(false);
    else
        _director->Play(_timeline).SetNormalizedTime(Grown);
}

void VODEArea::OnUpdate() {
    ClipState* timeline = _director ? _director->Current() : nullptr;
    if (!timeline) return;
    // Held here, as the timeline would otherwise run on into its shrinking half.
    if (_setGreen && timeline->NormalizedTime() >= Grown) timeline->SetSpeed(0);
    // The shrinking has played out, so the level's object can be switched off unseen.
    if (!_setGreen && timeline->NormalizedTime() >= 1) MakeDirty(true);
}

void VODEBuildingView::PlayExpandAnimation() {
    // A view may serve two levels in a row.
    _expandAnimation->SetActive(false);
    _expandAnimation->SetActive(true);
}

void MakeGreenAfterTrigger::MakeGreen(bool immediately) {
    Owner().SetActive(true);
    Owner().Require<ClipPlayer>().Play(_timeline).SetNormalizedTime(immediately ? 1 : 0);
}

void MakeGreenAfterTrigger::Inject(GreenAreas& areas) {
    areas.Add(*this);
}

void GreenAreas::Initialize() {
    // At level 0 the area is not even looked up, so a missing place does not throw here.
    if (const int level = _levelEstates.GetGroupLevel(EstateGroup::GEC); level > 0)
        GetMainArea().MakeGreen(level, true);
    _buildings.BuildingViewChanged.Subscribe(this, [this](EstateGroup group, Object& view) {
        if (group == EstateGroup::GEC) Regrow(view);
    });

    for (const Ref<MakeGreenAfterTrigger>& piece : std::exchange(_pieces, {})) {
        if (!piece) continue;
        if (_triggers.IsHappened(*piece->Trigger)) {
            piece->MakeGreen(true);
        } else {
            piece->MakeDirty();
            // The lambda holds its own copy of the reference, as the list taken by the exchange is
            // gone after the loop.
            _triggers.AddListener(*piece->Trigger, this, [piece] { piece->MakeGreen(false); });
        }
    }
}

VODEArea& GreenAreas::GetMainArea() const {
    const BuildingPlace* place = _buildings.GetBuildingPlace(EstateGroup::GEC);
    if (!place) throw Error("There is no place for {}", EstateGroup::GEC);
    return place->Owner().Require<VODEArea>();
}

Task<> GreenAreas::Regrow(Ref<Object> view) {
    // Read before the wait, so each run grows the level that stood when its view changed.
    const int level = _levelEstates.GetGroupLevel(EstateGroup::GEC);
    GetMainArea().MakeDirty(false);
    if (auto* building = view->Get<VODEBuildingView>()) building->PlayExpandAnimation();
    co_await Delay(RegrowthDelay);
    GetMainArea().MakeGreen(level, false);
}

} // namespace greenhold::settlement
