#include "engine/ui/Button.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold::settlement {
namespace {

// The main panel's way to the campaign: it starts the next battle.
class BattleMapButton : public Component {
public:
    void Inject(ScenesSwitcher& scenes) { _scenes = &scenes; }

private:
    void OnCreate() override {
        Owner().Require<Button>().Clicked.Subscribe(this, [this] { _scenes->FromMainToBattle(); });
    }

    ScenesSwitcher* _scenes = nullptr;

    DESCRIBE(BattleMapButton, (Component));
};

REGISTER(BattleMapButton);

} // namespace
} // namespace greenhold::settlement
