#include "engine/assets/Content.h"
#include "engine/scene/World.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/widgets/HpBar.h"
#include "game/settlement/cutscenes/CutscenesLauncher.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

using StoryCutscenesTest = GameTest;

Ref<Cutscene> Instance(CutscenesLauncher& launcher, std::string_view name) {
    for (const Ref<Cutscene>& cutscene : launcher.Instances())
        if (cutscene && cutscene->Owner().Name() == name) return cutscene;
    return {};
}

// The first tower: the ghoul bites the worker, waits to be tapped dead with its hint on, then the worker's way back to
// work waits for its button and the cheer loops until a tap; the elder's chat follows, and neither is told again.
TEST_F(StoryCutscenesTest, TheFirstTowerTellsOfItsFirstGhoulAndThenTheEldersChat) {
    Play("until scene Main\n wait 1");
    auto& launcher = Get<CutscenesLauncher>();
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/story/TowerStands"));
    Play("wait 1\n expect hidden CraftButton\n expect visible \"Ghoul! It smelled the new tower!\"");
    EXPECT_TRUE(launcher.IsPlaying());

    // The fight waits for as long as the ghoul stands.
    Play("until visible \"Tap the ghoul to hit it!\" within 6\n wait 6\n expect visible \"It bit me! Tap it, boss!\"");
    Object* bar = Global<World>().ActiveScene().Root().Find("WorkerBar");
    ASSERT_TRUE(bar);
    EXPECT_NEAR(bar->Require<HpBar>().Progress(), 0.7f, 0.01f);
    Play(
        "tap TowerGhoul\n wait 0.3\n tap TowerGhoul\n wait 0.3\n tap TowerGhoul\n wait 0.3\n tap TowerGhoul\n"
        " until visible \"Phew. That was close.\" within 3\n expect hidden \"Tap the ghoul to hit it!\"");

    // Its button goes on; then the cheer holds the view until a tap anywhere.
    Play(
        "until visible \"Back to work\" within 4\n wait 3\n expect visible \"Back to work\"\n tap \"Back to work\"\n"
        " until visible \"This camp is ours!\" within 4\n wait 5\n expect visible \"This camp is ours!\"");
    EXPECT_TRUE(Global<World>().ActiveScene().Root().Find("Repeat Camera"));
    // The worker's own looks stand where the animated rig stands, on the ground with his shadow, not above it.
    Object* worker = Global<World>().ActiveScene().Root().Find("tower-ghouls/Worker");
    ASSERT_TRUE(worker);
    ASSERT_EQ(worker->ChildCount(), 2);
    Object* rigHips = worker->Child(0).Find("Hips");
    Object* skinHips = worker->Child(1).Find("Hips");
    ASSERT_TRUE(rigHips && skinHips);
    EXPECT_NEAR(worker->Child(1).Position().y, worker->Position().y, 0.01f);
    EXPECT_NEAR(skinHips->Position().y, rigHips->Position().y, 0.01f);
    Play("tap 0.5 0.5\n until log \"ftue: name=tower-ghouls\" within 4");

    Play(
        "until text Chat \"ELDER MARA\" within 3\n until visible Skip within 8\n wait 0.5\n tap Skip\n"
        " until visible CraftButton within 5\n expect log \"ftue: name=tower-chat\"");
    EXPECT_FALSE(launcher.IsPlaying());

    Play("restart\n until scene Main\n wait 1\n expect visible CraftButton");
    EXPECT_FALSE(Instance(Get<CutscenesLauncher>(), "tower-ghouls"));
}

// A cutscene whose trigger fires while another waits out its launch delay plays after it, not over it, and the
// second trigger's listener is let go as soon as the first has ended.
TEST_F(StoryCutscenesTest, ACutsceneTriggeredDuringAnothersLaunchDelayIsQueued) {
    Play("until scene Main\n wait 1");
    auto& launcher = Get<CutscenesLauncher>();
    const Ref<Cutscene> chat = Instance(launcher, "tower-chat");
    const Ref<Cutscene> ghouls = Instance(launcher, "tower-ghouls");
    ASSERT_TRUE(chat && ghouls);
    chat->LaunchDelay = 2;

    Task<> first = launcher.OnCutsceneTriggered(chat);
    Play("wait 1");
    EXPECT_FALSE(launcher.IsPlaying());
    Task<> second = launcher.OnCutsceneTriggered(ghouls);
    Play("wait 1.5");
    EXPECT_TRUE(launcher.IsPlaying());
    EXPECT_TRUE(chat->Owner().IsActive());
    EXPECT_FALSE(ghouls->Owner().IsActive());
    EXPECT_FALSE(second.IsDone());

    Play("until visible Skip within 8\n wait 0.5\n tap Skip\n until log \"ftue: name=tower-chat\" within 3\n wait 0.1");
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
    Play("until visible \"Ghoul! It smelled the new tower!\" within 3");
    EXPECT_TRUE(launcher.IsPlaying());
}

// The road's comics take the squad into battle once their last page is tapped.
TEST_F(StoryCutscenesTest, TheRoadsComicsEndInTheFirstBattle) {
    Play("until scene Main\n wait 1");
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/story/RoadFirstBattle"));
    Play(
        "until visible \"The squad gathered at the edge of the camp.\" within 3\n expect hidden CraftButton\n"
        " until visible \"Tap to fight\" within 8\n wait 0.5\n tap 0.5 0.5\n until scene New_Battle within 30\n"
        " expect log \"ftue: name=road-comics\"");
}

} // namespace
} // namespace greenhold::settlement
