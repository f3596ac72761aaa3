#pragma once

#include "engine/base/Math.h"
#include "engine/base/Scope.h"

namespace greenhold {
class Feedbacks;
class Object;
class TapTap;
} // namespace greenhold

namespace greenhold::settlement {

class HealthBars;

// Turns the player's taps on targets of the "Enemy" layer into hits. Owned by the settlement context.
class TapHitter : public Service {
public:
    TapHitter(TapTap& tapTap, HealthBars& healthBars, Feedbacks& feedbacks);

private:
    void OnTap(Object& tapped, Vec3 position);

    HealthBars& _healthBars;
    Feedbacks& _feedbacks;
};

} // namespace greenhold::settlement
