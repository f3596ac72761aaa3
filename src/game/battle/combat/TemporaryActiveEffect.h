#pragma once

#include "engine/scene/Object.h"

namespace greenhold::battle {

// A particle effect that plays from its start whenever it is shown, and hides itself after its time: a muzzle
// flash, a hero's heal or a puff.
class TemporaryActiveEffect : public Component {
public:
    // Shows it; shown again while visible, it plays again and stays a whole time from this show.
    void Show();
    // Shows it again from its start.
    void Replay();

private:
    void OnEnable() override;

    float _timeToHide = 0.3f;
    Scope _hiding{this};

    DESCRIBE(TemporaryActiveEffect, (Component), _timeToHide);
};

} // namespace greenhold::battle
