/*
 * Shows the campaign as a map screen, with roads of levels on splines, bubbles for chests and
 * battle power, and the idle income's card. Opening LevelsMap reads the current level from the
 * progression, centres the camera and has LevelsRoad rebuild its points from the rewards. For a
 * level worth marking, the road fills a model, hands it to a new LevelMapPointUI and gets the
 * click back through the model's ClickAction. Level indices start at 0, while the numbers shown
 * and kept in the models start at 1. The level cheat and the two tweened animations stand apart
 * from this flow.
 */
#include "game/campaign/map/LevelsMap.h"

#include <charconv>

#include "engine/di/Context.h"
#include "engine/input/Input.h"
#include "engine/navigation/Spline.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "game/campaign/IconsStorage.h"
#include "game/campaign/chests/ChestRewardsDistributor.h"
#include "game/campaign/missions/BattleMissions.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {
namespace {

using enum LevelMapPointState;

// Fewer lines than this fit the small bubble.
constexpr int LargeViewLines = 4;
// How far a bubble keeps inside the screen's sides.
constexpr float ScreenMargin = 16;

// Puts IdleIncome in the container, so that LevelsMap::Inject can be given it.
class LevelsMapInstaller : public Installer {
    void Install(Container& container) override { container.Bind<IdleIncome>(); }

    DESCRIBE(LevelsMapInstaller, (Installer));
};

REGISTER(LevelsMapInstaller);

void Show(const Ref<Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

REGISTER(InterestPointsInfoCollection);
REGISTER(LevelMapPointUI);
REGISTER(PlayerMapIndicatorUI);
REGISTER(MapChestRewardView);
REGISTER(MapDetailRewardView);
REGISTER(LevelMapCamera);
REGISTER(LevelsRoad);
REGISTER(LevelsMapPanel);
REGISTER(LevelsMap);
REGISTER(LevelCheat);
REGISTER(MoveRightAnimation);
REGISTER(ScaleUpAnimation);

// The mission timer is left out on purpose: Load and ShowMission both test it, so a point may do
// without one.
void LevelMapPointUI::CheckContent() const {
    if (!_closed || !_completed || !_selected || !_chest || !_enemy || !_enemyIcon || !_number || !_button)
        throw Error("A map point needs its closed, completed, selected, chest, enemy, enemyIcon, number and button");
}

void LevelMapPointUI::OnCreate() {
    // The action is looked up at the click and not captured here, so this one subscription serves
    // whichever model Load stored last.
    _button->Clicked.Subscribe(this, [this] {
        if (_model.ClickAction) _model.ClickAction();
    });
}

// Resets the point and then turns on just the parts that its state needs. It has to run before
// ShowMission, because it hides the timer and stores the state that ShowMission reads.
void LevelMapPointUI::Load(const LoadLevelMapPointModel& model, Sprite* chest) {
    _model = model;
    if (_missionTimer) _missionTimer->Hide();
    for (Object* part :
         {_closed.Get(), _completed.Get(), _selected.Get(), &_chest->Owner(), _enemy.Get(), &_number->Owner()})
        part->SetActive(false);
    // A chest that is still to be won takes the place of the closed or selected sign. Once its
    // level is completed, the point looks like any other completed one.
    if (!model.HasChest) {
        Show(model.State == Closed ? _closed : model.State == Completed ? _completed : _selected, true);
    } else if (model.State != Completed) {
        _chest->SetSprite(chest);
        _chest->Owner().SetActive(true);
    } else {
        _completed->SetActive(true);
    }
    // An enemy's sign needs an icon as well as a reason: an enemy that isn't common, or a mission.
    // Without the icon test a null sprite could be shown.
    const bool strong = model.Icon && (model.EnemyType != EnemyPowerType::Common || model.HasMission);
    _number->SetText("{}", model.Level);
    switch (model.State) {
        case Closed:
            if (strong) {
                _enemyIcon->SetSprite(model.Icon);
                _enemy->SetActive(true);
            }
            // On a closed point the chest stands in for the number.
            _number->Owner().SetActive(!model.HasChest);
            break;
        case Completed: _number->Owner().SetActive(true); break;
        case Selected:
            // The player's marker stands here; the mission's sign stays over it.
            if (model.HasMission && model.Icon) {
                _enemyIcon->SetSprite(model.Icon);
                _enemy->SetActive(true);
            }
            break;
    }
}

void LevelMapPointUI::ShowMission(BattleMissions& missions) {
    if (!_missionTimer) return;
    _missionTimer->Show(missions);
    // Only the height changes, and x stays as the template has it. On points in other states the
    // timer keeps its place.
    if (_model.State == Selected) {
        Rect& rect = Rect::Of(_missionTimer->Owner());
        rect.SetAnchoredPosition({rect.AnchoredPosition().x, SelectedTimerY});
    }
}

void PlayerMapIndicatorUI::CheckContent() const {
    if (!_number || !_icon) throw Error("The player's map indicator needs its number and icon");
}

void PlayerMapIndicatorUI::Show(int level, Sprite* icon) {
    Owner().SetActive(true);
    _number->SetText("{}", level);
    // With no icon the image's object is switched off, so a sprite from an earlier call doesn't
    // stay on screen.
    _icon->Owner().SetActive(icon != nullptr);
    if (icon) _icon->SetSprite(icon);
}

void MapChestRewardView::CheckContent() const {
    if (!_title || !_container || !_lineTemplate)
        throw Error("A chest view needs its title, container and lineTemplate");
}

// Rebuilds the bubble's lines, puts it at the point and then pushes it sideways if it would cross
// a screen margin. Without a root canvas it stays exactly at the point.
void MapChestRewardView::Show(int level, const std::vector<std::pair<Sprite*, int>>& lines, Vec3 at) {
    // Loops over a copy of the children, so that destroying a line can't disturb the list being
    // walked.
    for (Object* line : std::vector(_container->Children())) Destroy(*line);
    for (const auto& [icon, amount] : lines) {
        Object& line = Instantiate(*_lineTemplate, _container.Get());
        if (Image* image = line.GetInChildren<Image>()) image->SetSprite(icon);
        if (Text* text = line.GetInChildren<Text>()) text->SetText("x{}", amount);
    }
    _title->SetText(Localize("levels_map_level", level));
    Owner().SetActive(true);
    Owner().SetPosition(at);
    // Kept inside the screen's sides.
    Rect& rect = Owner().Require<Rect>();
    // Measured only after the bubble has been moved, since the shift is worked out from where its
    // edges now lie.
    const Area area = rect.WorldArea();
    const Canvas* canvas = Canvas::RootOf(Owner());
    if (!canvas) return;
    const Area screen = canvas->Owner().Require<Rect>().WorldArea();
    // The margin is in canvas units and the areas are in world units, hence the scale: at a scale
    // of 0.5, 16 becomes 8.
    const float margin = ScreenMargin * canvas->Owner().WorldScale().x;
    float shift = 0;
    // With the screen's left edge at 0, a margin of 8 and a bubble starting at -20, the shift is
    // 28. If the bubble crosses both margins, the right side's shift replaces the left one.
    if (area.Min.x < screen.Min.x + margin) shift = screen.Min.x + margin - area.Min.x;
    if (area.Max.x > screen.Max.x - margin) shift = screen.Max.x - margin - area.Max.x;
    Owner().Translate({shift, 0, 0});
}

void MapDetailRewardView::CheckContent() const {
    if (!_icon || !_name) throw Error("A map detail needs its icon and name");
}

void MapDetailRewardView::Load(const InterestPointsInfo& info) {
    _icon->SetSprite(info.Icon);
    _name->SetText(Localize(info.Name.Key));
}

// The content moves against the point: a wanted x of 300 puts the content at -300. The limits
// apply to the point with the offset already added, before the sign is turned.
void LevelMapCamera::Move(Vec2 point) {
    const Vec2 at = point + _offset;
    _content->SetAnchoredPosition({-Clamp(at.x, _rangeX.Min, _rangeX.Max), -Clamp(at.y, _rangeY.Min, _rangeY.Max)});
}

// The interest points and their infos aren't demanded here, because Load copes with missing infos
// and with lists of different lengths.
void LevelsRoad::CheckContent() const {
    if (_roads.empty() || !_pointTemplate || !_player || !_smallChestView || !_largeChestView || !_battlePowerPopup ||
        !_battlePowerText || !_camera || !_detailTemplate || !_chestMarker)
        throw Error("The levels road needs its roads, templates, player, chest views, battle power popup and camera");
}

const LevelReward& LevelsRoad::GetReward(const LevelsRewards& rewards, int index) {
    // In a list of 50, index 73 gives entry 23. The list must not be empty, as a remainder by zero
    // is undefined.
    return rewards[index % rewards.Count()];
}

BattleMissions* LevelsRoad::MissionAt(int index) const {
    if (!_missions || _progression->CompletedLocations() != 0) return nullptr;
    // Missions are asked by level number, so index 6 asks about level 7.
    return _missions->AimingAt(index + 1) ? _missions : nullptr;
}

// Levels with nothing special fail this test and get no point, unless a mission aims at them.
bool LevelsRoad::CanPlacePoint(const LevelReward& reward) {
    return reward.HasChestReward || reward.Enemy != EnemyPowerType::Common || reward.Part != nullptr;
}

int LevelsRoad::VisibleRoads() const {
    return static_cast<int>(
        std::ranges::count_if(_roads, [](const Ref<Spline>& road) { return road->Owner().IsActive(); }));
}

// Also closes the bubbles, which may belong to a point that is about to go. The placed list holds
// both the level points and the interest details, so one pass removes the two kinds.
void LevelsRoad::Clear() {
    for (const Ref<Object>& placed : _placed)
        if (placed) Destroy(*placed);
    _placed.clear();
    _points.clear();
    HideViews();
}

void LevelsRoad::HideViews() {
    _smallChestView->Hide();
    _largeChestView->Hide();
    _battlePowerPopup->SetActive(false);
}

// With current at 4, index 3 is completed, 4 is selected and 5 is closed.
LoadLevelMapPointModel LevelsRoad::MakeModel(const LevelReward& reward, int index, int current) const {
    LoadLevelMapPointModel model{.Level = index + 1,
                                 .State = current < index   ? Closed
                                          : index < current ? Completed
                                                            : Selected,
                                 .HasChest = reward.HasChestReward,
                                 .Chest = reward.Chest,
                                 .EnemyType = reward.Enemy};
    // A mission's icon goes before the enemy's own. A common enemy without a mission leaves the
    // icon null, which Load in the point takes as no sign.
    if (BattleMissions* missions = MissionAt(index)) {
        model.Icon = missions->Current().MapIcon;
        model.HasMission = true;
    } else if (reward.Enemy != EnemyPowerType::Common) {
        model.Icon = (*_icons)[reward.Enemy];
    }
    return model;
}

// Replaces whatever an earlier call placed, so it can run again at each opening of the map. The
// rewards must outlive the points, whose click handlers keep references into the list.
void LevelsRoad::Load(const LevelsRewards& rewards, int currentLevel, int levelsPerRoad) {
    Clear();
    _rewards = &rewards;
    _current = currentLevel;
    // With 30 levels a road, level index 65 gives road 2, so roads 0, 1 and 2 are shown. The
    // result can lie past the last road, which is why the loops also check the number of roads.
    const int current = currentLevel / levelsPerRoad;
    for (int road = 0; road < std::ssize(_roads); ++road) _roads[road]->Owner().SetActive(road <= current);
    bool selected = false;
    for (int road = 0; road <= current && road < std::ssize(_roads); ++road) {
        for (int slot = 0; slot < levelsPerRoad; ++slot) {
            const int index = road * levelsPerRoad + slot;
            const LevelReward& reward = GetReward(rewards, index);
            // The level that a mission aims at is marked, whatever waits there.
            if (!CanPlacePoint(reward) && !MissionAt(index)) continue;
            // Slot 0 lies at the spline's start and slot 29 of 30 at its end, at 29 / 29 = 1. This
            // needs more than one level on a road.
            const Vec3 at = _roads[road]->Evaluate(static_cast<double>(slot) / (levelsPerRoad - 1)).Position;
            LevelMapPointUI& point = Instantiate(_pointTemplate, &Owner());
            point.Owner().SetPosition(at);
            LoadLevelMapPointModel model = MakeModel(reward, index, currentLevel);
            // Set before point.Load, because the point keeps its own copy of the model and a later
            // change here wouldn't reach it.
            model.ClickAction = [this, &point, &reward] { OnPointClicked(point, reward); };
            point.Load(model, _icons->GetChest(reward.Chest));
            // HasMission is set only when MissionAt returned a mission, so the pointer can't be
            // null here.
            if (model.HasMission) point.ShowMission(*_missions);
            selected |= model.State == Selected;
            _points.emplace_back(&point);
            _placed.emplace_back(&point.Owner());
            // Chests of the current level and of later ones get the marker. It is made under the
            // point and not listed in the placed objects, so it belongs to the point.
            if (model.HasChest && currentLevel <= index) {
                Instantiate(*_chestMarker, &point.Owner());
            }
        }
    }
    // The separate player indicator is needed only when the current level got no point of its own.
    // Past the last road it is hidden too, and the branch below would have no road to index.
    if (selected || current >= std::ssize(_roads)) {
        _player->Owner().SetActive(false);
    } else {
        const double along = static_cast<double>(currentLevel % levelsPerRoad) / levelsPerRoad;
        _player->Owner().SetPosition(_roads[current]->Evaluate(along).Position);
        const LevelReward& reward = GetReward(rewards, currentLevel);
        _player->Show(currentLevel + 1, reward.Enemy != EnemyPowerType::Common ? (*_icons)[reward.Enemy] : nullptr);
    }
    if (_interestInfos) {
        // The shorter list decides: five points with three infos give three details.
        const int count = std::min<int>(std::ssize(_interestPoints), _interestInfos->Count());
        for (int i = 0; i < count; ++i) {
            MapDetailRewardView& detail = Instantiate(_detailTemplate, &Owner());
            detail.Owner().SetPosition(_interestPoints[i]->Position());
            detail.Load((*_interestInfos)[i]);
            _placed.emplace_back(&detail.Owner());
        }
    }
}

// Centres the view on the current level's road as a whole, not on the level itself. Past the last
// road, the last one is used.
void LevelsRoad::PlaceCamera(int currentLevel, int levelsPerRoad) {
    const Spline& road = *_roads[std::min<int>(currentLevel / levelsPerRoad, std::ssize(_roads) - 1)];
    Vec2 low(FloatMax), high(-FloatMax);
    for (int i = 0; i < road.PointCount(); ++i) {
        // Takes the spline's point into the road's own space and adds the road's local position,
        // so that roads placed apart under one parent give different centres.
        const Vec3 local = road.Owner().InverseTransformPoint(road.AtPoint(i).Position) + road.Owner().LocalPosition();
        low = glm::min(low, Vec2(local));
        high = glm::max(high, Vec2(local));
    }
    // The middle of the box around the points: x from 100 to 500 gives 300.
    _camera->Move((low + high) / 2.0f);
}

// Whatever was open closes first, so a click on a completed point does nothing but dismiss the
// bubble. A chest point shows its contents, and other points show the battle power.
void LevelsRoad::OnPointClicked(const LevelMapPointUI& point, const LevelReward& reward) {
    HideViews();
    const LoadLevelMapPointModel& model = point.Model();
    if (model.State == Completed) return;
    if (model.HasChest) {
        std::vector<std::pair<Sprite*, int>> lines;
        // A common chest lists the level's own rewards, while other rarities ask the distributor
        // for previews of that chest.
        if (reward.Chest == HeroRarity::Common) {
            for (const auto& [type, amount] : reward.Rewards) lines.emplace_back((*_icons)[type], amount);
        } else {
            for (const ChestReward& preview : _chests->GetRewardsPreviews(reward.Chest))
                lines.emplace_back(preview.Icon, preview.Value);
        }
        // Three lines go to the small bubble, four to the large one.
        MapChestRewardView& view = std::ssize(lines) < LargeViewLines ? *_smallChestView : *_largeChestView;
        view.Show(model.Level, lines, point.Owner().Position());
        return;
    }
    const int index = model.Level - 1;
    // The rewards wrap round but the level infos don't, so an index past the last level falls back
    // to the current level's power.
    const int power = index < _progression->LevelsCount() ? _progression->GetLevelInfo(index).BattlePowerUI
                                                          : _progression->GetCurrentLevelBattlePowerUI();
    _battlePowerText->SetText("{}", power);
    _battlePowerPopup->SetPosition(point.Owner().Position());
    _battlePowerPopup->SetActive(true);
}

void LevelsMapPanel::CheckContent() const {
    Window::CheckContent();
    if (!BattleButton || !HomeButton || !IncomeButton || !IncomeNotification || !Background || !IncomeView)
        throw Error("The map panel needs its battle, home and income buttons, notification, background and incomeView");
}

void LevelsMap::Inject(IdleIncome& income, BattleLevelsProgression& progression, const BattleLevelsGroups&,
                       const LevelsRewardsCollection& rewards, ScenesSwitcher& scenes, WindowsManager& windows) {
    _income = &income;
    _progression = &progression;
    _rewards = &rewards;
    _scenes = &scenes;
    _windows = &windows;
}

void LevelsMap::CheckContent() const {
    if (!_panel || !_road) throw Error("The levels map needs its panel and road");
}

// Inject must have run before this, since the windows, the income and the scene switcher are used
// here.
void LevelsMap::OnCreate() {
    _windows->Add(WindowKey::BattleMap, *_panel);
    _income->Load(*_panel->IncomeView);
    // The badge follows the event and not the button, so a claim made with the key refreshes it as
    // well.
    _income->RewardClaimed.Subscribe(this, [this](bool) { RefreshNotification(); });
    // The flag falls when the panel reports that it is hidden, whoever closed it. It falls before
    // Hidden is raised, so a listener that asks IsActive gets false and can call Show again.
    _panel->Hidden.Subscribe(this, [this] {
        _isActive = false;
        Hidden.Raise();
    });
    _panel->BattleButton->Clicked.Subscribe(this, [this] { _scenes->FromMainToBattle(); });
    _panel->HomeButton->Clicked.Subscribe(this, &LevelsMap::Hide);
    _panel->IncomeButton->Clicked.Subscribe(this, &LevelsMap::ShowIdleIncomeView);
    _panel->Background->Clicked.Subscribe(this, [this] { _road->HideViews(); });
    _panel->IncomeView->Hide();
    AddCheat(this, "levels-map", [this] { Show(); });
}

void LevelsMap::OnUpdate() {
    const Input& input = Global<Input>();
    if (input.WasPressed(Key{'a'})) Show();
    if (input.WasPressed(Key{'c'})) _income->Claim();
}

// The flag is set before Shown is raised, so a listener that calls Show again returns at once.
// PlaceCamera and Load must get the same level and the same levels per road, or the camera would
// centre on another road than the current one.
void LevelsMap::Show() {
    if (_isActive) return;
    _isActive = true;
    Shown.Raise();
    _windows->Open(WindowKey::BattleMap);
    const int current = _progression->CurrentLevelIndex();
    _road->PlaceCamera(current, LevelsInRoad);
    RefreshNotification();
    // This map shows the first location's road whichever location is played.
    _road->Load(_rewards->OfLocation(0), current, LevelsInRoad);
}

// Only asks for the window to close. The flag and the Hidden event follow from the panel's own
// event.
void LevelsMap::Hide() {
    if (_isActive) _windows->Close(*_panel);
}

// Runs when the map opens and after a claim, not on each frame.
void LevelsMap::RefreshNotification() {
    _panel->IncomeNotification->SetActive(_income->Progression() >= 1);
}

void LevelsMap::ShowIdleIncomeView() {
    IdleIncomeView& view = *_panel->IncomeView;
    // These values are a snapshot taken at opening. At 10 caps a minute, 45 minutes give a count
    // of 450.
    view.Load({.RewardCount = _income->CapsAvailable(),
               .Progress = _income->Progression(),
               .ProgressTime = _income->TimeLeft(),
               .ClaimAction =
                   [this, &view] {
                       // The claim comes first, so that the three readings after it show the store
                       // as the claim left it.
                       _income->Claim();
                       view.UpdateCount(_income->CapsAvailable());
                       view.UpdateProgress(_income->Progression());
                       view.UpdateTime(_income->TimeLeft());
                   },
               .CloseAction = [&view] { view.Hide(); }});
    view.Show();
}

void LevelCheat::CheckContent() const {
    if (!_go || !_set || !_next || !_previous || !_switchContent || !_input || !_content)
        throw Error("The level cheat needs its five buttons, input and content");
}

void LevelCheat::OnCreate() {
    _go->Clicked.Subscribe(this, &LevelCheat::Go);
    _set->Clicked.Subscribe(this, &LevelCheat::Set);
    _next->Clicked.Subscribe(this, [this] { Step(1); });
    _previous->Clicked.Subscribe(this, [this] { Step(-1); });
    _switchContent->Clicked.Subscribe(this, [this] { _content->SetActive(!_content->IsActive()); });
}

// The whole text has to be a number: "12a" stops early and is refused, as are an empty field, a
// leading space or plus sign, and a value too large for an int. A minus sign is accepted, so
// callers must expect numbers below 1.
std::optional<int> LevelCheat::Number() const {
    const std::string& text = _input->GetText();
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Level numbers start at 1; anything below stands for the first level, so no negative index is ever stored.
void LevelCheat::Set() {
    if (const std::optional<int> number = Number()) _progression->SetLevel(std::max(*number, 1) - 1);
}

// Tests the number itself because Set passes over a bad one silently, and the battle would then
// start on the level that was set before.
void LevelCheat::Go() {
    if (!Number()) return;
    Set();
    _scenes->FromMainToBattle();
}

// Changes only the text in the field; the progression isn't touched until Set or Go. It may step
// below 1, which Set then raises to the first level.
void LevelCheat::Step(int by) {
    if (const std::optional<int> number = Number()) _input->SetText(std::to_string(*number + by));
}

void MoveRightAnimation::MoveTo(float x) {
    // Stops the slide still under way, so that a quick press and release don't leave two tweens
    // pulling the content to different places.
    _move.CancelWork();
    Tween::LocalMoveX(&_move, _content, x, _duration).Unscaled();
}

void ScaleUpAnimation::OnEnable() {
    // Starts from zero each time, as the last showing left the content at full size. The tween is
    // tied to the enabled time, so it doesn't run on after the component is disabled.
    _content->SetLocalScale(0);
    Tween::Scale(WhileEnabled(), _content, 1.0f, _duration).Ease(Ease::OutSine);
}

} // namespace greenhold
