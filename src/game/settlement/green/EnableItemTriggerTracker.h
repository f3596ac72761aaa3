#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace greenhold {
class GameObserver;
class GameObserversUpdater;
} // namespace greenhold

namespace greenhold::settlement {

// Keeps its items out of sight until its trigger has fired, looking once a frame.
class EnableItemTriggerTracker : public Component {
public:
    void Inject(GameObserversUpdater& triggers) { _triggers = &triggers; }

    void ShowItems();
    void HideItems();

private:
    void OnStart() override { HideItems(); }
    void OnUpdate() override;

    GameObserver* _observer = nullptr;
    std::vector<Ref<Object>> _items;
    GameObserversUpdater* _triggers = nullptr;
    bool _isShown = false;

    DESCRIBE(EnableItemTriggerTracker, (Component), _observer, _items);
};

} // namespace greenhold::settlement
