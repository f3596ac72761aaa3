/*
 * Implements the settlement's lessons as steps that are asked and updated frame by frame. Start
 * finds windows and objects, Update points at whatever the player needs next, judging by which
 * windows are open, and Dispose takes the pointers back and ends the step's work. The hand and the
 * pointers belong to one shared TutorialUI, so several steps check that one is still theirs before
 * removing it. Most steps read their progress straight from the game; the hurried worker and the
 * shop's chest move through states of their own.
 */
#include "game/settlement/tutorials/TutorialSteps.h"

#include <algorithm>
#include <utility>

#include "engine/async/Waits.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/campaign/chests/AllChestRewardsPanel.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/shop/ShopWindow.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/offers/wheel/WheelOfFortune.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/ChatBubbles.h"
#include "game/presentation/widgets/InWorldIndicator.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/acceleration/SurvivorsAccelerator.h"
#include "game/settlement/capsules/CryoCapsules.h"
#include "game/settlement/combat/Enemies.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/defence/enemies/EnemiesFactory.h"
#include "game/settlement/defence/enemies/Enemy.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/hud/TutorialUI.h"
#include "game/settlement/production/AddWorkerComponent.h"
#include "game/settlement/production/WaterConverterView.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/RadioTowerWindow.h"
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"
#include "game/settlement/tasks/InGameTasks.h"
#include "game/settlement/tasks/TasksWindow.h"
#include "game/settlement/upgrades/SurvivorsUpgrades.h"
#include "game/settlement/upgrades/UpgradesWindow.h"

namespace greenhold::settlement {
namespace {

// Seconds during which a step that uses it stays quiet after its start. The timer belongs to the
// step, so it ends with it.
constexpr float ShowDelay = 1;

// Not the opposite of IsClosed: a window in any other state passes neither test, and a step that
// asks for one of them waits until the window has settled.
bool IsOpened(const Window& window) {
    return window.State() == WindowState::Opened;
}

bool IsClosed(const Window& window) {
    return window.State() == WindowState::Closed;
}

// Clear of the edges, where the panels stand.
bool IsWellInView(const Object& target) {
    // The viewport runs from 0 to 1, so a target counts as well in view between 0.2 and 0.8 on
    // both axes: at (0.5, 0.7) it does, at (0.5, 0.85) it does not.
    constexpr float Margin = 0.2f;
    const Camera* camera = Camera::Main();
    // Without a camera the answer is yes, so that the caller does not try to move one.
    if (!camera) return true;
    const Vec3 seen = camera->WorldToViewportPoint(target.Position());
    // Depth is tested too, because a point behind the camera can still project to coordinates
    // inside the frame.
    return seen.z > 0 && seen.x > Margin && seen.x < 1 - Margin && seen.y > Margin && seen.y < 1 - Margin;
}

} // namespace

REGISTER(BaseCraftStepData);
REGISTER(CraftMenuData);
REGISTER(CraftMenuNavigator);
REGISTER(WaterUpgradeStepData);
REGISTER(TasksTutorialStepData);
REGISTER(BuildingStepData);
REGISTER(WoodStorageStepData);
REGISTER(RadioTowerStepData);
REGISTER(CapsuleStepData);
REGISTER(KillCockroachesStepData);
REGISTER(CockroachesTutorialSpawn);

// The maker given here is what TutorialStepTypes::Named finds for a data asset's `ClassType`; a
// step class left out of this list fails its data's validation.
REGISTER_MADE(BaseCraftStep, TutorialStepTypes::Of<BaseCraftStep>());
REGISTER_MADE(CraftMenuStep, TutorialStepTypes::Of<CraftMenuStep>());
REGISTER_MADE(WaterStep, TutorialStepTypes::Of<WaterStep>());
REGISTER_MADE(WaterUpgradeStep, TutorialStepTypes::Of<WaterUpgradeStep>());
REGISTER_MADE(TasksTutorialStep, TutorialStepTypes::Of<TasksTutorialStep>());
REGISTER_MADE(CapsuleTutorialStep, TutorialStepTypes::Of<CapsuleTutorialStep>());
REGISTER_MADE(KillCockroachesStep, TutorialStepTypes::Of<KillCockroachesStep>());
REGISTER_MADE(WoodStorageStep, TutorialStepTypes::Of<WoodStorageStep>());
REGISTER_MADE(RadioTowerStep, TutorialStepTypes::Of<RadioTowerStep>());
REGISTER_MADE(SurvivorAccelerationStep, TutorialStepTypes::Of<SurvivorAccelerationStep>());
REGISTER_MADE(WheelOfFortuneStep, TutorialStepTypes::Of<WheelOfFortuneStep>());

void BaseCraftStepData::Validate() const {
    TutorialStepData::Validate();
    // IsCompleted dereferences the estate without a check, so data without one is refused here.
    if (!TargetEstate) throw Error("targetEstate is needed");
}

void CraftMenuData::Validate() const {
    TutorialStepData::Validate();
    if (!TargetEstate || !CutscenePrefab) throw Error("targetEstate and cutscenePrefab are needed");
}

void BuildingStepData::Validate() const {
    TutorialStepData::Validate();
    if (!Estate) throw Error("estate is needed");
}

void KillCockroachesStepData::Validate() const {
    TutorialStepData::Validate();
    // Spawn dereferences the prefab as soon as the step starts.
    if (!ScenePrefab || !EnemyData) throw Error("scenePrefab and enemyData are needed");
}

// The build button

BaseCraftStep::BaseCraftStep(const TutorialStepData& data, LevelEstates& estates, ConstructionSite& site,
                             TutorialUI& ui)
    : TutorialStep(data), _estates(estates), _site(site), _ui(&ui) {}

void BaseCraftStep::Start() {
    // The step is given its data as the base type. The cast to a reference throws for an asset of
    // another kind, so a wrong pairing of class and data shows at the start.
    _data = &dynamic_cast<const BaseCraftStepData&>(Data);
    _craftWindow = _windows->GetWindow(WindowKey::CraftWindow);
}

// Attaches the pointer once and keeps it until the main panel is covered, the build menu leaves
// its closed state or another pointer takes its place.
void BaseCraftStep::Update() {
    if (!IsOpened(*_mainPanel) || !IsClosed(*_craftWindow) || SpecialWindowShown()) return ReleasePointer();
    // Released by another pointer, it comes back.
    if (_pointer && !_pointer->Owner().IsActive()) _pointer = nullptr;
    // An idle site is needed only to attach the pointer; one that is already up stays when the
    // site gets busy.
    if (!_pointer && _site.IsIdle())
        _pointer = _ui->AttachPointer(PointerType::TopMid, _mainPanel->CraftButton(), Localize(_data->ButtonHelp.Key));
}

// Choosing the estate as the site's target is enough, and construction need not be over. The
// estate is compared by address, so it must be the very same asset. It reads `Data` and not
// `_data`, so the answer does not depend on Start having run.
bool BaseCraftStep::IsCompleted() {
    const auto& estate = *dynamic_cast<const BaseCraftStepData&>(Data).TargetEstate;
    return _estates.IsObtained(estate) || (_site.Target() && _site.Target()->Estate == &estate);
}

void BaseCraftStep::ReleasePointer() {
    // A pointer that is no longer active was put away by someone else; it is only forgotten, not
    // released a second time.
    if (_pointer && _ui && _pointer->Owner().IsActive()) _ui->Release(*_pointer);
    _pointer = nullptr;
}

void BaseCraftStep::Dispose() {
    ReleasePointer();
    TutorialStep::Dispose();
}

// The build menu's lesson

void CraftMenuNavigator::Validate() const {
    if (!_cutsceneContainer || !_itemsHider || !_scroller || !_levelGoal)
        throw Error("cutsceneContainer, itemsHider, scroller and levelGoal are needed");
}

// Locks the menu for the lesson: no scrolling, the hider over the items and no level goal. It must
// be paired with DisableTutorial, or the menu stays that way after the lesson.
void CraftMenuNavigator::EnableTutorial() {
    _scroller->Scrollable = false;
    _itemsHider->SetActive(true);
    _levelGoal->SetActive(false);
}

void CraftMenuNavigator::DisableTutorial() {
    // Each part is checked here, unlike in EnableTutorial, so this can also run when some of them
    // are already gone.
    if (_scroller) _scroller->Scrollable = true;
    if (_itemsHider) _itemsHider->SetActive(false);
    if (_levelGoal) _levelGoal->SetActive(true);
}

CraftMenuStep::CraftMenuStep(const TutorialStepData& data, LevelEstates& estates, ConstructionSite& site,
                             TutorialUI& ui, ChatBubblesFactory& bubbles)
    : TutorialStep(data), _estates(estates), _site(site), _ui(&ui), _bubbles(bubbles) {}

void CraftMenuStep::Start() {
    _data = &dynamic_cast<const CraftMenuData&>(Data);
    _craftWindow = _windows->GetWindow(WindowKey::CraftWindow);
    // Inactive children are searched too, since the build menu may be closed and its content
    // inactive when the lesson starts.
    _navigator = _craftWindow->Owner().GetInChildren<CraftMenuNavigator>(Inactive::Include);
    if (!_navigator) throw Error("The build menu has no place for {}", Data.Name());
    // From here on the menu is changed, and Dispose restores it through `_navigator` even if the
    // scene below turns out to have no timeline.
    _navigator->EnableTutorial();
    Object& scene = Instantiate(*_data->CutscenePrefab, &_navigator->CutsceneContainer().Owner());
    _cutscene = scene.GetInChildren<TimelinePlayer>(Inactive::Include);
    if (!_cutscene) throw Error("The scene of {} has no timeline", Data.Name());
}

void CraftMenuStep::ShowHero() {
    if (_cutscene) _cutscene->Play();
}

void CraftMenuStep::Update() {
    const bool isMenuOpened = IsOpened(*_craftWindow);
    // Both lines act on a change since the last frame. For a menu seen as closed, opened, opened,
    // closed, the scene plays once, on the second frame; the bubbles go over the UI on the second
    // and back on the fourth. Opening the menu again plays the scene again.
    if (isMenuOpened && !_wasMenuOpened) ShowHero();
    if (isMenuOpened != _wasMenuOpened) _bubbles.SetOverUIMode(isMenuOpened);
    _wasMenuOpened = isMenuOpened;

    if (!IsClosed(*_craftWindow) || !IsOpened(*_mainPanel) || SpecialWindowShown()) return ReleasePointer();
    // Released by another pointer, it comes back.
    if (_pointer && !_pointer->Owner().IsActive()) _pointer = nullptr;
    if (!_pointer && _site.IsIdle())
        _pointer = _ui->AttachPointer(PointerType::TopMid, _mainPanel->CraftButton(), Localize(_data->HelpButton.Key));
}

bool CraftMenuStep::IsCompleted() {
    const auto& estate = *dynamic_cast<const CraftMenuData&>(Data).TargetEstate;
    return _estates.IsObtained(estate) || (_site.Target() && _site.Target()->Estate == &estate);
}

void CraftMenuStep::ReleasePointer() {
    if (_pointer && _ui && _pointer->Owner().IsActive()) _ui->Release(*_pointer);
    _pointer = nullptr;
}

void CraftMenuStep::Dispose() {
    // Done whatever the menu's state: the lesson can end with the menu open, and Update would no
    // longer see it close.
    _bubbles.SetOverUIMode(false);
    if (_cutscene) Destroy(_cutscene->Owner());
    _cutscene = {};
    // The navigator is still null if Start failed before finding it.
    if (_navigator) _navigator->DisableTutorial();
    ReleasePointer();
    TutorialStep::Dispose();
}

// A building and a button in its window

BuildingStep::BuildingStep(const TutorialStepData& data, TutorialUI& ui, Buildings& buildings)
    : TutorialStep(data), _ui(&ui), _buildings(buildings) {}

// Derived steps that override this must call it first, as WoodStorageStep does, because it sets
// the window and the place that they use.
void BuildingStep::Start() {
    _shown = false;
    After(this, ShowDelay, [this] { _shown = true; });
    const auto& data = dynamic_cast<const BuildingStepData&>(Data);
    _window = _windows->GetWindow(data.WindowKey);
    BuildingPlace* place = _buildings.GetBuildingPlace(*data.Estate);
    // A building without a place could never be pointed at, so the step fails at once and names
    // the estate.
    if (!place) throw Error("There is no place for {}", data.Estate->Name());
    _place = place->Owner();
}

// Leads in two stages: a hand in the world on the building while its window is closed, then a hand
// in the UI on the control that Target returns once the window is open.
void BuildingStep::Update() {
    constexpr Vec2 ButtonHandOffset{8, -35};
    if (!_shown) return;
    // A narrow step keeps pointing under a popup or with the main panel inactive as far as this
    // check goes, and gives way only to a shop.
    const bool isCovered = IsNarrow() ? FullScreenShopShown() : SpecialWindowShown();
    if (IsClosed(*_window) && IsOpened(*_mainPanel) && !isCovered) return _ui->ShowHand(*_place, {});
    // The hand is left as it was while the window is neither open nor closed, and also when
    // something covers the building.
    if (!IsOpened(*_window)) return;
    // A null target means that there is nothing to press now, and the hand is not moved.
    if (Rect* target = Target()) _ui->ShowHandOnUI(*target, ButtonHandOffset);
}

void BuildingStep::Dispose() {
    if (_ui) _ui->HideHand();
    TutorialStep::Dispose();
}

WoodStorageStep::WoodStorageStep(const TutorialStepData& data, TutorialUI& ui, Buildings& buildings,
                                 WorkerToBuildingAssignator& assignator)
    : BuildingStep(data, ui, buildings), _assignator(assignator) {}

void WoodStorageStep::Start() {
    BuildingStep::Start();
    _addWorker = _window->Owner().GetInChildren<AddWorkerComponent>(Inactive::Include);
    if (!_addWorker) throw Error("The window of {} has no worker's plus", Data.Name());
}

Rect* WoodStorageStep::Target() {
    // Once a worker is assigned the plus is no longer offered, though the window may still be
    // open.
    return IsCompleted() ? nullptr : &_addWorker->PlusButton().GetRect();
}

bool WoodStorageStep::IsCompleted() {
    // Needs `_place`, so it can be asked only after Start.
    return _assignator.IsBuildingHasAnyWorker(_place->Require<BuildingPlace>());
}

RadioTowerWindow* RadioTowerStep::Tower() const {
    // The cast gives null if the window is of another class; the step then has no target and is
    // never completed, but does not crash.
    return dynamic_cast<RadioTowerWindow*>(&_windows->GetWindow(WindowKey::RadioTower));
}

Rect* RadioTowerStep::Target() {
    RadioTowerWindow* tower = Tower();
    // The same recall that completes the step takes the target away, so the hand does not ask for
    // a second call.
    return tower && !tower->IsRecalling() ? &tower->CallButton().Owner().Require<Rect>() : nullptr;
}

bool RadioTowerStep::IsCompleted() {
    const RadioTowerWindow* tower = Tower();
    return tower && tower->IsRecalling();
}

// The water

WaterStep::WaterStep(const TutorialStepData& data, TutorialUI& ui, Storages& storages, Buildings& buildings)
    : TutorialStep(data), _ui(&ui), _storages(storages), _buildings(buildings) {}

// Tops the tank up to `Filled` so that there is something to convert. Only the difference is put
// in: were `Filled` 10, a tank holding 4 would get 6 and a full one nothing, so starting the
// lesson again does not pile up supplies.
void WaterStep::Start() {
    Storage& tank = _storages[SupplyType::PurificatedWater];
    if (tank.Count() < Filled) tank.PutImmediately(SupplyType::PurificatedWater, Filled - tank.Count());
}

void WaterStep::Update() {
    if (_storages[SupplyType::PurificatedWater].Count() < Filled) return;
    // The building's view may not exist yet when the step starts, so the lookup is repeated each
    // frame until it yields a converter.
    if (!_converter)
        if (const BuildingPlace* place = _buildings.GetBuildingPlace(EstateGroup::WATER_PURIFICATION))
            if (Object* view = _buildings.GetView(*place)) _converter = view->GetInChildren<WaterConverterView>();
    if (FullScreenShopShown() || !IsOpened(*_mainPanel)) return _ui->HideHand();
    if (_converter && _converter->Indicator()) _ui->ShowHand(_converter->Indicator()->Owner(), {});
}

bool WaterStep::IsCompleted() {
    // The goal is counted in Water, a different supply from the PurificatedWater that Start puts
    // in, so filling the tank does not complete the step by itself.
    return _storages[SupplyType::Water].Count() > 0;
}

void WaterStep::Dispose() {
    if (_ui) _ui->HideHand();
    TutorialStep::Dispose();
}

// The upgrades

WaterUpgradeStep::WaterUpgradeStep(const TutorialStepData& data, SurvivorsUpgrades& upgrades, TutorialUI& ui,
                                   Storages& storages)
    : TutorialStep(data), _upgrades(upgrades), _ui(&ui), _storages(storages) {}

void WaterUpgradeStep::Start() {
    _shown = false;
    After(this, ShowDelay, [this] { _shown = true; });
    _data = &dynamic_cast<const WaterUpgradeStepData&>(Data);
    _upgradesWindow = _windows->GetWindow(WindowKey::Upgrades);
}

void WaterUpgradeStep::Update() {
    if (!_shown) return;
    if (IsClosed(*_upgradesWindow) && IsOpened(*_mainPanel) && !SpecialWindowShown()) {
        // There is no use in leading the player to an upgrade that he cannot pay for. With the
        // cheapest at 5, a store of 4 shows nothing and a store of 5 brings the pointer up.
        if (_storages[SupplyType::Water].Count() < _upgrades.GetPriceOfCheapestUpgrade()) return _ui->ReleaseAll();
        // Above the button, where its note covers none of its neighbours.
        _ui->AttachPointer(PointerType::TopMid, _mainPanel->UpgradeButton(),
                           Localize(_data->OpenWindowDescription.Key));
        return;
    }
    // The item is null while the window is not fully open, and also when the tab has no such
    // upgrade; either way the pointers go.
    HeroesUpgradeItem* item =
        IsOpened(*_upgradesWindow)
            ? dynamic_cast<UpgradesWindow&>(*_upgradesWindow).SurvivorsTab().GetItem(SurvivorUpgradeType::MoveSpeed)
            : nullptr;
    if (!item) return _ui->ReleaseAll();
    _ui->AttachPointer(PointerType::Right, item->BuyButton().Owner().Require<Rect>(), Localize(_data->BuyUpgrade.Key));
}

bool WaterUpgradeStep::IsCompleted() {
    // Any upgrade bought completes the lesson, not only the movement speed that the pointer shows.
    return _upgrades.GetSumOfAllUpgradeLevels() > 0;
}

void WaterUpgradeStep::Dispose() {
    // The step keeps no pointer of its own to give back, so it clears them all.
    if (_ui) _ui->ReleaseAll();
    TutorialStep::Dispose();
}

// The tasks

TasksTutorialStep::TasksTutorialStep(const TutorialStepData& data, TutorialUI& ui, InGameTasksRunner& tasks)
    : TutorialStep(data), _ui(&ui), _tasks(tasks) {}

void TasksTutorialStep::Start() {
    _data = &dynamic_cast<const TasksTutorialStepData&>(Data);
    _tasksWindow = _windows->GetWindow(WindowKey::TasksWindow);
}

// Points at the tasks button while the window is closed, then at the first finished task in it.
// With no finished task, or with the window on its way, it falls through to the last line and
// shows nothing.
void TasksTutorialStep::Update() {
    if (IsClosed(*_tasksWindow) && IsOpened(*_mainPanel) && !SpecialWindowShown()) {
        _ui->AttachPointer(PointerType::TopLeft, _mainPanel->TasksButton(), Localize(_data->OpenWindowDescription.Key));
        return;
    }
    if (IsOpened(*_tasksWindow))
        for (const auto& [task, item] : dynamic_cast<InGameTasksWindow&>(*_tasksWindow).Items)
            if (item && _tasks.IsCompleted(*task) && !item->IsTransition) {
                // Done tasks come first: the note goes above, where it covers no other task's button.
                _ui->AttachPointer(PointerType::RightAbove, item->ShownButton().GetRect(),
                                   Localize(_data->CollectDescription.Key));
                return;
            }
    _ui->ReleaseAll();
}

bool TasksTutorialStep::IsCompleted() {
    // One collected task is not enough: the lesson ends with the second.
    return _tasks.CollectedCount() > 1;
}

void TasksTutorialStep::Dispose() {
    if (_ui) _ui->ReleaseAll();
    TutorialStep::Dispose();
}

// The road's first capsule

CapsuleTutorialStep::CapsuleTutorialStep(const TutorialStepData& data, LocationSurvivors& survivors,
                                         CryoCapsuleSystem& capsules, TutorialUI& ui)
    : TutorialStep(data),
      _survivors(survivors),
      _capsules(capsules),
      _ui(&ui),
      _startCount(survivors.GetWorkersCount()) {}

void CapsuleTutorialStep::Start() {
    _shown = false;
    After(this, ShowDelay, [this] { _shown = true; });
    _data = &dynamic_cast<const CapsuleStepData&>(Data);
}

// Shows one of two things: the hand on the first capsule that still exists when the camera sees
// it, or else a pointer on the button that leads to the road. Each branch removes the other's
// mark, so the two are not up together.
void CapsuleTutorialStep::Update() {
    if (!_shown || !IsOpened(*_mainPanel) || FullScreenShopShown()) return ReleasePointer();
    const auto& capsules = _capsules.CapsuleBehaviours();
    const auto first = std::ranges::find_if(capsules, [](const auto& capsule) { return bool(capsule); });
    // No capsule is left to point at, so both marks go, and the step waits for its completion
    // check.
    if (first == capsules.end()) {
        ReleasePointer();
        return _ui->HideHand();
    }
    Object& capsule = (*first)->Owner();
    if (TutorialUI::IsObjectVisibleInCamera(&capsule)) {
        ReleasePointer();
        return _ui->ShowHand(capsule, {});
    }
    // The hand is hidden only if it is on this capsule; it may be serving something else by now.
    if (_ui->IsHandOn(capsule)) _ui->HideHand();
    // A popup holds back only the button's pointer: for a capsule in view, the branch above has
    // returned before this check.
    if (SpecialWindowShown()) return ReleasePointer();
    // Released by another pointer, it comes back.
    if (_pointer && !_pointer->Owner().IsActive()) _pointer = nullptr;
    if (!_pointer)
        _pointer = _ui->AttachPointer(PointerType::TopLeft, _mainPanel->BattleMapButton(),
                                      Localize(_data->OpenRoadDescription.Key));
}

// The count to beat was taken in the constructor, before Start: a lesson made with 2 workers is
// completed by the third.
bool CapsuleTutorialStep::IsCompleted() {
    // A capsule opened counts too: its worker may step out only after a restart, when the count began with him.
    return _survivors.GetWorkersCount() > _startCount || _capsules.OpenedCount() > 0;
}

void CapsuleTutorialStep::ReleasePointer() {
    if (_pointer && _ui && _pointer->Owner().IsActive()) _ui->Release(*_pointer);
    _pointer = nullptr;
}

void CapsuleTutorialStep::Dispose() {
    ReleasePointer();
    if (_ui) _ui->HideHand();
    TutorialStep::Dispose();
}

// The cockroaches

KillCockroachesStep::KillCockroachesStep(const TutorialStepData& data, TutorialUI& ui, EnemiesFactory& enemies,
                                         GameObserversUpdater& triggers)
    : TutorialStep(data), _ui(&ui), _factory(enemies), _triggers(triggers) {}

void KillCockroachesStep::Start() {
    _data = &dynamic_cast<const KillCockroachesStepData&>(Data);
    Spawn();
}

// Makes the cockroaches one after another, waiting for each, so `_enemies` grows over several
// frames while Update and IsCompleted already run. The work belongs to the step, and Dispose cuts
// it off between two of them.
Task<> KillCockroachesStep::Spawn() {
    constexpr float MarkedScale = 1.1f;
    Object& scene = Instantiate(*_data->ScenePrefab);
    _scene = scene;
    for (const CockroachesTutorialSpawn* marker : scene.GetAllInChildren<CockroachesTutorialSpawn>()) {
        const Ref<Enemy> enemy =
            co_await _factory.Create(_data->EnemyData, marker->Owner().Position(), marker->Owner().Rotation());
        // Subscribed before the enemy joins the list, and in the step's name, so that the
        // subscription ends with the step.
        enemy->Die.Subscribe(this, &KillCockroachesStep::PointAtFirstAlive);
        _enemies.push_back(enemy);
    }
    // The scene may hold no markers, and the first cockroach may be gone by the time the last one
    // is made.
    if (_enemies.empty() || !_enemies.front()) co_return;
    Object& first = _enemies.front()->Owner();
    // The first one is made a tenth larger than it was, to stand out: a scale of 2 becomes 2.2.
    first.SetLocalScale(first.LocalScale() * MarkedScale);
    _ui->ShowHand(first, {});
}

void KillCockroachesStep::Update() {
    // The main panel gives way to any window of its layer.
    const bool covered =
        !IsOpened(*_mainPanel) || _windows->IsAnyWindowOpened(WindowLayer::FullScreen) || SpecialWindowShown();
    // Remembers that the hand was taken away because of a cover. On the first uncovered frame the
    // flag is read and cleared in one go, so the hand comes back once and is not set again on
    // every frame after that.
    if (covered && IsHandOnAnEnemy()) {
        _ui->HideHand();
        _handAway = true;
    } else if (!covered && std::exchange(_handAway, false)) {
        PointAtFirstAlive();
    }
}

// Looks through all the cockroaches, not only the first, since the hand moves on as they die. A
// hand that points at anything else is not this step's to hide.
bool KillCockroachesStep::IsHandOnAnEnemy() const {
    return std::ranges::any_of(_enemies,
                               [this](const Ref<Enemy>& enemy) { return enemy && _ui->IsHandOn(enemy->Owner()); });
}

// Runs on every death and when a cover goes. With none alive it leaves no hand on a cockroach. If
// a death brings the hand up under a cover, the next Update takes it away again.
void KillCockroachesStep::PointAtFirstAlive() {
    if (IsHandOnAnEnemy()) _ui->HideHand();
    const auto alive =
        std::ranges::find_if(_enemies, [](const Ref<Enemy>& enemy) { return enemy && enemy->IsAlive(); });
    if (alive != _enemies.end()) _ui->ShowHand((*alive)->Owner(), {});
}

bool KillCockroachesStep::IsCompleted() {
    if (_data->ForceEndTrigger && _triggers.IsHappened(*_data->ForceEndTrigger)) return true;
    // An empty list is not a victory: without this test the lesson would end before the first
    // cockroach is made. A scene with no markers can end only through the trigger.
    return !_enemies.empty() &&
           std::ranges::none_of(_enemies, [](const Ref<Enemy>& enemy) { return enemy && enemy->IsAlive(); });
}

void KillCockroachesStep::Dispose() {
    // Before the markers go, so that no cockroach comes out over them, and no death brings the hand back.
    TutorialStep::Dispose();
    if (_scene) Destroy(*_scene);
    if (_ui && IsHandOnAnEnemy()) _ui->HideHand();
}

// The hurried worker

SurvivorAccelerationStep::SurvivorAccelerationStep(const TutorialStepData& data, SurvivorsAccelerator& accelerator,
                                                   TutorialUI& ui, LocationSurvivors& survivors,
                                                   CameraController& camera)
    : TutorialStep(data), _accelerator(accelerator), _ui(&ui), _survivors(survivors), _camera(camera) {}

void SurvivorAccelerationStep::Start() {
    // Set before the search below, so it holds even when there is no worker to point at; Dispose
    // must clear it in either case.
    _accelerator.IndicatorTutorialMode = true;
    const auto first = std::ranges::find_if(_survivors.InGame, [](const auto& survivor) { return bool(survivor); });
    if (first == _survivors.InGame.end()) return;
    _survivor = (*first)->Owner();
    _ui->ShowHand(*_survivor, {0, HandHeight, 0});
    BringIntoView(_survivor);
}

// Checks at 1.5, 3 and 4.5 seconds whether the worker is well in view, and turns the camera to him
// if not. The turn takes 0.8 seconds, so it is over before the next check. The worker is passed as
// a reference that empties if he is destroyed during a wait.
Task<> SurvivorAccelerationStep::BringIntoView(Ref<Object> survivor) {
    constexpr float SiteLook = 1.5f;
    constexpr float LookSeconds = 0.8f;
    constexpr int Tries = 3;
    // A worker on his way may walk out of sight again.
    for (int attempt = 0; attempt < Tries; ++attempt) {
        co_await Delay(SiteLook);
        // Once he is tapped the camera is the player's again.
        if (!survivor || _state != Steps::ClickToSurvivor) co_return;
        if (!IsWellInView(*survivor)) _camera.LookAt(survivor->Position(), LookSeconds);
    }
}

void SurvivorAccelerationStep::Update() {
    // The two checks are separate so that a bubble shown and completed between two frames carries
    // the step through both states in one update. The hand goes only if it is still on the worker.
    if (_state == Steps::ClickToSurvivor && _accelerator.TutorialBubbleShown) {
        _state = Steps::Dialogue;
        if (_survivor && _ui->IsHandOn(*_survivor)) _ui->HideHand();
    }
    if (_state == Steps::Dialogue && _accelerator.TutorialBubbleCompleted) _state = Steps::ShowBottle;
}

void SurvivorAccelerationStep::Dispose() {
    _accelerator.IndicatorTutorialMode = false;
    if (_ui && _survivor && _ui->IsHandOn(*_survivor)) _ui->HideHand();
    TutorialStep::Dispose();
}

WheelOfFortuneStep::WheelOfFortuneStep(const TutorialStepData& data, TutorialUI& ui, WheelOfFortuneSystem& wheel)
    : TutorialStep(data), _ui(&ui), _wheel(wheel) {}

void WheelOfFortuneStep::Start() {
    _shown = false;
    After(this, ShowDelay, [this] { _shown = true; });
    _window = _windows->GetWindow(WindowKey::WheelOfFortuneWindow);
}

void WheelOfFortuneStep::Update() {
    if (!_shown) return;
    if (!IsClosed(*_window) || SpecialWindowShown()) return HideOwnHand();
    _ui->ShowHand(_wheel.WheelOfFortuneBuilding(), HandOffset);
}

bool WheelOfFortuneStep::IsCompleted() {
    // The window is null until Start has run, which reads as not completed. Only a fully opened
    // window counts.
    return _window && IsOpened(*_window);
}

void WheelOfFortuneStep::Dispose() {
    HideOwnHand();
    TutorialStep::Dispose();
}

// The window's own hand on its spin button stays.
void WheelOfFortuneStep::HideOwnHand() {
    if (_ui && _ui->IsHandOn(_wheel.WheelOfFortuneBuilding())) _ui->HideHand();
}

// The shop's first chest

REGISTER(ShopTutorialData);
REGISTER_MADE(ShopTutorialStep, TutorialStepTypes::Of<ShopTutorialStep>());

void ShopTutorialData::Validate() const {
    TutorialStepData::Validate();
    // MakeHand dereferences the prefab only late in the lesson, so a missing one is refused with
    // the data.
    if (!HandPrefab) throw Error("handPrefab is needed");
}

ShopTutorialStep::ShopTutorialStep(const TutorialStepData& data, TreasureShop& shop, TutorialUI& ui,
                                   WindowsManager& windows)
    : TutorialStep(data),
      _shop(shop),
      _ui(&ui),
      _windowsManager(windows),
      _shopWindow(&dynamic_cast<ShopWindow&>(windows.GetWindow(WindowKey::ShopWindow))),
      _popup(&dynamic_cast<ShopChestPresentationPopup&>(windows.GetWindow(WindowKey::ShopChestPopup))) {
    // Listened to from construction, not from Start, and in the step's name, so that it ends with
    // the step.
    windows.Closed.Subscribe(this, &ShopTutorialStep::OnWindowClosed);
}

void ShopTutorialStep::Start() {
    _shown = false;
    After(this, ShowDelay, [this] { _shown = true; });
    _data = &dynamic_cast<const ShopTutorialData&>(Data);
    // The lessons that this one overtook end with it, and their pointers go now.
    _ui->ReleaseAll();
}

// Leads the lesson back by one state when the player closes what it had led him into. Closings in
// later states change nothing, since by then the chest is being opened.
void ShopTutorialStep::OnWindowClosed(WindowKey key) {
    if (IsCompleted()) return;
    if (key == WindowKey::ShopChestPopup && _state == Steps::PresentationPopupStep) _state = Steps::ChestCardStep;
    if (key == WindowKey::ShopWindow && _state == Steps::ChestCardStep) _state = Steps::ShopButtonStep;
}

void ShopTutorialStep::Update() {
    if (!_shown) return;
    // Stands before the early returns, so that the lock is applied on every frame once the delay
    // is over.
    _lock.Apply();
    const OpenChestSequence* sequence = _shop.Sequence();
    const bool isOpening = sequence && sequence->Owner().IsActiveInHierarchy();
    // This also protects UpdateAdsButtonStep, which dereferences the opening without a check.
    if (_state == Steps::AdsButtonStep && !isOpening) {
        _state = Steps::FinishStep;
        return;
    }
    // A chest taken already, by a start that came after its opening began, leaves nothing to teach, and only an ad
    // would open the Rare one now.
    if (_state <= Steps::PresentationPopupStep && !sequence && !_shop.HasFreeItem()) {
        _state = Steps::FinishStep;
        return;
    }
    switch (_state) {
        case Steps::ShopButtonStep:
            if (IsClosed(*_shopWindow) && IsOpened(*_mainPanel) && !SpecialWindowShown()) {
                PointAt(_mainPanel->TreasuresShopButton());
                // What the hand is about, over the button.
                _ui->AttachPointer(PointerType::TopMid, _mainPanel->TreasuresShopButton(),
                                   Localize("Tutorial_open_chests"));
                return;
            }
            // Something covers the button or the shop is on its way: the hand goes and its lock
            // with it, so that the player can deal with what is in front.
            _ui->ReleaseAll();
            HideOwnHand();
            if (IsOpened(*_shopWindow)) _state = Steps::ChestCardStep;
            return;
        case Steps::ChestCardStep:
            if (ChestCard* card = _shopWindow->GeneralTab().GetChestCard(HeroRarity::Rare)) {
                PointAt(card->GetButton().GetRect());
                const ShopChestPresentationPopupContent* content = _popup->PopupContent();
                // A popup opened for another chest, or one that only shows information, does not
                // move the lesson on; the hand stays with the Rare card.
                if (IsOpened(*_popup) && content && content->Rarity == HeroRarity::Rare && !content->IsInfoState)
                    _state = Steps::PresentationPopupStep;
            }
            return;
        case Steps::PresentationPopupStep:
            PointAt(_popup->BuyButton().GetRect());
            if (sequence) _state = Steps::AdsButtonStep;
            return;
        case Steps::AdsButtonStep: return UpdateAdsButtonStep();
        case Steps::ConfirmButtonStep: return UpdateConfirmButtonStep();
        case Steps::FinishStep: return;
    }
}

// Runs every frame of the opening until the extra card has been dealt with. It first lets the
// whole opening take touches, then waits for the summary, makes its extra card free and keeps a
// hand on it.
void ShopTutorialStep::UpdateAdsButtonStep() {
    // On the first frame this removes the hand and clears the lock. Later it finds no target and
    // returns at once, so it does not undo the Hold below.
    HideOwnHand();
    OpenChestSequence& sequence = *_shop.Sequence();
    Canvas* canvas = Canvas::RootOf(sequence.Summary().Owner());
    // Every tap of the opening is the player's.
    Hold(canvas ? &canvas->Owner() : &sequence.Owner());
    AllChestRewardsPanel& panel = sequence.Summary();
    if (!panel.Owner().IsActiveInHierarchy()) return;
    AdditionalChestCardReward* extra = panel.AdditionalCard();
    // Nothing more to teach.
    if (!extra && !_isExtraCardFree) {
        _state = Steps::FinishStep;
        return;
    }
    // The flag lets this happen once per lesson; without it each frame would make another hand.
    if (extra && !_isExtraCardFree) {
        _isExtraCardFree = true;
        extra->SetFree();
        // Beside the card, which a note above would cover.
        _adsButtonHand = MakeHand(panel.Owner(), extra->GetFreeButton().Owner().Position(), "Tutorial_free_card",
                                  FreeCardNoteAt, false);
    }
    if (_adsButtonHand) {
        // The card comes in with a spring, and goes once it is turned over.
        if (extra) _adsButtonHand->Owner().SetPosition(extra->GetFreeButton().Owner().Position());
        _adsButtonHand->Owner().SetActive(extra && extra->Owner().IsActiveInHierarchy());
    }
    // The card that it turns into is in place.
    if (panel.AdditionalRewardReceived() && (!extra || extra->IsAnimationFinished())) _state = Steps::ConfirmButtonStep;
}

void ShopTutorialStep::UpdateConfirmButtonStep() {
    OpenChestSequence* sequence = _shop.Sequence();
    if (!sequence) {
        _state = Steps::FinishStep;
        return;
    }
    AllChestRewardsPanel& panel = sequence->Summary();
    if (!panel.Owner().IsActiveInHierarchy()) return;
    // The card's hand goes first, so that the summary does not show two.
    if (_adsButtonHand) Destroy(_adsButtonHand->Owner());
    _adsButtonHand = {};
    if (!_confirmButtonHand) {
        // It goes with the opening.
        _confirmButtonHand = MakeHand(panel.Owner(), panel.ConfirmButton().Owner().Position(), "Tutorial_confirm_chest",
                                      ConfirmNoteAt, true);
    }
    // The lesson is over as soon as this hand is up. Dispose does not remove it: it is a child of
    // the summary and stays until the player has confirmed.
    _state = Steps::FinishStep;
}

// Called every frame with the current target, it does nothing while the hand is already there. If
// someone else has hidden the hand in between, it is shown again.
void ShopTutorialStep::PointAt(Rect& target) {
    const Ref<Object> button = target.Owner();
    if (_handTarget == button && _ui->HandInstance().Owner().IsActive()) return;
    _handTarget = button;
    Hold(&target.Owner());
    _ui->ShowHandOnUI(target, HandOffset);
}

void ShopTutorialStep::HideOwnHand() {
    // With no target recorded the shared hand is not this step's, so it is left alone.
    if (!_handTarget) return;
    _handTarget = {};
    // Nothing pointed at holds nothing: what covers the target is the player's.
    Hold(nullptr);
    if (_ui) _ui->HideHand();
}

// Touches the lock only when the target changes, which lets the states call it each frame. Null
// clears the lock instead of allowing nothing.
void ShopTutorialStep::Hold(Object* target) {
    if (_lockTarget.Get() == target) return;
    _lockTarget = target ? Ref<Object>(*target) : Ref<Object>();
    if (target)
        _lock.Allow({_lockTarget});
    else
        _lock.Clear();
}

// Makes a separate hand under the given parent, unlike PointAt, which moves the shared one. The
// caller must keep the reference if the hand has to go before its parent does. A prefab without a
// text, note or tail is used as it is.
Rect& ShopTutorialStep::MakeHand(Object& parent, Vec3 at, std::string_view noteKey, Vec2 noteAt, bool hasTail) {
    Rect& hand = Instantiate(_data->HandPrefab, &parent);
    hand.Owner().SetPosition(at);
    if (Text* text = hand.Owner().GetInChildren<Text>()) text->SetText(Localize(noteKey));
    if (Object* note = hand.Owner().Find("Note")) {
        note->Require<Rect>().SetAnchoredPosition(noteAt);
        if (Object* tail = note->Find("Tail")) tail->SetActive(hasTail);
    }
    return hand;
}

void ShopTutorialStep::Dispose() {
    if (_ui) _ui->ReleaseAll();
    HideOwnHand();
    // The card's hand can still be up if the lesson is cut short during the opening.
    if (_adsButtonHand) Destroy(_adsButtonHand->Owner());
    Hold(nullptr);
    TutorialStep::Dispose();
}

} // namespace greenhold::settlement
