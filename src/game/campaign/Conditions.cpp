#include "game/campaign/Conditions.h"

#include "engine/di/Context.h"
#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold {

REGISTER(CurrentLevelCondition);
REGISTER(ConditionsCollection);

bool CurrentLevelCondition::IsTrue() const {
    return _progression && _level == _progression->CurrentLevelIndex() + 1 &&
           _location == _progression->CurrentLocationIndex() + 1;
}

ConditionsInjector::ConditionsInjector(const ConditionsCollection& conditions, Container& container) {
    for (Condition* condition : conditions) container.InjectInto(*condition);
}

namespace {

class ConditionsInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_conditions);
        container.Bind<ConditionsInjector>().NonLazy();
    }

    ConditionsCollection* _conditions = nullptr;

    DESCRIBE(ConditionsInstaller, (Installer), _conditions);
};
REGISTER(ConditionsInstaller);

} // namespace
} // namespace greenhold
