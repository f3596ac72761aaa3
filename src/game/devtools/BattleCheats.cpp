#include "game/devtools/BattleCheats.h"

#include "engine/base/Time.h"
#include "engine/di/Context.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/ui/Panels.h"
#include "game/battle/ui/UIFactory.h"

namespace greenhold::battle {

REGISTER(BattleCheatsConfig);

namespace {

// Puts a button on the game panel at each run that speeds the battle up once, and brings the time back to normal when
// the run is over. Owned by the battle's context; the state manager and the UI factory outlive it.
class CheatSpeedUp : public Service, public IInitializable {
public:
    CheatSpeedUp(const BattleCheatsConfig& config, UIFactory& ui, GameStatesManager& states)
        : _config(config), _ui(ui), _states(states) {}

    void Initialize() override {
        if (_config.IsEnabled) _states.StateChanged.Subscribe(this, &CheatSpeedUp::TrySwitchSpeedUpState);
    }
    // Nothing in the game calls it.
    void Disable() { Time::SetScale(1); }

private:
    void TrySwitchSpeedUpState(GameState* from, GameState* to) {
        if (dynamic_cast<GameplayState*>(to)) {
            CreateButton();
        } else if (dynamic_cast<GameplayState*>(from)) {
            Time::SetScale(1);
        }
    }

    void CreateButton() {
        Object& panel = _ui.GetOrCreateItem<GamePanel>().Owner();
        _button = &Instantiate(_config.SpeedUpCheats.Button, &panel);
        _button->Clicked.Subscribe(this, &CheatSpeedUp::Enable);
    }

    // One press a run.
    void Enable() {
        Time::SetScale(_config.SpeedUpCheats.SpeedMultiplier);
        if (_button) Destroy(_button->Owner());
    }

    const BattleCheatsConfig& _config;
    UIFactory& _ui;
    GameStatesManager& _states;
    Ref<Button> _button;
};

class CheatsInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_config);
        container.Bind<CheatSpeedUp>().NonLazy();
    }

    BattleCheatsConfig* _config = nullptr;

    DESCRIBE(CheatsInstaller, (Installer), _config);
};
REGISTER(CheatsInstaller);

} // namespace
} // namespace greenhold::battle
