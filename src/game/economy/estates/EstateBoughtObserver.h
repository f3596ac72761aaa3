#pragma once

#include "game/core/triggers/GameObserver.h"
#include "game/economy/estates/Estate.h"

namespace greenhold {

// Fires once an estate is obtained and no shop covers the settlement.
class EstateBoughtObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container& scene) const override;
    const Estate& Target() const { return *_target; }

    void Validate() const;

private:
    Estate* _target = nullptr;

    DESCRIBE(EstateBoughtObserver, (GameObserver), _target);
};

} // namespace greenhold
