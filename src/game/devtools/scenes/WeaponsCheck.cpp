/*
 * Runs a fight that needs no player: one component keeps creating enemies, another creates the
 * squad and passes it the frame and fixed updates, and buttons change its weapon. The squad
 * component and the buttons share the `HeroesFactory`, through which a button finds the squad at
 * the moment it is pressed.
 */
#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/combat/Health.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/Movement.h"

namespace greenhold::battle {

// The weapons check: enemies without end walk at the squad, seven at once and then one at the far end after each
// delay.
class InfinitySpawner : public Component {
public:
    // The order matters at the end: the last value, 71, is also where each later enemy appears.
    static constexpr std::array FirstRow{65.f, 60.f, 55.f, 50.f, 45.f, 40.f, 71.f};
    static constexpr float HalfWidth = 4.5f;

    void Inject(EnemiesFactory& enemies) { _enemiesFactory = &enemies; }

    void Activate() {
        // Cancelling first keeps a second `Activate` from leaving two loops that both create
        // enemies.
        _spawning.CancelWork();
        Spawn().Within(&_spawning);
    }
    void Deactivate() { _spawning.CancelWork(); }

    Enemy& CreateEnemy(float z) {
        return _enemiesFactory->Create(*_enemyData, {Random::Range(-HalfWidth, HalfWidth), 0, z}, 1);
    }

private:
    void OnStart() override { Activate(); }

    Task<> Spawn() {
        for (const float z : FirstRow) CreateEnemy(z);
        // The loop has no exit of its own and stops when the work in `_spawning` is cancelled. The
        // wait comes first, so the eighth enemy appears one delay after the opening seven.
        for (;;) {
            co_await Delay(_spawnDelay);
            CreateEnemy(FirstRow.back());
        }
    }

    float _spawnDelay = 1;
    EnemyData* _enemyData = nullptr;

    EnemiesFactory* _enemiesFactory = nullptr;
    Scope _spawning{this};

    DESCRIBE(InfinitySpawner, (Component), _spawnDelay, _enemyData);
};
REGISTER(InfinitySpawner);

// The squad of the weapons check, standing and shooting by itself; its heroes do not fall.
class WeaponsCheckSquad : public Component {
public:
    void Inject(HeroesFactory& heroes) { _factory = &heroes; }

private:
    void OnStart() override {
        HeroesSquad& squad = _factory->CreateSquad();
        _squad = squad;
        // `Create` may give no hero, and such an entry is skipped.
        for (const auto& hero : _heroes)
            if (Hero* made = _factory->Create(hero)) made->Health->SetValue(1e9f);
        squad.SetInitialBattlePower(_battlePower);
        squad.Activate();
        squad.Movement().SetMoveDirection(SquadRunDirection::InPlace);
        if (_input) squad.StartShooting(*_input, true);
    }
    void OnUpdate() override {
        // `_squad` is empty until `OnStart` has made it, hence the test here and in
        // `OnFixedUpdate`.
        if (_squad) _squad->Tick();
    }
    void OnFixedUpdate() override {
        if (_squad) _squad->FixedTick();
    }

    std::vector<TemplateOf<Hero>> _heroes;
    float _battlePower = 300;
    Ref<InputHandler> _input;

    HeroesFactory* _factory = nullptr;
    Ref<HeroesSquad> _squad;

    DESCRIBE(WeaponsCheckSquad, (Component), _heroes, _battlePower, _input);
};
REGISTER(WeaponsCheckSquad);

// A button of the weapons check that gives the squad its weapon.
class WeaponSetup : public Component {
public:
    void Inject(HeroesFactory& heroes) { _factory = &heroes; }

    void PickWeapon() {
        // The squad is looked up on each press because the button subscribes in `OnCreate`,
        // whereas the squad is made in another component's `OnStart`. Without a squad or a weapon
        // the press does nothing.
        if (HeroesSquad* squad = _factory->Squad(); squad && _weaponConfig) squad->SetWeapon(*_weaponConfig);
    }

private:
    void OnCreate() override {
        if (_button) _button->Clicked.Subscribe(this, &WeaponSetup::PickWeapon);
        // Shows the part of the path after its last slash: "a/b/Bow" gives "Bow". With no slash,
        // `rfind` gives `npos`, which wraps to 0 when one is added, so the whole path is shown.
        if (_label && _weaponConfig)
            _label->SetText(_weaponConfig->Path().substr(_weaponConfig->Path().rfind('/') + 1));
    }

    WeaponConfig* _weaponConfig = nullptr;
    Ref<Button> _button;
    Ref<Text> _label;

    HeroesFactory* _factory = nullptr;

    DESCRIBE(WeaponSetup, (Component), _weaponConfig, _button, _label);
};
REGISTER(WeaponSetup);

} // namespace greenhold::battle
