#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Template.h"
#include "game/campaign/heroes/HeroName.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {
class BattleLevelsProgression;
class CameraController;
class GameObserversUpdater;
class ICutscenesLauncher;
class InWorldIndicator;
class InWorldIndicatorsFactory;
class LevelsRewardsDistributor;
class LoadingScreenDeactivator;
class MapHero;
class ScenesSwitcher;
class TapTap;
class WindowsManager;
struct LevelReward;
} // namespace greenhold

namespace greenhold::settlement {

class IRoadSpecials;
class MainPanel;
class MapLevelsRoad;

// A tappable thing of the world: the shelter, the start of the next level. A tap while a cutscene plays is dropped.
class GameObjectClickHandler : public Component {
public:
    void Inject(TapTap& tapTap, ICutscenesLauncher& cutscenes);
    void SetClickAction(std::function<void()> action) { _action = std::move(action); }
    bool HasClickAction() const { return static_cast<bool>(_action); }
    // Does what a tap on it does; false where the tap would be dropped.
    bool Click();

private:
    TapTap* _tapTap = nullptr;
    ICutscenesLauncher* _cutscenes = nullptr;
    std::function<void()> _action;

    DESCRIBE(GameObjectClickHandler, (Component));
};

struct LevelsMapRoadCameraSettings {
    float TransitionDuration = 0.6f;
    // The camera's zoom, 0 lowest and 1 highest.
    float TransitionCameraSize = 0.3f;
    // Turned with the camera about the vertical.
    Vec3 CameraOffset{0};
    Vec3 CameraShelterOffset{0};

    DESCRIBE(LevelsMapRoadCameraSettings, (), TransitionDuration, TransitionCameraSize, CameraOffset,
             CameraShelterOffset);
};

// A zone's look on a straight step and on a bend.
struct RoadZoneInfo {
    Template* Default = nullptr;
    Template* Corner = nullptr;

    DESCRIBE(RoadZoneInfo, (), Default, Corner);
};

struct LevelsMapRoadEffects {
    RoadZoneInfo CurrentZone;
    RoadZoneInfo TargetZone;
    RoadZoneInfo EnemyZone;
    Template* Victory = nullptr;
    Template* EnemyExplosion = nullptr;

    DESCRIBE(LevelsMapRoadEffects, (), CurrentZone, TargetZone, EnemyZone, Victory, EnemyExplosion);
};

struct LevelsMapRoadPrefabs {
    TemplateOf<MapHero> Hero;
    // A visitor's part waiting on its step.
    Template* Box = nullptr;
    TemplateOf<GameObjectClickHandler> StartBattleObject;
    OrderedMap<HeroRarity, Template*> Chests;
    // For a level that names no figure of its own.
    Template* Enemy = nullptr;
    // One for each level; its animator rises with "Road_Anima_1" and waits sunk in "Road_Hidden".
    Template* Step = nullptr;
    // Over each section that is not open yet.
    Template* SectionCloud = nullptr;

    DESCRIBE(LevelsMapRoadPrefabs, (), Hero, Box, StartBattleObject, Chests, Enemy, Step, SectionCloud);
};

struct LevelsMapUIData {
    Template* SwordsPrefab = nullptr;
    Vec3 SwordsOffset{0};
    Vec3 SwordsShelterOffset{0};
    Template* HandPrefab = nullptr;
    Vec3 HandOffset{0};
    Template* LevelNumber = nullptr;

    DESCRIBE(LevelsMapUIData, (), SwordsPrefab, SwordsOffset, SwordsShelterOffset, HandPrefab, HandOffset, LevelNumber);
};

struct LevelsMapRoadConfig : Asset {
    void Validate() const;

    LevelsMapRoadCameraSettings CameraSettings;
    LevelsMapRoadEffects Effects;
    LevelsMapRoadPrefabs MapPrefabs;
    LevelsMapUIData UIData;

    DESCRIBE(LevelsMapRoadConfig, (Asset), CameraSettings, Effects, MapPrefabs, UIData);
};

struct LevelsMapRoadTile {
    int Index = 0;
    Ref<Object> Transform;
};

// Where the hero stands, the step of the level just won, and that of the level to play. Any may be absent.
struct RoadSteps {
    std::optional<LevelsMapRoadTile> Current;
    std::optional<LevelsMapRoadTile> Target;
    std::optional<LevelsMapRoadTile> Enemy;
};

// The rings on the steps, the victory and the blasts.
class LevelsMapEffectsFactory {
public:
    static constexpr float EffectOffsetY = 0.1f;

    LevelsMapEffectsFactory(const LevelsMapRoadEffects& effects, MapLevelsRoad& road)
        : _effects(effects), _road(road) {}

    Object* CreatePlayerZoneEffect(const LevelsMapRoadTile& tile);
    Object* CreateEnemyZoneEffect(const LevelsMapRoadTile& tile);
    Object* CreateTargetZoneEffect(const LevelsMapRoadTile& tile);
    void DestroyPlayerZone();
    void DestroyEnemyZone();
    // A second later, in real time.
    void CreateVictoryEffect(Object& target);
    void CreateEnemyExplosion(Vec3 position);

private:
    Object* CreateZone(const RoadZoneInfo& zone, const LevelsMapRoadTile& tile);

    const LevelsMapRoadEffects& _effects;
    MapLevelsRoad& _road;
    Ref<Object> _currentZone;
    Ref<Object> _enemyZone;
};

// The markers over steps and the main panel as the road uses it.
class LevelsMapRoadUI {
public:
    LevelsMapRoadUI(const LevelsMapUIData& data, WindowsManager& windows, Object& owner)
        : _data(data), _windows(windows), _owner(owner) {}

    void CreateSwords(Object& step, Vec3 additionalOffset);
    void DestroySwords();
    void CreateHand(Object& step);
    void DestroyHand();
    Object* Swords() const { return _swords.Get(); }
    Object* Hand() const { return _hand.Get(); }

    // Adds to what the battle-map button does.
    void SetMainSwordsClickHandler(Scope* owner, std::function<void()> action);
    void HideMainPanel();
    void ShowMainPanel();
    MainPanel& Panel() const;

private:
    Object& CreateMarker(Template* source, Vec3 position, float scale);

    const LevelsMapUIData& _data;
    WindowsManager& _windows;
    // The markers carry canvases of their own and stay under the road.
    Object& _owner;
    Ref<Object> _swords;
    Ref<Object> _hand;
};

// The figures of the road: the hero and the start of the next level.
class LevelsMapRoadItemsFactory {
public:
    LevelsMapRoadItemsFactory(const LevelsMapRoadPrefabs& prefabs, MapLevelsRoad& road)
        : _prefabs(prefabs), _road(road) {}

    MapHero& CreateHero(Object& current, Vec3 target, Object& container);
    void CreateLevelsStarter(Object& step);
    void DestroyLevelsStarter();

    Ref<MapHero> Hero;
    Ref<GameObjectClickHandler> LevelStarter;
    Ref<Object> MapEnemyToDie;

private:
    const LevelsMapRoadPrefabs& _prefabs;
    MapLevelsRoad& _road;
};

// Puts the figures of the levels ahead on the road's steps: enemies, chests, visitors, their parts' boxes and the
// capsules. A step holds one figure at most.
class MapLevelItemsPlacer {
public:
    static constexpr float DropHeight = 5;
    static constexpr float DropSeconds = 0.5f;
    static constexpr float DropInterval = 0.3f;

    MapLevelItemsPlacer(MapLevelsRoad& road, InWorldIndicatorsFactory& indicators);

    void Place(int roadIndex, bool animate);
    Object* CreateEnemy(int index);
    void TryPlaceEnemy(int index);
    void TryPlaceSpecial(bool animate);
    void RemoveIndicator(int level);
    bool HasSpecialCharacter(int index) const;
    Object* FigureOn(int index) const;

    Object* CreateChest(HeroRarity rarity, int index);
    Object* CreateSpecial(int index);
    Object* CreateCapsule(int index);
    Object* Create(Template* source, int index, Vec3 additionalRotation);
    void PlaceText(int index);

    Object& Container() const { return *_container; }
    const std::vector<Ref<Object>>& Texts() const { return _texts; }

private:
    Object* CreateMapEnemy(int index);
    void Drop(Object& figure, float interval);
    void CreateIndicator(int level, Object& target);

    MapLevelsRoad& _road;
    InWorldIndicatorsFactory& _indicators;
    Ref<Object> _container;
    std::vector<Ref<Object>> _mapItems;
    std::unordered_map<int, Ref<Object>> _mapItems2;
    std::vector<Ref<Object>> _texts;
    std::unordered_map<int, Ref<InWorldIndicator>> _indicatorsByLevel;
};

// The road of battle levels through the settlement: a step per level of the location, the hero figure where the
// player stands, the figures of the levels ahead and the start of the next one. Built by the scene from a path.
class MapLevelsRoad : public Component {
public:
    static constexpr std::string_view MapPlayerMovedKey = "MapPlayerMoved";
    static constexpr std::string_view RoadAnimation = "Road_Anima_1";
    static constexpr std::string_view HiddenRoad = "Road_Hidden";
    static constexpr float WalkSeconds = 1.25f;

    void Inject(BattleLevelsProgression& progression, CameraController& camera, LevelsRewardsDistributor& rewards,
                ICutscenesLauncher& cutscenes, LoadingScreenDeactivator& loading, InWorldIndicatorsFactory& indicators,
                GameObserversUpdater& triggers, ScenesSwitcher& scenes, WindowsManager& windows, ISaveLoad& saves,
                IRoadSpecials* specials);
    ~MapLevelsRoad() override;
    void CheckContent() const override;

    int LevelIndex() const;
    int StepsCount() const { return static_cast<int>(_steps.size()); }
    bool StepsOver() const { return LevelIndex() >= StepsCount(); }
    Object& Step(int index) const { return *_steps.at(static_cast<std::size_t>(index)); }
    Object& GetCurrentCell() const { return Step(std::min(LevelIndex(), StepsCount() - 1)); }
    bool CanMoveNextStep() const { return LevelIndex() > 1 && !PlayerMoved; }
    bool PlayerMoved = false;
    RoadSteps StepsInfos;
    const std::vector<int>& Sections() const { return _levels; }

    void CreateStepsInfo(bool isSpecial);
    // The section of the level to play; past the last section's start, the last.
    int GetRoadIndex() const { return SectionOf(LevelIndex() + 1, static_cast<int>(_levels.size()) - 1); }
    // The same for any level index, except that past the last section's start it answers the first.
    int GetRoadIndex(int levelIndex) const { return SectionOf(levelIndex + 1, 0); }
    bool CanAnimateRoad(int& roadIndex) const;
    bool CanAnimateRoad(int levelIndex, int& roadIndex) const;
    Task<> TryAnimateNewRoads(int roadIndex);
    // The first level number after the section, or one past the road's end.
    int SectionEnd(int roadIndex) const;

    bool TrySetupShelterStartGame();
    void TrySetupShelter();
    void SetSwordsClickHandler();
    void TryMoveCamera();
    void MoveCameraToCurrentLevel() { MoveToCurrentStep(false); }
    void MoveCameraToCurrentLevelInstant() { MoveToCurrentStep(true); }
    void MoveCameraToNextPart();
    void MoveToShelter();
    // The battle button: it starts the next battle as a tap on the start of the level would, or on the shelter the
    // first time, when that start is in sight and the road is still; else it brings the start into view.
    void OnBattleButton(bool atShelter);
    void PlaceAllText();
    bool IsCornerTile(int index) const;
    // What the start of that level does; empty where it does nothing.
    std::function<void()> GetStartAction(int level);
    // The enemy marker: the hand over a visitor's or a capsule's level, else the swords.
    void CreateEnemyMarker();
    void SaveMovedAt(int levelIndex);
    // Once the capsule is gone, opened by the player, the hero walks on past it.
    void WatchCapsule(Ref<Object> capsule);

    BattleLevelsProgression& Progression() const { return *_progression; }
    LevelsRewardsDistributor& Rewards() const { return *_rewards; }
    IRoadSpecials& Specials() const { return *_specials; }
    const LevelsMapRoadConfig& Config() const { return *_config; }
    LevelsMapEffectsFactory& EffectsFactory() const { return *_effectsFactory; }
    LevelsMapRoadUI& UI() const { return *_ui; }
    LevelsMapRoadItemsFactory& ItemsFactory() const { return *_itemsFactory; }
    MapLevelItemsPlacer& ItemsPlacer() const { return *_itemsPlacer; }
    GameObjectClickHandler* Shelter() const { return _shelter.Get(); }
    // Whether a pick or an arrival is under way.
    bool IsMoving() const { return _moving; }

private:
    void OnCreate() override;
    void OnStart() override { Run(); }
    Task<> Run();
    void LayOutSteps();
    int SectionOf(int level, int pastTheLast) const;
    void CoverClosedSections(int firstClosed);
    void MoveToCurrentStep(bool instant);
    void MoveCamera(Vec3 point, float seconds, bool unscaled);
    // Well within the screen, clear of the buttons along its edges.
    bool InSight(const Object& object) const;
    Vec3 Turned(Vec3 offset) const;
    // The two ways the road comes up: laid for the progress as it stands, or with the walk from the level just won.
    Task<> DefaultArrival();
    Task<> VictoryArrival();
    Task<> Kill(Ref<Object> figure, Vec3 at);
    // Shrinks the figure away with a blast where it stood; `unscaled` keeps the shrink going while the game is paused.
    void BlowUp(Ref<Object> figure, Vec3 at, bool unscaled);
    Task<> WalkOntoPick(LevelsMapRoadTile picked, bool opens);
    Task<> MoveToTarget(LevelsMapRoadTile target, Vec3 next, bool unscaled);
    Task<> PickHero();
    Task<> PickPart();
    Task<> PickCapsule();
    Task<> Guarded(Task<> pick);
    Task<> PickWhenGone(Ref<Object> capsule);

    bool _showTileNumber = false;
    // Real seconds between two steps of a section that rises.
    float _roadAnimationDelay = 0.08f;
    const LevelsMapRoadConfig* _config = nullptr;
    GameObserver* _battleUnlocked = nullptr;
    // The first level number of each section, ascending.
    std::vector<int> _levels{1};
    // The road's way through the scene, from the first level to the last, on the ground.
    std::vector<Vec3> _path;
    Ref<GameObjectClickHandler> _shelter;

    std::vector<Ref<Object>> _steps;
    std::vector<Ref<Object>> _clouds;
    Ref<Object> _levelNumbers;
    Scope _battleMapListener{this};
    bool _moving = false;

    BattleLevelsProgression* _progression = nullptr;
    CameraController* _camera = nullptr;
    LevelsRewardsDistributor* _rewards = nullptr;
    ICutscenesLauncher* _cutscenes = nullptr;
    LoadingScreenDeactivator* _loading = nullptr;
    GameObserversUpdater* _triggers = nullptr;
    ScenesSwitcher* _scenes = nullptr;
    ISaveLoad* _saves = nullptr;
    IRoadSpecials* _specials = nullptr;
    // Where the scene has no visitors.
    std::unique_ptr<IRoadSpecials> _noSpecials;
    std::unique_ptr<LevelsMapEffectsFactory> _effectsFactory;
    std::unique_ptr<LevelsMapRoadUI> _ui;
    std::unique_ptr<LevelsMapRoadItemsFactory> _itemsFactory;
    std::unique_ptr<MapLevelItemsPlacer> _itemsPlacer;

    DESCRIBE(MapLevelsRoad, (Component), _showTileNumber, _roadAnimationDelay, _config, _battleUnlocked, _levels, _path,
             _shelter);
};

} // namespace greenhold::settlement
