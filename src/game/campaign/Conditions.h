#pragma once

#include "engine/di/Container.h"
#include "game/core/utility/GenericItemsCollection.h"

namespace greenhold {

class BattleLevelsProgression;

// A yes-or-no question about the campaign, asked afresh each time. A kind asks for what it reads in a public `Inject`,
// which the scene's `ConditionsInstaller` calls; what it is given stays on the asset until the next scene gives it
// again.
class Condition : public Asset {
public:
    virtual bool IsTrue() const = 0;

private:
    DESCRIBE(Condition, (Asset));
};

// True while the campaign stands at one level of one location, both counted from 1 as the player sees them.
class CurrentLevelCondition : public Condition {
public:
    void Inject(const BattleLevelsProgression& progression) { _progression = &progression; }
    // False until a scene has given it the progression.
    bool IsTrue() const override;

private:
    const BattleLevelsProgression* _progression = nullptr;
    int _level = 1;
    int _location = 1;

    DESCRIBE(CurrentLevelCondition, (Condition), _level, _location);
};

struct ConditionsCollection : GenericItemsCollection<Condition*> {
    DESCRIBE(ConditionsCollection, (GenericItemsCollection<Condition*>));
};

// Gives the conditions of a scene what they read, once the scene's services exist; the conditions themselves are
// bound to nothing. Owned by the scene's context.
class ConditionsInjector : public Service {
public:
    ConditionsInjector(const ConditionsCollection& conditions, Container& container);
};

} // namespace greenhold
