#include "engine/ui/Text.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/core/utility/NumberConverter.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/windows/AnimationEffects.h"

namespace greenhold::settlement {
namespace {

// Keeps its object hidden until a trigger fires, unless that trigger belongs to an earlier location or to all.
class EnableItemAfterTrigger : public Component {
public:
    void Inject(GameObserversUpdater& triggers) { _triggers = &triggers; }
    void Validate() const {
        if (!_gameObserver) throw Error("'gameObserver' is missing");
    }

private:
    // Only by now are the saved triggers loaded.
    void OnStart() override {
        if (_triggers->IsHappened(*_gameObserver) || _gameObserver->Context < GameObserversUpdater::GetCurrentContext())
            return;
        _triggers->AddListener(*_gameObserver, this, [this] { Reveal(); }, _order);
        Owner().SetActive(false);
    }

    void Reveal() {
        Owner().SetActive(true);
        if (auto* effect = Owner().Get<AnimationEffect>()) effect->ForceForward();
    }

    GameObserver* _gameObserver = nullptr;
    int _order = 0;
    GameObserversUpdater* _triggers = nullptr;

    DESCRIBE(EnableItemAfterTrigger, (Component), _gameObserver, _order);
};

// Shows how much the player has of a supply that has no slot in the storages panel.
class SupplyCounter : public Component {
public:
    void Inject(Storages& storages) { _storage = &storages[_supplyType]; }
    void Validate() const {
        if (!_label || _supplyType == SupplyType::Undefined) throw Error("It needs a label and a supplyType");
    }

private:
    void OnEnable() override {
        _storage->Changed.Subscribe(WhileEnabled(), [this] { Refresh(); });
        Refresh();
    }

    void Refresh() { _label->SetText(NumberConverter::ToAbbreviationString(_storage->Count())); }

    Ref<Text> _label;
    SupplyType _supplyType = SupplyType::Undefined;
    Storage* _storage = nullptr;

    DESCRIBE(SupplyCounter, (Component), _label, _supplyType);
};

REGISTER(EnableItemAfterTrigger);
REGISTER(SupplyCounter);

} // namespace
} // namespace greenhold::settlement
