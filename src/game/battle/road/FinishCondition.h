#pragma once

#include "engine/base/Event.h"
#include "engine/base/TypeId.h"
#include "engine/physics/Collider.h"

namespace greenhold::battle {

// Tells once when a hero reaches it, and again each time it is switched back on.
class HeroEntryTrigger : public Component, public ContactListener {
public:
    Event<> Entered;

private:
    void OnEnable() override { _isActive = true; }
    void OnTriggerEnter(Collider& other) override;

    bool _isActive = false;

    DESCRIBE(HeroEntryTrigger, (Component));
};

// Where a run ends when the squad gets there.
class FinishBattleTrigger : public HeroEntryTrigger {
    DESCRIBE(FinishBattleTrigger, (HeroEntryTrigger));
};

// A finish that sends the battle to a state of its own choosing; the state is named by its type.
class FinishCondition : public Component {
public:
    Event<TypeId> Entered;

    virtual TypeId TargetState() const = 0;
    void CallEntered() { Entered.Raise(TargetState()); }

private:
    DESCRIBE(FinishCondition, (Component));
};

} // namespace greenhold::battle
