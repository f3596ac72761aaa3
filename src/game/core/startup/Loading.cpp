/*
 * Runs the project context and opens the entry scene, where the runner starts the start-up steps
 * together and polls them each frame. When all are finished it runs the loading context. Loading
 * then reads the date of the first start and, unless a scene transition is already recorded, waits
 * for the consent and switches to the first scene.
 */
#include "game/core/startup/Loading.h"

#include "engine/assets/Content.h"
#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/di/Context.h"
#include "engine/scene/Template.h"
#include "engine/storage/SaveStore.h"
#include "game/core/ads/Consent.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/core/saves/CloudSaves.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {

// Has to name the same template that StartGame loads by its path.
NEEDS_CONTENT("templates/ProjectContext");

namespace {

constexpr std::string_view StartGameDateKey = "StartGameDate";

// Drops the time of day, so that two moments can be compared by calendar day.
std::chrono::sys_days DateOf(DateTime time) {
    return std::chrono::floor<std::chrono::days>(time);
}

} // namespace

// Starts the start-up steps, and runs the loading context when each of them is ready or has failed.
class LoadingContextRunner : public Component {
public:
    void Inject(ICloudSaveService& cloud) { _cloud = &cloud; }

private:
    void OnCreate() override {
        Start(*_cloud, "cloud save service");
        for (ILoadingModificator* step : _steps->GetAllInChildren<ILoadingModificator>())
            Start(*step, "extra modificator");
        RunContextWhenFinished();
    }

    void Start(ILoadingModificator& step, std::string_view role) {
        _modificators.emplace_back(step);
        step.RunProcess();
        Log::Info("[LoadingContextRunner] Added {}: {}", role, TypeId(typeid(step)).Name());
    }

    Task<> RunContextWhenFinished() {
        Log::Info("[LoadingContextRunner] Waiting for modificators...");
        // A step whose object is gone counts as finished, as does one that failed, so neither
        // holds up the start. A step that stays neither ready nor failed keeps the loading context
        // from running.
        const auto isFinished = [](const auto& step) { return !step || step->IsReady() || step->IsError(); };
        do {
            // Waits before the first test, so the context does not run from within OnCreate even
            // when every step is ready at once.
            co_await NextFrame();
        } while (!std::ranges::all_of(_modificators, isFinished));
        Log::Info("[LoadingContextRunner] All modificators finished → running SceneContext");
        _context->Run();
    }

    // The steps besides the cloud's are the components in and below this object.
    Ref<Object> _steps;
    Ref<Context> _context;

    ICloudSaveService* _cloud = nullptr;
    // References rather than plain pointers, so that a step destroyed while the others are still
    // working can be told from a live one.
    std::vector<Ref<ILoadingModificator>> _modificators;

    DESCRIBE(LoadingContextRunner, (Component), _steps, _context);
};
REGISTER(LoadingContextRunner);

class LoadingSceneInstaller : public Installer {
public:
    void Install(Container& container) override { container.Bind<Loading>(); }

private:
    DESCRIBE(LoadingSceneInstaller, (Installer));
};
REGISTER(LoadingSceneInstaller);

void StartGame() {
    auto& project = Instantiate(Content::Load<Template>("templates/ProjectContext")).Require<Context>();
    project.ServeProject();
    // The project context runs before the entry scene is loaded, because components of that scene
    // are injected with its services, such as the cloud saves.
    project.Run();
    Global<World>().LoadSceneNow(SceneNames::EntryPoint);
    IsCheats::ShowFps();
}

Loading::Loading(ScenesSwitcher& scenes, ILoadingSceneFinder* sceneFinder, IMainEntryPlace* entryPlace,
                 ISaveLoad& saves, ApproximateDayHolder& days, PrivacyState& privacy)
    : _scenes(scenes),
      _sceneFinder(sceneFinder),
      _entryPlace(entryPlace),
      _saves(saves),
      _days(days),
      _privacy(privacy) {}

void Loading::Initialize() {
    _days.Initialize(_saves);
    // Recorded transition info means that the switcher has already been given a destination, so a
    // first scene is chosen only without it. The date above is read in both cases.
    if (!_scenes.TransitionInfo()) LoadFirstScene();
}

Task<> Loading::LoadFirstScene() {
    co_await NextFrame();
    co_await Until([this] { return _privacy.IsConsentFinished(); });
    // Has to come before the switch, so that the settlement does not find the window remembered
    // from earlier.
    if (_entryPlace) _entryPlace->Clear();
    _scenes.Switch(FirstScene());
}

std::string Loading::FirstScene() const {
    // The finder is asked even when the command line has chosen, as it also records a story skipped by the options.
    std::string found = _sceneFinder ? _sceneFinder->Find() : _scenes.GetActualMainGameplayScene();
    if (const std::string& asked = Global<StartupOptions>().FirstScene; !asked.empty()) return asked;
    return found;
}

void ApproximateDayHolder::Initialize(ISaveLoad& saves) {
    // Today's date is only the default for a game without a stored one. The first start therefore
    // stores today, and later starts write back the value they read.
    const DateTime start = saves.Load<DateTime>(StartGameDateKey, DateOf(Time::UtcNow()));
    saves.Save(StartGameDateKey, start);
    _startGameDate = DateOf(start);
}

int ApproximateDayHolder::Get() const {
    if (!_startGameDate) return 0;
    // Counts midnights passed in UTC, not spans of 24 hours: a game first started at 23:00 gives 1
    // at 01:00 the next day, after two hours.
    return static_cast<int>((DateOf(Time::UtcNow()) - *_startGameDate).count());
}

} // namespace greenhold
