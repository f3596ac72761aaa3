#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/ui/Rect.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/presentation/windows/WindowKey.h"
#include "game/settlement/tutorials/TutorialStep.h"
#include "game/settlement/tutorials/WalkLock.h"

namespace greenhold {
class CameraController;
class ChatBubblesFactory;
class Estate;
class GameObserversUpdater;
class LevelEstates;
class ScrollView;
class Storages;
class TimelinePlayer;
class WheelOfFortuneSystem;
class ShopChestPresentationPopup;
class ShopWindow;
class TreasureShop;
class Window;
} // namespace greenhold

namespace greenhold::settlement {

class AddWorkerComponent;
class Buildings;
class RadioTowerWindow;
class WorkerToBuildingAssignator;
class ConstructionSite;
class CryoCapsuleSystem;
class Enemy;
class EnemiesFactory;
class InGameTasksRunner;
class LocationSurvivors;
class SurvivorsAccelerator;
class SurvivorsUpgrades;
class TutorialUI;
class WaterConverterView;
struct EnemyData;

struct BaseCraftStepData : TutorialStepData {
    Estate* TargetEstate = nullptr;
    TextKey ButtonHelp;

    void Validate() const;
    DESCRIBE(BaseCraftStepData, (TutorialStepData), TargetEstate, ButtonHelp);
};

struct CraftMenuData : TutorialStepData {
    // Played in the build menu each time it opens.
    Template* CutscenePrefab = nullptr;
    Estate* TargetEstate = nullptr;
    TextKey HelpButton;

    void Validate() const;
    DESCRIBE(CraftMenuData, (TutorialStepData), CutscenePrefab, TargetEstate, HelpButton);
};

struct WaterUpgradeStepData : TutorialStepData {
    TextKey OpenWindowDescription;
    TextKey BuyUpgrade;

    DESCRIBE(WaterUpgradeStepData, (TutorialStepData), OpenWindowDescription, BuyUpgrade);
};

struct TasksTutorialStepData : TutorialStepData {
    TextKey OpenWindowDescription;
    TextKey CollectDescription;

    DESCRIBE(TasksTutorialStepData, (TutorialStepData), OpenWindowDescription, CollectDescription);
};

// A building's place and the window that its tap opens.
struct BuildingStepData : TutorialStepData {
    Estate* Estate = nullptr;
    WindowKey WindowKey = WindowKey::MainPanel;

    void Validate() const;
    DESCRIBE(BuildingStepData, (TutorialStepData), Estate, WindowKey);
};

struct WoodStorageStepData : BuildingStepData {
    DESCRIBE(WoodStorageStepData, (BuildingStepData));
};

struct RadioTowerStepData : BuildingStepData {
    DESCRIBE(RadioTowerStepData, (BuildingStepData));
};

struct CapsuleStepData : TutorialStepData {
    // Beside the road's button while the capsule is out of sight.
    TextKey OpenRoadDescription;

    DESCRIBE(CapsuleStepData, (TutorialStepData), OpenRoadDescription);
};

struct ShopTutorialData : TutorialStepData {
    // A hand with a note, for the chest's opening, which covers the tutorial's own hand.
    TemplateOf<Rect> HandPrefab;

    void Validate() const;
    DESCRIBE(ShopTutorialData, (TutorialStepData), HandPrefab);
};

struct KillCockroachesStepData : TutorialStepData {
    // Once it has fired, the hunt is over whoever is left.
    GameObserver* ForceEndTrigger = nullptr;
    // Its markers are where the cockroaches come from.
    Template* ScenePrefab = nullptr;
    struct EnemyData* EnemyData = nullptr;

    void Validate() const;
    DESCRIBE(KillCockroachesStepData, (TutorialStepData), ForceEndTrigger, ScenePrefab, EnemyData);
};

// Where one of the cockroaches of the hunt comes from.
class CockroachesTutorialSpawn : public Component {
    DESCRIBE(CockroachesTutorialSpawn, (Component));
};

// Points at a building until its window opens, then at the button inside that the lesson is about. Over a popup the
// hand stays where it is.
class BuildingStep : public TutorialStep {
public:
    BuildingStep(const TutorialStepData& data, TutorialUI& ui, Buildings& buildings);

    void Start() override;
    void Update() override;
    void Dispose() override;

protected:
    // Null while there is nothing to press.
    virtual Rect* Target() = 0;
    // Whether only the shops hide the building's hand, not the popups.
    virtual bool IsNarrow() const { return false; }

    Ref<TutorialUI> _ui;
    Buildings& _buildings;
    Ref<Window> _window;
    Ref<Object> _place;
    bool _shown = false;
};

// Points at a building and at its plus until it has a worker.
class WoodStorageStep : public BuildingStep {
public:
    WoodStorageStep(const TutorialStepData& data, TutorialUI& ui, Buildings& buildings,
                    WorkerToBuildingAssignator& assignator);

    void Start() override;
    bool IsCompleted() override;

private:
    Rect* Target() override;

    WorkerToBuildingAssignator& _assignator;
    Ref<AddWorkerComponent> _addWorker;

    DESCRIBE(WoodStorageStep, ());
};

// Points at the radio tower and at its call until a call is made.
class RadioTowerStep : public BuildingStep {
public:
    using BuildingStep::BuildingStep;

    bool IsCompleted() override;

private:
    Rect* Target() override;
    bool IsNarrow() const override { return true; }
    RadioTowerWindow* Tower() const;

    DESCRIBE(RadioTowerStep, ());
};

// Points at the build button until the player has begun the estate.
class BaseCraftStep : public TutorialStep {
public:
    BaseCraftStep(const TutorialStepData& data, LevelEstates& estates, ConstructionSite& site, TutorialUI& ui);

    void Start() override;
    void Update() override;
    bool IsCompleted() override;
    void Dispose() override;

private:
    void ReleasePointer();

    LevelEstates& _estates;
    ConstructionSite& _site;
    Ref<TutorialUI> _ui;
    const BaseCraftStepData* _data = nullptr;
    Ref<Window> _craftWindow;
    Ref<Rect> _pointer;

    DESCRIBE(BaseCraftStep, ());
};

// The build menu's side of its lesson: a place for the lesson's scene, and a cover over all but the first entry, which
// holds the list still and takes the place of the level's goal meanwhile.
class CraftMenuNavigator : public Component {
public:
    void EnableTutorial();
    void DisableTutorial();

    Rect& CutsceneContainer() const { return *_cutsceneContainer; }
    void Validate() const;

private:
    Ref<Rect> _cutsceneContainer;
    Ref<Object> _itemsHider;
    Ref<ScrollView> _scroller;
    Ref<Object> _levelGoal;

    DESCRIBE(CraftMenuNavigator, (Component), _cutsceneContainer, _itemsHider, _scroller, _levelGoal);
};

// Points at the build button until the player has begun the estate; in the menu, each opening plays a short scene
// that says what to build, with the other entries covered.
class CraftMenuStep : public TutorialStep {
public:
    CraftMenuStep(const TutorialStepData& data, LevelEstates& estates, ConstructionSite& site, TutorialUI& ui,
                  ChatBubblesFactory& bubbles);

    void Start() override;
    void Update() override;
    bool IsCompleted() override;
    void Dispose() override;

    // Plays the scene from its start.
    void ShowHero();
    TimelinePlayer* Cutscene() const { return _cutscene.Get(); }

private:
    void ReleasePointer();

    LevelEstates& _estates;
    ConstructionSite& _site;
    Ref<TutorialUI> _ui;
    ChatBubblesFactory& _bubbles;
    const CraftMenuData* _data = nullptr;
    Ref<Window> _craftWindow;
    Ref<CraftMenuNavigator> _navigator;
    Ref<TimelinePlayer> _cutscene;
    Ref<Rect> _pointer;
    bool _wasMenuOpened = false;

    DESCRIBE(CraftMenuStep, ());
};

// Fills the new purifier's tank and points at it until the first water is taken.
class WaterStep : public TutorialStep {
public:
    static constexpr int Filled = 8;

    WaterStep(const TutorialStepData& data, TutorialUI& ui, Storages& storages, Buildings& buildings);

    void Start() override;
    void Update() override;
    bool IsCompleted() override;
    void Dispose() override;

private:
    Ref<TutorialUI> _ui;
    Storages& _storages;
    Buildings& _buildings;
    Ref<WaterConverterView> _converter;

    DESCRIBE(WaterStep, ());
};

// Points the way to the upgrades and to the move speed's button until any upgrade is bought. The way in is shown only
// while there is the water for an upgrade: without it the lesson has nothing to offer.
class WaterUpgradeStep : public TutorialStep {
public:
    WaterUpgradeStep(const TutorialStepData& data, SurvivorsUpgrades& upgrades, TutorialUI& ui, Storages& storages);

    void Start() override;
    void Update() override;
    bool IsCompleted() override;
    void Dispose() override;

private:
    SurvivorsUpgrades& _upgrades;
    Ref<TutorialUI> _ui;
    Storages& _storages;
    const WaterUpgradeStepData* _data = nullptr;
    Ref<Window> _upgradesWindow;
    bool _shown = false;

    DESCRIBE(WaterUpgradeStep, ());
};

// Points the way to the tasks and to each reward ready there until two have been collected.
class TasksTutorialStep : public TutorialStep {
public:
    TasksTutorialStep(const TutorialStepData& data, TutorialUI& ui, InGameTasksRunner& tasks);

    void Start() override;
    void Update() override;
    bool IsCompleted() override;
    void Dispose() override;

private:
    Ref<TutorialUI> _ui;
    InGameTasksRunner& _tasks;
    const TasksTutorialStepData* _data = nullptr;
    Ref<Window> _tasksWindow;

    DESCRIBE(TasksTutorialStep, ());
};

// Points at the first capsule of the road until the survivor inside has joined the workers; while the capsule is out
// of sight, at the button that brings the road. Over a popup the hand stays; only the shops hide it.
class CapsuleTutorialStep : public TutorialStep {
public:
    CapsuleTutorialStep(const TutorialStepData& data, LocationSurvivors& survivors, CryoCapsuleSystem& capsules,
                        TutorialUI& ui);

    void Start() override;
    void Update() override;
    bool IsCompleted() override;
    void Dispose() override;

private:
    void ReleasePointer();

    LocationSurvivors& _survivors;
    CryoCapsuleSystem& _capsules;
    Ref<TutorialUI> _ui;
    const CapsuleStepData* _data = nullptr;
    // The workers before the lesson began.
    int _startCount = 0;
    Ref<Rect> _pointer;
    bool _shown = false;

    DESCRIBE(CapsuleTutorialStep, ());
};

// A few cockroaches come out, and the hand moves to each living one until none is left.
class KillCockroachesStep : public TutorialStep {
public:
    KillCockroachesStep(const TutorialStepData& data, TutorialUI& ui, EnemiesFactory& enemies,
                        GameObserversUpdater& triggers);

    void Start() override;
    // A window over the settlement covers the cockroaches, and the hand goes until it closes.
    void Update() override;
    bool IsCompleted() override;
    // Ends the spawning and the watch on the deaths with the markers; the cockroaches stay.
    void Dispose() override;

    const std::vector<Ref<Enemy>>& Enemies() const { return _enemies; }

private:
    Task<> Spawn();
    void PointAtFirstAlive();
    bool IsHandOnAnEnemy() const;

    Ref<TutorialUI> _ui;
    EnemiesFactory& _factory;
    GameObserversUpdater& _triggers;
    const KillCockroachesStepData* _data = nullptr;
    std::vector<Ref<Enemy>> _enemies;
    Ref<Object> _scene;
    // The hand was taken off a cockroach for a window.
    bool _handAway = false;

    DESCRIBE(KillCockroachesStep, ());
};

// Points at the first worker until a tap hurries him, then waits for his three answers.
class SurvivorAccelerationStep : public TutorialStep {
public:
    enum class Steps { ClickToSurvivor, ShowBottle, WaitForAcceleration, Dialogue };

    SurvivorAccelerationStep(const TutorialStepData& data, SurvivorsAccelerator& accelerator, TutorialUI& ui,
                             LocationSurvivors& survivors, CameraController& camera);

    void Start() override;
    void Update() override;
    bool IsCompleted() override { return _state == Steps::ShowBottle; }
    void Dispose() override;

    Steps State() const { return _state; }
    static constexpr float HandHeight = 3;

private:
    // Once the camera has seen the new site, it goes to the worker.
    Task<> BringIntoView(Ref<Object> survivor);

    SurvivorsAccelerator& _accelerator;
    Ref<TutorialUI> _ui;
    LocationSurvivors& _survivors;
    CameraController& _camera;
    Ref<Object> _survivor;
    Steps _state = Steps::ClickToSurvivor;

    DESCRIBE(SurvivorAccelerationStep, ());
};

// Points at the wheel of fortune's building until its window opens. Over a window or a popup the hand goes.
class WheelOfFortuneStep : public TutorialStep {
public:
    static constexpr Vec3 HandOffset{0, 4, 0};

    WheelOfFortuneStep(const TutorialStepData& data, TutorialUI& ui, WheelOfFortuneSystem& wheel);

    void Start() override;
    void Update() override;
    bool IsCompleted() override;
    void Dispose() override;

private:
    void HideOwnHand();

    Ref<TutorialUI> _ui;
    WheelOfFortuneSystem& _wheel;
    Ref<Window> _window;
    bool _shown = false;

    DESCRIBE(WheelOfFortuneStep, ());
};

// Walks the player through the shop's first chest: from the main panel's shop button to the free Rare chest, its
// popup's button, the extra card of the rewards, which it makes free, and their confirm button. Only what the hand
// points at takes a touch meanwhile. Closing the popup or the shop goes back a step.
class ShopTutorialStep : public TutorialStep {
public:
    enum class Steps {
        ShopButtonStep,
        ChestCardStep,
        PresentationPopupStep,
        AdsButtonStep,
        ConfirmButtonStep,
        FinishStep
    };
    static constexpr Vec2 HandOffset{8, -35};
    // Where the note of the extra card's hand stands from its fingertip.
    static constexpr Vec2 FreeCardNoteAt{350, -40};
    // Clear of the confirm button's label.
    static constexpr Vec2 ConfirmNoteAt{0, 110};

    ShopTutorialStep(const TutorialStepData& data, TreasureShop& shop, TutorialUI& ui, WindowsManager& windows);

    void Start() override;
    void Update() override;
    bool IsCompleted() override { return _state == Steps::FinishStep; }
    // Takes back the hands and the lock.
    void Dispose() override;

    Steps State() const { return _state; }
    Rect* AdsButtonHand() const { return _adsButtonHand.Get(); }
    Rect* ConfirmButtonHand() const { return _confirmButtonHand.Get(); }

private:
    void OnWindowClosed(WindowKey key);
    // Only while the target is a new one: the hand lays itself out.
    void PointAt(Rect& target);
    void HideOwnHand();
    // Only the target takes a touch; none lets every touch through.
    void Hold(Object* target);
    // The note's foot stands at `noteAt` from the fingertip.
    Rect& MakeHand(Object& parent, Vec3 at, std::string_view noteKey, Vec2 noteAt, bool hasTail);
    void UpdateAdsButtonStep();
    void UpdateConfirmButtonStep();

    TreasureShop& _shop;
    Ref<TutorialUI> _ui;
    // Given to the step before the runner's own, for the lock.
    WindowsManager& _windowsManager;
    ShopWindow* _shopWindow = nullptr;
    ShopChestPresentationPopup* _popup = nullptr;
    const ShopTutorialData* _data = nullptr;
    Steps _state = Steps::ShopButtonStep;
    bool _shown = false;
    Ref<Object> _handTarget;
    Ref<Object> _lockTarget;
    bool _isExtraCardFree = false;
    Ref<Rect> _adsButtonHand;
    Ref<Rect> _confirmButtonHand;
    WalkLock _lock{*this, _windowsManager, [this] { return _state == Steps::ShopButtonStep; }};

    DESCRIBE(ShopTutorialStep, ());
};

} // namespace greenhold::settlement
