#include "engine/di/Context.h"
#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/road/AssetsCollection.h"

namespace greenhold::battle {
namespace {

// Binds the battle's enemies factory. The pool, the health bars, the field, the squad's factory, the road and the
// levels' progression come from their own installers.
class EnemiesInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_assets);
        container.Bind<EnemiesFactory>();
    }

    void Validate() const {
        if (!_assets) throw Error("assets are needed");
    }

    AssetsCollection* _assets = nullptr;

    DESCRIBE(EnemiesInstaller, (Installer), _assets);
};

REGISTER(EnemiesInstaller);

} // namespace
} // namespace greenhold::battle
