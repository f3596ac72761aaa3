/*
 * Registers what a battle is made of with its container: authored assets, services, phases and the
 * manager that runs the phases. One installer binds three assets that must all be set. The other
 * binds the scene's own objects where they exist and leaves the remaining types for the container
 * to build. The manager carries an explicit order, because its initialisation already enters the
 * first phase.
 */
#include "engine/di/Context.h"
#include "engine/scene/World.h"
#include "game/battle/levels/BattleBackgroundsSwitcher.h"
#include "game/battle/levels/BattleLevelSpawner.h"
#include "game/battle/levels/CameraController.h"
#include "game/battle/lineup/SquadBuilder.h"
#include "game/battle/lineup/SquadBuildingHud.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/run/BattleRewards.h"
#include "game/battle/run/BossFightStates.h"
#include "game/battle/run/GameOverTasks.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/OpeningStates.h"
#include "game/battle/run/ResultStates.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroStatisticHandler.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/Movement.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/chests/OpenChestSequence.h"
#include "game/campaign/heroes/HeroInfo.h"

namespace greenhold::battle {
namespace {

// The battle's authored data.
class BattleRunDataInstaller : public Installer {
public:
    // Install dereferences all three pointers, so a missing one has to be reported as an error
    // here.
    void Validate() const {
        if (!_gameOverTasksList || !_uiCollection || !_battleButtonsConfig)
            throw Error("gameOverTasksList, uiCollection and battleButtonsConfig are needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_gameOverTasksList);
        container.BindInstance(*_uiCollection);
        container.BindInstance(*_battleButtonsConfig);
    }

    GameOverTasksList* _gameOverTasksList = nullptr;
    UICollection* _uiCollection = nullptr;
    BattleButtonsConfig* _battleButtonsConfig = nullptr;

    DESCRIBE(BattleRunDataInstaller, (Installer), _gameOverTasksList, _uiCollection, _battleButtonsConfig);
};

// The battle's services, its states and the manager that runs them: every state bound here is one of its phases.
class GameInstaller : public Installer {
public:
    // Only the chest sequence is demanded; the camera, the shake and the input may be absent, and
    // Install tests each of them.
    void Validate() const {
        if (!_openChestSequence) throw Error("openChestSequence is needed");
    }

private:
    // The first states run inside the manager's initialisation, so all that they use initialises before it, the
    // storages' loading included.
    static constexpr int ManagerOrder = 100000;

    void Install(Container& container) override {
        container.Bind<GameOverTasksDistributor>();
        // Without a camera in the scene nothing is bound, so whoever uses it has to accept its
        // absence, as the boss fight state does with its null checks.
        if (_camera) container.BindInstance(*_camera);
        if (_cameraShake) container.BindInstance(*_cameraShake);
        container.Bind<UIFactory>();
        container.Bind<BattleLevelSpawner>();
        container.Bind<BattleBackgroundsSwitcher>();
        if (_input) container.BindInstance(*_input);
        // Given the heroes factory, so that every unit that the squad held is counted.
        container.BindFactory<HeroStatisticHandler>([](Container& c) {
            return std::make_unique<HeroStatisticHandler>(c.Resolve<HeroesInfoCollection>(),
                                                          c.TryResolve<HeroesFactory>());
        });
        container.Bind<SquadBuilder>();
        container.Bind<BattleRewardsSaver>();
        container.Bind<CurrencySaver>();

        // The manager receives these as its list of states and indexes them by concrete type. A
        // type bound twice makes its initialisation throw, and one left out makes a switch to it
        // throw.
        container.Bind<BootstrapState>();
        container.Bind<MenuState>();
        container.Bind<PreGameplayState>();
        container.Bind<GameplayState>();
        container.Bind<FinalShootingState>();
        container.Bind<WaitForVictoryState>();
        container.Bind<PreVictoryState>();
        container.Bind<VictoryState>();
        // The template is passed by hand because it is a field of this installer and is not bound
        // in the container.
        container.Bind<OpenChestState>(_openChestSequence);
        container.Bind<GameOverState>();
        container.Bind<SquadBuildingState>();
        container.Bind<BossFightState>();
        container.Bind<PrepareBossFightState>();
        container.Bind<GameStatesManager>().WithOrder(ManagerOrder);
    }

    TemplateOf<OpenChestSequence> _openChestSequence;
    // The scene's rig and steering, where it has them.
    Ref<CameraController> _camera;
    Ref<CameraShake> _cameraShake;
    Ref<InputHandler> _input;

    DESCRIBE(GameInstaller, (Installer), _openChestSequence, _camera, _cameraShake, _input);
};

// Both types sit in an unnamed namespace, so no other source file can name them; registration is
// what makes them available outside.
REGISTER(BattleRunDataInstaller);
REGISTER(GameInstaller);

} // namespace
} // namespace greenhold::battle
