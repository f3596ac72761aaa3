#include "engine/di/Context.h"
#include "engine/ui/Button.h"
#include "game/battle/lineup/SquadBuilder.h"
#include "game/campaign/heroes/HeroesStorage.h"

namespace greenhold::battle {
namespace {

// Unlocks a fixed list of heroes when a button that names it is pressed, and shows them in the squad building.
class HeroesUnlocker : public Component, public IButtonListener {
public:
    void Inject(HeroesStorage& heroes, SquadBuilder& builder) {
        _heroesStorage = &heroes;
        _squadBuilder = &builder;
    }

    void OnButtonClicked() override { Unlock(); }

    void Unlock() {
        for (const HeroName name : _toUnlock) _heroesStorage->UnlockHero(name);
        _squadBuilder->RefreshPanel();
    }

private:
    std::vector<HeroName> _toUnlock;
    HeroesStorage* _heroesStorage = nullptr;
    SquadBuilder* _squadBuilder = nullptr;

    DESCRIBE(HeroesUnlocker, (Component), _toUnlock);
};

REGISTER(HeroesUnlocker);

} // namespace
} // namespace greenhold::battle
