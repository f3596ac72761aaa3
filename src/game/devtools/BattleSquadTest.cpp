#include "engine/render/VirtualCamera.h"
#include "game/battle/arena/BossZone.h"
#include "game/battle/combat/DamageableObstacle.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/JoystickRun.h"
#include "game/battle/squad/Movement.h"
#include "game/battle/squad/SquadStates.h"

namespace greenhold::battle {
namespace {

// Runs a squad of the given heroes with nothing else of a battle: down a road steered by the drag, or, given an
// arena, free with the joystick and firing at the arena's targets. It ticks the squad as the battle's states do. For
// the test scene of the squad.
class BattleSquadTestRun : public Component {
public:
    void Inject(HeroesFactory& factory) { _factory = &factory; }

private:
    void OnStart() override {
        HeroesSquad& squad = _factory->CreateSquad();
        _squad = &squad;
        for (const TemplateOf<Hero>& hero : _heroes) _factory->Create(hero);
        squad.SetInitialBattlePower(_battlePower);
        squad.Activate();
        if (_camera) _camera->Follow = squad.Owner();
        if (!_arena) {
            squad.Movement().SetMoveDirection(SquadRunDirection::Forward);
            squad.StartShooting(*_input, true);
            return;
        }
        for (const Ref<Object>& target : _arenaTargets)
            if (target) _targets.Register(target->Require<DamageableObstacle>());
        squad.StateMachine().Get<JoystickRunSquadState>().Load(_targets, *_arena, _joystick.Get());
        squad.StateMachine().JoystickRun();
        squad.ResetCenter();
        squad.Free();
    }
    void OnUpdate() override {
        if (_squad) _squad->Tick();
    }
    void OnFixedUpdate() override {
        if (_squad) _squad->FixedTick();
    }

    HeroesFactory* _factory = nullptr;
    std::vector<TemplateOf<Hero>> _heroes;
    float _battlePower = 1000;
    Ref<InputHandler> _input;
    Ref<VirtualCamera> _camera;
    Ref<BossFightZoneTile> _arena;
    Ref<Joystick> _joystick;
    // What the squad may shoot at in the arena.
    std::vector<Ref<Object>> _arenaTargets;
    BossZoneEnemies _targets;
    Ref<HeroesSquad> _squad;

    DESCRIBE(BattleSquadTestRun, (Component), _heroes, _battlePower, _input, _camera, _arena, _joystick, _arenaTargets);
};

REGISTER(BattleSquadTestRun);

} // namespace
} // namespace greenhold::battle
