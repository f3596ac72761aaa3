/*
 * Runs the battle's helpers, the speed-up and the companions, on charges that are saved between
 * battles. The data holder keeps the charges, the distributor decides which buttons show and what
 * a click does, and an activator per kind carries out the effect. A click or a finished ad puts
 * the item's id into _activeRewarded; TryActivate reads that set at each change of state to apply
 * what fits the new phase, and Use spends a charge for its ids as the run starts. Charges and the
 * active set are separate, so an item can have charges left and still be switched off.
 */
#include "game/battle/run/rewarded/GameplayRewarded.h"

#include <typeinfo>

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "game/battle/run/BattleTutorials.h"
#include "game/battle/run/BossFightStates.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/OpeningStates.h"
#include "game/battle/run/ResultStates.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/run/rewarded/AdditionalHeroes.h"
#include "game/battle/run/rewarded/GameplayRewardedButton.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/Conditions.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold::battle {

REGISTER(GameplaySpeedUpRewardedItemData);
REGISTER(GameplayRewardedItemsConfig);

namespace {

using namespace std::chrono_literals;

// The exact phase, not one derived from it; none is no phase.
template <class State>
bool Is(const GameState* state) {
    return state && typeid(*state) == typeid(State);
}

// The countdown counts as running too; HasRunStarted is the narrower test, for the run alone.
bool IsRunState(const GameState* state) {
    return Is<PreGameplayState>(state) || Is<GameplayState>(state);
}

} // namespace

void GameplayRewardedItemData::Validate() const {
    if (!ButtonPrefab) throw Error("buttonPrefab is needed");
    if (AvailableFromLocation < 1) throw Error("availableFromLocation counts from 1");
}

// A speed-up chosen during squad building takes hold with the countdown. The one-argument form
// below, used for clicks, also allows the run itself.
bool GameplaySpeedUpRewardedItemData::CanActivate(const GameState*, const GameState* to) const {
    return Is<PreGameplayState>(to);
}

bool GameplaySpeedUpRewardedItemData::CanActivate(const GameState* current) const {
    return IsRunState(current);
}

// The boss's preparation is among these, so the run's speed is not carried into that phase.
bool GameplaySpeedUpRewardedItemData::CanDeactivate(const GameState*, const GameState* to) const {
    return Is<PreVictoryState>(to) || Is<GameOverState>(to) || Is<PrepareBossFightState>(to);
}

void GameplaySpeedUpRewardedItemData::Validate() const {
    GameplayRewardedItemData::Validate();
    // The multiplier becomes the time scale, where 0 would stand for a pause, as it does during an
    // ad.
    if (Multiplier <= 0) throw Error("multiplier must be above 0");
}

void GameplayRewardedItemsConfig::Validate() const {
    if (AvailableForBattlesCount < 1) throw Error("availableForBattlesCount must be at least 1");
    for (const GameplayRewardedItemData* item : Items) {
        // Must come before the checks below, which use the item. The distributor's loops over
        // Items rely on it as well and do not test for null.
        if (!item) throw Error("every item is needed");
        // What makes an item work is chosen by its kind, which must be the kind of its data.
        const bool known = item->Type == GameplayRewardedType::SpeedMultiplier
                               ? dynamic_cast<const GameplaySpeedUpRewardedItemData*>(item) != nullptr
                               : dynamic_cast<const AdditionalHeroRewardedItemData*>(item) != nullptr;
        if (!known) throw Error("{}: its data is not of its kind", item->Id());
        // The item finds itself once, so a count above 1 means a second entry with its id. The
        // null test on each is needed because entries further down have not been checked yet.
        if (std::ranges::count_if(Items, [item](const auto* each) { return each && each->Id() == item->Id(); }) > 1)
            throw Error("{} is listed twice", item->Id());
    }
    // Compares addresses: a level or a tutorial must point to the very object in Items, and one
    // with an equal id does not pass. IsListedFor matches in the same way.
    const auto listed = [this](const GameplayRewardedItemData* item) {
        return std::ranges::find(Items, item) != Items.end();
    };
    for (const auto* map : {&AutoUseLevels, &FreeUsage})
        for (const auto& [level, item] : *map)
            if (!listed(item)) throw Error("level {}: its item is not among the items", level);
    for (const GameplayRewardedItemTutorialData& tutorial : Tutorials) {
        if (!tutorial.StartCondition) throw Error("every tutorial needs a startCondition");
        // Items holds no null at this point, so a tutorial with no item fails here too.
        if (!listed(tutorial.Item)) throw Error("every tutorial needs an item of the items");
    }
}

GameplayRewardedDataHolder::GameplayRewardedDataHolder(ISaveLoad& saves)
    : _saves(saves), _data(saves.Load(SaveKey, GameplayRewardedSaveData{})) {}

// Creates the record if there is none, and replaces the count instead of adding to it: with 1
// left, setting 3 gives 3. AdsUsed keeps its value.
void GameplayRewardedDataHolder::Set(const std::string& id, int battlesCount) {
    GameplayRewardedSaveItemData& item = _data.Items[id];
    item.AvailableCount = battlesCount;
    item.UnlockTime = Time::LocalNow() - 2h;
    Save();
}

// Does nothing without a record, so Set has to come first, as in OnAdSucceeded.
void GameplayRewardedDataHolder::SaveAdsUsed(const std::string& id) {
    if (GameplayRewardedSaveItemData* item = _data.Items.Find(id)) {
        item->AdsUsed = true;
        Save();
    }
}

const GameplayRewardedSaveItemData* GameplayRewardedDataHolder::GetItemData(const std::string& id) const {
    return _data.Items.Find(id);
}

int GameplayRewardedDataHolder::GetBattlesCount(const std::string& id) const {
    const GameplayRewardedSaveItemData* item = GetItemData(id);
    return item ? item->AvailableCount : 0;
}

// An unknown item gets a moment already past, so that it does not look locked.
DateTime GameplayRewardedDataHolder::GetUnlockTime(const std::string& id) const {
    const GameplayRewardedSaveItemData* item = GetItemData(id);
    return item ? item->UnlockTime : Time::LocalNow() - 1min;
}

std::set<std::string> GameplayRewardedDataHolder::GetAvailableItems() const {
    std::set<std::string> available;
    for (const auto& [id, item] : _data.Items)
        if (item.AvailableCount >= 1) available.insert(id);
    return available;
}

// The item must already have a record. The distributor keeps to this: it gets here either right
// after Set or from a click handler given only to items with charges. At 0 nothing is taken and
// nothing is saved.
void GameplayRewardedDataHolder::TryUseItem(const GameplayRewardedItemData& item) {
    GameplayRewardedSaveItemData& saved = _data.Items.At(item.Id());
    if (saved.AvailableCount <= 0) return;
    --saved.AvailableCount;
    Save();
}

// Ids without charges are passed over, so no count falls below 0. One save covers all the changes.
void GameplayRewardedDataHolder::TryUseItems(const std::set<std::string>& activeItems) {
    for (auto& [id, item] : _data.Items)
        if (activeItems.contains(id) && item.AvailableCount > 0) --item.AvailableCount;
    Save();
}

void GameplayRewardedDataHolder::Save() {
    _saves.Save(SaveKey, _data);
}

void GameplaySpeedUpMultiplier::Activate(const GameplayRewardedItemData& item) {
    // The kind is tested first because the cast to a reference throws on data of another kind.
    if (item.Type != GameplayRewardedType::SpeedMultiplier) return;
    Time::SetScale(dynamic_cast<const GameplaySpeedUpRewardedItemData&>(item).Multiplier);
}

// The scale is one value for the whole game, so this returns it to 1 whichever item is given.
void GameplaySpeedUpMultiplier::Deactivate(const GameplayRewardedItemData&) {
    Time::SetScale(1);
}

GameplayRewardedDistributor::GameplayRewardedDistributor(const GameplayRewardedItemsConfig& config,
                                                         GameplayRewardedDataHolder& data, UIFactory& ui,
                                                         const BattleLevelsProgression& progression,
                                                         GameplaySpeedUpMultiplier& speedUp,
                                                         AdditionalHeroesDistributor& heroes,
                                                         ConditionsState& conditions)
    : _config(config),
      _data(data),
      _ui(ui),
      _progression(progression),
      _speedUp(speedUp),
      _heroes(heroes),
      _conditions(conditions) {}

// Both may be null: without states Current gives null and no phase matches, and without tutorials
// no tutorial button is offered.
void GameplayRewardedDistributor::Inject(GameStatesManager& states, BattleTutorialsManager* tutorials) {
    _states = &states;
    _tutorials = tutorials;
}

// Later phases arrive through the subscription; TryAutoUse deals with the phase that is current
// already, for which no change need follow.
void GameplayRewardedDistributor::Initialize() {
    if (_states) _states->StateChanged.Subscribe(this, &GameplayRewardedDistributor::TryActivate);
    FillFromLocation();
    TryAutoUse();
}

void GameplayRewardedDistributor::Dispose() {
    // Ends the loop of StartTimer, which does not end by itself.
    _refreshing.CancelWork();
    // A speed-up, or the pause of an ad, that the battle leaves with must not follow the player home.
    Time::SetScale(1);
}

GameState* GameplayRewardedDistributor::Current() const {
    return _states ? _states->CurrentState() : nullptr;
}

bool GameplayRewardedDistributor::IsRunning() const {
    return IsRunState(Current());
}

bool GameplayRewardedDistributor::HasRunStarted() const {
    return Is<GameplayState>(Current());
}

// Gives the first charges of items that need no condition, and only past their own location: an
// item available from location 2 is passed over at index 1, as 2 < 2 fails, and given at index 2,
// as 2 < 3. An item the holder already has is left alone, so spent charges do not come back with
// the next battle.
void GameplayRewardedDistributor::FillFromLocation() {
    for (const GameplayRewardedItemData* item : _config.Items)
        if (item->AvailableFromLocation < _progression.CurrentLocationIndex() + 1 && !item->IsConditionRequired &&
            !_data.HasItem(item->Id()))
            _data.Set(item->Id(), _config.AvailableForBattlesCount);
}

void GameplayRewardedDistributor::TryAutoUse() {
    for (const GameplayRewardedItemData* item : _config.Items) {
        IGameplayRewardedActivator* activator = GetActivator(*item);
        // The same state stands for both ends of the change, so an item that looks only at the
        // state being entered is tested against the present one.
        if (CanAutoUse(*item) && item->CanActivate(Current(), Current()) && activator) activator->Activate(*item);
    }
}

bool GameplayRewardedDistributor::IsAvailable(const std::set<std::string>& available,
                                              const GameplayRewardedItemData& item) const {
    return available.contains(item.Id());
}

// The meaning depends on the set passed in: OnAdSucceeded gives the items that have charges,
// TryActivate the items that are switched on.
bool GameplayRewardedDistributor::IsFreeOrAvailable(const std::set<std::string>& available,
                                                    const GameplayRewardedItemData& item) const {
    return CanAutoUse(item) || IsAvailable(available, item);
}

IGameplayRewardedActivator* GameplayRewardedDistributor::GetActivator(const GameplayRewardedItemData& item) const {
    switch (item.Type) {
        case GameplayRewardedType::SpeedMultiplier: return &_speedUp;
        case GameplayRewardedType::AdditionalHero: return &_heroes;
        default: return nullptr;
    }
}

namespace {

// Applies in the first location only, and the map's levels count from 1: at level index 2 the
// entry under 3 is looked up.
bool IsListedFor(const OrderedMap<int, GameplayRewardedItemData*>& levels, const BattleLevelsProgression& progression,
                 const GameplayRewardedItemData& item) {
    if (progression.CurrentLocationIndex() > 0) return false;
    GameplayRewardedItemData* const* found = levels.Find(progression.CurrentLevelIndex() + 1);
    return found && *found == &item;
}

} // namespace

bool GameplayRewardedDistributor::CanAutoUse(const GameplayRewardedItemData& item) const {
    return IsListedFor(_config.AutoUseLevels, _progression, item);
}

bool GameplayRewardedDistributor::IsFree(const GameplayRewardedItemData& item) const {
    return IsListedFor(_config.FreeUsage, _progression, item);
}

// The countdown needs all of it: a record, an ad watched for it, no charges left and an unlock
// time not yet past. One charge is enough to turn it off.
bool GameplayRewardedDistributor::IsTimerEnabled(const std::string& id) const {
    const GameplayRewardedSaveItemData* item = _data.GetItemData(id);
    return item && item->AdsUsed && item->AvailableCount <= 0 && item->UnlockTime - Time::LocalNow() >= 0ms;
}

// Squad building shows every button; elsewhere an item must allow it, be free of the timer and be
// in the countdown or the run.
bool GameplayRewardedDistributor::IsButtonActive(const GameplayRewardedItemData& item) const {
    const GameState* current = Current();
    if (Is<SquadBuildingState>(current)) return true;
    return item.ButtonAvailableInGameplay && !IsTimerEnabled(item.Id()) && IsRunState(current);
}

// Only the first tutorial whose condition holds counts. If two hold at once, the item of the later
// one gets nothing until the first no longer applies.
bool GameplayRewardedDistributor::IsTutorialActiveForItem(const GameplayRewardedItemData& item) const {
    const auto holds = [this](const GameplayRewardedItemTutorialData& each) {
        return _conditions.IsTrue(*each.StartCondition);
    };
    const auto found = std::ranges::find_if(_config.Tutorials, holds);
    return found != _config.Tutorials.end() && found->Item->Id() == item.Id();
}

// An item the holder does not have yet can appear only through its tutorial, and then only if the
// tutorials manager lets that one start.
bool GameplayRewardedDistributor::CanShowButtonForItem(const GameplayRewardedItemData& item) const {
    if (_data.HasItem(item.Id())) return true;
    if (IsTutorialActiveForItem(item))
        return _tutorials && _tutorials->CanStartTutorial(PreBattleTutorialType::SelectRewardedItems);
    return false;
}

GameplayRewardedButtonModel GameplayRewardedDistributor::CreateButtonModel(const GameplayRewardedItemData& item) const {
    return {.Id = item.Id(),
            .BattlesCount = _data.GetBattlesCount(item.Id()),
            .IsTimerEnabled = IsTimerEnabled(item.Id()),
            .IsFree = IsTutorialActiveForItem(item),
            .IsActive = _activeRewarded.contains(item.Id()),
            .ButtonPrefab = item.ButtonPrefab};
}

void GameplayRewardedDistributor::SetupPanelButtons(int level) {
    // Either limit is enough to open the buttons. With a start level of 3 and a start location of
    // 0, level 2 shows none while no location is completed, but shows them after the first, since
    // 1 <= 0 fails.
    if (level < _config.StartShowButtonsLevel && _progression.CompletedLocations() <= _config.StartShowButtonsLocation)
        return;
    RewardedItemsButtonsView& view = _ui.GetOrCreateItem<RewardedItemsButtonsView>();
    _view = view;
    // Taken once for all the buttons; after an ad the button gets a new handler from a fresh set.
    const std::set<std::string> available = _data.GetAvailableItems();
    for (const GameplayRewardedItemData* item : _config.Items) {
        if (!CanShowButtonForItem(*item)) continue;
        const GameplayRewardedButtonModel model = CreateButtonModel(*item);
        GameplayRewardedButton& button = view.CreateButton(model);
        SetClickHandler(available, *item, button, model);
    }
    // A second setup would otherwise leave two refresh loops running side by side.
    _refreshing.CancelWork();
    StartTimer().Within(&_refreshing);
}

// Gives the button one of three clicks: a tutorial's item is applied for free, an item with
// charges is switched on or off, and any other starts an ad. Calling it again for the same button
// is how OnAdSucceeded moves it from one to another.
void GameplayRewardedDistributor::SetClickHandler(const std::set<std::string>& available,
                                                  const GameplayRewardedItemData& item, GameplayRewardedButton& button,
                                                  const GameplayRewardedButtonModel& model) {
    const GameplayRewardedItemData* const it = &item;
    // The handlers may run after the button is gone, so they hold it by a Ref and test it before
    // use.
    const Ref<GameplayRewardedButton> ref = button;
    if (model.IsFree) {
        button.SetClickHandler(
            [this, it, ref] {
                if (ref) ApplyFree(*it, *ref);
            },
            false);
    } else if (available.contains(item.Id())) {
        button.SetClickHandler([this, it] { ToggleActive(*it); }, false);
    } else {
        button.SetClickHandler([this] { StartAdsCallback(); }, true);
        button.SetAdsResultHandler([this, it, ref](bool success) {
            // Must come before OnAdSucceeded: it sets the time scale to 1 and would undo a
            // speed-up activated just before.
            FinishAdsCallback();
            if (success) OnAdSucceeded(*it, ref);
        });
    }
}

// Stops the battle's time while the ad is on, and locks the buttons meanwhile. FinishAdsCallback
// undoes both whether or not the ad succeeded.
void GameplayRewardedDistributor::StartAdsCallback() {
    Time::SetScale(0);
    if (_view) _view->Lock();
}

void GameplayRewardedDistributor::FinishAdsCallback() {
    Time::SetScale(1);
    if (_view) _view->Unlock();
}

void GameplayRewardedDistributor::OnAdSucceeded(const GameplayRewardedItemData& item,
                                                Ref<GameplayRewardedButton> button) {
    // The item may have gained charges, or come under the timer, since the button was set up; then
    // the ad adds nothing.
    if (IsFreeOrAvailable(_data.GetAvailableItems(), item)) return;
    if (IsTimerEnabled(item.Id())) return;
    // The record has to exist before SaveAdsUsed marks it and TryUseItem takes from it.
    _data.Set(item.Id(), _config.AvailableForBattlesCount);
    _data.SaveAdsUsed(item.Id());
    // Switched on without a further click, so that Use and the next change of state find it.
    _activeRewarded.insert(item.Id());
    if (item.Type == GameplayRewardedType::SpeedMultiplier && IsRunning()) {
        // In the countdown the run's start spends it, as it does every switched-on helper's.
        if (HasRunStarted()) _data.TryUseItem(item);
        _speedUp.Activate(item);
    }
    // The companion joins at once, whatever the phase.
    if (item.Type == GameplayRewardedType::AdditionalHero) _heroes.Execute(item);
    if (!button) return;
    const GameplayRewardedButtonModel model = CreateButtonModel(item);
    button->UpdateState(model);
    // The handler follows the charges left. Given 3 charges during the run, a speed-up has 2 after
    // this battle's use and its button now toggles; given 1, it has 0 and the button offers an ad
    // again.
    SetClickHandler(_data.GetAvailableItems(), item, *button, model);
}

void GameplayRewardedDistributor::ApplyFree(const GameplayRewardedItemData& item, GameplayRewardedButton& button) {
    button.SetActive(true, true);
    switch (item.Type) {
        case GameplayRewardedType::SpeedMultiplier: _speedUp.Activate(item); break;
        case GameplayRewardedType::AdditionalHero: _heroes.Execute(item); break;
        // Returns before Set, so an item of an unknown kind gets no charges.
        default: return;
    }
    _data.Set(item.Id(), _config.AvailableForBattlesCount);
}

void GameplayRewardedDistributor::ToggleActive(const GameplayRewardedItemData& item) {
    const std::string id = item.Id();
    // What is on during the countdown or the run stays on, since its charge is spent for this
    // battle or will be at the run's start.
    if (_activeRewarded.contains(id) && IsRunning()) return;
    // A failed insert means the id was there already, so it is taken out: one line switches both
    // ways.
    if (!_activeRewarded.insert(id).second) _activeRewarded.erase(id);
    const bool isActive = _activeRewarded.contains(id);
    if (_view) _view->UpdateButtonActiveState(id, isActive, IsFree(item));
    UpdateActive(item, isActive);
}

void GameplayRewardedDistributor::UpdateActive(const GameplayRewardedItemData& item, bool isActive) {
    // Outside the item's phase the click only changes _activeRewarded. A speed-up picked during
    // squad building waits here until TryActivate meets the countdown, while a companion joins or
    // leaves at once.
    if (!item.CanActivate(Current())) return;
    if (item.Type == GameplayRewardedType::SpeedMultiplier) {
        if (isActive)
            _speedUp.Activate(item);
        else
            Time::SetScale(1);
        TryUseAndUpdateCount(item);
    } else if (item.Type == GameplayRewardedType::AdditionalHero) {
        if (isActive)
            _heroes.Execute(item);
        else
            _heroes.Deactivate(item);
    }
}

void GameplayRewardedDistributor::TryUseAndUpdateCount(const GameplayRewardedItemData& item) {
    // One charge a battle: a helper switched on in the countdown is spent as the run starts, with the others.
    if (!HasRunStarted()) return;
    _data.TryUseItem(item);
    if (_view) _view->UpdateButtonUsageCount(item.Id(), _data.GetBattlesCount(item.Id()));
}

// Spends first and then refreshes the view, so that the buttons show the counts after this
// battle's use.
void GameplayRewardedDistributor::Use() {
    _data.TryUseItems(_activeRewarded);
    if (!_view) return;
    for (const std::string& id : _activeRewarded) _view->UpdateButtonUsageCount(id, _data.GetBattlesCount(id));
}

// Runs at every change of state, for every item, whether or not it is switched on. The buttons are
// brought up to date even for items that have no activator.
void GameplayRewardedDistributor::TryActivate(GameState* previous, GameState* next) {
    for (const GameplayRewardedItemData* item : _config.Items) {
        if (_view) _view->SetButtonActive(item->Id(), IsButtonActive(*item));
        IGameplayRewardedActivator* activator = GetActivator(*item);
        if (!activator) continue;
        // Ending comes before starting, so an item that could do both on one change would finish
        // switched on.
        if (item->CanDeactivate(previous, next)) activator->Deactivate(*item);
        if (IsFreeOrAvailable(_activeRewarded, *item) && item->CanActivate(previous, next)) activator->Activate(*item);
    }
}

// Each part is the whole span in that unit with the larger units taken off: 3725000 ms is 1 hour,
// 62 % 60 = 2 minutes and 3725 % 60 = 5 seconds, shown as "1h 2m 5s". Fractions of a second are
// dropped.
std::string GameplayRewardedDistributor::FormatTime(std::chrono::milliseconds span) {
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(span).count() % 24;
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(span).count() % 60;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count() % 60;
    return fmt::format("{}h {}m {}s", hours, minutes, seconds);
}

// Runs until _refreshing is cancelled, by Dispose or by the next SetupPanelButtons. The saved
// record and the view are looked up anew on every pass, because charges can change and the view
// can go between two passes.
Task<> GameplayRewardedDistributor::StartTimer() {
    while (true) {
        for (const GameplayRewardedItemData* item : _config.Items) {
            const GameplayRewardedSaveItemData* saved = _data.GetItemData(item->Id());
            // Only items unlocked by an ad and now without charges have a time to show.
            if (!saved || saved->AvailableCount > 0 || !saved->AdsUsed || !_view) continue;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(saved->UnlockTime - Time::LocalNow());
            if (left > 0ms || Is<GameplayState>(Current()))
                _view->TrySetTime(item->Id(), FormatTime(left));
            else
                _view->UpdateButtonState(item->Id(), CreateButtonModel(*item));
        }
        co_await Delay(1);
    }
}

namespace {

// The rewarded helpers of the battles and what makes them work.
class GameplayRewardedInstaller : public Installer {
public:
    // Install dereferences _config without a test, so a scene without one has to be refused here.
    void Validate() const {
        if (!_config) throw Error("config is needed");
    }

private:
    void Install(Container& container) override {
        // The config is bound as the existing object, so the addresses of its items, by which
        // IsListedFor compares, stay the same for everyone who uses it.
        container.BindInstance(*_config);
        container.Bind<GameplayRewardedDataHolder>();
        container.Bind<GameplayRewardedDistributor>();
        container.Bind<AdditionalHeroesDistributor>();
        container.Bind<GameplaySpeedUpMultiplier>();
    }

    GameplayRewardedItemsConfig* _config = nullptr;

    DESCRIBE(GameplayRewardedInstaller, (Installer), _config);
};

REGISTER(GameplayRewardedInstaller);

} // namespace
} // namespace greenhold::battle
