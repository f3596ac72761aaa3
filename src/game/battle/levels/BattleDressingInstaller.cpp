#include "engine/di/Context.h"
#include "game/battle/levels/BridgeBackground.h"
#include "game/battle/levels/CameraController.h"
#include "game/battle/levels/SkyboxSwitcher.h"
#include "game/battle/levels/assets/AssetsProvider.h"

namespace greenhold::battle {
namespace {

// Binds the battle's dressing: the backdrop of the scene and what lies under a bridge, its sky, and the assets
// provider. The camera rig is the scene's, and the game's installer binds it with the switcher of backgrounds.
class BattleDressingInstaller : public Installer {
public:
    void Validate() const {
        if (!_skyBoxes || !_backgrounds) throw Error("skyBoxes and backgrounds are needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_cameraBackground);
        container.BindInstance(*_backgrounds);
        container.BindInstance(*_sun);
        container.BindInstance(*_skyBoxes);
        container.Bind<SkyboxSwitcher>().NonLazy();
        container.Bind<ContentAssetsLoader>();
        container.Bind<AssetsProvider>().NonLazy();
    }

    Ref<BattleCameraBackground> _cameraBackground;
    Ref<Sun> _sun;
    SkyBoxesCollection* _skyBoxes = nullptr;
    BattleBackgroundsData* _backgrounds = nullptr;

    DESCRIBE(BattleDressingInstaller, (Installer), _cameraBackground, _sun, _skyBoxes, _backgrounds);
};

REGISTER(BattleDressingInstaller);

} // namespace
} // namespace greenhold::battle
