#include "engine/di/Context.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/startup/Loading.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {
namespace {

// Begins a game with the comics until they have been seen, and in the settlement from then on. The intro map is never
// chosen, as the campaign reports its intro finished. Owned by the loading context.
class ComicsSceneFinder : public Service, public ILoadingSceneFinder {
public:
    ComicsSceneFinder(BattleLevelsProgression& progression, ScenesSwitcher& scenes)
        : _progression(progression), _scenes(scenes) {}

    std::string Find() const override {
        // Scripts about something else start where a player who has seen the comics would.
        if (Global<StartupOptions>().SkipIntro && !_progression.IsComicsFinished()) _progression.FinishComics();
        return _progression.IsComicsFinished() ? _scenes.GetActualMainGameplayScene() : SceneNames::Comics;
    }

private:
    BattleLevelsProgression& _progression;
    ScenesSwitcher& _scenes;
};

class ComicsSceneFinderInstaller : public Installer {
    void Install(Container& container) override { container.Bind<ComicsSceneFinder>(); }

    DESCRIBE(ComicsSceneFinderInstaller, (Installer));
};

REGISTER(ComicsSceneFinderInstaller);

} // namespace
} // namespace greenhold
