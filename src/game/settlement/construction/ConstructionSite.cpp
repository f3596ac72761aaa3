/*
 * Carries one estate at a time from the first delivery to its purchase. A start sets the target,
 * puts up a site view and opens the storages, whose changes then move the site on from delivering
 * to construction. Workers' hits add time until the estate's building time is reached, and the
 * finish buys it, clears the site and returns to idle. Every change of state goes through one
 * setter that tells the listeners, who may act on the site at once, so fields are set before
 * events are raised.
 */
#include "game/settlement/construction/ConstructionSite.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/utility/Objects.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/effects/VFXFactory.h"
#include "game/settlement/actors/Interactables.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSettings.h"
#include "game/settlement/construction/DestructibleBuildings.h"

namespace greenhold::settlement {
namespace {

constexpr int CheapModePrice = 5;
// How far in front of a worker the blow lands.
constexpr float WorkEffectReach = 2.5f;

// Workers go on using these two while they are upgraded.
bool StaysStanding(EstateGroup group) {
    // For these the old view is neither hidden nor replaced by a rising one during the work.
    return group == EstateGroup::CAMPFIRE || group == EstateGroup::WORK_BENCH;
}

} // namespace

ConstructionSite::ConstructionSite(const ConstructionSettings& settings, Buildings& buildings, VFXFactory& vfxFactory,
                                   GameTimeService& gameTimeService, ConstructionPricesManager& pricesManager,
                                   LevelEstates& levelEstates)
    : _settings(settings),
      _buildings(buildings),
      _vfxFactory(vfxFactory),
      _gameTimeService(gameTimeService),
      _pricesManager(pricesManager),
      _levelEstates(levelEstates) {
    AddCheat(this, "cheap-construction", &ConstructionSite::SetCheapMode);
    // What the build menu's bolt does in developer mode, for the row at that place in the menu.
    AddCheat(this, "build-now", [this](int order) {
        for (EstateRecord* record : _levelEstates.GetAllRecords()) {
            auto* buildable = dynamic_cast<ConstructableEstateRecord*>(record);
            // Records that cannot be constructed are passed over, even when they hold the same
            // place in the menu.
            if (!buildable || record->Order != order) continue;
            if (!IsIdle()) throw Error("the site is busy with {}", _target->Estate->Name());
            return BuildImmediately_CHEATSONLY(*buildable);
        }
        throw Error("the build menu has no row {}", order);
    });
}

bool ConstructionSite::CanStartConstruction(const ConstructableEstateRecord& target) const {
    if (!IsIdle()) return false;
    const EstateGroup group = target.Estate->Group();
    // An upgrade must be exactly the group's lead record, so a later level cannot be started
    // early. A ruin is the other way in: there the record to build is the one already built.
    if (&_levelEstates.GetLeadRecord(group) == &target && _levelEstates.IsAvailableForBuild(target)) return true;
    return _destructibleBuildings && _destructibleBuildings->IsRuin(group) &&
           _levelEstates.GetCurrentBuiltRecord(group) == &target;
}

bool ConstructionSite::TryStartConstruction(ConstructableEstateRecord& target) {
    if (!CanStartConstruction(target)) return false;
    StartConstruction(target);
    return true;
}

void ConstructionSite::StartConstruction(ConstructableEstateRecord& target, const SuppliesAmountSDictionary& delivered,
                                         float craftedTime, int startTimeInSeconds) {
    // The order matters: the view and the storages both read the target, and the storages are
    // shown in the view's container. The state is still idle meanwhile, so a storage that changes
    // during its creation does not start the work.
    _target = &target;
    _startTimeInSeconds = startTimeInSeconds != 0 ? startTimeInSeconds : _gameTimeService.ElapsedSeconds;
    _currentSiteView = InitSiteView();
    CreateStorages(delivered);
    if (AreStoragesFull()) {
        SetConstructionState();
        // Comes after the state change, which sets the time to zero. A saved time that already
        // covers the building time finishes the site here.
        Craft(craftedTime, Vec3(0));
    } else {
        SetState(ConstructionState::Delivering);
    }
    Started.Raise();
}

void ConstructionSite::Craft(float time, Vec3 fromPosition) {
    if (_state != ConstructionState::Construction) return;

    // The direction is levelled after it is normalised, so the effect stays at the worker's own
    // height.
    const Vec3 towards = SetY(Normalized(_currentSiteView->Owner().Position() - fromPosition), 0);
    _vfxFactory.Create(VFXType::ConstructionSiteWork, fromPosition + towards * WorkEffectReach, NoRotation, true);

    SetCraftingTime(_craftingTime + time);
    if (_craftingTime >= _target->Time)
        Confirm();
    else if (_risingView)
        SetY(*_risingView, Lerp(_risingViewStartY, 0.f, _craftingTime / _target->Time));
}

bool ConstructionSite::IsReadyToConstructionOrAlreadyConstruction() const {
    if (_state != ConstructionState::Delivering) return _state == ConstructionState::Construction;
    // With room for 5, 3 landed and 2 in flight already count as ready here, whereas the work
    // itself waits until all 5 have landed.
    return std::ranges::all_of(
        _storages, [](const auto& each) { return each.second->CountWithIncoming() >= each.second->Capacity(); });
}

void ConstructionSite::AddConfirmationCallback(Scope* owner, ConfirmationCallback callback, int order) {
    // Inserting after equal orders keeps the list sorted and lets callbacks of the same order run
    // as they were added.
    _confirmationCallbacks.insert(std::ranges::upper_bound(_confirmationCallbacks, order, {}, &Confirmation::Order),
                                  {owner->WorkStamp(), std::move(callback), order});
}

void ConstructionSite::BuildImmediately_CHEATSONLY(ConstructableEstateRecord& target) {
    _target = &target;
    // Passes through the usual states without a site view or storages of its own, so listeners see
    // the same sequence as in a real construction.
    SetState(ConstructionState::Delivering);
    SetConstructionState();
    Confirm();
}

void ConstructionSite::AddWorkbench(Workbench& workbench) {
    _workbenches.emplace_back(&workbench);
}

ConstructionSiteView& ConstructionSite::InitSiteView() {
    const Estate& estate = *_target->Estate;
    BuildingPlace* place = _buildings.GetBuildingPlace(estate.Group());
    // Without a place, the workbench's own view is borrowed. It is not recorded as the site's, so
    // the finish leaves it standing.
    _isWorkbench = !place;
    if (_isWorkbench) {
        const auto active = std::ranges::find_if(
            _workbenches, [](const Ref<Workbench>& each) { return each && each->Owner().IsActiveInHierarchy(); });
        const Workbench* workbench = active != _workbenches.end() ? active->Get() : nullptr;
        if (!workbench) throw Error("{} has no building place, and the scene has no workbench", estate.Name());
        return *workbench->ConstructionSiteView;
    }

    const int level = estate.GetLevel();
    const TemplateOf<ConstructionSiteView>& site = place->GetLevelData(level).Site;
    // It takes the place's turn, so that one site fits all buildings of a size.
    ConstructionSiteView& view = Instantiate(site, place->Owner().Position(), place->Owner().Rotation());
    _siteView = view.Owner();
    view.PlayStart();
    auto* proxy = place->Owner().GetInParents<ProxyInteractable>();
    // While the site stands, the place's interactions are directed to it.
    if (auto* interactable = _siteView->Get<IInteractable>(); interactable && proxy) proxy->SetTarget(*interactable);

    if (!StaysStanding(estate.Group()) && _buildings.NeedRebuildBuildingView(*place, level)) {
        SafeSetActive(_buildings.GetView(*place), false);
        CreateNewBuildingView(*place, level);
    }
    return view;
}

void ConstructionSite::CreateNewBuildingView(BuildingPlace& place, int level) {
    // Sinks the new view by its highest point above height zero, so that it starts out of sight: a
    // top at 6 gives a start of -6.
    _risingView = _buildings.InstantiateBuildingView(place, level);
    float top = 0;
    for (const Collider* collider : _risingView->GetAllInChildren<Collider>())
        top = std::max(top, collider->WorldBounds().Max.y);
    // Roofs and masts stand above what nobody walks through.
    for (const Renderer* model : _risingView->GetAllInChildren<Renderer>())
        top = std::max(top, model->WorldBox().Max.y);
    _risingViewStartY = -top;
    SetY(*_risingView, _risingViewStartY);
}

void ConstructionSite::CreateStorages(const SuppliesAmountSDictionary& delivered) {
    for (const auto& [type, price] : _pricesManager.GetPrice(*_target)) {
        const int* held = delivered.Find(type);
        // In cheap mode a price of 12 becomes 5, and one of 3 stays 3. A supply missing from the
        // deliveries starts at 0, and delivered kinds that the price does not name are ignored.
        const int capacity = _isCheapMode ? Clamp(price, 0, CheapModePrice) : price;
        Storage& storage = *(_storages[type] = std::make_unique<Storage>(type, held ? *held : 0, capacity));
        storage.Changed.Subscribe(this, &ConstructionSite::OnStorageChanged);
        storage.SetView(*_currentSiteView->SuppliesContainer);
    }
}

bool ConstructionSite::AreStoragesFull() const {
    // True without any storages, so an estate that costs nothing goes straight to construction.
    return std::ranges::all_of(_storages,
                               [](const auto& each) { return each.second->Count() >= each.second->Capacity(); });
}

// An item that lands after the work has begun must not begin it again.
void ConstructionSite::OnStorageChanged() {
    if (_state == ConstructionState::Delivering && AreStoragesFull()) SetConstructionState();
}

void ConstructionSite::SetConstructionState() {
    // Reset before the state is announced, so listeners do not read the time of the previous
    // construction.
    SetCraftingTime(0);
    SetState(ConstructionState::Construction);

    const AudioClip* clip = _target->Estate->CraftingSound;
    // There may be no view when the building is made at once, and a sound that is already playing
    // is kept rather than doubled.
    if (!_currentSiteView || _sound || !clip) return;
    AudioSource& sound = Instantiate(_settings.SoundPrefab, _currentSiteView->Owner().Position(), NoRotation);
    sound.Clip = clip;
    sound.Play();
    _sound = sound.Owner();
}

Task<> ConstructionSite::Confirm() {
    SetState(ConstructionState::Confirmation);
    // Bought while the site is not idle, so nothing that reacts to the purchase can pass the check
    // for a new start before this one is cleared away.
    _levelEstates.Buy(*_target->Estate);
    Finish();
    // The site is idle by now and may be building again while these are awaited. The list is
    // copied because a callback may add another, and each owner is checked just before its turn,
    // since it may have gone during an earlier wait.
    for (const Confirmation& each : std::vector(_confirmationCallbacks))
        if (each.Owner.IsCurrent()) co_await each.Call();
}

void ConstructionSite::Finish() {
    for (const auto& [type, storage] : _storages) storage->Dispose();
    // Kept until the next finish instead of being freed here, as one of them may still be in the
    // middle of the call that led to this.
    _spentStorages = std::exchange(_storages, {});
    // Each reference is cleared before its object is destroyed, and those that are empty are
    // skipped.
    for (Ref<Object>* own : {&_sound, &_risingView, &_siteView})
        if (const Ref<Object> object = std::exchange(*own, {})) Destroy(*object);

    // A listener may start the next construction.
    ConstructableEstateRecord& record = *_target;
    // Recorded before the state is announced, so listeners already find it among the finished. The
    // local reference keeps the event below on this record even if one of them has set a new
    // target.
    _finished.push_back(&record);
    SetState(ConstructionState::Idle);
    Finished.Raise(record);
}

void ConstructionSite::SetState(ConstructionState state) {
    _state = state;
    StateChanged.Raise(state);
}

void ConstructionSite::SetCraftingTime(float time) {
    _craftingTime = time;
    TimeUpdated.Raise(time);
}

} // namespace greenhold::settlement
