#include "engine/di/Context.h"
#include "game/core/saves/CloudSaves.h"
#include "game/core/saves/FileSaveLoad.h"
#include "game/core/saves/IGamesService.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/utility/Device.h"

namespace greenhold {

// For every scene that saves.
class SavesInstaller : public Installer {
public:
    void Install(Container& container) override {
        container.Bind<FileSaveLoad>();
        container.Bind<SavesDispatcher>().NonLazy().WithOrder(IntMin);
    }

private:
    DESCRIBE(SavesInstaller, (Installer));
};
REGISTER(SavesInstaller);

// For a scene that only keeps a few values, as the loading scene does: nothing to dispatch, and no upload of the game
// as it was before the player played.
class SaveLoadInstaller : public Installer {
public:
    void Install(Container& container) override {
        container.Bind<FileSaveLoad>(static_cast<ICloudSaveService*>(nullptr));
    }

private:
    DESCRIBE(SaveLoadInstaller, (Installer));
};
REGISTER(SaveLoadInstaller);

// For the project context: the player signs in once a run.
class CloudSavesInstaller : public Installer {
public:
    void Install(Container& container) override {
        container.Bind<GamesServiceSavesProvider>(std::ref(Outside<IGamesService>())).NonLazy();
    }

private:
    DESCRIBE(CloudSavesInstaller, (Installer));
};
REGISTER(CloudSavesInstaller);

} // namespace greenhold
