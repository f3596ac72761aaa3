/*
 * Restarts the child particles on each enabling and switches the object off after a delay; Show
 * and Replay both lead to OnEnable.
 */
#include "game/battle/combat/TemporaryActiveEffect.h"

#include "engine/async/Waits.h"
#include "engine/particles/ParticleSystem.h"

namespace greenhold::battle {

REGISTER(TemporaryActiveEffect);

void TemporaryActiveEffect::Replay() {
    Owner().SetActive(false);
    Owner().SetActive(true);
}

void TemporaryActiveEffect::Show() {
    if (Owner().IsActive())
        OnEnable();
    else
        Owner().SetActive(true);
}

void TemporaryActiveEffect::OnEnable() {
    for (ParticleSystem* particles : Owner().GetAllInChildren<ParticleSystem>()) {
        particles->Clear();
        particles->Play();
    }
    // Without this, a second show after 0.2 s would still be hidden at 0.3 s rather than at 0.5 s.
    _hiding.CancelWork();
    After(&_hiding, _timeToHide, [this] { Owner().SetActive(false); });
}

} // namespace greenhold::battle
