/*
 * Covers the way into the game: loading steps that hold back a context, the count of days, scene
 * switches, asynchronous copies of templates, and developer cheats. Most tests bring the
 * settlement up with Enter or spawn a few objects, then read the outcome from the list of loaded
 * scenes, from a component or from the save file. Switches and loads are spread over frames, so
 * their results are looked at after Play or Step.
 */
#include "engine/base/Time.h"
#include "engine/storage/SaveStore.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/core/saves/CloudSaves.h"
#include "game/core/saves/FileSaveLoad.h"
#include "game/core/startup/Instantiator.h"
#include "game/core/startup/Loading.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "platform/DataDirectory.h"
#include "support/SettlementTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;

// A loading step that never becomes ready, so a runner waiting for it can go on only through
// HasFailed, which the test sets by hand.
struct ManualStep : Component, ILoadingModificator {
    void RunProcess() override { WasStarted = true; }
    bool IsReady() const override { return false; }
    bool IsError() const override { return HasFailed; }

    bool WasStarted = false;
    bool HasFailed = false;

    DESCRIBE(ManualStep, (Component));
};
REGISTER(ManualStep);

class StartupTest : public SettlementTest {
protected:
    // Gives both scene names a root without children, so that switching to them brings in nothing
    // but the scene itself.
    StartupTest() {
        for (const std::string name : {"New_Battle", "IntroMap"})
            Global<Content>().AddText("scenes/" + name, "children: {}");
    }

    static std::vector<std::string> Scenes() {
        std::vector<std::string> names;
        for (const Scene* scene : Global<World>().Scenes()) names.push_back(scene->Name());
        return names;
    }
};

TEST_F(StartupTest, TheLoadingContextWaitsForEveryStepAndAFailedOneCounts) {
    Project().GetContainer().Bind<DummyCloudSavesProvider>();
    Project().Run();
    const Object& entry = Spawn(R"(
children:
  Steps: {ManualStep: {}}
  Runner: {LoadingContextRunner: {steps: Steps, context: Loading}}
  Loading: {Context: {autoRun: false}}
)");
    Play(1);
    ASSERT_TRUE(entry.GetInChildren<ManualStep>()->WasStarted);
    EXPECT_FALSE(entry.GetInChildren<Context>()->HasRun());
    // autoRun is off, so only the runner can start the context. It must hold back while the step
    // is pending and treat an error as the end of the waiting, or one failed step would block the
    // loading for good.
    entry.GetInChildren<ManualStep>()->HasFailed = true;
    Step();
    EXPECT_TRUE(entry.GetInChildren<Context>()->HasRun());
}

TEST_F(StartupTest, TheDayCountsCalendarDaysFromTheFirstStart) {
    FileSaveLoad saves(nullptr);
    ApproximateDayHolder days;
    days.Initialize(saves);
    EXPECT_EQ(days.Get(), 0);
    const DateTime today = DefaultSaveFile().Load<DateTime>("StartGameDate");
    // The first Initialize has stored the start date. Taken as the beginning of today, one minute
    // earlier is 23:59 yesterday, so the count becomes 1 however few hours have really passed.
    DefaultSaveFile().Save("StartGameDate", today - std::chrono::minutes(1));
    days.Initialize(saves);
    EXPECT_EQ(days.Get(), 1);
}

TEST_F(StartupTest, TheTransitionScreenStaysUntilItsRouteOrItsTargetRemovesIt) {
    Enter();
    Get<ScenesSwitcher>().FromMainToBattle();
    // This request arrives while the switch to the battle is still under way and must have no
    // effect: IntroMap does not show up among the scenes below. The transition screen stays on top
    // of the battle until Hide is called.
    Get<ScenesSwitcher>().FromBattleToIntroMap();
    Play(0.5f);
    EXPECT_THAT(Scenes(), ElementsAre("TransitionScreen", "New_Battle"));
    EXPECT_EQ(Global<World>().ActiveScene().Name(), "New_Battle");
    Get<ScenesSwitcher>().Hide();
    Step();
    EXPECT_THAT(Scenes(), ElementsAre("New_Battle"));

    // The old and the new scene are both named New_Battle, so the list of names can't show that a
    // reload took place. The dead reference to the old scene does.
    const Ref<Scene> oldBattle = Global<World>().ActiveScene();
    Get<ScenesSwitcher>().FromBattleToBattle();
    Play(0.5f);
    EXPECT_FALSE(oldBattle);
    EXPECT_THAT(Scenes(), ElementsAre("New_Battle"));

    // The number of completed levels picks the scene that counts as main: 1 leads to Level_2 and 2
    // leads to Main. Both open the "main" developer context, which has to close again on Leave.
    for (const auto& [completed, scene] : {std::pair(1, "Level_2"), {2, "Main"}}) {
        Get<ScenesSwitcher>().SetCompletedLevels(completed);
        Get<ScenesSwitcher>().FromBattleToMain();
        Play(0.5f);
        EXPECT_THAT(Scenes(), ElementsAre(scene));
        EXPECT_TRUE(DevContext::HasContext("main"));
    }
    Leave();
    EXPECT_FALSE(DevContext::HasContext("main"));
}

TEST_F(StartupTest, CopiesShareOneLoadAndSleepUnderTheHolderUntilTheyArePlaced) {
    Global<Content>().AddText("templates/Thing", "{at: [1, 2, 3], turn: 40}");
    Enter();
    Instantiator& instantiator = Get<Instantiator>();
    const auto first = instantiator.Instantiate(TemplateReference{"templates/Thing"});
    // Requested before a frame has passed since the first one, for the same path. Each request
    // still yields an object of its own.
    const auto second = instantiator.Instantiate(TemplateReference{"templates/Thing"});
    const auto missing = instantiator.Instantiate(TemplateReference{"templates/Nothing"});
    Step(2);
    EXPECT_NE(first.Result(), second.Result());
    // A failed load does not throw at the request but when its result is asked for. Once the
    // failure is known, a repeated request throws from Result without waiting for another frame.
    EXPECT_THROW(missing.Result(), DataError);
    EXPECT_THROW(instantiator.Instantiate(TemplateReference{"templates/Nothing"}).Result(), DataError);

    Object& copy = Instantiate(Content::Load<Template>("templates/Thing"), &instantiator.GetInstantiateHolder());
    EXPECT_FALSE(copy.IsActiveInHierarchy());
    // Under the holder the copy is inactive in the hierarchy. Placing it makes it active and puts
    // it where the object in the second argument stands.
    Instantiator::ApplyInstantiate(copy, *first.Result());
    EXPECT_TRUE(copy.IsActiveInHierarchy());
    EXPECT_EQ(copy.Position(), first.Result()->Position());
}

TEST_F(StartupTest, TheMarkerDirectorySwitchesDeveloperModeOn) {
    const TemporaryDirectory saves;
    Global<SaveStore>().Open(saves.Path());
    IsCheats::Check();
    EXPECT_FALSE(Spawn("CheatObject: {}").IsActive());
    std::filesystem::create_directory(saves.Path() / "razed ederuvar");
    // The directory has to exist before Check is called, and Check has to come before the spawn,
    // for the new CheatObject to stay active.
    IsCheats::Check();
    EXPECT_TRUE(Spawn("CheatObject: {}").IsActive());
}

TEST_F(StartupTest, ACheatTakesTheValueOfItsFormAndEndsWithItsOwner) {
    // Owner of the cheats below. They are tied to its scope, so after EndScope running one of them
    // by name throws.
    struct Feature : Scope {
        void SetCheap(bool cheap) { IsCheap = cheap; }
        bool IsCheap = false;
    };
    const Cheats& cheats = Global<Cheats>();
    Feature feature;
    int level = 0;
    AddCheat(&feature, "cheap", &Feature::SetCheap);
    AddCheat(&feature, "level", [&](int value) { level = value; });

    // The parameter type of the handler decides how the text is read: a bool cheat run without a
    // value gets true, and "off" gives false.
    cheats.Run("cheap");
    EXPECT_TRUE(feature.IsCheap);
    cheats.Run("cheap", "off");
    EXPECT_FALSE(feature.IsCheap);
    cheats.Run("level", "12");
    EXPECT_EQ(level, 12);
    // An int cheat needs the whole text to be a number in range: empty text, trailing letters as
    // in 12x, and 99999999999, which is above the int limit of 2147483647, are refused.
    for (const auto* wrong : {"", "12x", "99999999999"}) EXPECT_THROW(cheats.Run("level", wrong), Error);
    feature.EndScope();
    EXPECT_THROW(cheats.Run("cheap"), Error);
}

} // namespace
} // namespace greenhold
