/*
 * Lays the map's steps along a path, covers the sections that are not open yet, and sets up what
 * the player can tap on the road and where the camera looks. Run needs the steps that OnCreate
 * makes; it waits for the loading, covers the closed sections and plays the arrival. The
 * progression's level index counts from 0 like the steps, while level numbers and section starts
 * count from 1. While _moving is set, the battle button only moves the camera. LevelsMapRoadUI
 * makes the markers, and GameObjectClickHandler runs the actions of tapped objects.
 */
#include "game/settlement/road/LevelsRoad.h"

#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/core/startup/GameState.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/TapTap.h"
#include "game/presentation/widgets/MapWidgets.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/road/IRoadSpecials.h"
#include "game/story/ICutscenesLauncher.h"

namespace greenhold::settlement {

void GameObjectClickHandler::Inject(TapTap& tapTap, ICutscenesLauncher& cutscenes) {
    _tapTap = &tapTap;
    _cutscenes = &cutscenes;
    // The tap service reports taps on other objects too, so the handler compares the tapped one
    // with its own.
    _tapTap->Tap.Subscribe(this, [this](Object& tapped, Vec3) {
        if (&tapped == &Owner()) Click();
    });
}

// Answers whether an action ran. OnBattleButton relies on this: on false it moves the camera
// instead.
bool GameObjectClickHandler::Click() {
    if (_cutscenes->IsPlaying() || !_action) return false;
    // The action may destroy this handler along with its object.
    auto action = _action;
    action();
    return true;
}

// The section cloud is not required here, since CoverClosedSections does without one.
void LevelsMapRoadConfig::Validate() const {
    if (!MapPrefabs.Hero || !MapPrefabs.StartBattleObject || !MapPrefabs.Step || !MapPrefabs.Enemy)
        throw Error("the hero, the start object, the step and the enemy figure are needed");
    if (!UIData.SwordsPrefab || !UIData.HandPrefab) throw Error("the swords and the hand are needed");
    if (CameraSettings.TransitionDuration < 0) throw Error("transitionDuration cannot be negative");
}

void MapLevelsRoad::Inject(BattleLevelsProgression& progression, CameraController& camera,
                           LevelsRewardsDistributor& rewards, ICutscenesLauncher& cutscenes,
                           LoadingScreenDeactivator& loading, InWorldIndicatorsFactory& indicators,
                           GameObserversUpdater& triggers, ScenesSwitcher& scenes, WindowsManager& windows,
                           ISaveLoad& saves, IRoadSpecials* specials) {
    _progression = &progression;
    _camera = &camera;
    _rewards = &rewards;
    _cutscenes = &cutscenes;
    _loading = &loading;
    _triggers = &triggers;
    _scenes = &scenes;
    _saves = &saves;
    if (!specials) {
        _noSpecials = std::make_unique<NoRoadSpecials>();
        specials = _noSpecials.get();
    }
    _specials = specials;
    _effectsFactory = std::make_unique<LevelsMapEffectsFactory>(_config->Effects, *this);
    _ui = std::make_unique<LevelsMapRoadUI>(_config->UIData, windows, Owner());
    _itemsFactory = std::make_unique<LevelsMapRoadItemsFactory>(_config->MapPrefabs, *this);
    _itemsPlacer = std::make_unique<MapLevelItemsPlacer>(*this, indicators);
    // The saved number is the level index at which the figure last moved. If 4 is saved and the
    // index is still 4, the move is done; after a win the index is 5 and the figure has a step to
    // go. The default of -1 matches no level index.
    if (_saves->HasKey(MapPlayerMovedKey)) PlayerMoved = _saves->Load(MapPlayerMovedKey, -1) == LevelIndex();
}

MapLevelsRoad::~MapLevelsRoad() = default;

// LayOutSteps interpolates between neighbouring points, hence the two at least. SectionOf stops at
// the first section that starts beyond its level, which is right only for ascending starts.
void MapLevelsRoad::CheckContent() const {
    if (!_config) throw Error("the road needs its config");
    if (_path.size() < 2) throw Error("the road's path needs two points at least");
    if (_levels.empty() || _levels.front() != 1) throw Error("the road's first section starts at level 1");
    for (std::size_t i = 1; i < _levels.size(); ++i)
        if (_levels[i] <= _levels[i - 1]) throw Error("the road's sections must ascend");
}

int MapLevelsRoad::LevelIndex() const {
    return _progression->CurrentLevelIndex();
}

void MapLevelsRoad::OnCreate() {
    LayOutSteps();
}

// The steps stand at even distances along the path, each turned along it.
void MapLevelsRoad::LayOutSteps() {
    const int count = _progression->LevelsCount();
    Object& steps = Object::Create("Steps", &Owner());
    // The path's length up to each point: segments of 3 and 5 give 0, 3 and 8.
    std::vector<float> lengths{0};
    for (std::size_t i = 1; i < _path.size(); ++i) lengths.push_back(lengths.back() + Distance(_path[i - 1], _path[i]));
    const float total = lengths.back();
    // Finds the segment that holds the distance and the share of it. With lengths 0, 3 and 8,
    // distance 4 lies in the second segment at a share of 0.2. The search stops at the last
    // segment, and the clamp keeps the result on the path.
    auto at = [&](float distance) {
        std::size_t i = 1;
        while (i + 1 < _path.size() && lengths[i] < distance) ++i;
        const float share = InverseLerp(lengths[i - 1], lengths[i], distance);
        return Lerp(_path[i - 1], _path[i], Clamp(share, 0.f, 1.f));
    };
    for (int i = 0; i < count; ++i) {
        // Five steps on a path of length 8 stand at 0, 2, 4, 6 and 8. A single step stands at the
        // start, as count - 1 would be a division by zero.
        const float distance = count > 1 ? total * static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        const Vec3 position = at(distance);
        // The direction runs from half a unit before the step to half a unit after it, cut at the
        // path's ends, so a step near a bend faces between the two segments. Dropping the height
        // keeps the step level.
        Vec3 along = at(std::min(distance + 0.5f, total)) - at(std::max(distance - 0.5f, 0.f));
        along.y = 0;
        Object& step =
            Instantiate(*_config->MapPrefabs.Step, position,
                        glm::length(along) > 0.00001f ? LookRotation(glm::normalize(along)) : NoRotation, &steps);
        step.SetName(fmt::format("Step{}", i + 1));
        _steps.emplace_back(&step);
    }
}

Task<> MapLevelsRoad::Run() {
    if (_showTileNumber) PlaceAllText();
    co_await Until([this] { return _loading->IsInitialized(); });
    const int c = LevelIndex();
    int section = 0;
    const bool victory = CanMoveNextStep() && c < StepsCount();
    // The section is filled in only after a victory, because && skips the call otherwise; it is
    // read only when opensSection is true.
    const bool opensSection = victory && CanAnimateRoad(section);
    // What is not open yet waits under a cloud; a section that this arrival opens rises from under its own.
    int firstClosed = GetRoadIndex() + 1;
    // With sections from levels 1, 6 and 11 and level 6 newly reached, the road index is 1.
    // Section 1 is then covered too, so that the arrival can uncover it, where otherwise covering
    // would start at 2.
    if (opensSection) firstClosed = section;
    CoverClosedSections(firstClosed);
    // In the first location nothing has been won at index 0, so there is no arrival to play, with
    // or without a shelter.
    if (_progression->CurrentLocationIndex() == 0) {
        if (TrySetupShelterStartGame()) co_return;
        if (c == 0) co_return;
    }
    if (_specials->HasActiveQuest(c + 1)) _specials->SetQuestButtonClick([this] { MoveCameraToNextPart(); });
    // Keeps the battle button from starting a level while the figure is still on its way.
    _moving = true;
    if (victory)
        co_await VictoryArrival();
    else
        co_await DefaultArrival();
    _moving = false;
}

// Hides the steps of each section from firstClosed on and puts a cloud over their middle. Every
// section adds an entry to _clouds, an empty one if it has no cloud, because TryAnimateNewRoads
// looks clouds up by section index.
void MapLevelsRoad::CoverClosedSections(int firstClosed) {
    for (int r = 0; r < static_cast<int>(_levels.size()); ++r) {
        const int first = _levels[static_cast<std::size_t>(r)] - 1;
        // Level numbers become step indices here. With sections from 1, 6 and 11, section 1 covers
        // steps 5 to 9, with end at 10. A section that starts beyond the last step comes out empty
        // and is left alone.
        const int end = std::min(SectionEnd(r) - 1, StepsCount());
        Ref<Object> cloud;
        if (r >= firstClosed && first < end) {
            for (int i = first; i < end; ++i)
                if (Animator* animator = Step(i).GetInChildren<Animator>()) animator->Play(HiddenRoad);
            if (_config->MapPrefabs.SectionCloud) {
                const Vec3 middle = (Step(first).Position() + Step(end - 1).Position()) * 0.5f;
                Object& made = Instantiate(*_config->MapPrefabs.SectionCloud, middle, NoRotation, &Owner());
                made.SetName(fmt::format("Cloud{}", r + 1));
                cloud = &made;
            }
        }
        _clouds.push_back(cloud);
    }
}

// Enemy is the step of the next level, Target the one last won, and Current where the figure
// stands. At index 4 they are steps 4, 3 and 2, or 4, 3 and 3 once the figure has moved. A special
// arrival starts from step 2 even then.
void MapLevelsRoad::CreateStepsInfo(bool isSpecial) {
    const int n = StepsCount();
    const int c = LevelIndex();
    auto tile = [this](int index) { return LevelsMapRoadTile{index, &Step(index)}; };
    StepsInfos = {};
    if (n == 0) return;
    // Checked before the other cases, so that those can rely on step c existing. With the road
    // finished there is neither Enemy nor Target.
    if (c >= n) {
        StepsInfos.Current = tile(n - 1);
    } else if (c == 0) {
        StepsInfos.Target = tile(0);
        StepsInfos.Enemy = tile(0);
    } else if (c == 1) {
        StepsInfos.Enemy = tile(1);
        StepsInfos.Target = tile(0);
        StepsInfos.Current = StepsInfos.Target;
    } else {
        StepsInfos.Enemy = tile(c);
        StepsInfos.Target = tile(c - 1);
        StepsInfos.Current = PlayerMoved && !isSpecial ? StepsInfos.Target : tile(c - 2);
    }
}

// The section that holds a level. With starts 1, 6 and 11, level 8 gives 1 and level 11 gives 2,
// while level 12 gives pastTheLast, since no later start closes the last section. A level below
// the first start gives 0.
int MapLevelsRoad::SectionOf(int level, int pastTheLast) const {
    for (int i = 0; i < static_cast<int>(_levels.size()); ++i) {
        const int first = _levels[static_cast<std::size_t>(i)];
        if (first == level) return i;
        if (first > level) return std::max(i - 1, 0);
    }
    return pastTheLast;
}

// True when the next level is the first of its section: with a section starting at 6, level index
// 5 passes and 6 does not. roadIndex is set in either case.
bool MapLevelsRoad::CanAnimateRoad(int& roadIndex) const {
    roadIndex = GetRoadIndex();
    return _levels[static_cast<std::size_t>(roadIndex)] == LevelIndex() + 1;
}

bool MapLevelsRoad::CanAnimateRoad(int levelIndex, int& roadIndex) const {
    roadIndex = GetRoadIndex(levelIndex);
    return _levels[static_cast<std::size_t>(roadIndex)] == levelIndex + 1;
}

// The level just past the section, so the end is exclusive. With 20 steps the last section ends at
// 21.
int MapLevelsRoad::SectionEnd(int roadIndex) const {
    const auto next = static_cast<std::size_t>(roadIndex + 1);
    return next < _levels.size() ? _levels[next] : StepsCount() + 1;
}

Task<> MapLevelsRoad::TryAnimateNewRoads(int roadIndex) {
    if (roadIndex < static_cast<int>(_clouds.size()))
        if (Ref<Object> cloud = _clouds[static_cast<std::size_t>(roadIndex)]) {
            // The callback keeps its own reference and tests it, because the cloud may be gone
            // before the shrinking ends.
            Tween::Scale(this, cloud, 0.f, 0.8f).Ease(Ease::InBack).Unscaled().OnComplete([cloud] {
                if (cloud) greenhold::Destroy(*cloud);
            });
        }
    const int end = std::min(SectionEnd(roadIndex) - 1, StepsCount());
    for (int i = _levels[static_cast<std::size_t>(roadIndex)] - 1; i < end; ++i) {
        Animator* animator = Step(i).GetInChildren<Animator>();
        // A step without an animator is skipped without the delay. The others rise one after
        // another, and the task ends after the last one's delay.
        if (!animator) continue;
        animator->Play(RoadAnimation);
        co_await RealDelay(_roadAnimationDelay);
    }
}

// Answers true only when the road still waits at the shelter for its first battle, in which case
// Run stops there. Past level index 0 the shelter is removed.
bool MapLevelsRoad::TrySetupShelterStartGame() {
    if (LevelIndex() != 0) {
        if (_shelter) greenhold::Destroy(_shelter->Owner());
        return false;
    }
    if (!_shelter) return false;
    // The first time, the trigger's cutscene sees the squad off and starts the battle itself.
    if (_battleUnlocked && !_triggers->IsHappened(*_battleUnlocked))
        _shelter->SetClickAction([this] {
            // Asked again at the tap, since this action stays on the shelter after the trigger has
            // fired and must not fire it twice.
            if (!_triggers->IsHappened(*_battleUnlocked)) _triggers->Shoot(*_battleUnlocked);
        });
    else
        _shelter->SetClickAction([this] { _scenes->FromMainToBattle(); });
    // The listener holds one click action at a time. Without the cancelling, an earlier action
    // would run along with the new one.
    _battleMapListener.CancelWork();
    _ui->SetMainSwordsClickHandler(&_battleMapListener, [this] { OnBattleButton(true); });
    _ui->CreateSwords(_shelter->Owner(), _config->UIData.SwordsShelterOffset);
    return true;
}

void MapLevelsRoad::TrySetupShelter() {
    if (_shelter) _shelter->SetClickAction([this] { MoveCameraToCurrentLevel(); });
}

void MapLevelsRoad::SetSwordsClickHandler() {
    _battleMapListener.CancelWork();
    _ui->SetMainSwordsClickHandler(&_battleMapListener, [this] { OnBattleButton(false); });
}

// The button starts the level only if its start object is in view, has an action and nothing is
// moving. Otherwise it brings the camera there, so that a second press can start it.
void MapLevelsRoad::OnBattleButton(bool atShelter) {
    GameObjectClickHandler* start = atShelter ? _shelter.Get() : _itemsFactory->LevelStarter.Get();
    if (!_moving && start && start->HasClickAction() && InSight(start->Owner()) && start->Click()) return;
    if (atShelter)
        MoveToShelter();
    else
        MoveCameraToCurrentLevel();
}

// Viewport coordinates run from 0 to 1, so the object must lie between 0.12 and 0.88 across and
// between 0.18 and 0.8 upwards. A positive z means that it is in front of the camera.
bool MapLevelsRoad::InSight(const Object& object) const {
    constexpr float MarginX = 0.12f, MarginBottom = 0.18f, MarginTop = 0.2f;
    const Vec3 seen = _camera->CameraComponent().WorldToViewportPoint(object.Position());
    return seen.z > 0 && seen.x >= MarginX && seen.x <= 1 - MarginX && seen.y >= MarginBottom &&
           seen.y <= 1 - MarginTop;
}

// Turns an offset by the camera's heading alone. Its tilt is left out, so the offset's height
// stays as configured.
Vec3 MapLevelsRoad::Turned(Vec3 offset) const {
    const float yaw = EulerAngles(_camera->Owner().Rotation()).y;
    return AngleAxis(yaw, Axis::Up) * offset;
}

void MapLevelsRoad::MoveCamera(Vec3 point, float seconds, bool unscaled) {
    _camera->MoveAndScaleTo(point, seconds, _config->CameraSettings.TransitionCameraSize, unscaled);
}

void MapLevelsRoad::MoveToCurrentStep(bool instant) {
    const int n = StepsCount();
    const int c = LevelIndex();
    if (n == 0) return;
    // Between the last won step and the next one: at index 4, halfway between steps 3 and 4. The
    // ends of the road have only one such step, so the camera goes to that one.
    Vec3 point = c == 0  ? Step(0).Position()
                 : c < n ? (Step(c - 1).Position() + Step(c).Position()) * 0.5f
                         : Step(n - 1).Position();
    point += Turned(_config->CameraSettings.CameraOffset);
    MoveCamera(point, instant ? 0 : _config->CameraSettings.TransitionDuration, true);
}

void MapLevelsRoad::MoveCameraToNextPart() {
    // The clamp keeps both p - 1 and p on the road: an answer of 0 becomes 1 and looks between the
    // first two steps.
    const int p = Clamp(_specials->NextPartStep(LevelIndex() + 1), 1, StepsCount() - 1);
    const Vec3 point =
        (Step(p - 1).Position() + Step(p).Position()) * 0.5f + Turned(_config->CameraSettings.CameraOffset);
    MoveCamera(point, _config->CameraSettings.TransitionDuration, false);
}

void MapLevelsRoad::MoveToShelter() {
    if (!_shelter) return;
    MoveCamera(_shelter->Owner().Position() + Turned(_config->CameraSettings.CameraShelterOffset),
               _config->CameraSettings.TransitionDuration, false);
}

void MapLevelsRoad::TryMoveCamera() {
    // Moves only after a change of scene, and leaves the camera alone while a cutscene plays.
    if (_scenes->TransitionInfo() && !_cutscenes->IsPlaying()) MoveCameraToCurrentLevelInstant();
}

bool MapLevelsRoad::IsCornerTile(int index) const {
    // The last step has no following one to compare with, and the first five never count as
    // corners. On a road of 20 steps, indices 5 to 18 are tested.
    if (index < 5 || index >= StepsCount() - 1) return false;
    auto direction = [](Vec3 from, Vec3 to) {
        const Vec3 d = to - from;
        return glm::length(d) < 0.00001f ? Vec3(0) : glm::normalize(d);
    };
    const Vec3 in = direction(Step(index - 1).Position(), Step(index).Position());
    const Vec3 out = direction(Step(index).Position(), Step(index + 1).Position());
    // Rounding can take the dot product of two unit vectors slightly past 1, where acos gives no
    // number, hence the clamp.
    const float angle = glm::degrees(std::acos(Clamp(glm::dot(in, out), -1.f, 1.f)));
    return angle > 10;
}

void MapLevelsRoad::PlaceAllText() {
    // The parent object doubles as the mark that the numbers are already placed, so a second call
    // does nothing.
    if (_levelNumbers) return;
    _levelNumbers = &Object::Create("Levels Numbers", &Owner());
    for (int i = 0; i < StepsCount(); ++i) _itemsPlacer->PlaceText(i);
}

std::function<void()> MapLevelsRoad::GetStartAction(int level) {
    if (_specials->IsHeroLevel(level)) return [this] { Guarded(PickHero()); };
    if (_specials->IsPartLevel(level)) return [this] { Guarded(PickPart()); };
    // An empty action: a capsule's level is not started by a tap but goes on once the capsule is
    // destroyed, which PickWhenGone waits for.
    if (_specials->IsCapsuleLevel(level)) return {};
    return [this] { _scenes->FromMainToBattle(); };
}

// Runs a pick with _moving set, so that the battle button cannot start the level meanwhile. The
// task is taken by value, so the coroutine keeps it alive until it is done.
Task<> MapLevelsRoad::Guarded(Task<> pick) {
    _moving = true;
    co_await pick.Completes();
    _moving = false;
}

void MapLevelsRoad::CreateEnemyMarker() {
    // Empty when the road is finished or has no steps; then there is nothing to mark.
    if (!StepsInfos.Enemy) return;
    const int level = StepsInfos.Enemy->Index + 1;
    if (_specials->IsHeroLevel(level) || _specials->IsPartLevel(level) || _specials->IsCapsuleLevel(level))
        _ui->CreateHand(*StepsInfos.Enemy->Transform);
    else
        _ui->CreateSwords(*StepsInfos.Enemy->Transform, Vec3(0));
}

void MapLevelsRoad::WatchCapsule(Ref<Object> capsule) {
    PickWhenGone(std::move(capsule));
}

// The reference turns empty when the capsule is destroyed, which ends the wait. One that is empty
// from the start counts as gone already.
Task<> MapLevelsRoad::PickWhenGone(Ref<Object> capsule) {
    co_await Until([capsule] { return !capsule; });
    co_await Guarded(PickCapsule());
}

// Inject compares this number with the level index to restore PlayerMoved.
void MapLevelsRoad::SaveMovedAt(int levelIndex) {
    _saves->Save(MapPlayerMovedKey, levelIndex);
}

// The main panel's battle button and its place on the screen.
MainPanel& LevelsMapRoadUI::Panel() const {
    // A cast to a reference throws if the window under that key is of another type, so the callers
    // need no check.
    return dynamic_cast<MainPanel&>(_windows.GetWindow(WindowKey::MainPanel));
}

// The subscription lives in the given scope, so cancelling that scope's work takes the action off
// the button.
void LevelsMapRoadUI::SetMainSwordsClickHandler(Scope* owner, std::function<void()> action) {
    if (Button* button = Panel().BattleMapButton().Owner().Get<Button>())
        button->Clicked.Subscribe(owner, std::move(action));
}

void LevelsMapRoadUI::HideMainPanel() {
    Panel().Owner().SetActive(false);
}

void LevelsMapRoadUI::ShowMainPanel() {
    Panel().Owner().SetActive(true);
}

// The scale multiplies the template's own, so 1.5 on a template of scale 2 gives 3.
Object& LevelsMapRoadUI::CreateMarker(Template* source, Vec3 position, float scale) {
    Object& marker = Instantiate(*source, position, NoRotation, &_owner);
    marker.SetLocalScale(marker.LocalScale() * scale);
    return marker;
}

void LevelsMapRoadUI::CreateSwords(Object& step, Vec3 additionalOffset) {
    // Removes the earlier marker first, so there is one pair of swords at a time; the hand follows
    // the same rule.
    DestroySwords();
    _swords = &CreateMarker(_data.SwordsPrefab, step.Position() + _data.SwordsOffset + additionalOffset, 1.5f);
    _swords->SetName("Swords");
}

void LevelsMapRoadUI::DestroySwords() {
    if (_swords) greenhold::Destroy(*_swords);
    _swords = nullptr;
}

void LevelsMapRoadUI::CreateHand(Object& step) {
    DestroyHand();
    _hand = &CreateMarker(_data.HandPrefab, step.Position() + _data.HandOffset, 1.3f);
    _hand->SetName("RoadHand");
}

void LevelsMapRoadUI::DestroyHand() {
    if (_hand) greenhold::Destroy(*_hand);
    _hand = nullptr;
}

namespace {

// Makes the scene's road known to those that ask for it.
class MapLevelsInstaller : public Installer {
public:
    // Install dereferences the road, so a scene without one has to fail here.
    void CheckContent() const override {
        if (!_road) throw Error("the road is needed");
    }

private:
    void Install(Container& container) override { container.BindInstance(*_road); }

    Ref<MapLevelsRoad> _road;

    DESCRIBE(MapLevelsInstaller, (Installer), _road);
};

REGISTER(GameObjectClickHandler);
REGISTER(LevelsMapRoadConfig);
REGISTER(MapLevelsRoad);
REGISTER(MapLevelsInstaller);

} // namespace
} // namespace greenhold::settlement
