/*
 * Builds small settlement scenes out of text templates and lets a test bind its own services into
 * them. The constructor registers the scenes and spawns the project context without running it;
 * the first Enter runs it, so the test can still bind into it until then. The installer in each
 * scene reaches the fixture's function through a global.
 */
#include "support/SettlementTest.h"

namespace greenhold {
namespace {

struct TestBindings {
    std::function<void(Container&)>* Install = nullptr;
};

class SettlementTestInstaller : public Installer {
public:
    void Install(Container& container) override { (*Global<TestBindings>().Install)(container); }

    DESCRIBE(SettlementTestInstaller, (Installer));
};
REGISTER(SettlementTestInstaller);

} // namespace

SettlementTest::SettlementTest() {
    // A pointer to the member, not a copy, so a function that the test assigns later is the one
    // called when a scene loads.
    Global<TestBindings>().Install = &Install;
    Content& content = Global<Content>();
    content.AddText("scenes/Main", R"(
children:
  SceneContext: {Context: {autoRun: false}, CoreSceneEntryPoint: {developerContext: main}, SettlementTestInstaller: {}}
  CoreServices: {like: templates/core/settlement-services, GameObserversInstaller: {list: {folder: test/triggers}}}
)");
    content.AddText("scenes/Level_2", "like: scenes/Main");
    content.AddText("scenes/TransitionScreen", "children: {}");
    content.AddText("balance/timeline", "type: LinearTimelineData");
    _project = Spawn("{Context: {autoRun: false}, CoreRunStateInstaller: {}, SettlementRunStateInstaller: {}}")
                   .Require<Context>();
    _project->ServeProject();
}

// Services may refer to the fixture, which goes before the engine does.
SettlementTest::~SettlementTest() {
    Global<World>().UnloadAllNow();
}

void SettlementTest::Enter(const std::string& scene) {
    // The project runs once and is kept between scenes, which is how its state survives Leave.
    if (!_project->HasRun()) _project->Run();
    Global<World>().LoadSceneNow(scene);
    Step();
}

void SettlementTest::Leave() {
    Global<World>().UnloadScene(Global<World>().ActiveScene());
    Step();
}

} // namespace greenhold
