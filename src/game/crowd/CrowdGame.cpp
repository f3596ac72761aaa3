/*
 * Runs one crowd level from start-up to a result panel, as states that hand over to each other
 * through the machine. Initialisation picks the level and gathers its crowds and gates first,
 * because the states, counters and effects all read it. Bootstrap leads to the menu and a click to
 * gameplay; from there a finish leads to a short victory pause, a final-fight trigger to the
 * rebuild and the shooting, and the crowd's death to defeat. Phases that wait for events cancel
 * their listening on exit, so a late event cannot drive a phase that is over. Counters, effects
 * and sounds follow events beside this chain.
 */
#include "game/crowd/CrowdGame.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/run/BattleFeedbacks.h"
#include "game/battle/ui/Panels.h"
#include "game/campaign/CampaignEvents.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/CrowdRules.h"
#include "game/crowd/FinalFight.h"
#include "game/crowd/LevelObjects.h"
#include "game/presentation/feedback/AudioFeedbacks.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/presentation/widgets/ScreenToWorldUIBinder.h"

namespace greenhold::crowd {

// Levels.

void CrowdLevelInfo::PickAll() {
    // Both lists are rebuilt from nothing, so a second call does not list a crowd or a gate pair
    // twice.
    _enemies.clear();
    _gates.clear();
    // Inactive objects must count: the level system calls this while the level is still switched
    // off, and a search of active objects alone could come back empty.
    for (Crowd* crowd : Owner().GetAllInChildren<Crowd>(Inactive::Include)) _enemies.push_back(crowd);
    for (CrowdGates* gates : Owner().GetAllInChildren<CrowdGates>(Inactive::Include)) _gates.push_back(gates);
}

void CrowdLevelInfo::CheckEnds() const {
    // One way to end is enough. A level with both is accepted too, and gameplay then listens to
    // both triggers.
    if (!_finalFightTrigger && !_finishTrigger)
        throw Error("'{}' has neither a finish nor a final fight, so its run never ends", Owner().Path());
    // The final fight is won through the spawner, by its end event or by its count of enemies
    // left, so a trigger alone could never lead to victory.
    if (_finalFightTrigger && !_spawner) throw Error("'{}' has a final fight without a spawner", Owner().Path());
    // Equal bounds pass: 10 to 60 and 10 to 10 are accepted, 60 to 10 throws.
    if (_unitsSurvived.Min > _unitsSurvived.Max) throw Error("'{}': unitsSurvived is upside down", Owner().Path());
}

CrowdLevelSystem::CrowdLevelSystem(std::vector<Ref<CrowdLevelInfo>> levels, BattleLevelsProgression& progression)
    : _levels(std::move(levels)), _progression(progression) {
    // The test reads the member because the parameter has already been moved from. It also guards
    // the fallback in Initialize, where an empty list would give index -1.
    if (_levels.empty()) throw Error("the crowd run needs at least one level");
}

void CrowdLevelSystem::Initialize() {
    // All levels go dark first, whatever the scene was saved with, so that exactly one is lit at
    // the end.
    for (const Ref<CrowdLevelInfo>& level : _levels) level->Owner().SetActive(false);
    int index = LevelIndex();
    // The size is cast to int to keep the comparison signed. With five levels, both 5 and -1 fail
    // here and level 4 is played; the run goes on with a logged error instead of stopping.
    if (index < 0 || index >= static_cast<int>(_levels.size())) {
        Log::Error("The crowd run has no level {}; it plays its last one", index);
        index = static_cast<int>(_levels.size()) - 1;
    }
    _current = _levels[index];
    // The lists are filled before the level wakes up, so whatever runs on activation already finds
    // its enemies and gates.
    _current->PickAll();
    _current->Owner().SetActive(true);
}

// Gives the progression's index as it is, without the fallback of Initialize, so it can differ
// from the position of the level that is shown.
int CrowdLevelSystem::LevelIndex() const {
    return _progression.IntroLevelIndex(static_cast<int>(_levels.size()));
}

// Moves only the progression. The current level is set in Initialize alone, so CurrentLevel still
// returns the level just won.
void CrowdLevelSystem::FinishLevel() {
    _progression.FinishIntroLevel(static_cast<int>(_levels.size()));
}

// Screens.

void CrowdGameUI::OpenMenu(std::function<void()> start) {
    // The screens and result panels are used unchecked and must be set in the scene, whereas the
    // start trigger, the tutorial and the mission-complete prefab may be left out.
    _menuScreen->SetActive(true);
    if (_startGameEventTrigger) _startGameEventTrigger->SetClickHandler(this, std::move(start));
}

void CrowdGameUI::CloseMenu() {
    _menuScreen->SetActive(false);
}

void CrowdGameUI::OpenGameScreen() {
    _gameplayScreen->SetActive(true);
}

void CrowdGameUI::CloseGameScreen() {
    _gameplayScreen->SetActive(false);
}

battle::SimpleVictoryPanel& CrowdGameUI::OpenVictory() {
    // The panel is switched on before it is handed out, so the caller fills a panel that is
    // already active.
    _victoryScreen->Owner().SetActive(true);
    return *_victoryScreen;
}

battle::GameOverPanel& CrowdGameUI::OpenGameOverScreen() {
    _gameOverPanel->Owner().SetActive(true);
    return *_gameOverPanel;
}

void CrowdGameUI::ShowMovementTutorial() {
    if (_movementTutorial) _movementTutorial->SetActive(true);
}

void CrowdGameUI::HideMovementTutorial() {
    if (_movementTutorial) _movementTutorial->SetActive(false);
}

void CrowdGameUI::CreateMissionCompleteView() {
    // An earlier view goes first; otherwise its reference would be overwritten and nothing here
    // could destroy it any more.
    DestroyMissionCompleteView();
    if (_missionCompleteViewPrefab) _missionCompleteView = &Instantiate(*_missionCompleteViewPrefab, &Owner());
}

void CrowdGameUI::DestroyMissionCompleteView() {
    if (_missionCompleteView) Destroy(*_missionCompleteView);
    // Clearing the reference lets this run again without a view, as it does at the start of each
    // creation.
    _missionCompleteView = nullptr;
}

// Counters.

void CrowdCounterFollowerView::SetCount(int count) {
    if (_counterText) _counterText->SetText(fmt::format("{}", count));
}

void CrowdConfigurator::OnStart() {
    CreateCounter(*_heroes, _counterFollowerViewPrefab);
}

// Enemy counters wait for gameplay, so during the menu only the player's crowd can carry a number.
// Calling this again adds no second counter to a crowd that still has one.
void CrowdConfigurator::StartGame() {
    for (Crowd* enemies : _levels->CurrentLevel().Enemies()) CreateCounter(*enemies, _enemiesCounterFollowerViewPrefab);
}

void CrowdConfigurator::CreateCounter(Crowd& crowd, const TemplateOf<CrowdCounterFollowerView>& source) {
    // A crowd gets one counter and one subscription while its view exists. A crowd without a
    // follow point gets none, and its count changes are not listened to here.
    if (_views.contains(&crowd) || !crowd.CounterFollowPoint()) return;
    CrowdCounterFollowerView& view = Instantiate(source, _gameScreen.Get());
    // The first number is written by hand because the subscription below reports only later
    // changes. A crowd that is still empty starts with 0 and keeps its counter, since removal
    // happens only on a change.
    view.SetCount(crowd.TotalCount());
    // The number floats a little above the point that the crowd keeps over its front.
    Object& anchor = Object::Create("Counter Anchor", crowd.CounterFollowPoint());
    anchor.SetLocalPosition({0, CrowdCounterFollowerView::OffsetY, 0});
    // Both maps use the crowd's address as key and are filled and emptied together, so an entry in
    // one means an entry in the other.
    _views[&crowd] = &view;
    _anchors[&crowd] = &anchor;
    _tracker->Add(anchor, view.Owner());
    crowd.CountChanged.Subscribe(this, &CrowdConfigurator::HandleCountChanged);
}

void CrowdConfigurator::HandleCountChanged(Crowd& crowd) {
    // A crowd whose counter went with its last unit may change again, as a late filling does: it has no view now.
    const auto found = _views.find(&crowd);
    if (found == _views.end()) return;
    if (found->second) found->second->SetCount(crowd.TotalCount());
    // Going from 3 units to 2 only rewrites the text; going from 1 to 0 writes 0 and then takes
    // the whole counter down.
    if (crowd.TotalCount() > 0) return;
    if (Ref<Object>& anchor = _anchors[&crowd]) {
        // The tracker was given this anchor when the counter was made, so it has to let go before
        // the anchor is destroyed.
        _tracker->Remove(*anchor);
        Destroy(*anchor);
    }
    if (found->second) Destroy(found->second->Owner());
    _anchors.erase(&crowd);
    // The view's entry is erased last because the iterator is needed up to here; erasing from the
    // other map does not disturb it.
    _views.erase(found);
}

// Feedbacks.

void CrowdMultiplierPoppedText::SetText(const std::string& value) {
    if (_text) _text->SetText(value);
}

void CrowdMultiplierPoppedText::OnEnable() {
    // The wait belongs to the enabled period, so each enabling starts a new one of 0.75 seconds,
    // after which the label removes itself. Whoever creates it need not clean it up.
    AfterReal(WhileEnabled(), Lifetime, [this] { Destroy(Owner()); });
}

void CrowdGameplayFeedbacks::OnStart() {
    _heroes->UnitDied.Subscribe(this, [this](CrowdUnit& unit) { ShowDeath(unit); });
    // The level's lists are read once, here, so the level system must have initialised before this
    // component starts.
    const CrowdLevelInfo& level = _levels->CurrentLevel();
    for (Crowd* enemies : level.Enemies())
        enemies->UnitDied.Subscribe(this, [this](CrowdUnit& unit) { ShowDeath(unit); });
    for (CrowdGates* gates : level.Gates())
        gates->Used.Subscribe(this, [this](const std::string& description) { PopGate(description); });
    // Wave enemies come from the spawner rather than from a crowd, and have no hero flag to ask;
    // they always take the enemy effect.
    if (CrowdEnemiesSpawner* spawner = level.Spawner())
        spawner->EnemyDied.Subscribe(this, [this](CrowdEnemy& enemy) { ShowDeath(enemy.Owner().Position(), false); });
}

void CrowdGameplayFeedbacks::ShowDeath(const CrowdUnit& unit) {
    ShowDeath(unit.Owner().Position(), unit.IsHero());
}

void CrowdGameplayFeedbacks::ShowDeath(Vec3 position, bool hero) {
    // Only the effect of the side that died is looked at. If that template is unset, the death
    // shows nothing and the pool is not touched.
    if (const TemplateOf<TemporaryActivePoolItem>& effect = hero ? _heroDeathEffect : _enemyDeathEffect)
        _pool->PopOrCreate(effect, position, NoRotation);
}

void CrowdGameplayFeedbacks::PopGate(const std::string& description) {
    const Camera* camera = Camera::Main();
    // Checked before the label is created, so a missing camera or canvas leaves no unplaced label
    // behind.
    if (!camera || !_canvas) return;
    CrowdMultiplierPoppedText& text = Instantiate(_poppedText, _canvas.Get());
    text.SetText(description);
    // The label aims at a point 3 units above the crowd's container, for example height 3 for a
    // container at height 0. Only x and y of the projected point are kept.
    const Vec2 screen(camera->WorldToScreenPoint(_heroes->Container().Position() + Vec3(0, 3, 0)));
    const Canvas* canvas = Canvas::RootOf(text.Owner());
    // An overlay canvas takes the screen point directly as a position. Otherwise the point is
    // converted to the local space of the label's parent, and if that fails the label stays where
    // it was created.
    if (!canvas || canvas->IsOverlay()) {
        text.Owner().SetPosition(Vec3(screen, 0));
    } else if (const std::optional<Vec2> local = canvas->ScreenToLocal(*_canvas, screen)) {
        text.Owner().SetLocalPosition({local->x, local->y, 0});
    }
}

void CrowdCamera::SetFollowTarget(Object& target) {
    if (_gameplayVirtualCamera) _gameplayVirtualCamera->Follow = &target;
}

void CrowdCamera::ClearFollowTarget() {
    if (_gameplayVirtualCamera) _gameplayVirtualCamera->Follow = nullptr;
}

// The run's phases.

CrowdGameStateMachine::CrowdGameStateMachine(Crowd& heroes, CrowdUnitsFactory& factory, CrowdLevelSystem& levels,
                                             CrowdGameUI& ui, CrowdConfigurator& configurator, ShootingSystem& shooting,
                                             CrowdCamera& camera, BattleLevelsProgression& progression,
                                             ScenesSwitcher& scenes)
    : _parts{heroes, factory, levels, ui, configurator, shooting, camera, progression, scenes} {}

void CrowdGameStateMachine::Initialize() {
    // The map owns one object per phase for the machine's whole life, so members of a state
    // survive between visits and must be reset in its Exit.
    StateMachine::States states;
    states.emplace(TypeId::Of<BootstrapStateCro>(), std::make_unique<BootstrapStateCro>(*this));
    states.emplace(TypeId::Of<MenuStateCro>(), std::make_unique<MenuStateCro>(*this));
    states.emplace(TypeId::Of<GameplayStateCro>(), std::make_unique<GameplayStateCro>(*this));
    states.emplace(TypeId::Of<PrepareToFinalFightStateCro>(), std::make_unique<PrepareToFinalFightStateCro>(*this));
    states.emplace(TypeId::Of<FinalFightStateCro>(), std::make_unique<FinalFightStateCro>(*this));
    states.emplace(TypeId::Of<PreVictoryStateCro>(), std::make_unique<PreVictoryStateCro>(*this));
    states.emplace(TypeId::Of<VictoryStateCro>(), std::make_unique<VictoryStateCro>(*this));
    states.emplace(TypeId::Of<GameOverStateCro>(), std::make_unique<GameOverStateCro>(*this));
    _machine = std::make_unique<StateMachine>(std::move(states));
    // The first phase is entered from inside initialisation, so its Enter already uses the
    // collaborators; they must be ready by now.
    Switch<BootstrapStateCro>();
}

template <class T>
void CrowdGameStateMachine::Switch() {
    _machine->SwitchTo<T>();
    // The event goes out after the switch, when the new state's Enter has run. It carries the
    // state the machine reports, which need not be T: the final fight can ask for the next phase
    // inside its own Enter. The cast holds because all registered states derive from
    // CrowdGameState.
    StateChanged.Raise(static_cast<CrowdGameState&>(*_machine->CurrentState()));
}

void CrowdGameStateMachine::ToMenu() {
    Switch<MenuStateCro>();
}
void CrowdGameStateMachine::StartGame() {
    Switch<GameplayStateCro>();
}
void CrowdGameStateMachine::PrepareToFinalFight() {
    Switch<PrepareToFinalFightStateCro>();
}
void CrowdGameStateMachine::StartFinalFight() {
    Switch<FinalFightStateCro>();
}
void CrowdGameStateMachine::PreVictory() {
    Switch<PreVictoryStateCro>();
}
void CrowdGameStateMachine::Victory() {
    Switch<VictoryStateCro>();
}
void CrowdGameStateMachine::GameOver() {
    Switch<GameOverStateCro>();
}

void BootstrapStateCro::Enter(std::optional<TypeId>) {
    Manager.Collaborators().Factory.Preload();
    // The task is bound to this state, so it does not outlive it.
    AddUnitsNextFrame().Within(this);
}

Task<> BootstrapStateCro::AddUnitsNextFrame() {
    // The units are added one frame after the preload, and the menu opens only once they are in.
    co_await NextFrame();
    Manager.Collaborators().Heroes.AddInitialUnits();
    Manager.ToMenu();
}

void BootstrapStateCro::Exit(TypeId) {
    // Done on leaving rather than on entering, so the switcher hides only after the preload and
    // the first units.
    Manager.Collaborators().Scenes.Hide();
}

void MenuStateCro::Enter(std::optional<TypeId>) {
    const CrowdGameStateMachine::Parts& parts = Manager.Collaborators();
    parts.UI.OpenMenu([this] { Manager.StartGame(); });
    // The tutorial belongs to the intro's first level alone; Exit hides it without asking, which
    // changes nothing on later levels.
    if (parts.Levels.LevelIndex() == 0) parts.UI.ShowMovementTutorial();
}

void MenuStateCro::Exit(TypeId) {
    Manager.Collaborators().UI.CloseMenu();
    Manager.Collaborators().UI.HideMovementTutorial();
}

void GameplayStateCro::Enter(std::optional<TypeId>) {
    const CrowdGameStateMachine::Parts& parts = Manager.Collaborators();
    CustomEvents::SendEvent(BattleAnalyticEventsCreator::CreateStartBattleEventData(parts.Progression));
    const CrowdLevelInfo& level = parts.Levels.CurrentLevel();
    // All listening is in place before the run starts below, so an event raised by the start
    // itself is not missed.
    parts.Heroes.Died.Subscribe(&_listening, [this] { Manager.GameOver(); });
    if (CrowdFinalFightTrigger* trigger = level.FinalFightTrigger())
        trigger->Entered.Subscribe(&_listening, [this] { Manager.PrepareToFinalFight(); });
    if (FinishTrigger* finish = level.Finish()) {
        finish->Entered.Subscribe(&_listening, [this] {
            // Input goes off before the phase changes, so the player can no longer steer the crowd
            // during the victory pause. A crowd without an input handler simply skips this.
            if (battle::InputHandler* input = Manager.Collaborators().Heroes.Input()) input->Deactivate();
            Manager.PreVictory();
        });
    }
    parts.Heroes.StartRun();
    parts.UI.OpenGameScreen();
    parts.Configurator.StartGame();
}

void GameplayStateCro::Exit(TypeId) {
    // Drops the death and trigger listeners together. Without it, a death in the final fight would
    // also reach this phase's handler, which calls defeat without looking at the wave.
    _listening.CancelWork();
    Manager.Collaborators().UI.CloseGameScreen();
}

// The crowd can still lose its last unit to the wave after the final-fight trigger: that ends the run as a defeat,
// unless the wave's last enemy went in the same touch, which already won it.
void ListenForLastUnit(CrowdGameStateMachine& manager, Scope& scope) {
    // Both final-fight phases share this rule. With 0 enemies left the last unit's death still
    // counts as a win; with 3 left, or without a spawner, it is a defeat. The scope passed in is
    // the caller's own, so the handler ends with that phase.
    manager.Collaborators().Heroes.Died.Subscribe(&scope, [&manager] {
        CrowdEnemiesSpawner* spawner = manager.Collaborators().Levels.CurrentLevel().Spawner();
        if (spawner && spawner->Left() <= 0)
            manager.PreVictory();
        else
            manager.GameOver();
    });
}

void PrepareToFinalFightStateCro::Enter(std::optional<TypeId>) {
    const CrowdGameStateMachine::Parts& parts = Manager.Collaborators();
    // The wave is activated before the crowd rebuilds, so it can already cost units during the
    // rebuild; hence the death listener in this phase too.
    if (CrowdEnemiesSpawner* spawner = parts.Levels.CurrentLevel().Spawner()) spawner->Activate(parts.Heroes);
    parts.Heroes.RebuildFinished.Subscribe(&_listening, [this] { Manager.StartFinalFight(); });
    ListenForLastUnit(Manager, _listening);
    // Comes last because the rebuild's end is what moves the run on: a rebuild that finished at
    // once would otherwise go unheard.
    parts.Heroes.StateMachine().RebuildToShooting();
}

void PrepareToFinalFightStateCro::Exit(TypeId) {
    _listening.CancelWork();
}

void FinalFightStateCro::Enter(std::optional<TypeId>) {
    const CrowdGameStateMachine::Parts& parts = Manager.Collaborators();
    CrowdEnemiesSpawner* spawner = parts.Levels.CurrentLevel().Spawner();
    if (spawner) spawner->Finished.Subscribe(&_listening, [this] { Manager.PreVictory(); });
    ListenForLastUnit(Manager, _listening);
    parts.Heroes.StateMachine().StartShooting();
    if (spawner) parts.Shooting.Activate(*spawner);
    // A wave that was over before the crowd stood in its rows has nothing left to end it.
    if (spawner && spawner->Left() <= 0) Manager.PreVictory();
}

void FinalFightStateCro::Exit(TypeId) {
    const CrowdGameStateMachine::Parts& parts = Manager.Collaborators();
    // Listening stops before the clean-up, so nothing the steps below set off can ask for another
    // phase. The same clean-up serves victory and defeat.
    _listening.CancelWork();
    parts.Shooting.Deactivate();
    parts.Heroes.StateMachine().RunForward();
    // The crowd is sent running forward again just above, and without a target the camera no
    // longer follows it.
    parts.Camera.ClearFollowTarget();
    parts.UI.CloseGameScreen();
    if (CrowdEnemiesSpawner* spawner = parts.Levels.CurrentLevel().Spawner()) spawner->HideFences();
}

void PreVictoryStateCro::Enter(std::optional<TypeId>) {
    const CrowdGameStateMachine::Parts& parts = Manager.Collaborators();
    parts.UI.CreateMissionCompleteView();
    // Needed for runs won at a finish, which come straight from gameplay and skip the final
    // fight's own clearing.
    parts.Camera.ClearFollowTarget();
    // The mission-complete view stands for 1.35 seconds before the result panel takes over.
    AfterReal(&_waiting, Seconds, [this] { Manager.Victory(); });
}

void PreVictoryStateCro::Exit(TypeId) {
    // Cancelling keeps a pending wait from calling victory after the phase has been left by
    // another way.
    _waiting.CancelWork();
    Manager.Collaborators().UI.DestroyMissionCompleteView();
}

void VictoryStateCro::Enter(std::optional<TypeId>) {
    const CrowdGameStateMachine::Parts& parts = Manager.Collaborators();
    // The event is built from the progression, so it is sent before FinishLevel moves that on;
    // otherwise it could describe the next level.
    CustomEvents::SendEvent(BattleAnalyticEventsCreator::CreateFinishBattleEventData(parts.Progression, true));
    const int survivors = parts.Heroes.TotalCount();
    const IntRange range = parts.Levels.CurrentLevel().UnitsSurvived();
    parts.Levels.FinishLevel();
    battle::SimpleVictoryPanel& panel = parts.UI.OpenVictory();
    // The grade places the survivors within the level's own range. With the default range, 35
    // survivors are rated against 10 and 60.
    panel.Load(survivors, BetterThanPercent(survivors, range.Min, range.Max));
    ScenesSwitcher& scenes = parts.Scenes;
    // Capturing the reference binds the handler to the switcher itself, not to the local name, so
    // a click may come long after this method has returned.
    panel.SetClickHandlers([&scenes] { scenes.FromCrowdRunToIntroMap(); });
}

void GameOverStateCro::Enter(std::optional<TypeId>) {
    const CrowdGameStateMachine::Parts& parts = Manager.Collaborators();
    // Reports the same kind of event as a win, but with false. FinishLevel is not called on this
    // path, so defeat does not move the intro on.
    CustomEvents::SendEvent(BattleAnalyticEventsCreator::CreateFinishBattleEventData(parts.Progression, false));
    battle::GameOverPanel& panel = parts.UI.OpenGameOverScreen();
    ScenesSwitcher& scenes = parts.Scenes;
    // Both ways out lead to the intro map, which offers the same level again.
    panel.Load([&scenes] { scenes.FromCrowdRunToIntroMap(); }, [&scenes] { scenes.FromCrowdRunToCrowdRun(); });
    panel.Animate();
}

// What the scene binds.

namespace {

class CrowdGameInstaller : public Installer {
public:
    void Validate() const {
        // Install dereferences all six of these, so a missing one is reported here by name instead
        // of failing there as a null access.
        if (!_units || !_heroesCrowd || !_crowdGameUI || !_shootingSystem || !_crowdConfigurator || !_camera)
            throw Error("units, heroesCrowd, crowdGameUI, shootingSystem, crowdConfigurator and camera are needed");
        if (_levels.empty()) throw Error("levels needs one level for each index that opens the crowd run");
    }

    void CheckContent() const override {
        // Goes through every level, not just the one to be played, so a badly set-up later level
        // shows up early.
        for (const Ref<CrowdLevelInfo>& level : _levels) level->CheckEnds();
    }

private:
    // The states run inside the machine's initialisation, so all that they use initialises before it.
    static constexpr int MachineOrder = 100000;

    void Install(Container& container) override {
        container.Bind<CrowdUnitsEvents>();
        container.BindInstance(*_units);
        // The list is captured by copy, so the factory does not depend on this installer's member.
        // The progression is resolved only when the system is made.
        container.BindFactory<CrowdLevelSystem>([levels = _levels](Container& c) {
            return std::make_unique<CrowdLevelSystem>(levels, c.Resolve<BattleLevelsProgression>());
        });
        container.BindInstance(*_camera);
        container.BindInstance(*_shootingSystem);
        container.BindInstance(*_crowdConfigurator);
        container.BindInstance(*_crowdGameUI);
        container.Bind<CrowdUnitsFactory>();
        container.BindInstance(*_heroesCrowd);
        container.Bind<ScreenToWorldUIBinder>();
        container.Bind<CrowdGameStateMachine>().WithOrder(MachineOrder);
    }

    CrowdUnitsCollection* _units = nullptr;
    std::vector<Ref<CrowdLevelInfo>> _levels;
    Ref<CrowdCamera> _camera;
    Ref<Crowd> _heroesCrowd;
    Ref<ShootingSystem> _shootingSystem;
    Ref<CrowdConfigurator> _crowdConfigurator;
    Ref<CrowdGameUI> _crowdGameUI;

    DESCRIBE(CrowdGameInstaller, (Installer), _units, _levels, _camera, _heroesCrowd, _shootingSystem,
             _crowdConfigurator, _crowdGameUI);
};

// The sounds of the units' events and of the run's result.
class CrowdEnemiesFeedbacks : public Service, public IInitializable {
public:
    CrowdEnemiesFeedbacks(AudioFeedbacks& audio, CrowdUnitsEvents& events) : _audio(audio), _events(events) {}
    void Initialize() override {
        // The sound depends on the event alone: none of the three handlers takes the unit or its
        // position.
        _events.Died.Subscribe(this, [this] { _audio.Play(AudioFeedbackType::ZombieDeathBubble); });
        _events.ZombieDied.Subscribe(this, [this] { _audio.Play(AudioFeedbackType::ZombieDeath); });
        _events.Added.Subscribe(this, [this] { _audio.Play(AudioFeedbackType::BarrelSoldierReward); });
    }

private:
    AudioFeedbacks& _audio;
    CrowdUnitsEvents& _events;
};

// Turns the two result phases into feedback and sound; all other phases pass in silence.
class CrowdStatesFeedbacks : public Service, public IInitializable {
public:
    CrowdStatesFeedbacks(Feedbacks& feedbacks, AudioFeedbacks& audio, CrowdGameStateMachine& machine)
        : _feedbacks(feedbacks), _audio(audio), _machine(machine) {}
    void Initialize() override {
        _machine.StateChanged.Subscribe(this, [this](CrowdGameState& state) {
            // The pre-victory phase is a separate type and does not match, so the victory sound
            // comes with the result panel and not with the mission-complete view.
            if (dynamic_cast<VictoryStateCro*>(&state)) {
                _feedbacks.Play(FeedbackType::BattleVictory);
                _audio.Play(AudioFeedbackType::BattleVictory);
            } else if (dynamic_cast<GameOverStateCro*>(&state)) {
                _feedbacks.Play(FeedbackType::BattleGameOver);
                _audio.Play(AudioFeedbackType::BattleGameOver);
            }
        });
    }

private:
    Feedbacks& _feedbacks;
    AudioFeedbacks& _audio;
    CrowdGameStateMachine& _machine;
};

// Its services ask for the state machine and the units' events, so it works only where the
// bindings of CrowdGameInstaller can be resolved.
class CrowdFeedbacksInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<battle::GatesFeedbacks>();
        container.Bind<CrowdStatesFeedbacks>();
        container.Bind<CrowdEnemiesFeedbacks>();
    }

    DESCRIBE(CrowdFeedbacksInstaller, (Installer));
};

} // namespace

REGISTER(CrowdLevelInfo);
REGISTER(CrowdGameUI);
REGISTER(CrowdCounterFollowerView);
REGISTER(CrowdConfigurator);
REGISTER(CrowdMultiplierPoppedText);
REGISTER(CrowdGameplayFeedbacks);
REGISTER(CrowdCamera);
// The two installers live in the unnamed namespace and cannot be named from another source file,
// so they have to be registered in this one.
REGISTER(CrowdGameInstaller);
REGISTER(CrowdFeedbacksInstaller);

} // namespace greenhold::crowd
