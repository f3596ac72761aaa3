/*
 * Answers the campaign's conditions within one scene. `ConditionsState` keeps one check for each
 * condition, keyed by the condition's address, and puts every question to that check anew, so the
 * answers follow the progression though a check is built once.
 */
#include "game/campaign/Conditions.h"

#include "engine/di/Context.h"
#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold {

REGISTER(CurrentLevelCondition);
REGISTER(ConditionsCollection);

namespace {

struct AtLevel : ConditionCheck {
    AtLevel(int level, int location, const BattleLevelsProgression& progression)
        : Level(level), Location(location), Progression(progression) {}
    bool IsTrue() const override {
        // The settings count from 1 and the indices from 0: level 3 of location 2 is true at level
        // index 2 and location index 1.
        return Level == Progression.CurrentLevelIndex() + 1 && Location == Progression.CurrentLocationIndex() + 1;
    }

    int Level;
    int Location;
    const BattleLevelsProgression& Progression;
};

} // namespace

std::unique_ptr<ConditionCheck> CurrentLevelCondition::Check(Container& scene) const {
    return scene.Create<AtLevel>(_level, _location);
}

ConditionsState::ConditionsState(const ConditionsCollection& conditions, Container& container) : _container(container) {
    for (const Condition* condition : conditions)
        if (condition) CheckOf(*condition);
}

bool ConditionsState::IsTrue(const Condition& condition) {
    return CheckOf(condition).IsTrue();
}

ConditionCheck& ConditionsState::CheckOf(const Condition& condition) {
    // A new condition gets an empty entry that the next line fills. If making the check throws,
    // the entry stays empty and the next question tries again.
    std::unique_ptr<ConditionCheck>& check = _checks[&condition];
    if (!check) check = condition.Check(_container);
    return *check;
}

namespace {

class ConditionsInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_conditions);
        container.Bind<ConditionsState>().NonLazy();
    }

    ConditionsCollection* _conditions = nullptr;

    DESCRIBE(ConditionsInstaller, (Installer), _conditions);
};
REGISTER(ConditionsInstaller);

} // namespace
} // namespace greenhold
