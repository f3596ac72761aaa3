#pragma once

#include <vector>

#include "engine/assets/Colour.h"
#include "engine/scene/Component.h"

namespace greenhold {
class ParticleSystem;
class Renderer;
} // namespace greenhold

namespace greenhold::settlement {

class Destructible;
class InGameSurvivor;

// Shows on a worker what the wasteland is doing to it: a warning over its head while it loses health and has little
// left, so that the player can bring it back to the green in time, and a sickly skin with bubbles once it is poisoned.
// It follows the worker's health, which every wound, every breath of the dry ground and every healing changes.
class SicknessLook : public Component {
private:
    void OnStart() override;
    void OnDisable() override;
    void OnHealthChanged(float health, Destructible* body);
    void SetWarning(bool warning);
    void SetPoisoned(bool poisoned);

    Ref<ParticleSystem> _warning;
    Ref<ParticleSystem> _bubbles;
    Colour _poisonedTint{0.5f, 0.85f, 0.3f, 1};
    // Of the maximum health, at or below which a loss is warned of.
    float _warningShare = 0.5f;

    Ref<InGameSurvivor> _survivor;
    std::vector<Ref<Renderer>> _tinted;
    float _lastHealth = 0;
    bool _isWarning = false;
    bool _isPoisoned = false;

    DESCRIBE(SicknessLook, (Component), _warning, _bubbles, _poisonedTint, _warningShare);
};

} // namespace greenhold::settlement
