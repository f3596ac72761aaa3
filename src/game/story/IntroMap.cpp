/*
 * Plays the intro map from the coming level's chat to the loading of that level's scene.
 * IntroMapStatesSequence steps through its states in a fixed order, and each step ends by calling
 * Next, mostly from a callback it handed on. DialogueState starts DialogueRunner, which shows the
 * rows through IntroMapPanel and calls back once they are hidden. MapInteractionState then arms
 * the current point, and a tap on it sends the hero walking while the flow moves on to
 * TransitionState. The level shared by chat, point and target scene comes from the progression, so
 * the order of reading it and counting progress matters.
 */
#include "game/story/IntroMap.h"

#include <algorithm>
#include <array>

#include "engine/async/Waits.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/analytics/EventCreators.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/presentation/widgets/MapWidgets.h"
#include "game/presentation/widgets/ScreenToWorldUIBinder.h"

namespace greenhold {

REGISTER(IntroLevels);
REGISTER(SwordsView);
REGISTER(IntroMapPanel);
REGISTER(DialogueRunner);
REGISTER(MapInterestPoint);
REGISTER(DirectionArrow);
REGISTER(IntroMapCamera);
REGISTER(IntroMapFactory);
REGISTER(IntroMap);
REGISTER(IntroMapInstaller);

// Takes the first record of the level's kind, so a later duplicate has no effect. With Levels
// {BattleRun, CrowdRun}, level 1 looks up the CrowdRun record. A level outside Levels throws from
// at().
std::string IntroLevels::SceneOf(int level) const {
    const GameMode mode = Levels.at(static_cast<std::size_t>(level));
    const auto found = std::ranges::find(GameModeScenes, mode, &GameModeScene::Mode);
    return found == GameModeScenes.end() ? std::string() : found->SceneName;
}

void IntroLevels::Validate() const {
    for (const GameModeScene& record : GameModeScenes)
        if (record.SceneName.empty()) throw Error("a game mode's scene needs its sceneName");
}

// Looks

Rect& SwordsView::RectTransform() const {
    return Rect::Of(Owner());
}

// Rises to 30 and sinks back to 0 in 1.75 seconds each, so a loop lasts 3.5 seconds and joins the
// next without a jump.
void SwordsView::OnStart() {
    if (!_container) return;
    Tween::Sequence(this)
        .Append(Tween::LocalMoveY(this, _container, 30, 1.75f).Ease(Ease::Linear))
        .Append(Tween::LocalMoveY(this, _container, 0, 1.75f).Ease(Ease::Linear))
        .Loops(Tween::Forever);
}

// One pulse lasts 0.25 + 0.55 + 0.45 + 0.2 = 1.45 seconds and ends at scale 1, from which the next
// one starts.
void DirectionArrow::OnStart() {
    Ref<Object> arrow = &Owner();
    Tween::Sequence(this)
        .Append(Tween::ScaleZ(this, arrow, 0.8f, 0.25f).Ease(Ease::InCubic))
        .Append(Tween::ScaleZ(this, arrow, 1.2f, 0.55f).Ease(Ease::InCubic))
        .Append(Tween::ScaleZ(this, arrow, 0.8f, 0.45f).Ease(Ease::InCubic))
        .Append(Tween::ScaleZ(this, arrow, 1.f, 0.2f).Ease(Ease::InCubic))
        .Loops(Tween::Forever);
}

void IntroMapCamera::SetFollowTarget(Object& target) {
    if (VirtualCamera* camera = Owner().GetInChildren<VirtualCamera>()) camera->Follow = &target;
}

// Panel

void IntroMapPanel::OnCreate() {
    _rows.Clear();
    HideHand();
    if (_skipButton) _skipButton->Owner().SetActive(false);
    if (_background) _background->Alpha = 0;
}

Tween IntroMapPanel::CreateDialogueView(int direction, const DialoguePhrase& phrase) {
    _dialogueContainer->SetActive(true);
    // Kept so that HideDialogue can stop an entrance that a skip cuts short.
    _showing = _rows.Add(_bubbleTemplate, _dialogueContainer.Get(), direction, phrase).ShowWithAnimation();
    return _showing;
}

Tween IntroMapPanel::HideDialogue() {
    // Stopped before the rows' exit starts, or both tweens would move the same row.
    _showing.Kill();
    HideHand();
    if (_skipButton && _skipButton->Owner().IsActive()) HideSkipButton();
    return _rows.Hide(this, _dialogueContainer);
}

// The button grows from nothing and takes clicks only at full size. Clearing _skipHiding lets
// HideSkipButton work again after an earlier chat has set it.
void IntroMapPanel::ShowSkipButton() {
    Object& button = _skipButton->Owner();
    button.SetActive(true);
    _skipHiding = false;
    _skipButton->Interactable = false;
    button.SetLocalScale(Vec3(0));
    Ref<Button> skip = _skipButton;
    Tween::Scale(&_skipPop, &button, 1.f, PopSeconds).OnComplete([skip] {
        if (skip) skip->Interactable = true;
    });
}

void IntroMapPanel::HideSkipButton() {
    // The skip button's own click hides it before the chat's closing would again.
    if (_skipHiding) return;
    _skipHiding = true;
    // Stops an entrance still under way, whose completion would make the button clickable again
    // while it shrinks.
    _skipPop.CancelWork();
    _skipButton->Interactable = false;
    Ref<Object> button = &_skipButton->Owner();
    Tween::Scale(&_skipPop, button, 0.f, PopSeconds).OnComplete([button] {
        if (button) button->SetActive(false);
    });
}

// Dropping the former subscription first leaves one handler at a time; otherwise a click would run
// the old action as well. The button starts hiding before the action runs, so the action may
// itself close the chat.
void IntroMapPanel::SetSkipHandler(std::function<void()> action) {
    _skipHandling.CancelWork();
    _skipButton->Clicked.Subscribe(&_skipHandling, [this, action = std::move(action)] {
        HideSkipButton();
        if (action) action();
    });
}

void IntroMapPanel::FadeBackground(float to) {
    if (_background) Tween::To(this, _background, &CanvasGroup::Alpha, to, FadeSeconds).Ease(Ease::OutSine);
}

void IntroMapPanel::ShowBackground() {
    FadeBackground(1);
}
void IntroMapPanel::HideBackground() {
    FadeBackground(0);
}

void IntroMapPanel::ShowHand() {
    if (_hand) _hand->Owner().SetActive(true);
}

void IntroMapPanel::HideHand() {
    if (_hand) _hand->Owner().SetActive(false);
}

void IntroMapPanel::ShowHandAtSwords() {
    if (!_hand) return;
    _hand->Owner().SetPosition(_swords->CenterPosition());
    ShowHand();
}

// Needs a chat with at least one row, because CurrentView takes the last one.
void IntroMapPanel::ShowHandInPlace() {
    if (!_hand) return;
    _hand->Owner().SetPosition(CurrentView().Center());
    ShowHand();
}

// Runner

void DialogueRunner::Inject(const DialogueSequencesCollections& sequences, IntroMapPanel& panel) {
    _sequencesCollection = &sequences;
    _panel = &panel;
}

// Inject must have run before this, as the panel is used without a check. Without an EventTrigger
// on the object, taps do not reach HandleClickUp, but the skip button still works.
void DialogueRunner::OnCreate() {
    if (auto* trigger = Owner().Get<EventTrigger>()) trigger->SetClickHandler(this, [this] { HandleClickUp(); });
    _panel->SetSkipHandler([this] { SkipDialogue(); });
}

void DialogueRunner::Load(int levelIndex) {
    // Before the first level is played the index is 0, and the map still tells the first level's chat.
    _levelIndex = std::max(0, levelIndex - 1);
}

// Load comes first, since Play picks its sequence by the stored index. A chat still running is
// cancelled, and its callback is replaced without being called.
void DialogueRunner::Run(std::function<void()> finished) {
    _finishedCallback = std::move(finished);
    _runningProcess.CancelWork();
    _panel->ShowBackground();
    Play().Within(&_runningProcess);
}

// Rows alternate sides, starting on the right: phrases 0, 2 and 4 go right, 1 and 3 left. An empty
// sequence goes straight to the wait for the closing tap.
Task<> DialogueRunner::Play() {
    const DialoguePhrasesSequence& sequence = CurrentPhrasesSequence();
    for (int i = 0; i < sequence.Count(); ++i) {
        // Reset for each phrase, or a tap that hurried one would hurry all that follow.
        _printingState = PrintingSpeed::Default;
        _state = DialogueStatus::Appearing;
        co_await _panel->CreateDialogueView(i % 2 == 0 ? 1 : -1, sequence[i]);
        _state = DialogueStatus::Printing;
        co_await TypeOut(this, &_panel->CurrentView(), &_printingState, &_state, PauseSeconds, false);
        if (i == 0) _panel->ShowSkipButton();
        // Between phrases nothing is awaited before the next pass sets Appearing, so a tap can
        // find Loading and complete the chat only after the last phrase.
        _state = DialogueStatus::Loading;
    }
    co_await Until([this] { return _state == DialogueStatus::Complete; });
    co_await Close();
}

// The darkening fades alongside the rows, but only the rows' exit is awaited before the callback.
Task<> DialogueRunner::Close() {
    _panel->HideBackground();
    co_await _panel->HideDialogue();
    // The member is emptied before the call, so one Run calls back at most once, even if a skip
    // closes the chat again.
    if (auto finished = std::exchange(_finishedCallback, {})) finished();
}

// Cancels Play wherever it stands, then takes the usual way out, so the callback given to Run is
// still called.
void DialogueRunner::SkipDialogue() {
    _runningProcess.CancelWork();
    Close().Within(&_runningProcess);
}

// A tap while a phrase is being typed prints the rest, and a second one during the same phrase
// changes nothing. Taps while a bubble is still sliding in are ignored.
void DialogueRunner::HandleClickUp() {
    if (_state == DialogueStatus::Loading)
        _state = DialogueStatus::Complete;
    else if (_state == DialogueStatus::Printing && _printingState == PrintingSpeed::Default)
        _printingState = PrintingSpeed::Instant;
}

// Points

void MapInterestPoint::OnCreate() {
    if (_activeLook) _activeLook->SetActive(false);
}

void MapInterestPoint::Activate() {
    if (_activeLook) _activeLook->SetActive(true);
}

void MapInterestPoint::Deactivate() {
    if (_activeLook) _activeLook->SetActive(false);
}

MapInterestPoint& MapInterestPoint::SetClickCallback(std::function<void()> action) {
    _clicked = std::move(action);
    return *this;
}

// Emptied before the call, so further taps while the hero walks do nothing, and the action may set
// a new callback.
void MapInterestPoint::HandleClick() {
    if (auto clicked = std::exchange(_clicked, {})) clicked();
}

// Map

void IntroMap::Inject(ScreenToWorldUIBinder& binder, IntroMapPanel& panel, BattleLevelsProgression& progression,
                      const IntroLevels& introLevels, ScenesSwitcher& scenes) {
    _scenes = &scenes;
    _binder = &binder;
    _panel = &panel;
    _progression = &progression;
    _introLevels = &introLevels;
}

int IntroMap::LevelIndex() const {
    return _progression->IntroLevelIndex(static_cast<int>(_introLevels->Levels.size()));
}

int IntroMap::CurrentPointIndex() const {
    // Level index 3 stands before point 2. CurrentPoint throws if there is no such point.
    return std::max(0, LevelIndex() - 1);
}

void IntroMap::OnStart() {
    const int current = CurrentPointIndex();
    for (int i = 0; i < current && i < static_cast<int>(_points.size()); ++i) _points[i]->Owner().SetActive(false);
    MapInterestPoint& point = CurrentPoint();
    point.Activate();
    _binder->Add(point.UIPoint(), _panel->Swords().Owner());

    // The hero stays on the line x = 0 whatever the point's x. With the default offsets and a
    // point at z = 100, the hero stands at z = 70, the arrow at 76.5 and the camera at (15.1, 21,
    // 75.2).
    const Vec3 hero{0, 0, point.Position().z - _heroToPoint};
    _hero->Owner().SetPosition(hero);
    if (_arrow) _arrow->Owner().SetPosition(hero + Vec3(0, 0, _heroToArrow));
    if (_camera) _camera->Owner().SetPosition(hero + _cameraOffset);
    _scenes->Hide();
}

void IntroMap::ActivateCurrentPoint(std::function<void()> clicked) {
    CurrentPoint().SetClickCallback(std::move(clicked));
}

void IntroMap::MoveToCurrentPoint(std::function<void()> clicked) {
    // The point's scene, before setting out counts the point as played.
    _setOutFor = GetTargetScene();
    if (clicked) clicked();
    if (_arrow) _arrow->Owner().SetActive(false);
    _hero->MoveTo(CurrentPoint().Position()).OnComplete([this] { LoadGame(); });
}

void IntroMap::LoadGame() {
    // Prefers the scene noted at setting out, since progress may have been counted during the
    // walk. Without one, it asks for the current level's scene.
    _scenes->SwitchWithTransitionScreen(
        {Owner().GetScene().Name(), _setOutFor.empty() ? GetTargetScene() : _setOutFor});
}

std::string IntroMap::GetTargetScene() const {
    return _introLevels->SceneOf(LevelIndex());
}

void IntroMap::TryShowHand() {
    if (LevelIndex() == 1) _panel->ShowHand();
}

void IntroMap::CountSetOut() {
    const int levels = static_cast<int>(_introLevels->Levels.size());
    _progression->FinishDialogue();
    // Past the intro a battle of its is the campaign's next, which counts only the campaign's progress and goes home
    // afterwards: the intro counts its point as the squad sets out. A crowd run counts its own once it is won.
    if (_progression->IsPastIntro(levels) &&
        _introLevels->Levels.at(static_cast<std::size_t>(LevelIndex())) == GameMode::BattleRun)
        _progression->FinishIntroLevel(levels);
}

// States

void BootstrapState::Enter(std::optional<TypeId>) {
    // Next looks up the machine's current type, so this relies on the machine naming this state as
    // current before it calls Enter.
    Sequence().Next();
}

DialogueState::DialogueState(IntroMapStatesSequence& sequence, DialogueRunner& runner, IntroMap& map)
    : IntroMapState(sequence), _runner(runner), _map(map) {}

void DialogueState::Enter(std::optional<TypeId>) {
    const int level = _map.LevelIndex();
    CustomEvents::SendEvent(BattleAnalyticEventsCreator::CreateStartBattleDialogueEventData(level));
    _runner.Load(level);
    _runner.Run([this] { Sequence().Next(); });
}

MapInteractionState::MapInteractionState(IntroMapStatesSequence& sequence, IntroMap& map, IntroMapPanel& panel)
    : IntroMapState(sequence), _map(map), _panel(panel) {}

void MapInteractionState::Enter(std::optional<TypeId>) {
    // The outer callback runs at the tap, the inner one as the hero sets out, so the flow leaves
    // this state before the walk is over.
    _map.CurrentPoint().SetClickCallback([this] { _map.MoveToCurrentPoint([this] { Sequence().Next(); }); });
    _panel.ShowHandAtSwords();
}

void MapInteractionState::Exit(TypeId) {
    _panel.HideHand();
}

TransitionState::TransitionState(IntroMapStatesSequence& sequence, IntroMap& map)
    : IntroMapState(sequence), _map(map) {}

void TransitionState::Enter(std::optional<TypeId>) {
    // Sent before CountSetOut, which may finish the level and so change what LevelIndex returns.
    CustomEvents::SendEvent(BattleAnalyticEventsCreator::CreateFinishBattleDialogueEventData(_map.LevelIndex()));
    _map.CountSetOut();
}

IntroMapStatesSequence::IntroMapStatesSequence(DialogueRunner& runner, IntroMap& map, IntroMapPanel& panel) {
    _states[TypeId::Of<BootstrapState>()] = std::make_unique<BootstrapState>(*this);
    _states[TypeId::Of<DialogueState>()] = std::make_unique<DialogueState>(*this, runner, map);
    _states[TypeId::Of<MapInteractionState>()] = std::make_unique<MapInteractionState>(*this, map, panel);
    _states[TypeId::Of<TransitionState>()] = std::make_unique<TransitionState>(*this, map);
}

void IntroMapStatesSequence::Initialize() {
    // The states are moved into the machine, so this can fill it only once. BootstrapState comes
    // first and leads on to the chat.
    _machine.ReplaceStates(std::move(_states), TypeId::Of<BootstrapState>());
}

// From DialogueState, second in the array, it goes to MapInteractionState, the third; from
// TransitionState it clears the machine. A late call with no current state does nothing. The array
// alone sets the order, so a new state needs a place here as well as in the constructor.
void IntroMapStatesSequence::Next() {
    const std::optional<TypeId> current = _machine.CurrentType();
    if (!current) return;
    const std::array steps{TypeId::Of<BootstrapState>(), TypeId::Of<DialogueState>(), TypeId::Of<MapInteractionState>(),
                           TypeId::Of<TransitionState>()};
    const auto* step = std::ranges::find(steps, *current);
    if (step + 1 < steps.end())
        _machine.SwitchTo(*(step + 1));
    else
        _machine.Clear(*current);
}

// The five instances are dereferenced unchecked, so each must be set on the installer. The
// sequence's constructor takes the runner, the map and the panel bound here.
void IntroMapInstaller::Install(Container& container) {
    container.BindInstance(*_introLevels);
    container.BindInstance(*_dialogues);
    container.BindInstance(*_panel);
    container.BindInstance(*_runner);
    container.BindInstance(*_map);
    container.Bind<ScreenToWorldUIBinder>();
    container.Bind<IntroMapStatesSequence>();
}

} // namespace greenhold
