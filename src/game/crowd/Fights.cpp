/*
 * Fills enemy crowds and settles their fights with the player's crowd. The configurator adds units
 * at the start or once a gate pair is used. The controller waits for a hero to touch its trigger,
 * sends both crowds to the point midway between them and watches both counts. The first count to
 * reach zero decides whether the run goes on or the enemies fall idle.
 */
#include "game/crowd/Fights.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/tween/Tween.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/CrowdRules.h"
#include "game/crowd/LevelObjects.h"

namespace greenhold::crowd {

void CrowdEnemiesSpawnConfigurator::OnStart() {
    if (!_crowd) _crowd = Owner().GetInChildren<Crowd>();
    if (!_crowd) throw Error("'{}' has no crowd below it", Owner().Path());
    if (_initialSpawn) {
        _crowd->Add(_defaultCount, true);
    } else if (_lateSpawnGates) {
        _lateSpawnGates->Used.Subscribe(WhileActive(), [this] {
            // The first use ends the subscription, so using the gates again can't fill the crowd
            // twice.
            _lateSpawnGates->Used.Unsubscribe(WhileActive());
            Spawn();
        });
    }
}

void CrowdEnemiesSpawnConfigurator::Spawn() {
    const int count = LateSpawnCount(_heroes ? _heroes->TotalCount() : 0, _defaultCount);
    AddOneAFrame(count).Within(WhileActive());
}

Task<> CrowdEnemiesSpawnConfigurator::AddOneAFrame(int count) {
    for (int i = 0; i < count; ++i) {
        // The first unit comes at once and each later one a frame after the last, so 10 units are
        // spread over 10 frames.
        if (i > 0) co_await NextFrame();
        _crowd->Add(1, true);
    }
}

void CrowdFightController::OnTriggerEnter(Collider& other) {
    if (!_isActive) return;
    CrowdUnit* unit = other.Owner().GetInParents<CrowdUnit>();
    if (!unit || !unit->IsHero()) return;
    if (Crowd* heroes = TryPickCrowd(other)) StartFight(*heroes);
}

void CrowdFightController::StartFight(Crowd& heroes) {
    if (!_isActive || !_enemies) return;
    // Cleared before the rest, because many units of one crowd enter the trigger and only the
    // first may start the fight.
    _isActive = false;
    _heroes = &heroes;
    // A crowd shot down on the way, or never filled, has nobody to fight: the run goes on at once.
    if (_enemies->TotalCount() == 0) {
        Finish(true);
        return;
    }
    _heroes->CountChanged.Subscribe(&_fight, [this](Crowd& crowd) { HandleUnitsCountChanged(crowd); });
    _enemies->CountChanged.Subscribe(&_fight, [this](Crowd& crowd) { HandleUnitsCountChanged(crowd); });
    const Vec3 target = (_heroes->Owner().Position() + _enemies->Owner().Position()) / 2.f;
    Log::Info("TARGET: ({}, {}, {})", target.x, target.y, target.z);
    _heroes->StartFight(target);
    _enemies->StartFight(target);
}

void CrowdFightController::HandleUnitsCountChanged(Crowd& crowd) {
    if (crowd.TotalCount() > 0) return;
    // Both count subscriptions go before the result is handled, so later losses can't finish the
    // same fight again.
    _fight.CancelWork();
    Finish(&crowd != _heroes.Get());
}

void CrowdFightController::Finish(bool heroesWon) {
    if (!heroesWon) {
        if (_enemies) _enemies->StateMachine().Idle();
        return;
    }
    if (_zone) {
        Ref<Object> zone = _zone;
        Tween::Scale(this, zone, 0, ZoneShrinkSeconds).OnComplete([zone] {
            if (zone) zone->SetActive(false);
        });
    }
    if (_heroes) _heroes->StartRun();
}

REGISTER(CrowdEnemiesSpawnConfigurator);
REGISTER(CrowdFightController);

} // namespace greenhold::crowd
