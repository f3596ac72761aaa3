/*
 * Shows a marker on the shooter's victim and a line from the weapon to it for as long as the
 * figure is seated. `Setup` remembers the slot, its shooter and the weapon, `OnNewVictim` shows
 * both shapes at once, and `OnUpdate` then moves or hides them. Both reach the shooter through
 * `ArmedShooter`, which gives null once the slot holds another one.
 */
#include "game/settlement/defence/towers/BlackWidowShooting.h"

#include "game/presentation/combat/Guns.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/defence/towers/TowerShooters.h"
#include "game/settlement/survivors/InGameSurvivor.h"

namespace greenhold::settlement {

REGISTER(BlackWidowShooting);

void BlackWidowShooting::Validate() const {
    if (!_lineRenderer || !_selection) throw Error("it needs its aiming line and its target marker");
    if (_customWeapon == Tool::None) throw Error("it needs a weapon to hold");
}

void BlackWidowShooting::OnCreate() {
    _line = _lineRenderer->Owner();
    _marker = *_selection;
    _line->SetActive(false);
    _marker->SetActive(false);
}

void BlackWidowShooting::Setup(IWatchTowerShooter& slot) {
    // Drops the subscription of an earlier seating, so that a repeated call does not leave two.
    _setup.CancelWork();
    _slot = slot;
    _shooter = slot.GetShooter();
    if (_shooter) _shooter->NewVictimFound.Subscribe(&_setup, [this] { OnNewVictim(); });
    const InGameSurvivor* seated = slot.Seated();
    // Searched among the figure's children, so the weapon must be in its hands before this call.
    _weapon = seated ? seated->Owner().GetInChildren<Weapon>() : nullptr;
}

void BlackWidowShooting::Clear() {
    _setup.CancelWork();
    _slot = nullptr;
    _shooter = nullptr;
    _weapon = nullptr;
    _line->SetActive(false);
    _marker->SetActive(false);
}

// The slot owns the shooter and replaces it at every seating: one that is no longer the slot's is gone.
Shooter* BlackWidowShooting::ArmedShooter() const {
    // The kept pointer is only compared here. It must not be followed before it matches the slot's
    // present shooter.
    return _slot && _shooter && _slot->GetShooter() == _shooter ? _shooter : nullptr;
}

void BlackWidowShooting::OnNewVictim() {
    const Shooter* shooter = ArmedShooter();
    const Destructible* victim = shooter ? shooter->Victim() : nullptr;
    if (!victim || !victim->Transform) return;
    _marker->SetPosition(victim->Transform->Position());
    _marker->SetActive(true);
    _line->SetActive(true);
}

void BlackWidowShooting::OnUpdate() {
    const Shooter* shooter = ArmedShooter();
    const Destructible* victim = shooter ? shooter->Victim() : nullptr;
    // A dead victim hides both shapes, even while the shooter still holds it.
    const bool isAiming = victim && victim->IsAlive && victim->Transform;
    if (isAiming) _marker->SetPosition(victim->Transform->Position());
    _marker->SetActive(isAiming);
    // Without a muzzle the marker still shows, but the line does not.
    const bool hasLine = isAiming && _weapon && _weapon->ShootingPoint;
    if (hasLine) {
        Vec3 end = victim->Transform->Position();
        // Replaces the victim's own height: a victim at y 1.4 still gets a line that ends at 0.2.
        end.y = LineEndHeight;
        _lineRenderer->InWorld = true;
        _lineRenderer->Points = {_weapon->ShootingPoint->Position(), end};
    }
    _line->SetActive(hasLine);
}

} // namespace greenhold::settlement
