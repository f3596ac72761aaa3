#pragma once

#include "engine/scene/Component.h"
#include "game/settlement/combat/Destructible.h"

namespace greenhold::settlement {

// On a cockroach's look: where it dies it leaves a puddle that spreads, lies there a while and dries up. It watches
// the health of the body that it is given to, which it finds once it has one.
class CockroachDieBehaviour : public Component {
public:
    static constexpr float SpreadSeconds = 1;
    static constexpr float DryDelay = 3;
    static constexpr float DrySeconds = 4;

    void CheckContent() const override;

private:
    void OnUpdate() override;
    void OnDie();

    Ref<Object> _puddle;
    Ref<Destructible> _destructible;

    DESCRIBE(CockroachDieBehaviour, (Component), _puddle);
};

} // namespace greenhold::settlement
