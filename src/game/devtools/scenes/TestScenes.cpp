#include "engine/assets/Content.h"
#include "engine/di/Context.h"
#include "engine/scene/World.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {

// The scenes in which a developer tries one piece of the game alone.
struct TestScenes : Asset {
    static constexpr auto AssetPath = "settings/TestScenes";

    // Each is offered by the cheat "scene-NAME".
    std::vector<std::string> Scenes;

    void Validate() const {
        for (const std::string& scene : Scenes)
            if (!Global<Content>().Exists("scenes/" + scene)) throw Error("there is no scene '{}'", scene);
    }

    DESCRIBE(TestScenes, (Asset), Scenes);
};
REGISTER(TestScenes);
NEEDS_CONTENT("settings/TestScenes");

// Opens a test scene from the cheat panel. Owned by the settlement's context.
class TestScenesCheats : public Service {
public:
    explicit TestScenesCheats(ScenesSwitcher& scenes) {
        for (const std::string& scene : Content::Load<TestScenes>(TestScenes::AssetPath).Scenes)
            AddCheat(this, "scene-" + scene, [&scenes, scene] {
                scenes.SwitchWithTransitionScreen({Global<World>().ActiveScene().Name(), scene, true});
            });
    }
};

class TestScenesInstaller : public Installer {
    void Install(Container& container) override { container.Bind<TestScenesCheats>().NonLazy(); }

    DESCRIBE(TestScenesInstaller, (Installer));
};
REGISTER(TestScenesInstaller);

} // namespace greenhold
