#include "engine/di/Context.h"
#include "game/settlement/green/Biomes.h"
#include "game/settlement/green/EnvToggler.h"
#include "game/settlement/green/GreenAreas.h"
#include "game/settlement/survivors/DirtyZoneHitterAndRestorer.h"

namespace greenhold::settlement {
namespace {

// Binds the green lands with what their poisoned ground does to the survivors, so it sits above both.
class VODEInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<GreenAreas>().WithOrder(51100);
        container.BindInstance(*_settings);
        container.Bind<BiomesReactorUpdater>();
        container.Bind<DirtyZoneHitterAndRestorer>().NonLazy();
        container.Bind<EnvTogglerRunner>().NonLazy();
    }

    VODESettings* _settings = nullptr;

    DESCRIBE(VODEInstaller, (Installer), _settings);
};

REGISTER(VODEInstaller);

} // namespace
} // namespace greenhold::settlement
