#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/core/player/Player.h"
#include "game/core/saves/LocationCompleter.h"
#include "game/core/startup/GameState.h"
#include "game/core/startup/IDevSavesGate.h"
#include "game/core/utility/ObjectDestroyer.h"

namespace greenhold {

struct SceneCanvas {
    TemplateOf<Canvas> Template;
    // None for an overlay.
    Ref<greenhold::Camera> Camera;

    DESCRIBE(SceneCanvas, (), Template, Camera);
};

// Starts a settlement scene: builds its canvases, whose installers go before the scene's own, and runs its context.
// It sits beside that context, on the one object that is awake until then.
class CoreSceneEntryPoint : public Component {
private:
    void OnStart() override { Enter(); }
    void OnDestroy() override {
        if (!_developerContext.empty()) DevContext::RemoveContext(_developerContext);
    }

    Task<> Enter() {
        if (!_developerContext.empty()) DevContext::AddContext(_developerContext);
        co_await While([this] { return _devSaves && !_devSaves->Ready(); });

        auto& context = Owner().Require<Context>();
        for (const auto& [source, camera] : _canvases) {
            Canvas& canvas = Instantiate(source, &Owner().GetScene().Root());
            canvas.SetCamera(camera.Get());
            context.InstallFirst(canvas.Owner().GetAllInChildren<Installer>(Inactive::Include));
        }
        context.Run();
    }

    Ref<IDevSavesGate> _devSaves;
    std::vector<SceneCanvas> _canvases;
    // The cheats of that developer context are offered while the scene lives; the settlement's is "main". A battle,
    // which starts the same way, names none.
    std::string _developerContext;

    DESCRIBE(CoreSceneEntryPoint, (Component), _devSaves, _canvases, _developerContext);
};
REGISTER(CoreSceneEntryPoint);

class CoreGameInstaller : public Installer {
public:
    void Install(Container& container) override {
        container.BindInstance(*_playerSettings);
        container.Bind<Player>().NonLazy();
        container.Bind<GameState>();
        container.Bind<ObjectDestroyer>();
        container.Bind<LocationCompleter>().NonLazy();
        container.Bind<LoadingScreenDeactivator>().WithOrder(LoadingScreenDeactivator::Order);
    }

    void Validate() const {
        if (!_playerSettings) throw Error("'playerSettings' is missing");
    }

private:
    PlayerSettings* _playerSettings = nullptr;

    DESCRIBE(CoreGameInstaller, (Installer), _playerSettings);
};
REGISTER(CoreGameInstaller);

// Gives its object a copy of each template as it wakes.
class EditableInTemplateOnly : public Component {
private:
    void OnCreate() override {
        for (const Template* each : _templates) Instantiate(*each, &Owner());
    }

    std::vector<Template*> _templates;

    DESCRIBE(EditableInTemplateOnly, (Component), _templates);
};
REGISTER(EditableInTemplateOnly);

} // namespace greenhold
