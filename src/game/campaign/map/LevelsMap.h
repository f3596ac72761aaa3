#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Template.h"
#include "engine/ui/PointerSystem.h"
#include "game/campaign/map/IdleIncome.h"
#include "game/campaign/progression/BattleLevels.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/utility/GenericItemsCollection.h"
#include "game/core/utility/Ranges.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {

class BattleLevelsProgression;
class BattleMissions;
class MissionTimerView;
class CanvasGroup;
class ChestRewardsDistributor;
class IconsStorage;
class Image;
class ScenesSwitcher;
class Spline;
class TextField;
class WindowsManager;

enum class LevelMapPointState { Closed, Completed, Selected };
DESCRIBE_ENUM(LevelMapPointState, Closed, Completed, Selected);

struct LoadLevelMapPointModel {
    // 1-based.
    int Level = 0;
    LevelMapPointState State = LevelMapPointState::Closed;
    bool HasChest = false;
    HeroRarity Chest = HeroRarity::Common;
    EnemyPowerType EnemyType = EnemyPowerType::Common;
    Sprite* Icon = nullptr;
    bool HasMission = false;
    std::function<void()> ClickAction;
};

struct InterestPointsInfo {
    Sprite* Icon = nullptr;
    TextKey Name;

    DESCRIBE(InterestPointsInfo, (), Icon, Name);
};

// The named places along the map, in the order of its interest points.
struct InterestPointsInfoCollection : GenericItemsCollection<InterestPointsInfo> {
    DESCRIBE(InterestPointsInfoCollection, (GenericItemsCollection<InterestPointsInfo>));
};

// A level on the map: closed, won or the next to play, with its chest, its enemy and its number.
class LevelMapPointUI : public Component {
public:
    void CheckContent() const override;
    void Load(const LoadLevelMapPointModel& model, Sprite* chest);
    // The running mission's time under the point that it aims at.
    void ShowMission(BattleMissions& missions);
    const LoadLevelMapPointModel& Model() const { return _model; }

private:
    // Where the timer sits under the selected point, clear of the player's marker.
    static constexpr float SelectedTimerY = -91;

    void OnCreate() override;

    Ref<Object> _closed;
    Ref<Object> _completed;
    Ref<Object> _selected;
    Ref<Image> _chest;
    Ref<Object> _enemy;
    Ref<Image> _enemyIcon;
    Ref<Text> _number;
    Ref<Button> _button;
    Ref<MissionTimerView> _missionTimer;
    LoadLevelMapPointModel _model;

    DESCRIBE(LevelMapPointUI, (Component), _closed, _completed, _selected, _chest, _enemy, _enemyIcon, _number, _button,
             _missionTimer);
};

// Where the player stands: the next level's number, and its enemy's sign for a strong one.
class PlayerMapIndicatorUI : public Component {
public:
    void CheckContent() const override;
    void Show(int level, Sprite* icon);

private:
    Ref<Text> _number;
    Ref<Image> _icon;

    DESCRIBE(PlayerMapIndicatorUI, (Component), _number, _icon);
};

// What a chest point gives, line by line, in a bubble over the point.
class MapChestRewardView : public Component {
public:
    void CheckContent() const override;
    void Show(int level, const std::vector<std::pair<Sprite*, int>>& lines, Vec3 at);
    void Hide() { Owner().SetActive(false); }

private:
    Ref<Text> _title;
    Ref<Object> _container;
    Template* _lineTemplate = nullptr;

    DESCRIBE(MapChestRewardView, (Component), _title, _container, _lineTemplate);
};

// A named place beside the road.
class MapDetailRewardView : public Component {
public:
    void CheckContent() const override;
    void Load(const InterestPointsInfo& info);

private:
    Ref<Image> _icon;
    Ref<Text> _name;

    DESCRIBE(MapDetailRewardView, (Component), _icon, _name);
};

// Moves the map's content so that a point of it is in view, within its bounds.
class LevelMapCamera : public Component {
public:
    void Move(Vec2 point);

private:
    Ref<Rect> _content;
    Vec2 _offset{0};
    FloatRange _rangeX{-10000, 10000};
    FloatRange _rangeY{-10000, 10000};

    DESCRIBE(LevelMapCamera, (Component), _content, _offset, _rangeX, _rangeY);
};

// The roads of thirty levels each, drawn on splines, with the rewards of the location's levels along them.
class LevelsRoad : public Component {
public:
    void Inject(ChestRewardsDistributor& chests, const IconsStorage& icons, const BattleLevelsProgression& progression,
                BattleMissions* missions) {
        _chests = &chests;
        _icons = &icons;
        _progression = &progression;
        _missions = missions;
    }
    void CheckContent() const override;

    // Levels per road: thirty.
    void Load(const LevelsRewards& rewards, int currentLevel, int levelsPerRoad);
    void PlaceCamera(int currentLevel, int levelsPerRoad);
    void Clear();
    void HideViews();
    // The entry of the list, wrapping round past its end.
    static const LevelReward& GetReward(const LevelsRewards& rewards, int index);
    static bool CanPlacePoint(const LevelReward& reward);
    // The running mission that aims at the level of that index, on the first location's road only.
    BattleMissions* MissionAt(int index) const;

    const std::vector<Ref<LevelMapPointUI>>& Points() const { return _points; }
    int VisibleRoads() const;

private:
    LoadLevelMapPointModel MakeModel(const LevelReward& reward, int index, int current) const;
    void OnPointClicked(const LevelMapPointUI& point, const LevelReward& reward);

    std::vector<Ref<Spline>> _roads;
    TemplateOf<LevelMapPointUI> _pointTemplate;
    Ref<PlayerMapIndicatorUI> _player;
    Ref<MapChestRewardView> _smallChestView;
    Ref<MapChestRewardView> _largeChestView;
    Ref<Object> _battlePowerPopup;
    Ref<Text> _battlePowerText;
    Ref<LevelMapCamera> _camera;
    std::vector<Ref<Object>> _interestPoints;
    InterestPointsInfoCollection* _interestInfos = nullptr;
    TemplateOf<MapDetailRewardView> _detailTemplate;
    // A chest that waits on the road, over its point.
    Template* _chestMarker = nullptr;

    ChestRewardsDistributor* _chests = nullptr;
    const IconsStorage* _icons = nullptr;
    const BattleLevelsProgression* _progression = nullptr;
    BattleMissions* _missions = nullptr;
    std::vector<Ref<LevelMapPointUI>> _points;
    std::vector<Ref<Object>> _placed;
    const LevelsRewards* _rewards = nullptr;
    int _current = 0;

    DESCRIBE(LevelsRoad, (Component), _roads, _pointTemplate, _player, _smallChestView, _largeChestView,
             _battlePowerPopup, _battlePowerText, _camera, _interestPoints, _interestInfos, _detailTemplate,
             _chestMarker);
};

// The map's buttons: to the battle, home and to the income, with a badge while the income is full.
class LevelsMapPanel : public FullScreenPanel {
public:
    void CheckContent() const override;

    Ref<Button> BattleButton;
    Ref<Button> HomeButton;
    Ref<Button> IncomeButton;
    Ref<Object> IncomeNotification;
    Ref<Button> Background;
    Ref<IdleIncomeView> IncomeView;

private:
    DESCRIBE(LevelsMapPanel, (FullScreenPanel), BattleButton, HomeButton, IncomeButton, IncomeNotification, Background,
             IncomeView);
};

// The campaign map as a screen of its own: the location's roads, where the player stands, and the idle income. The
// key A shows it and C claims the income.
class LevelsMap : public Component {
public:
    static constexpr int LevelsInRoad = 30;

    void Inject(IdleIncome& income, BattleLevelsProgression& progression, const BattleLevelsGroups& groups,
                const LevelsRewardsCollection& rewards, ScenesSwitcher& scenes, WindowsManager& windows);
    void CheckContent() const override;

    bool IsActive() const { return _isActive; }
    void Show();
    void Hide();
    void ShowIdleIncomeView();

    Event<> Shown;
    Event<> Hidden;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void RefreshNotification();

    Ref<LevelsMapPanel> _panel;
    Ref<LevelsRoad> _road;
    IdleIncome* _income = nullptr;
    BattleLevelsProgression* _progression = nullptr;
    const LevelsRewardsCollection* _rewards = nullptr;
    ScenesSwitcher* _scenes = nullptr;
    WindowsManager* _windows = nullptr;
    bool _isActive = false;

    DESCRIBE(LevelsMap, (Component), _panel, _road);
};

// For developers: picks the campaign's level by its number, and may start it at once.
class LevelCheat : public Component {
public:
    void Inject(BattleLevelsProgression& progression, ScenesSwitcher& scenes) {
        _progression = &progression;
        _scenes = &scenes;
    }
    void CheckContent() const override;

    // The number in the field, if it is one.
    std::optional<int> Number() const;
    void Set();
    void Go();

private:
    void OnCreate() override;
    void Step(int by);

    Ref<Button> _go;
    Ref<Button> _set;
    Ref<Button> _next;
    Ref<Button> _previous;
    Ref<Button> _switchContent;
    Ref<TextField> _input;
    Ref<Object> _content;
    BattleLevelsProgression* _progression = nullptr;
    ScenesSwitcher* _scenes = nullptr;

    DESCRIBE(LevelCheat, (Component), _go, _set, _next, _previous, _switchContent, _input, _content);
};

// Slides its content to the right while a finger presses it, and back when the finger lifts or slides off.
class MoveRightAnimation : public Component, public IPressHandler {
public:
    void OnPointerDown(const PointerEvent&) override { MoveTo(_targetValue); }
    void OnPointerUp(const PointerEvent&) override { MoveTo(_startValue); }
    void OnPointerExit(const PointerEvent&) override { MoveTo(_startValue); }

private:
    void MoveTo(float x);

    Ref<Object> _content;
    float _startValue = 0;
    float _targetValue = 16;
    float _duration = 0.12f;
    Scope _move{this};

    DESCRIBE(MoveRightAnimation, (Component), _content, _startValue, _targetValue, _duration);
};

// Grows its content from nothing every time it is shown.
class ScaleUpAnimation : public Component {
private:
    void OnEnable() override;

    Ref<Object> _content;
    float _duration = 0.5f;

    DESCRIBE(ScaleUpAnimation, (Component), _content, _duration);
};

} // namespace greenhold
