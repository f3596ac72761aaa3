/*
 * Lists what can be built in a window and starts the building that the player picks. Loading fills
 * two lists, one with everything and one with what is available; before the opening animation the
 * transport part is moved to its place in both and the scroller is reloaded. The scroller knows
 * only a count, and cells are filled by index from the list that the filter selects, so any change
 * of list or filter needs a Reload. After the animation the window scrolls to a row and may
 * present the travel button.
 */
#include "game/settlement/construction/CraftWindow.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "game/core/saves/LocationCompleter.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/widgets/Switches.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/construction/ConstructionSettings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/CraftWindowItem.h"
#include "game/settlement/construction/DestructibleBuildings.h"

namespace greenhold::settlement {
namespace {

constexpr float ScrollSeconds = 0.6f;
constexpr float ClosedGoalHeight = 400;
constexpr float OpenGoalHeight = 500;

// Passed as a projection to the searches by group.
EstateGroup GroupOf(const EstateRecord* record) {
    return record->Estate->Group();
}

// The fifth tower has a place of its own.
bool IsPlacedByPlayer(const Estate& estate) {
    // Only the first level needs a place; higher levels of a tower are started straight away.
    return IsTower(estate.Group()) && estate.Group() != EstateGroup::WATCH_TOWER_5 && estate.GetLevel() == 1;
}

} // namespace

Rect& CraftWindow::TravelButton() const {
    return _travelButton->Owner().Require<Rect>();
}

void CraftWindow::Inject(ConstructionSite& constructionSite, BuildingMover& buildingsMover, LevelEstates& levelEstates,
                         DestructibleBuildings& destructibleBuildings, ConstructionPricesManager& pricesManager,
                         LocationCompleter& locationCompleter, CraftWindowMemory& memory) {
    _constructionSite = &constructionSite;
    _buildingsMover = &buildingsMover;
    _levelEstates = &levelEstates;
    _destructibleBuildings = &destructibleBuildings;
    _pricesManager = &pricesManager;
    _locationCompleter = &locationCompleter;
    _memory = &memory;
    // Building the part counts as news until the next opening animation has ended. The `|=` keeps
    // it when something else is finished in the meantime.
    constructionSite.Finished.Subscribe(
        this, [this](EstateRecord& record) { _isTravelNews |= GroupOf(&record) == EstateGroup::TRANSPORT_PART; });
}

const CraftWindow::Records& CraftWindow::ShownRecords() const {
    return _availableFilter->IsOn() ? _onlyAvailableRecords : _allRecords;
}

CraftWindowItem* CraftWindow::GetCraftWindowItemByEstate(const Estate& estate) const {
    // Null both when the shown list lacks the estate and when the scroller has no cell for its
    // index.
    const std::optional<int> index = IndexOf(estate);
    const Object* cell = index ? _scroller->CellAt(*index) : nullptr;
    return cell ? cell->Get<CraftWindowItem>() : nullptr;
}

void CraftWindow::SmoothJumpToIndex(const Estate& estate) {
    // Looks for the group, not the exact estate, because the list may hold another level of it.
    // Asked for level 3 while level 1 is listed, it scrolls to the row of level 1. A group that is
    // not listed leaves the window as it is.
    const auto entry = std::ranges::find(_allRecords, estate.Group(), GroupOf);
    if (entry == _allRecords.end()) return;
    // A cell that the filter of what is available hides is shown with the rest, rather than the list's top.
    if (!IndexOf(*(*entry)->Estate) && _availableFilter->IsOn()) {
        _availableFilter->SetStateSilently(false);
        Reload();
    }
    _scroller->JumpTo(IndexOf(*(*entry)->Estate).value_or(0), ScrollSeconds);
}

void CraftWindow::Validate() const {
    if (!_scroller || !_availableFilter || !_carIcon || !_levelGoalContainer || !_travelButton)
        throw Error("it needs a scroller, an availableFilter, a carIcon, a levelGoalContainer and a travelButton");
}

void CraftWindow::OnCreate() {
    _scroller->CellCreated.Subscribe(this, &CraftWindow::OnCellCreated);
    _scroller->Filling.Subscribe(this, &CraftWindow::FillCell);
    _availableFilter->Changed.Subscribe(this, &CraftWindow::Reload);
    _travelButton->GetButton().Clicked.Subscribe(this, [this] { _locationCompleter->TryTravel(); });
}

Task<> CraftWindow::LoadResources(Scope* operation) {
    co_await Window::LoadResources(operation);
    // Empties the scroller before the lists are rebuilt, so that no cell is filled from a list in
    // the making. The real count is set in BeforeAnimationPlay.
    _scroller->Reload(0);
    _availableFilter->SetStateSilently(true);
    FillRecords();
    // Takes the icon of the group's last record, so the group must not be empty.
    _carIcon->SetSprite(_levelEstates->GetAllGroup(EstateGroup::TRANSPORT_PART).back()->Icon());
    ShowTravelState();
}

void CraftWindow::BeforeAnimationPlay() {
    PositionCarPart(_allRecords);
    PositionCarPart(_onlyAvailableRecords);
    Reload();
    // Jumps before the window is seen when no scroll is to follow. Otherwise ScrollAfterOpening
    // does the moving.
    if (!_memory->CanAutoScroll && !ForcedEstate()) _scroller->JumpTo(FirstAvailableIndex());
}

void CraftWindow::AfterAnimationPlay() {
    // Not awaited, so the travel animation can run beside it; the scroll is bound to the window
    // being active.
    ScrollAfterOpening().Within(WhileActive());
    // The news is taken before travel is checked, so it is spent even when travel is not possible.
    if (std::exchange(_isTravelNews, false) && _locationCompleter->IsTravelAvailable()) PlayTravelAnimation();
}

void CraftWindow::FillRecords() {
    _allRecords.clear();
    for (EstateRecord* lead : _levelEstates->GetLeadRecords()) {
        // A ruined building is listed by the record that was built, to be rebuilt, rather than by
        // its lead record. Without a built record the lead stands in.
        EstateRecord* ruin = IsRuin(*lead) ? _levelEstates->GetCurrentBuiltRecord(GroupOf(lead)) : nullptr;
        auto* record = dynamic_cast<ConstructableEstateRecord*>(ruin ? ruin : lead);
        if (record && !record->Estate->HideInCraftMenu) _allRecords.push_back(record);
    }
    // Sorts by completion first and by Order second: a missing estate of order 5 comes before an
    // obtained one of order 1. Ruins count as missing, and equal keys keep the order of the lead
    // records.
    std::ranges::stable_sort(_allRecords, {}, [this](const EstateRecord* record) {
        return std::pair(_levelEstates->IsObtained(*record->Estate) && !IsRuin(*record), record->Order);
    });

    // Copied after the sort, so the shorter list has the same order.
    _onlyAvailableRecords = _allRecords;
    std::erase_if(_onlyAvailableRecords, [this](const EstateRecord* record) {
        return !_levelEstates->IsAvailableForBuild(*record) && !IsRuin(*record);
    });
}

// On top while it can be built, and otherwise just below the first screenful.
void CraftWindow::PositionCarPart(Records& records) const {
    const auto part = std::ranges::find(records, EstateGroup::TRANSPORT_PART, GroupOf);
    if (part == records.begin() || part == records.end()) return;

    ConstructableEstateRecord* record = *part;
    // With the first available row at 0 and 4 whole cells in view, a locked part goes to index 4,
    // the fifth row.
    const int index =
        _levelEstates->IsAvailableForBuild(*record) ? 0 : FirstAvailableIndex() + _scroller->WholeCellsInView();
    // A list too short for that place keeps the part where the sort put it.
    if (index >= std::ssize(records)) return;
    // Erasing ends the life of the iterator, which is why the record was copied out above. The
    // index counts in the shortened list: with 5 records and index 4, four remain and the part
    // goes to the end.
    records.erase(part);
    records.insert(records.begin() + index, record);
}

void CraftWindow::Reload() {
    _scroller->Reload(static_cast<int>(ShownRecords().size()));
}

void CraftWindow::OnCellCreated(Object& cell) {
    auto& item = cell.Require<CraftWindowItem>();
    item.BuildClicked.Subscribe(this, &CraftWindow::OnBuildClicked);
    item.MoveToClicked.Subscribe(this, &CraftWindow::SmoothJumpToIndex);
    item.CheatClicked.Subscribe(this, &CraftWindow::OnCheat);
}

void CraftWindow::FillCell(Object& cell, int index) const {
    ConstructableEstateRecord& record = *ShownRecords().at(index);
    // Named after what it builds, so that a script taps the row it means whatever rows come before it.
    cell.SetName(fmt::format("{}_{}", EnumName(record.Estate->Group()), record.Estate->GetLevel()));
    // The same test as in the sort, so the rows marked complete are the ones placed last.
    const bool isComplete = _levelEstates->IsObtained(*record.Estate) && !IsRuin(record);
    cell.Require<CraftWindowItem>().SetData(*_levelEstates, record, _pricesManager->GetPriceModificator(record),
                                            isComplete);
}

Task<> CraftWindow::ScrollAfterOpening() {
    co_await NextFrame();
    // A forced estate wins and leaves CanAutoScroll as it was, so the automatic scroll is kept for
    // a later opening.
    if (const Estate* forced = ForcedEstate())
        JumpToForcedPosition(*forced);
    else if (std::exchange(_memory->CanAutoScroll, false))
        _scroller->JumpTo(FirstAvailableIndex(), ScrollSeconds);
}

void CraftWindow::JumpToForcedPosition(const Estate& estate) {
    // Unlike SmoothJumpToIndex, this wants the exact estate and jumps without animation. If the
    // filter hides it, the filter is turned off first.
    if (!IndexOf(estate) && _availableFilter->IsOn()) {
        _availableFilter->SetStateSilently(false);
        Reload();
    }
    if (const std::optional<int> index = IndexOf(estate))
        _scroller->JumpTo(*index);
    else
        Log::Warning("JumpToForcedPosition: record for {} not found.", estate.Name());
}

void CraftWindow::OnBuildClicked(ConstructableEstateRecord& record) {
    if (!_constructionSite->CanStartConstruction(record)) return;

    // The site is asked again, since placing a tower takes the player a while.
    const auto start = [site = _constructionSite, &record] { site->TryStartConstruction(record); };
    // The callback holds the site and the record but not the window, which is asked to close below
    // while the player may still be choosing a place. The record has to outlive that choice.
    if (IsPlacedByPlayer(*record.Estate))
        _buildingsMover->StartMovingUnconstructed(*record.Estate, start);
    else
        start();
    TryClose();
}

void CraftWindow::OnCheat(ConstructableEstateRecord& record) {
    if (!_constructionSite->IsIdle()) return;
    _constructionSite->BuildImmediately_CHEATSONLY(record);
    TryClose();
}

// Fresh news is left for the animation to tell.
void CraftWindow::ShowTravelState() {
    const bool canTravel = _locationCompleter->IsTravelAvailable();
    // A finished vehicle shows the button, greyed while travel is not possible. If travel has just
    // become news, the button stays hidden and the panel low until PlayTravelAnimation.
    const bool isShown = _locationCompleter->IsVehicleFinished() && !(canTravel && _isTravelNews);
    _travelButton->Owner().SetActive(isShown);
    _travelButton->SetActive(isShown && canTravel);
    _levelGoalContainer->SetHeight(isShown ? OpenGoalHeight : ClosedGoalHeight);
}

void CraftWindow::PlayTravelAnimation() {
    CanvasGroup& fade = _travelButton->Owner().GetOrAdd<CanvasGroup>();
    // The panel grows from 0 to 0.8 s. The button is switched on at 0.6 s and fades in until 1.4
    // s, so the two overlap by 0.2 s. The end matches what ShowTravelState sets without animation.
    Tween::Sequence(this)
        .Insert(0, Tween::To(this, _levelGoalContainer, &Rect::Height, &Rect::SetHeight, OpenGoalHeight, 0.8f))
        .InsertCallback(0.6f,
                        [this] {
                            _travelButton->Owner().SetActive(true);
                            _travelButton->SetActive(true);
                        })
        .Insert(0.6f, Tween::To(this, fade, &CanvasGroup::Alpha, 1.f, 0.8f).From(0.f));
}

bool CraftWindow::IsRuin(const EstateRecord& record) const {
    return _destructibleBuildings->IsRuin(record.Estate->Group());
}

// Counts in the list that is shown, so the result changes with the filter. It is 0 when nothing
// qualifies, which makes the callers go to the top.
int CraftWindow::FirstAvailableIndex() const {
    const Records& shown = ShownRecords();
    const auto first = std::ranges::find_if(shown, [this](const EstateRecord* record) {
        return _levelEstates->IsAvailableForBuild(*record) || _destructibleBuildings->IsDead(GroupOf(record));
    });
    return first == shown.end() ? 0 : static_cast<int>(first - shown.begin());
}

std::optional<int> CraftWindow::IndexOf(const Estate& estate) const {
    const Records& shown = ShownRecords();
    // Compares addresses, so another level of the same group is not a match.
    const auto entry = std::ranges::find(shown, &estate, &EstateRecord::Estate);
    return entry == shown.end() ? std::nullopt : std::optional(static_cast<int>(entry - shown.begin()));
}

const Estate* CraftWindow::ForcedEstate() const {
    // A window opened without content and one whose content names no estate both give null, and
    // then the usual scrolling applies.
    const auto* content = Content<CraftWindowContent>();
    return content ? content->MoveForcedTo : nullptr;
}

REGISTER(CraftWindow);

} // namespace greenhold::settlement
