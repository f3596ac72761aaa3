#pragma once

#include "game/settlement/combat/Destructible.h"
#include "game/settlement/construction/Buildings.h"

namespace greenhold::settlement {

// The middle of the settlement, where survivors rest and heal.
class CentralBuilding : public Component, public IDestructibleProvider {
public:
    Destructible* GetDestructible() const override { return _destructible.get(); }
    bool IsHitable() const override { return true; }

private:
    void OnCreate() override;

    std::unique_ptr<Destructible> _destructible;

    DESCRIBE(CentralBuilding, (Component));
};

} // namespace greenhold::settlement
