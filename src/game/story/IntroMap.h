#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/flow/StateMachine.h"
#include "engine/ui/PointerSystem.h"
#include "game/story/Dialogues.h"

namespace greenhold {

class BattleLevelsProgression;
class MapHero;
class ScenesSwitcher;
class ScreenToWorldUIBinder;
class TutorialHand;

enum class GameMode { BattleRun = 0, CrowdRun = 1 };
DESCRIBE_ENUM(GameMode, BattleRun, CrowdRun)

struct GameModeScene {
    GameMode Mode = GameMode::BattleRun;
    std::string SceneName;

    DESCRIBE(GameModeScene, (), Mode, SceneName);
};

// The mini-game of each level of the intro, and the scene that plays each kind.
struct IntroLevels : Asset {
    std::vector<GameMode> Levels;
    std::vector<GameModeScene> GameModeScenes;

    // Empty where no record names a scene for the level's kind.
    std::string SceneOf(int level) const;
    void Validate() const;
    DESCRIBE(IntroLevels, (Asset), Levels, GameModeScenes);
};

// The swords that float over the point to play next.
class SwordsView : public Component {
public:
    Vec3 CenterPosition() const { return _center->Position(); }
    Rect& RectTransform() const;
    void Animate() {}
    void Separate() {}
    void Cross() {}

private:
    void OnStart() override;

    Ref<Object> _left;
    Ref<Object> _right;
    Ref<Object> _spark;
    Ref<Object> _center;
    Ref<Object> _container;

    DESCRIBE(SwordsView, (Component), _left, _right, _spark, _center, _container);
};

// The intro map's chat panel: its bubbles, its darkening and skip button, and the map's hand and swords.
class IntroMapPanel : public Component {
public:
    static constexpr float FadeSeconds = 0.75f;
    static constexpr float PopSeconds = 0.33f;

    SwordsView& Swords() const { return *_swords; }
    DialogueView& CurrentView() const { return _rows.Current(); }
    const std::vector<Ref<DialogueView>>& Views() const { return _rows.Views(); }
    // The caller waits for the bubble's entrance to end.
    Tween CreateDialogueView(int direction, const DialoguePhrase& phrase);
    Tween HideDialogue();
    void ShowSkipButton();
    void HideSkipButton();
    void SetSkipHandler(std::function<void()> action);
    void ShowBackground();
    void HideBackground();
    void ShowHand();
    void HideHand();
    void ShowHandAtSwords();
    void ShowHandInPlace();
    Button& SkipButton() const { return *_skipButton; }

private:
    void OnCreate() override;
    void FadeBackground(float to);

    Ref<SwordsView> _swords;
    Ref<TutorialHand> _hand;
    // Faded as a whole, so that the darkening keeps its own shape and strength.
    Ref<CanvasGroup> _background;
    Ref<Button> _skipButton;
    Ref<Object> _dialogueContainer;
    TemplateOf<DialogueView> _bubbleTemplate;
    Tween _showing;
    DialogueRows _rows;
    Scope _skipHandling{this};
    Scope _skipPop{this};
    bool _skipHiding = false;

    DESCRIBE(IntroMapPanel, (Component), _swords, _hand, _background, _skipButton, _dialogueContainer, _bubbleTemplate);
};

// Plays the chat of the coming intro level on the intro map panel. A tap on its own object hurries or closes it.
class DialogueRunner : public Component {
public:
    static constexpr float PauseSeconds = 0.25f;

    void Inject(const DialogueSequencesCollections& sequences, IntroMapPanel& panel);
    // With the 1-based index of the coming level; the intro's first level and the one before it share the first chat.
    void Load(int levelIndex);
    void Run(std::function<void()> finished);
    void SkipDialogue();
    void HandleClickUp();
    void ShowHand() {}
    const DialoguePhrasesSequence& CurrentPhrasesSequence() const { return *(*_sequencesCollection)[_levelIndex]; }
    DialogueStatus State() const { return _state; }

private:
    void OnCreate() override;
    Task<> Play();
    Task<> Close();

    const DialogueSequencesCollections* _sequencesCollection = nullptr;
    IntroMapPanel* _panel = nullptr;
    int _levelIndex = 0;
    DialogueStatus _state = DialogueStatus::Loading;
    PrintingSpeed _printingState = PrintingSpeed::Default;
    Scope _runningProcess{this};
    std::function<void()> _finishedCallback;

    DESCRIBE(DialogueRunner, (Component));
};

// A place on the map to tap, one for each intro level.
class MapInterestPoint : public Component, public IPressHandler {
public:
    Vec3 Position() const { return Owner().Position(); }
    Object& UIPoint() const { return *_uiPoint; }
    void Activate();
    void Deactivate();
    MapInterestPoint& SetClickCallback(std::function<void()> action);
    // Runs the action once.
    void HandleClick();
    void OnPointerDown(const PointerEvent&) override { HandleClick(); }

private:
    void OnCreate() override;

    Ref<Object> _uiPoint;
    Ref<Object> _activeLook;
    std::function<void()> _clicked;

    DESCRIBE(MapInterestPoint, (Component), _uiPoint, _activeLook);
};

// Points the hero's way with a pulse.
class DirectionArrow : public Component {
private:
    void OnStart() override;
    DESCRIBE(DirectionArrow, (Component));
};

class IntroMapCamera : public Component {
public:
    void SetFollowTarget(Object& target);
    DESCRIBE(IntroMapCamera, (Component));
};

class IntroMapFactory : public Component {
    DESCRIBE(IntroMapFactory, (Component));
};

// The intro map scene: the points, the hero before the current one, its arrow and the camera over it.
class IntroMap : public Component {
public:
    void Inject(ScreenToWorldUIBinder& binder, IntroMapPanel& panel, BattleLevelsProgression& progression,
                const IntroLevels& introLevels, ScenesSwitcher& scenes);

    // The intro's level that the map stands before.
    int LevelIndex() const;
    int CurrentPointIndex() const;
    MapInterestPoint& CurrentPoint() const { return *_points.at(static_cast<std::size_t>(CurrentPointIndex())); }
    void ActivateCurrentPoint(std::function<void()> clicked);
    void MoveToCurrentPoint(std::function<void()> clicked);
    void LoadGame();
    std::string GetTargetScene() const;
    void TryShowHand();
    // The squad sets out for the current point.
    void CountSetOut();

private:
    void OnStart() override;

    std::vector<Ref<MapInterestPoint>> _points;
    Ref<MapHero> _hero;
    Ref<DirectionArrow> _arrow;
    Ref<IntroMapCamera> _camera;
    float _heroToPoint = 30;
    float _heroToArrow = 6.5f;
    Vec3 _cameraOffset{15.1f, 21, 5.2f};

    ScreenToWorldUIBinder* _binder = nullptr;
    IntroMapPanel* _panel = nullptr;
    BattleLevelsProgression* _progression = nullptr;
    const IntroLevels* _introLevels = nullptr;
    ScenesSwitcher* _scenes = nullptr;
    std::string _setOutFor;

    DESCRIBE(IntroMap, (Component), _points, _hero, _arrow, _camera, _heroToPoint, _heroToArrow, _cameraOffset);
};

class IntroMapStatesSequence;

// One step of the intro map's flow, made by its sequence.
class IntroMapState : public StateMachineState {
public:
    explicit IntroMapState(IntroMapStatesSequence& sequence) : _sequence(sequence) {}

    void Enter(std::optional<TypeId>) override {}
    void Exit(TypeId) override {}
    IntroMapStatesSequence& Sequence() const { return _sequence; }

private:
    IntroMapStatesSequence& _sequence;
};

class BootstrapState : public IntroMapState {
public:
    using IntroMapState::IntroMapState;
    void Enter(std::optional<TypeId>) override;
};

class DialogueState : public IntroMapState {
public:
    DialogueState(IntroMapStatesSequence& sequence, DialogueRunner& runner, IntroMap& map);
    void Enter(std::optional<TypeId>) override;

private:
    DialogueRunner& _runner;
    IntroMap& _map;
};

class MapInteractionState : public IntroMapState {
public:
    MapInteractionState(IntroMapStatesSequence& sequence, IntroMap& map, IntroMapPanel& panel);
    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;

private:
    IntroMap& _map;
    IntroMapPanel& _panel;
};

class TransitionState : public IntroMapState {
public:
    TransitionState(IntroMapStatesSequence& sequence, IntroMap& map);
    void Enter(std::optional<TypeId>) override;

private:
    IntroMap& _map;
};

// The intro map's flow: bootstrap, the chat, the tap on the point, the switch, one after the other on a machine of
// its own. Owned by the intro map's context.
class IntroMapStatesSequence : public Service, public IInitializable, public ITickable, public IFixedTickable {
public:
    IntroMapStatesSequence(DialogueRunner& runner, IntroMap& map, IntroMapPanel& panel);

    void Initialize() override;
    void Tick() override { _machine.Tick(); }
    void FixedTick() override { _machine.FixedTick(); }
    // From the current step to the one after it; after the last, to none.
    void Next();
    IntroMapState* Current() const { return static_cast<IntroMapState*>(_machine.CurrentState()); }

private:
    StateMachine _machine{StateMachine::States{}};
    StateMachine::States _states;
};

class IntroMapInstaller : public Installer {
public:
    void Install(Container& container) override;

private:
    IntroLevels* _introLevels = nullptr;
    DialogueSequencesCollections* _dialogues = nullptr;
    Ref<IntroMapPanel> _panel;
    Ref<DialogueRunner> _runner;
    Ref<IntroMap> _map;

    DESCRIBE(IntroMapInstaller, (Installer), _introLevels, _dialogues, _panel, _runner, _map);
};

} // namespace greenhold
