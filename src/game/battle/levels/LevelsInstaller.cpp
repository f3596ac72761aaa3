/*
 * Puts what dresses a battle into the container: the camera rig, its backdrop, the sun and the
 * skies as existing instances, then the services that work with them. SkyboxSwitcher takes the
 * bound skies and sun, and AssetsProvider takes its loader, through their constructors.
 */
#include "engine/di/Context.h"
#include "game/battle/levels/assets/AssetsProvider.h"
#include "game/battle/levels/dressing/CameraController.h"
#include "game/battle/levels/dressing/Skybox.h"

namespace greenhold::battle {
namespace {

// Binds the battle's dressing: the camera rig and backdrop of the scene, its sky, and the assets provider.
class BattleDressingInstaller : public Installer {
public:
    void Validate() const {
        // Install dereferences this raw pointer without a test of its own, so a null has to be
        // reported here.
        if (!_skyBoxes) throw Error("skyBoxes are needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_cameraController);
        container.BindInstance(*_cameraBackground);
        container.BindInstance(*_sun);
        container.BindInstance(*_skyBoxes);
        container.Bind<SkyboxSwitcher>().NonLazy();
        container.Bind<ContentAssetsLoader>();
        container.Bind<AssetsProvider>().NonLazy();
    }

    Ref<CameraController> _cameraController;
    Ref<BattleCameraBackground> _cameraBackground;
    Ref<Sun> _sun;
    SkyBoxesCollection* _skyBoxes = nullptr;

    DESCRIBE(BattleDressingInstaller, (Installer), _cameraController, _cameraBackground, _sun, _skyBoxes);
};

REGISTER(BattleDressingInstaller);

} // namespace
} // namespace greenhold::battle
