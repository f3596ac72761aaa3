#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold::settlement {
namespace {

// Says that the location's battles have all been won. Its text, art and button are its template's.
class BattleLevelsOverPopup : public Window {
    DESCRIBE(BattleLevelsOverPopup, (Window));
};

// Opens the popup as its trigger fires, over whatever else is open. A trigger that fired before this scene has been
// told already.
class BattleLevelsOverPopupActivator : public Component {
public:
    void Inject(WindowsManager& windows, GameObserversUpdater& triggers) {
        _windows = &windows;
        _triggers = &triggers;
    }

    void CheckContent() const override {
        if (!_observer) throw Error("The levels-over popup needs its observer");
    }

private:
    void OnCreate() override {
        if (_triggers->IsHappened(*_observer)) return;
        _triggers->AddListener(*_observer, this, &BattleLevelsOverPopupActivator::ShowPopup);
    }

    void ShowPopup() { _windows->Open(WindowKey::BattleLevelsOverPopup); }

    GameObserver* _observer = nullptr;
    WindowsManager* _windows = nullptr;
    GameObserversUpdater* _triggers = nullptr;

    DESCRIBE(BattleLevelsOverPopupActivator, (Component), _observer);
};

REGISTER(BattleLevelsOverPopup);
REGISTER(BattleLevelsOverPopupActivator);

} // namespace
} // namespace greenhold::settlement
