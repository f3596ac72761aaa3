#pragma once

#include <memory>
#include <unordered_map>

#include "engine/di/Container.h"
#include "game/core/utility/GenericItemsCollection.h"

namespace greenhold {

class BattleLevelsProgression;

// What a scene makes of a condition: its question over what the scene has. Made by the condition's kind from the
// scene's services, and owned by the scene's `ConditionsState`.
class ConditionCheck : public Scope {
public:
    ~ConditionCheck() override = default;
    virtual bool IsTrue() const = 0;
};

// A yes-or-no question about the campaign, asked afresh each time through the scene's `ConditionsState`.
class Condition : public Asset {
public:
    // The scene's question, given what it reads by the scene's container: `scene.Create<KindCheck>(*this)`.
    virtual std::unique_ptr<ConditionCheck> Check(Container& scene) const = 0;

private:
    DESCRIBE(Condition, (Asset));
};

// True while the campaign stands at one level of one location, both counted from 1 as the player sees them.
class CurrentLevelCondition : public Condition {
public:
    std::unique_ptr<ConditionCheck> Check(Container& scene) const override;

private:
    int _level = 1;
    int _location = 1;

    DESCRIBE(CurrentLevelCondition, (Condition), _level, _location);
};

struct ConditionsCollection : GenericItemsCollection<Condition*> {
    DESCRIBE(ConditionsCollection, (GenericItemsCollection<Condition*>));
};

// Answers the conditions in this scene, with the condition as the key. Those of the scene's collection are made as the
// scene starts, any other at its first question. Owned by the scene's context.
class ConditionsState : public Service {
public:
    ConditionsState(const ConditionsCollection& conditions, Container& container);

    bool IsTrue(const Condition& condition);

private:
    ConditionCheck& CheckOf(const Condition& condition);

    Container& _container;
    std::unordered_map<const Condition*, std::unique_ptr<ConditionCheck>> _checks;
};

} // namespace greenhold
