#pragma once

#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"

namespace greenhold {
class GameObserver;
class GameObserversUpdater;
} // namespace greenhold

namespace greenhold::settlement {

class EnvTogglerRunner;

// What a group of scene objects does once its trigger has fired.
enum class EnvTogglerActionType { EnableAfterTrigger = 0, DisableAfterTrigger = 1 };
DESCRIBE_ENUM(EnvTogglerActionType, EnableAfterTrigger, DisableAfterTrigger);

// Dresses the land as the settlement grows: groups of objects that appear, or go, when their triggers fire. A trigger
// that fired before the scene came up is applied at once.
class EnvToggler : public Component {
public:
    struct GroupData {
        EnvTogglerActionType ActionType = EnvTogglerActionType::DisableAfterTrigger;
        GameObserver* Observer = nullptr;
        std::vector<Ref<Object>> Objects;

        DESCRIBE(GroupData, (), ActionType, Observer, Objects);
    };

    void Inject(GameObserversUpdater& triggers, EnvTogglerRunner& runner);

    // Twice does no harm: its listener is kept once.
    void Run();
    // Throws for a group whose trigger has not fired.
    void ProcessGroup(const GroupData& group) const;
    void CheckContent() const override;

    std::vector<GroupData> Groups;

private:
    void OnStart() override {
        if (_autoRun) Run();
    }
    void OnTriggered();

    bool _autoRun = false;
    GameObserversUpdater* _triggers = nullptr;

    DESCRIBE(EnvToggler, (Component), _autoRun, Groups);
};

// Runs every active toggler of the scene as it starts. Owned by the settlement context.
class EnvTogglerRunner : public Service, public IInitializable {
public:
    // Each toggler of the scene, as it is injected; those that are active as the scene starts run.
    void Add(EnvToggler& toggler) { _togglers.emplace_back(&toggler); }
    void Initialize() override;

private:
    std::vector<Ref<EnvToggler>> _togglers;
};

} // namespace greenhold::settlement
