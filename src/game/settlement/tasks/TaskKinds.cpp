/*
 * Gives settlement tasks their running state: progress objects that read a statistic or the
 * estates, tell when the task is done, save what can't be worked out again, and answer Ping by
 * showing the player where to act. MakeProgress has the scene container build the object around
 * the task's data. The counted kinds share CountedTaskProgress, which measures Count() against a
 * start value, so such a kind adds little more than its total and its Ping. The Pings work through
 * TaskGuide, which moves the camera, opens windows and places the hand. Its _guidance scope holds
 * the guidance under way and _isPointing records that the hand is its own, so new guidance first
 * cancels the old.
 */
#include "game/settlement/tasks/TaskKinds.h"

#include <charconv>
#include <limits>

#include "engine/async/Waits.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/storage/Json.h"
#include "engine/ui/Rect.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/heroes/HeroesShop.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/Switches.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/CraftWindow.h"
#include "game/settlement/construction/CraftWindowItem.h"
#include "game/settlement/defence/enemies/CombatStatistic.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/hud/TutorialUI.h"
#include "game/settlement/logistics/SuppliesSources.h"
#include "game/settlement/logistics/SuppliesStatistic.h"
#include "game/settlement/road/LevelsRoad.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/Survivor.h"
#include "game/settlement/upgrades/SurvivorsUpgrades.h"
#include "game/settlement/upgrades/UpgradesWindow.h"

namespace greenhold::settlement {
namespace {

constexpr float LookSeconds = 1;
// Pause between a window being fully open and the hand being placed in it.
constexpr float HandDelay = 0.5f;
constexpr Vec2 ButtonHandOffset{65, -20};

// {"v": 12}: a start value as the saves keep it.
std::string StartValueText(int value) {
    Value map = Value::Map();
    map.Set("v", value);
    return ToJson(map);
}

// Takes the "v" of a map first, else a bare number, so {"v": 12} and 12 both give 12. Text of
// another shape gives nullopt, and a DataError is logged here rather than passed on, so a bad save
// costs the start value and not the load.
std::optional<int> ReadStartValue(std::string_view text) {
    try {
        const Value value = ParseJson(text, 8);
        if (const Value* found = value.Find("v")) return static_cast<int>(found->AsInteger());
        if (value.IsNumber()) return static_cast<int>(value.AsInteger());
    } catch (const DataError& error) {
        Log::Warning("A task's saved progress '{}' is unreadable: {}", text, error.what());
    }
    return std::nullopt;
}

} // namespace

REGISTER(GatheringSuppliesTask);
REGISTER(GetWorkersTask);
REGISTER(KillEnemyTask);
REGISTER(SurvivorUpgradeTask);
REGISTER(UpgradeAnyEstate);
REGISTER(UpgradeEstateTask);
REGISTER(DefendRaidTask);
REGISTER(ClearStageTask);

TaskGuide::TaskGuide(WindowsManager& windows, ConstructionSite& site, TutorialUI& hand, CameraController& camera,
                     LevelEstates& estates, Buildings& buildings, HeroesShop* heroesShop, TreasureShop* treasureShop)
    : _windows(windows), _site(site), _hand(hand), _camera(camera), _estates(estates), _buildings(buildings) {
    // The hand never stays over another screen.
    windows.OpeningWindow.Subscribe(this, [this](Window& window, WindowContent*) {
        // These two windows are the ones the guide opens itself. HideHand cancels the work in
        // _guidance, so calling it for them would end the run that is waiting to point inside
        // them.
        if (window.Key() != WindowKey::CraftWindow && window.Key() != WindowKey::Upgrades) HideHand();
    });
    // Either shop may be null, and then there is no opening of it to watch.
    if (heroesShop) heroesShop->Opened.Subscribe(this, &TaskGuide::HideHand);
    if (treasureShop) treasureShop->Opened.Subscribe(this, &TaskGuide::HideHand);
}

bool TaskGuide::IsSiteIdle() const {
    return _site.IsIdle();
}

void TaskGuide::LookAt(Vec3 position) const {
    _camera.LookAt(position, LookSeconds);
}

void TaskGuide::HideHand() {
    // Cancelled first, so that a run still waiting for its window can't bring the hand up after
    // this call.
    _guidance.CancelWork();
    // The hand may be a lesson's now.
    if (std::exchange(_isPointing, false)) _hand.HideHand();
}

void TaskGuide::ShowInBuildMenu(const Estate& estate, bool withHand) {
    // Checked before HideHand, so a request made while the site is busy leaves the present
    // guidance as it is.
    if (!_site.IsIdle()) return;
    HideHand();
    RunBuildMenu(&estate, withHand, &_guidance);
}

// Opens the craft window at the estate and, if asked, points at its craft button. The estate is
// held as a pointer across the waits and read after them, so it must outlive the run.
Task<> TaskGuide::RunBuildMenu(const Estate* estate, bool withHand, Scope* scope) {
    const WindowOperation opening = _windows.Open(WindowKey::CraftWindow, std::make_shared<CraftWindowContent>(estate));
    if (!withHand) co_return;
    co_await opening.WaitForFullOpened();
    co_await Delay(HandDelay);
    // The window is fetched after the waits, not before them. The cast is to a reference, so a
    // window of another type under this key throws std::bad_cast instead of giving null.
    auto& window = dynamic_cast<CraftWindow&>(_windows.GetWindow(WindowKey::CraftWindow));
    const CraftWindowItem* item = window.GetCraftWindowItemByEstate(*estate);
    // An estate without an item in the window leaves the window open with no hand.
    if (!item) co_return;
    _hand.ShowHandOnUI(item->CraftButtonRect(), ButtonHandOffset);
    // Set only once the hand is up. Until then HideHand cancels the run but leaves the hand alone,
    // as it may belong to someone else.
    _isPointing = true;
    co_await HideAtNextTouch(scope);
}

void TaskGuide::ShowSurvivorUpgrade() {
    HideHand();
    RunSurvivorUpgrade(&_guidance);
}

// Follows the same order as RunBuildMenu: open, wait, pause, then look for the item. With nothing
// to upgrade the window stays open without a hand.
Task<> TaskGuide::RunSurvivorUpgrade(Scope* scope) {
    const WindowOperation opening = _windows.Open(WindowKey::Upgrades);
    co_await opening.WaitForFullOpened();
    co_await Delay(HandDelay);
    auto& window = dynamic_cast<UpgradesWindow&>(_windows.GetWindow(WindowKey::Upgrades));
    HeroesUpgradeItem* item = window.SurvivorsTab().GetFirstUpgradeableItem();
    if (!item) co_return;
    _hand.ShowHandOnUI(item->BuyButton().Owner().Require<Rect>(), ButtonHandOffset);
    _isPointing = true;
    co_await HideAtNextTouch(scope);
}

// The order matters: HideHand clears the earlier run and its flag, the new hand is shown, and the
// flag is set before HideAtNextTouch starts, since that hides the hand only while the flag is
// true. A HideHand after ShowHand would take the new hand away.
void TaskGuide::PointAt(Object& target) {
    HideHand();
    _hand.ShowHand(target, {});
    _isPointing = true;
    HideAtNextTouch(&_guidance);
}

void TaskGuide::PointAtButton(const Rect& button) {
    HideHand();
    _hand.ShowHandOnUI(button, ButtonHandOffset);
    _isPointing = true;
    HideAtNextTouch(&_guidance);
}

// Unlike PointAt, this starts no wait for a touch, so the player can tap around while the hand
// follows the target. The tracking runs within _guidance and stops when HideHand cancels it.
void TaskGuide::TrackInWorld(Object& target) {
    HideHand();
    _hand.TrackObjectVisibilityAndShowHand(Ref(&target), {}).Within(&_guidance);
    _isPointing = true;
}

// Ends the pointing if it is still this guide's. With guidance started by a touch in frame 10, the
// first touch looked for is one that begins in frame 11 or later; without the skipped frame the
// hand could vanish as soon as it was shown.
Task<> TaskGuide::HideAtNextTouch(Scope*) {
    // The touch that started the guidance is this frame's; the next one ends it.
    co_await NextFrame();
    co_await Until([] { return Global<Input>().FirstTouchBegan(); });
    if (std::exchange(_isPointing, false)) _hand.HideHand();
}

// Takes the present total as zero point. With a total of 40 and a goal of 10 the counter starts at
// 0 of 10 and is done at a total of 50. With other counting the start stays 0, so the same task is
// done at once.
void CountedTaskProgress::FirstTimeActivate() {
    if (_task.Counting == CountingBehaviour::WhenActivated) _startValue = Count();
}

std::optional<std::string> CountedTaskProgress::Serialize() const {
    // Without WhenActivated the start value is 0 and there is nothing to keep.
    if (_task.Counting != CountingBehaviour::WhenActivated) return std::nullopt;
    return StartValueText(_startValue);
}

void CountedTaskProgress::Deserialize(std::string_view text) {
    if (_task.Counting != CountingBehaviour::WhenActivated) return;
    // Unreadable text leaves the start value as it was, which is 0 in a new object.
    if (const auto value = ReadStartValue(text)) _startValue = *value;
}

namespace {

// The base keeps its task private and as a CountedTask, so this class holds its own reference to
// reach Supply.
class GatheringSuppliesProgress : public CountedTaskProgress {
public:
    GatheringSuppliesProgress(const GatheringSuppliesTask& task, SuppliesStatistic& statistic, SuppliesSources& sources,
                              TaskGuide& guide)
        : CountedTaskProgress(task), _task(task), _statistic(statistic), _sources(sources), _guide(guide) {}

    void Ping() override {
        // Closest is measured from the world point under the middle of the view, so the answer
        // depends on where the player is looking. The first source returned is used; if there is
        // none, or it has no transform, the camera stays put.
        const auto sources = _sources.FindClosestSource(_guide.Camera().GetWorldPointUnderCenter(), _task.Supply);
        if (sources.empty() || !sources.front()->Transform()) return;
        _guide.LookAt(sources.front()->Transform()->Position());
    }

private:
    int Count() const override { return _statistic.GatheredOf(_task.Supply); }

    const GatheringSuppliesTask& _task;
    SuppliesStatistic& _statistic;
    SuppliesSources& _sources;
    TaskGuide& _guide;
};

class GetWorkersProgress : public CountedTaskProgress {
public:
    GetWorkersProgress(const GetWorkersTask& task, LocationSurvivors& survivors, TaskGuide& guide)
        : CountedTaskProgress(task), _survivors(survivors), _guide(guide) {}

    void Ping() override;

private:
    // A headcount of the present survivors and not a running total, so it can go down again when a
    // worker leaves the list.
    int Count() const override {
        return static_cast<int>(std::ranges::count_if(
            _survivors.All, [](const Survivor* survivor) { return survivor->Data.IsCommonWorker; }));
    }

    LocationSurvivors& _survivors;
    TaskGuide& _guide;
};

// Sends the player to where workers come from: a house to build or upgrade in the main scene, the
// radio tower in others.
void GetWorkersProgress::Ping() {
    LevelEstates& estates = _guide.Estates();
    if (Global<World>().ActiveScene().Name() == SceneNames::Main) {
        using enum EstateGroup;
        // The fallback when no group in the loop has levels left. It may be missing from the
        // scene, hence the check after the loop.
        EstateGroup chosen = HOUSE_4;
        for (const EstateGroup group : {HOUSE_1, HOUSE_2, HOUSE_3, HOUSE_4}) {
            if (!estates.IsGroupExist(group)) continue;
            // The first house group whose lead estate is below the group's size wins. If HOUSE_1
            // has 3 estates and its lead is at level 3 it is passed over, while HOUSE_2 with 3
            // estates and a lead at level 2 is chosen.
            if (estates.GetLeadRecord(group).Estate->GetLevel() < estates.GetGroupSize(group)) {
                chosen = group;
                break;
            }
        }
        if (estates.IsGroupExist(chosen)) _guide.ShowInBuildMenu(*estates.GetLeadRecord(chosen).Estate, true);
        return;
    }
    if (!estates.IsGroupExist(EstateGroup::RADIO_TOWER)) return;
    // A tower that stands is shown in the world. One not yet built has no record here and is
    // offered in the build menu instead.
    if (const EstateRecord* built = estates.GetCurrentBuiltRecord(EstateGroup::RADIO_TOWER)) {
        if (BuildingPlace* place = _guide.Places().GetBuildingPlace(*built->Estate)) {
            _guide.LookAt(place->Owner().Position());
            _guide.PointAt(place->Owner());
        }
        return;
    }
    _guide.ShowInBuildMenu(*estates.GetLeadRecord(EstateGroup::RADIO_TOWER).Estate, true);
}

class KillEnemyProgress : public CountedTaskProgress {
public:
    KillEnemyProgress(const KillEnemyTask& task, CombatStatistic& statistic, Enemies& enemies, EnemyDens& dens,
                      TaskGuide& guide)
        : CountedTaskProgress(task),
          _task(task),
          _statistic(statistic),
          _enemies(enemies),
          _dens(dens),
          _guide(guide) {}

    void Ping() override;

private:
    int Count() const override {
        // One counter or the other is read; the two are not added together.
        return _task.ByTap ? _statistic.KilledByTapOf(_task.Enemy) : _statistic.KilledBySurvivorsOf(_task.Enemy);
    }

    const KillEnemyTask& _task;
    CombatStatistic& _statistic;
    Enemies& _enemies;
    EnemyDens& _dens;
    TaskGuide& _guide;
};

// Finds the enemy of the task's type nearest to the middle of the screen, then moves the camera
// there and lets the hand follow it until it is hit.
void KillEnemyProgress::Ping() {
    const Vec2 screen = Global<Screen>().Size;
    // The halves are cut to whole pixels: a width of 1125 gives 562.
    const Vec3 centre = _guide.Camera().ConvertScreenToWorldPosition(
        {static_cast<float>(static_cast<int>(screen.x) / 2), static_cast<float>(static_cast<int>(screen.y) / 2)});
    Destructible* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (Destructible* enemy : _enemies.GetEnemies()) {
        // Enemies without a transform are passed over, so nearest->Transform can be read below
        // without another check.
        if (_enemies.GetTempData(*enemy).EnemyType != _task.Enemy || !enemy->Transform) continue;
        const float distance = Distance(enemy->Transform->Position(), centre);
        // The strict comparison keeps the first of two enemies at equal distance.
        if (distance < nearestDistance) {
            nearest = enemy;
            nearestDistance = distance;
        }
    }
    if (!nearest) {
        // None about: the camera goes to where they come from.
        if (const Object* den = _dens.Of(_task.Enemy)) _guide.LookAt(den->Position());
        return;
    }
    _guide.LookAt(nearest->Transform->Position());
    _guide.TrackInWorld(*nearest->Transform);
    // The first hit is what the hand asked for.
    nearest->Hitted.Subscribe(&_guide, [guide = &_guide, once = std::make_shared<bool>(false)] {
        // The handler stays subscribed after the first hit, so the flag turns later hits into
        // nothing. It is behind a shared_ptr so that copies of the handler share one flag.
        if (std::exchange(*once, true)) return;
        guide->HideHand();
    });
}

class SurvivorUpgradeProgress : public CountedTaskProgress {
public:
    SurvivorUpgradeProgress(const SurvivorUpgradeTask& task, SurvivorsUpgrades& upgrades, TaskGuide& guide)
        : CountedTaskProgress(task), _upgrades(upgrades), _guide(guide) {}

    void Ping() override { _guide.ShowSurvivorUpgrade(); }

private:
    // The levels are summed, so it doesn't matter which upgrade is bought: from a start value of 7
    // with a goal of 2, the task is done at a sum of 9.
    int Count() const override { return _upgrades.GetSumOfAllUpgradeLevels(); }

    SurvivorsUpgrades& _upgrades;
    TaskGuide& _guide;
};

// Waits for an event instead of comparing totals, so being done is a flag that must be saved: it
// can't be worked out again from the estates.
class UpgradeAnyEstateProgress : public TaskProgress {
public:
    UpgradeAnyEstateProgress(const UpgradeAnyEstate& task, TaskGuide& guide) : _task(task), _guide(guide) {}

    void Init() override {
        // A task restored as done needs no subscription. For this to work, Deserialize has to come
        // before Init.
        if (_isDone) return;
        _guide.Estates().GroupUpgraded.Subscribe(this, [this](EstateGroup group, int) {
            // The subscription outlasts completion; the flag keeps later upgrades from raising
            // Changed again.
            if (_isDone || std::ranges::find(_task.Groups, group) == _task.Groups.end()) return;
            // Set before the event, so a listener that asks IsCompleted gets true.
            _isDone = true;
            Changed.Raise();
        });
    }
    bool IsCompleted() const override { return _isDone; }

    void Ping() override {
        const std::vector<EstateGroup>& groups = _task.Groups;
        // An upgrade in any listed group completes the task, but the menu opens at the first group
        // only. An empty list, a busy site or a missing group does nothing.
        if (groups.empty() || !_guide.IsSiteIdle() || !_guide.Estates().IsGroupExist(groups.front())) return;
        _guide.ShowInBuildMenu(*_guide.Estates().GetLeadRecord(groups.front()).Estate, false);
    }

    std::optional<std::string> Serialize() const override {
        if (!_isDone) return std::nullopt;
        Value map = Value::Map();
        map.Set("done", true);
        return ToJson(map);
    }

    void Deserialize(std::string_view text) override {
        try {
            const Value value = ParseJson(text, 8);
            const Value* done = value.Find("done");
            // A map without "done" counts as not done.
            _isDone = done && done->AsBool();
        } catch (const DataError& error) {
            Log::Warning("A task's saved progress '{}' is unreadable: {}", text, error.what());
        }
    }

private:
    const UpgradeAnyEstate& _task;
    TaskGuide& _guide;
    bool _isDone = false;
};

// Fixes on one estate and then asks LevelEstates whether it is obtained. The choice is made once,
// because the lead of a group may move on as the group is upgraded and the goal must not move with
// it.
class UpgradeEstateProgress : public TaskProgress {
public:
    UpgradeEstateProgress(const UpgradeEstateTask& task, LevelEstates& estates, TaskGuide& guide)
        : _task(task), _estates(estates), _guide(guide) {}

    void Init() override {
        // An estate restored by Deserialize is kept. Choosing again here could move the goal to a
        // later level after a restart.
        if (_watched) return;
        // Target is read without a check, so it must be set for a task that has no restored
        // estate.
        const EstateGroup group = _task.Target->Group();
        _watched = _task.IsUpgradeNextLevel && _estates.IsGroupExist(group) ? _estates.GetLeadRecord(group).Estate
                                                                            : _task.Target;
        // Tells listeners that there is now a choice for Serialize to write. A fixed target comes
        // from the task's data and needs no saving.
        if (_task.IsUpgradeNextLevel) Changed.Raise();
    }
    // False until Init or Deserialize has set the estate. An estate that is already obtained
    // completes the task at once.
    bool IsCompleted() const override { return _watched && _estates.IsObtained(*_watched); }

    void Ping() override {
        if (_watched) _guide.ShowInBuildMenu(*_watched, true);
    }

    std::optional<std::string> Serialize() const override {
        if (!_task.IsUpgradeNextLevel || !_watched) return std::nullopt;
        Value map = Value::Map();
        map.Set("estate", _watched->Name());
        return ToJson(map);
    }

    void Deserialize(std::string_view text) override {
        if (!_task.IsUpgradeNextLevel) return;
        try {
            const Value value = ParseJson(text, 8);
            const Value* name = value.Find("estate");
            const EstateRecord* record = name ? _estates.GetRecord(name->AsText()) : nullptr;
            // A missing or unknown name leaves _watched as it was, null in a new object, so Init
            // then chooses afresh.
            if (record) _watched = record->Estate;
        } catch (const DataError& error) {
            Log::Warning("A task's saved progress '{}' is unreadable: {}", text, error.what());
        }
    }

private:
    const UpgradeEstateTask& _task;
    LevelEstates& _estates;
    TaskGuide& _guide;
    // The estate that it waits for.
    const Estate* _watched = nullptr;
};

class DefendRaidProgress : public CountedTaskProgress {
public:
    DefendRaidProgress(const DefendRaidTask& task, CombatStatistic& statistic, TowerDefenceRunner& raids,
                       TaskGuide& guide)
        : CountedTaskProgress(task), _statistic(statistic), _raids(raids), _guide(guide) {}

    void Ping() override {
        // Only the way with index 0 is shown; empty references are skipped, and the camera stays
        // where it is if there is no such way.
        for (const Ref<TDWay>& way : _raids.Ways())
            if (way && way->Index == 0) return _guide.LookAt(way->CameraPosition());
    }

private:
    int Count() const override { return _statistic.SuccessDefendRaidCount; }

    CombatStatistic& _statistic;
    TowerDefenceRunner& _raids;
    TaskGuide& _guide;
};

class ClearStageProgress : public CountedTaskProgress {
public:
    ClearStageProgress(const ClearStageTask& task, BattleLevelsProgression& progression, WindowsManager& windows,
                       TaskGuide& guide, MapLevelsRoad* road)
        : CountedTaskProgress(task), _progression(progression), _windows(windows), _guide(guide), _road(road) {}

    void Ping() override;

private:
    // The index of the current level serves as the number of battles won: a start value of 3 and a
    // goal of 1 are met at index 4.
    int Count() const override { return _progression.CurrentLevelIndex(); }

    BattleLevelsProgression& _progression;
    WindowsManager& _windows;
    TaskGuide& _guide;
    // May be null. Ping then points at the battle map button of the main panel.
    MapLevelsRoad* _road;
};

void ClearStageProgress::Ping() {
    // The next battle starts on the road: at the shelter the first time, else at the level to play.
    if (_road && _road->StepsCount() > 0) {
        // The shelter is there to be pointed at or it is null, in which case the current level's
        // cell takes its place.
        if (GameObjectClickHandler* shelter = _road->Shelter()) {
            _road->MoveToShelter();
            _guide.PointAt(shelter->Owner());
        } else {
            _road->MoveCameraToCurrentLevel();
            _guide.PointAt(_road->GetCurrentCell());
        }
        return;
    }
    // Reached without a road, or with one that has no steps. The cast throws std::bad_cast if the
    // window under this key is not a MainPanel.
    auto& panel = dynamic_cast<MainPanel&>(_windows.GetWindow(WindowKey::MainPanel));
    _guide.PointAtButton(panel.BattleMapButton());
}

} // namespace

// Passes the task itself and leaves the other constructor arguments to the container, as do the
// methods below. The progress keeps a reference to the task, so the task must outlive it.
std::unique_ptr<TaskProgress> GatheringSuppliesTask::MakeProgress(Container& scene) const {
    return scene.Create<GatheringSuppliesProgress>(*this);
}

std::unique_ptr<TaskProgress> GetWorkersTask::MakeProgress(Container& scene) const {
    return scene.Create<GetWorkersProgress>(*this);
}

std::unique_ptr<TaskProgress> KillEnemyTask::MakeProgress(Container& scene) const {
    return scene.Create<KillEnemyProgress>(*this);
}

std::unique_ptr<TaskProgress> SurvivorUpgradeTask::MakeProgress(Container& scene) const {
    return scene.Create<SurvivorUpgradeProgress>(*this);
}

std::unique_ptr<TaskProgress> UpgradeAnyEstate::MakeProgress(Container& scene) const {
    return scene.Create<UpgradeAnyEstateProgress>(*this);
}

std::unique_ptr<TaskProgress> UpgradeEstateTask::MakeProgress(Container& scene) const {
    return scene.Create<UpgradeEstateProgress>(*this);
}

std::unique_ptr<TaskProgress> DefendRaidTask::MakeProgress(Container& scene) const {
    return scene.Create<DefendRaidProgress>(*this);
}

std::unique_ptr<TaskProgress> ClearStageTask::MakeProgress(Container& scene) const {
    return scene.Create<ClearStageProgress>(*this);
}

} // namespace greenhold::settlement
