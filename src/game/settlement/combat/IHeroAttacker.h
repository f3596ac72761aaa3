#pragma once

namespace greenhold::settlement {

class Destructible;

// A defender's way of hurting enemies, which its owner steps every frame.
class IHeroAttacker {
public:
    virtual ~IHeroAttacker() = default;

    // The one it means to hit; null when none is found.
    virtual Destructible* Victim() const = 0;
    virtual void Update() = 0;
};

} // namespace greenhold::settlement
