#pragma once

#include "engine/ui/Controls.h"
#include "game/battle/combat/Damage.h"
#include "game/battle/squad/SquadStates.h"

namespace greenhold::battle {

class BossFightZoneTile;
class BossZoneEnemies;

// The squad's free run in the boss arena: the joystick moves the squad's object, which anchors the formation of units
// that no longer hang under it; every unit that is not hooked runs to its place, faces the nearest target and fires.
class JoystickRunSquadState : public SquadState {
public:
    using SquadState::SquadState;

    // Without a joystick the squad stands and fires.
    void Load(BossZoneEnemies& enemies, BossFightZoneTile& zone, Joystick* joystick);
    void Enter(std::optional<TypeId>) override;
    void Tick() override;
    // Plays the shots that the frames have queued.
    void FixedTick() override;
    // Pulls a place for the squad's anchor back inside the ring, with room for the squad.
    Vec3 ClampPositionInZone(Vec3 position) const;

private:
    Vec3 JoystickDirection() const;
    void MoveAnchor(Vec3 direction) const;
    void MoveUnits(float speed) const;
    void TurnUnits(Vec3 direction) const;
    // Units run while they move and stand when they stop.
    void AnimateRun(const std::vector<Vec3>& before) const;
    void Shoot() const;

    BossZoneEnemies* _bossZoneEnemies = nullptr;
    Ref<BossFightZoneTile> _zone;
    Ref<Joystick> _joystick;
    DamageableRef _target;
};

} // namespace greenhold::battle
