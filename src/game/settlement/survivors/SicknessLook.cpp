#include "game/settlement/survivors/SicknessLook.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/survivors/InGameSurvivor.h"

namespace greenhold::settlement {

REGISTER(SicknessLook);

// The body exists once the worker's context has run, which is before its first frame.
void SicknessLook::OnStart() {
    _survivor = Owner().Require<InGameSurvivor>();
    Destructible& body = *_survivor->GetDestructible();
    _lastHealth = body.Health.Value();
    body.Health.Changed.Subscribe(this, &SicknessLook::OnHealthChanged);
}

void SicknessLook::OnDisable() {
    SetWarning(false);
    if (_isPoisoned) SetPoisoned(false);
}

void SicknessLook::OnHealthChanged(float health, Destructible* body) {
    if (!_survivor || !body) return;
    const bool isLosing = health < _lastHealth && health <= body->MaxHealth * _warningShare;
    // A loss is warned of until the worker heals, or it is too late for a warning.
    SetWarning(!_survivor->IsAgony && (isLosing || (_isWarning && health <= _lastHealth)));
    _lastHealth = health;
    if (_survivor->IsRadiationPoison != _isPoisoned) SetPoisoned(_survivor->IsRadiationPoison);
}

void SicknessLook::SetWarning(bool warning) {
    if (warning == _isWarning) return;
    _isWarning = warning;
    if (_warning) warning ? _warning->Play() : _warning->Stop();
}

void SicknessLook::SetPoisoned(bool poisoned) {
    _isPoisoned = poisoned;
    if (_bubbles) poisoned ? _bubbles->Play() : _bubbles->Stop();
    for (const Ref<Renderer>& renderer : _tinted)
        if (renderer) renderer->Tint = Colour{1, 1, 1, 1};
    _tinted.clear();
    if (!poisoned) return;
    for (Renderer* renderer : Owner().GetAllInChildren<Renderer>()) {
        renderer->Tint = _poisonedTint;
        _tinted.emplace_back(*renderer);
    }
}

} // namespace greenhold::settlement
