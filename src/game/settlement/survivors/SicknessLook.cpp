#include "game/settlement/survivors/SicknessLook.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/settlement/defence/Destructible.h"
#include "game/settlement/survivors/InGameSurvivor.h"

namespace greenhold::settlement {

REGISTER(SicknessLook);

void SicknessLook::OnCreate() {
    _survivor = Owner().Require<InGameSurvivor>();
}

void SicknessLook::OnUpdate() {
    const Destructible* body = _survivor ? _survivor->GetDestructible() : nullptr;
    if (!body) return;
    const float health = body->Health.Value();
    const bool isLosing = health < _lastHealth && health <= body->MaxHealth * _warningShare;
    // A frame without a loss does not end the warning: only healing, or the end, does.
    const bool isWarning = !_survivor->IsAgony && (isLosing || (_isWarning && health <= _lastHealth));
    _lastHealth = health;
    if (isWarning != _isWarning && _warning) isWarning ? _warning->Play() : _warning->Stop();
    _isWarning = isWarning;
    if (_survivor->IsRadiationPoison != _isPoisoned) SetPoisoned(_survivor->IsRadiationPoison);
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
