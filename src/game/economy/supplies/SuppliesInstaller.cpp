/*
 * Registers the supplies' settings, services and canvas components with the dependency container,
 * in three installers. SuppliesProjectInstaller provides the settings assets that the constructors
 * of SuppliesTransitor and SuppliesFactory take, so its bindings must be within reach wherever
 * SuppliesInstaller's services are made. SuppliesUIInstaller adds the swarm layer and the view
 * pool, which SupplyCollectorHandler and SuppliesBlock get through Inject.
 */
#include "engine/di/Context.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesAttractors.h"
#include "game/economy/supplies/SuppliesBlock.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/economy/supplies/SuppliesTransitor.h"

namespace greenhold {
namespace {

class SuppliesProjectInstaller : public Installer {
    void Install(Container& container) override {
        // Both assets are dereferenced here without a check, so they must be set in the
        // installer's data.
        container.BindInstance(*_settings);
        container.BindInstance(*_transitorSettings);
    }

    SuppliesSettings* _settings = nullptr;
    SuppliesTransitorSettings* _transitorSettings = nullptr;

    DESCRIBE(SuppliesProjectInstaller, (Installer), _settings, _transitorSettings);
};

// Initialises last, so that no real service has to wait for the asynchronous ones, and every save has a turn to load.
struct LastInitializable : IInitializable {
    void Initialize() override {}
};

class SuppliesInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<SuppliesTransitor>();
        container.Bind<SuppliesFactory>();
        container.Bind<Storages>();
        container.Bind<StoragesSaves>();
        BindSavesExecutionOrder<StoragesSaves>(container, 50000);
        // The greatest int as its order leaves no room for a binding with a higher one.
        container.Bind<LastInitializable>().WithOrder(IntMax);
    }

    DESCRIBE(SuppliesInstaller, (Installer));
};

// Binds what the main canvas shows supplies with.
class SuppliesUIInstaller : public Installer {
public:
    void Validate() const {
        // Install dereferences both references, so an installer without one of them has to be
        // refused beforehand.
        if (!_attractors || !_pool) throw Error("attractors and pool are needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_attractors);
        container.BindInstance(*_pool);
    }

    Ref<SuppliesAttractorFactory> _attractors;
    Ref<CommonUIPool> _pool;

    DESCRIBE(SuppliesUIInstaller, (Installer), _attractors, _pool);
};

REGISTER(SuppliesUIInstaller);
REGISTER(SuppliesProjectInstaller);
REGISTER(SuppliesInstaller);

} // namespace
} // namespace greenhold
