#pragma once

#include <map>

#include "engine/base/Event.h"
#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/flow/StateMachine.h"
#include "engine/scene/Template.h"
#include "game/core/utility/ObjectPool.h"
#include "game/core/utility/Ranges.h"

namespace greenhold {
class BattleLevelsProgression;
class EventTrigger;
class ScenesSwitcher;
class ScreenToWorldUIBinder;
class Text;
class VirtualCamera;
} // namespace greenhold

namespace greenhold::battle {
class GameOverPanel;
class SimpleVictoryPanel;
} // namespace greenhold::battle

namespace greenhold::crowd {

class Crowd;
class CrowdEnemiesSpawner;
class CrowdFinalFightTrigger;
class CrowdGates;
class CrowdUnit;
class CrowdUnitsFactory;
class FinishTrigger;
class ShootingSystem;

// One level of the run: its lane's objects below it, the ends of the run, and the survivors' range that grades it.
class CrowdLevelInfo : public Component {
public:
    // Takes stock of the enemy crowds and gate pairs below it.
    void PickAll();

    CrowdFinalFightTrigger* FinalFightTrigger() const { return _finalFightTrigger.Get(); }
    CrowdEnemiesSpawner* Spawner() const { return _spawner.Get(); }
    FinishTrigger* Finish() const { return _finishTrigger.Get(); }
    const std::vector<Crowd*>& Enemies() const { return _enemies; }
    const std::vector<CrowdGates*>& Gates() const { return _gates; }
    IntRange UnitsSurvived() const { return _unitsSurvived; }
    // Throws `Error` for a level whose run could never end.
    void CheckEnds() const;

private:
    Ref<CrowdFinalFightTrigger> _finalFightTrigger;
    Ref<CrowdEnemiesSpawner> _spawner;
    Ref<FinishTrigger> _finishTrigger;
    IntRange _unitsSurvived{10, 60};
    std::vector<Crowd*> _enemies;
    std::vector<CrowdGates*> _gates;

    DESCRIBE(CrowdLevelInfo, (Component), _finalFightTrigger, _spawner, _finishTrigger, _unitsSurvived);
};

// Shows the level of the intro's current index, one for each of its levels, and hides the others. A service of the
// scene.
class CrowdLevelSystem : public Service, public IInitializable {
public:
    CrowdLevelSystem(std::vector<Ref<CrowdLevelInfo>> levels, BattleLevelsProgression& progression);
    void Initialize() override;
    CrowdLevelInfo& CurrentLevel() const { return *_current; }
    int LevelIndex() const;
    // The run is won: the intro moves on.
    void FinishLevel();

private:
    std::vector<Ref<CrowdLevelInfo>> _levels;
    BattleLevelsProgression& _progression;
    Ref<CrowdLevelInfo> _current;
};

// The screens of the run, shown and hidden by its states.
class CrowdGameUI : public Component {
public:
    // The start area's only action becomes that one.
    void OpenMenu(std::function<void()> start);
    void CloseMenu();
    void OpenGameScreen();
    void CloseGameScreen();
    battle::SimpleVictoryPanel& OpenVictory();
    battle::GameOverPanel& OpenGameOverScreen();
    void ShowMovementTutorial();
    void HideMovementTutorial();
    void CreateMissionCompleteView();
    void DestroyMissionCompleteView();

private:
    Ref<Object> _menuScreen;
    Ref<EventTrigger> _startGameEventTrigger;
    Ref<Object> _gameplayScreen;
    Ref<battle::SimpleVictoryPanel> _victoryScreen;
    Ref<battle::GameOverPanel> _gameOverPanel;
    Ref<Object> _movementTutorial;
    Template* _missionCompleteViewPrefab = nullptr;
    Ref<Object> _missionCompleteView;

    DESCRIBE(CrowdGameUI, (Component), _menuScreen, _startGameEventTrigger, _gameplayScreen, _victoryScreen,
             _gameOverPanel, _movementTutorial, _missionCompleteViewPrefab);
};

// The number that floats over a crowd.
class CrowdCounterFollowerView : public Component {
public:
    static constexpr float OffsetY = 2.2f;
    void SetCount(int count);

private:
    Ref<Text> _counterText;

    DESCRIBE(CrowdCounterFollowerView, (Component), _counterText);
};

// Puts a counter over the player's crowd and over each enemy crowd of the level, and takes it away once its crowd is
// gone.
class CrowdConfigurator : public Component {
public:
    void Inject(Crowd& heroes, CrowdLevelSystem& levels, ScreenToWorldUIBinder& tracker) {
        _heroes = &heroes;
        _levels = &levels;
        _tracker = &tracker;
    }
    // Counters over the level's enemy crowds.
    void StartGame();
    bool HasCounter(const Crowd& crowd) const { return _views.contains(&crowd); }

private:
    void OnStart() override;
    void CreateCounter(Crowd& crowd, const TemplateOf<CrowdCounterFollowerView>& source);
    void HandleCountChanged(Crowd& crowd);

    Crowd* _heroes = nullptr;
    CrowdLevelSystem* _levels = nullptr;
    ScreenToWorldUIBinder* _tracker = nullptr;
    TemplateOf<CrowdCounterFollowerView> _counterFollowerViewPrefab;
    TemplateOf<CrowdCounterFollowerView> _enemiesCounterFollowerViewPrefab;
    Ref<Object> _gameScreen;
    std::map<const Crowd*, Ref<CrowdCounterFollowerView>> _views;
    std::map<const Crowd*, Ref<Object>> _anchors;

    DESCRIBE(CrowdConfigurator, (Component), _counterFollowerViewPrefab, _enemiesCounterFollowerViewPrefab,
             _gameScreen);
};

// A gate's label that rises over the crowd for a moment.
class CrowdMultiplierPoppedText : public Component {
public:
    static constexpr float Lifetime = 0.75f;
    void SetText(const std::string& value);

private:
    void OnEnable() override;

    Ref<Text> _text;

    DESCRIBE(CrowdMultiplierPoppedText, (Component), _text);
};

// What the player sees of the run's events: the pop-up of a used gate and the deaths of units and enemies.
class CrowdGameplayFeedbacks : public Component {
public:
    void Inject(Crowd& heroes, CrowdLevelSystem& levels, ObjectPool& pool) {
        _heroes = &heroes;
        _levels = &levels;
        _pool = &pool;
    }

private:
    void OnStart() override;
    void ShowDeath(const CrowdUnit& unit);
    void ShowDeath(Vec3 position, bool hero);
    void PopGate(const std::string& description);

    Crowd* _heroes = nullptr;
    CrowdLevelSystem* _levels = nullptr;
    ObjectPool* _pool = nullptr;
    TemplateOf<CrowdMultiplierPoppedText> _poppedText;
    Ref<Object> _canvas;
    TemplateOf<TemporaryActivePoolItem> _heroDeathEffect;
    TemplateOf<TemporaryActivePoolItem> _enemyDeathEffect;

    DESCRIBE(CrowdGameplayFeedbacks, (Component), _poppedText, _canvas, _heroDeathEffect, _enemyDeathEffect);
};

// The camera that runs behind the crowd.
class CrowdCamera : public Component {
public:
    void SetFollowTarget(Object& target);
    void ClearFollowTarget();

private:
    Ref<VirtualCamera> _gameplayVirtualCamera;

    DESCRIBE(CrowdCamera, (Component), _gameplayVirtualCamera);
};

class CrowdGameStateMachine;

// One phase of the run: made once with the machine, entered on each visit.
class CrowdGameState : public StateMachineState {
public:
    explicit CrowdGameState(CrowdGameStateMachine& manager) : Manager(manager) {}
    void Enter(std::optional<TypeId>) override {}
    void Exit(TypeId) override {}

protected:
    CrowdGameStateMachine& Manager;
};

// The run's phases, from the first frame to a result panel. A service of the scene, ticked by its context.
class CrowdGameStateMachine : public Service, public IInitializable, public ITickable, public IFixedTickable {
public:
    struct Parts {
        Crowd& Heroes;
        CrowdUnitsFactory& Factory;
        CrowdLevelSystem& Levels;
        CrowdGameUI& UI;
        CrowdConfigurator& Configurator;
        ShootingSystem& Shooting;
        CrowdCamera& Camera;
        BattleLevelsProgression& Progression;
        ScenesSwitcher& Scenes;
    };

    CrowdGameStateMachine(Crowd& heroes, CrowdUnitsFactory& factory, CrowdLevelSystem& levels, CrowdGameUI& ui,
                          CrowdConfigurator& configurator, ShootingSystem& shooting, CrowdCamera& camera,
                          BattleLevelsProgression& progression, ScenesSwitcher& scenes);

    void Initialize() override;
    void Tick() override { _machine->Tick(); }
    void FixedTick() override { _machine->FixedTick(); }

    void ToMenu();
    void StartGame();
    void PrepareToFinalFight();
    void StartFinalFight();
    void PreVictory();
    void Victory();
    void GameOver();

    template <class T>
    bool IsIn() const {
        return _machine->IsIn<T>();
    }
    const Parts& Collaborators() const { return _parts; }

    Event<CrowdGameState&> StateChanged;

private:
    template <class T>
    void Switch();

    Parts _parts;
    std::unique_ptr<StateMachine> _machine;
};

class BootstrapStateCro : public CrowdGameState {
public:
    using CrowdGameState::CrowdGameState;
    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;

private:
    Task<> AddUnitsNextFrame();
};

class MenuStateCro : public CrowdGameState {
public:
    using CrowdGameState::CrowdGameState;
    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;
};

class GameplayStateCro : public CrowdGameState {
public:
    using CrowdGameState::CrowdGameState;
    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;

private:
    Scope _listening{this};
};

class PrepareToFinalFightStateCro : public CrowdGameState {
public:
    using CrowdGameState::CrowdGameState;
    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;

private:
    Scope _listening{this};
};

class FinalFightStateCro : public CrowdGameState {
public:
    using CrowdGameState::CrowdGameState;
    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;

private:
    Scope _listening{this};
};

class PreVictoryStateCro : public CrowdGameState {
public:
    static constexpr float Seconds = 1.35f;
    using CrowdGameState::CrowdGameState;
    void Enter(std::optional<TypeId>) override;
    void Exit(TypeId) override;

private:
    Scope _waiting{this};
};

class VictoryStateCro : public CrowdGameState {
public:
    using CrowdGameState::CrowdGameState;
    void Enter(std::optional<TypeId>) override;
};

class GameOverStateCro : public CrowdGameState {
public:
    using CrowdGameState::CrowdGameState;
    void Enter(std::optional<TypeId>) override;
};

} // namespace greenhold::crowd
