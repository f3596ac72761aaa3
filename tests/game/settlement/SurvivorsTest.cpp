/*
 * Plays a running town through scripted Play steps and checks its people by reading live objects:
 * who is in InGame, which state a worker is in, what he wears, where the speech bubbles end up.
 * Services come from the scene's container through Get, so a change made there by a test acts on
 * the same town that the next Play advances. Nothing moves between two Play calls, which lets a
 * test set several causes at once and see which one wins in the next frames. Conditions without a
 * script step of their own are polled with PlayUntil.
 */
#include "engine/assets/Content.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/TapTap.h"
#include "game/presentation/widgets/ChatBubbles.h"
#include "game/presentation/widgets/HpBar.h"
#include "game/settlement/actors/NavAgent.h"
#include "game/settlement/construction/CentralBuilding.h"
#include "game/settlement/defence/enemies/EnemiesFactory.h"
#include "game/settlement/defence/fighters/FighterBehaviour.h"
#include "game/settlement/survivors/Masks.h"
#include "game/settlement/survivors/ScenarioHacks.h"
#include "game/settlement/survivors/WorkerBehaviour.h"
#include "game/settlement/survivors/WorkersSpawner.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

class SurvivorsTest : public TownTest {
protected:
    LocationSurvivors& Survivors() { return Get<LocationSurvivors>(); }
    InGameSurvivor& Worker(int index) { return *Survivors().InGame[index]; }
    // A ghoul at its side, biting it until it is killed.
    Ref<Enemy> Scare(InGameSurvivor& survivor) {
        // The ghoul is created on the survivor's own position, so no approach has to be played
        // before it is close enough to matter.
        Ref<Enemy> ghoul =
            Get<EnemiesFactory>()
                .Create(&Content::Load<EnemyData>("balance/defence/enemies/ghoul"), survivor.Position(), NoRotation)
                .Result();
        ghoul->SetTarget(&survivor);
        return ghoul;
    }
    static const SurvivorData& Hero(const std::string& name) {
        return Content::Load<SurvivorData>("balance/survivors/heroes/" + name);
    }
    // SpawnHero gives back the soul, and the soul's address is the key under which SurvivorObjects
    // holds the body in the world. The body is there at once, but its skin may still be loading,
    // which is why tests look at SkinLoaded separately.
    InGameSurvivor& Spawn(const SurvivorData& kind) {
        return *Survivors().SurvivorObjects.At(&Survivors().SpawnHero(kind));
    }
    // Callers compare just the end of this string, so whatever stands before the state's own name
    // does not matter to them.
    static std::string StateOf(InGameSurvivor& worker) {
        return worker.Owner().Require<WorkerBehaviour>().CurrentState();
    }
    // The harvester is resolved from the worker's own Context, not from the scene's container,
    // because each worker has one of his own.
    static IHarvester& HarvesterOf(InGameSurvivor& worker) {
        return worker.Owner().Require<Context>().GetContainer().Resolve<IHarvester>();
    }
    // Checks before it waits, so a condition that holds already costs no game time. With seconds =
    // 1 it waits 21 times 0.05 s, checks once more and throws at step 21, as 21 > 20. The throw
    // ends the test, where a failed EXPECT would let it run on.
    void PlayUntil(const std::function<bool()>& holds, int seconds = 60) {
        for (int step = 0; !holds(); ++step) {
            if (step > seconds * 20) throw Error("It did not happen within {} s", seconds);
            Play("wait 0.05");
        }
    }

    // A survivor's Soul().Data refers to the data it was spawned from, as the recall test shows by
    // comparing addresses. Data made up by a test is therefore kept on the fixture, where it
    // outlives the test body.
    SurvivorData MadeUp;
};

TEST_F(SurvivorsTest, TheFirstTwoWalkToPlacesOfTheirOwnAndChat) {
    Play("until text Population \"2/5\"\n wait 12");
    const Vec3 centre = Get<CentralBuilding>().Owner().Position();
    for (const auto& worker : Survivors().InGame) {
        EXPECT_TRUE(worker->SkinLoaded);
        EXPECT_LT(Distance(worker->Position(), centre), 6);
        EXPECT_LT(Angle(worker->Owner().Forward(), centre - worker->Position()), 2);
    }
    // Both pass the loop above even when they stand on one spot, so the distance between them is
    // checked apart.
    EXPECT_GT(Distance(Worker(0).Position(), Worker(1).Position()), 0.8);
    PlayUntil([&] { return Get<ChatBubblesFactory>().HasActive(Worker(0).Owner()); }, 120);
}

TEST_F(SurvivorsTest, SpeechBubblesStayOnTheScreenAndOffOneAnother) {
    auto& rig = Get<CameraController>();
    const Vec2 screen = Global<Screen>().Size;
    // A crowd in the middle, and one at the right edge.
    std::vector<Object*> speakers;
    // Fractions of the screen, turned into pixels by the multiplication below and then into a
    // place in the world.
    for (const Vec2& at : {Vec2(0.5f, 0.5f), Vec2(0.52f, 0.5f), Vec2(0.5f, 0.51f), Vec2(0.99f, 0.4f)}) {
        Object& speaker = Object::Create("Speaker");
        speaker.SetPosition(rig.ConvertScreenToWorldPosition(at * screen));
        speakers.push_back(&speaker);
    }
    for (Object* speaker : speakers)
        Get<ChatBubblesFactory>()
            .Get(*speaker, ChatBubbleType::OverHead)
            .SetText(*speaker, "¡Más rápido, que el doctor nos espera a todos!", false, false, 1);
    Play("wait 1");

    std::vector<Area> shown;
    for (ChatBubble* bubble : Get<ChatBubblesFactory>().Owner().GetAllInChildren<ChatBubble>())
        if (const std::optional<Area> area = VisibleArea(bubble->Owner().Child(0))) shown.push_back(*area);
    // A bubble that is not visible gives no area and would slip through the overlap checks, so all
    // four have to be there first.
    ASSERT_EQ(shown.size(), speakers.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(shown[i].Min.x, 0) << i;
        EXPECT_LE(shown[i].Max.x, screen.x) << i;
        // Two areas overlap when their spans cross on both axes. The comparison is strict, so
        // bubbles that just touch, say 0 to 100 and 100 to 180, pass. With j below i each pair is
        // looked at once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(shown[i].Min.x < shown[j].Max.x && shown[j].Min.x < shown[i].Max.x &&
                         shown[i].Min.y < shown[j].Max.y && shown[j].Min.y < shown[i].Max.y)
                << i << " covers " << j;
    }
}

TEST_F(SurvivorsTest, SpeechBubblesAtTheTopComeDownBelowTheCountersUnlessTheyAreOverTheInterface) {
    auto& rig = Get<CameraController>();
    const Vec2 screen = Global<Screen>().Size;
    // Under the day strip, the gems and the column of the population and the caps, and one far below them all.
    std::vector<Object*> speakers;
    for (const Vec2& at : {Vec2(0.5f, 0.98f), Vec2(0.9f, 0.99f), Vec2(0.12f, 0.8f), Vec2(0.5f, 0.4f)}) {
        Object& speaker = Object::Create("Speaker");
        speaker.SetPosition(rig.ConvertScreenToWorldPosition(at * screen));
        speakers.push_back(&speaker);
    }
    auto& bubbles = Get<ChatBubblesFactory>();
    std::vector<Ref<ChatBubble>> lines;
    for (Object* speaker : speakers) {
        ChatBubble& line = bubbles.Get(*speaker, ChatBubbleType::OverHead);
        line.SetText(*speaker, "Water, please!", false, false, 1);
        lines.emplace_back(line);
    }
    // Measured anew at each call, as the bubbles move between the two modes.
    const auto shown = [&] {
        std::vector<Area> areas;
        for (ChatBubble* bubble : bubbles.Owner().GetAllInChildren<ChatBubble>())
            if (const std::optional<Area> area = VisibleArea(bubble->Owner().Child(0))) areas.push_back(*area);
        return areas;
    };
    // Counts pairs of a bubble and a counter that overlap. A counter that is not shown throws,
    // since it would otherwise add nothing and let the expected 0 pass without a test.
    const auto covered = [&](const std::vector<Area>& areas) {
        int count = 0;
        for (const char* counter :
             {"DayStrip", "TopPanel/TopBar/StoragesPanel/Gems", "Population", "MainPanel/LeftBar/Caps"}) {
            const std::optional<Area> hud = VisibleArea(*Ref(Global<World>().FindObject(counter)));
            if (!hud) throw Error("{} is not shown", counter);
            for (const Area& area : areas)
                count += area.Min.x < hud->Max.x && hud->Min.x < area.Max.x && area.Min.y < hud->Max.y &&
                         hud->Min.y < area.Max.y;
        }
        return count;
    };
    Play("wait 1");
    ASSERT_EQ(shown().size(), speakers.size());
    EXPECT_EQ(covered(shown()), 0);
    // Brought down below its speaker a bubble shows no tail; the one far below keeps its own.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Object& line = lines[i]->Owner();
        const int tails = line.Find("TailLeft")->IsActive() + line.Find("TailRight")->IsActive();
        // Of the four lines just the last, i = 3, is far from the counters, so it alone has one
        // tail and the other three have none.
        EXPECT_EQ(tails, i + 1 == lines.size() ? 1 : 0) << i;
    }

    // Lifted over the windows they are drawn over the counters too, and stay by their speakers.
    bubbles.SetOverUIMode(true);
    Play("wait 1");
    // The three bubbles near the counters return to their speakers, so at least one overlap has to
    // show up again.
    EXPECT_GT(covered(shown()), 0);
}

TEST_F(SurvivorsTest, AHouseFillsAtOnceAndItsPeopleAreBackAfterACrash) {
    Buy(EstateGroup::HOUSE_1);
    // The town starts with 2 of 5. The house raises the limit to 6 and four people fill it,
    // counted before a single frame is played.
    EXPECT_EQ(Survivors().GetWorkersCount(), 6);
    Play("until text Population \"6/6\"\n background\n kill\n until scene Main\n until text Population \"6/6\"");
}

TEST_F(SurvivorsTest, EachUnlockedHeroMovesInOnceAndIsBackAfterARestart) {
    // Heroes in the order of InGame, without common workers and without those whose skin is still
    // loading.
    const auto settled = [&] {
        std::vector<HeroName> names;
        for (const auto& each : Survivors().InGame)
            if (!each->Soul().Data.IsCommonWorker && each->SkinLoaded) names.push_back(each->Soul().Data.HeroName);
        return names;
    };
    Play("wait 2");
    EXPECT_THAT(settled(), ElementsAre());

    Get<BattleLevelsProgression>().Next();
    std::vector unlocked{HeroName::Zezeziv};
    Play("wait 1.5");
    DismissNewFeatures();
    for (const auto& [name, hero] : Get<HeroesStorage>().AllHeroes()) {
        // Zezeziv is on the list already; unlocking him here as well would put his name on it
        // twice and break the comparison.
        if (Get<HeroesStorage>().IsUnlocked(name)) continue;
        Get<HeroesStorage>().UnlockHero(name);
        unlocked.push_back(name);
        Play("wait 1.5");
        // Comparing whole vectors checks the order too: each hero has to be added at the end,
        // once. After the restart below the order is left open.
        ASSERT_EQ(settled(), unlocked);
    }
    EXPECT_FALSE(Global<World>().FindObject("IdleZezeziv"));
    Play("wait 20\n restart\n until scene Main\n wait 2\n expect text Population \"2/5\"");
    EXPECT_THAT(settled(), testing::UnorderedElementsAreArray(unlocked));
    EXPECT_FALSE(Global<World>().FindObject("IdleZezeziv"));
}

TEST_F(SurvivorsTest, TheWoodStoresOwnWorkerLeavesTheRocksToOthers) {
    Buy(EstateGroup::CAMPFIRE);
    Buy(EstateGroup::WOOD_STORAGE);
    Buy(EstateGroup::STONE_STORAGE);
    DismissNewFeatures();
    Play("restart\n until scene Main");
    Get<CameraController>().LookAt(Global<World>().FindObject("WoodStore")->Position(), 0.1f);
    Play("wait 0.5\n tap WoodStore/1\n wait 1\n tap Workers/PlusButton");
    // If the first worker has no building work, the second is taken to have it, and the next line
    // proves it.
    const int own = HarvesterOf(Worker(0)).BuildingWork() ? 0 : 1;
    ASSERT_TRUE(HarvesterOf(Worker(own)).BuildingWork());
    // With the other worker in agony, rocks that come in could be blamed on the store's own worker
    // alone.
    Worker(1 - own).IsAgony = true;
    PlayUntil([&] { return Stored(SupplyType::Wood).Count() >= 20; }, 400);
    const int rocks = Stored(SupplyType::Rocks).Count();
    Play("wait 60");
    EXPECT_EQ(Stored(SupplyType::Rocks).Count(), rocks);

    // Taken off the store, the same worker does bring rocks, so their absence before came from his
    // post and not from a lack of rocks to gather.
    Play("tap Workers/MinusButton");
    PlayUntil([&] { return Stored(SupplyType::Rocks).Count() > rocks; });
}

TEST_F(SurvivorsTest, ADeadKindIsPassedOverAndARecallStopsAtTheLimit) {
    auto& spawner = Get<WorkersSpawner>();
    const auto& kinds = Get<HeroesSceneList>().Workers;
    InGameSurvivor& victim = Spawn(*kinds[1]);
    // Spawn goes past the spawner, so its count of wanted workers is raised by hand to include the
    // victim.
    ++spawner.WorkersCount;
    Get<IDyingWorkers>().PermanentDie.Raise(victim);
    Survivors().RemoveInGame(victim);

    spawner.RecallWorkers(-1);
    EXPECT_EQ(Survivors().GetWorkersCount(), 2);
    // Nine are asked for, but 2 of 5 places are taken, so three come. They follow the order of
    // kinds, and kinds[1], which died for good, is passed over.
    spawner.RecallWorkers(9);
    std::vector<const SurvivorData*> arrived;
    for (int index = 2; index < Survivors().InGame.Count(); ++index) arrived.push_back(&Worker(index).Soul().Data);
    EXPECT_THAT(arrived, ElementsAre(kinds[0], kinds[2], kinds[3]));
}

// The whole crew travels on to the second valley, whose houses hold fewer.
TEST_F(GameTest, TheCrewThatTravelledIsShownWithoutTheHousesLimitAndRecallsNobody) {
    Enter("Level_2");
    Play("wait 2");
    auto& spawner = Get<WorkersSpawner>();
    const int crew = Get<LocationSurvivors>().GetWorkersCount();
    // The case exists only while the crew is larger than the limit; with free places a recall
    // could rightly bring someone.
    ASSERT_GT(crew, spawner.GetWorkersLimit());
    Play(fmt::format("expect text Population/Counter/Label \"{}\"", crew));
    const int wanted = spawner.WorkersCount;
    spawner.RecallWorkers(3);
    EXPECT_EQ(spawner.WorkersCount, wanted);
}

TEST_F(SurvivorsTest, AHurtWorkerShowsABarBringsInItsLoadAndThenRests) {
    Buy(EstateGroup::WOOD_STORAGE);
    InGameSurvivor& worker = Worker(0);
    PlayUntil([&] { return StateOf(worker).ends_with("SuppliesDelivering"); });
    worker.Hit(30, DamageType::Bullet);
    Play("wait 0.1");
    EXPECT_TRUE(FindComponent<HpBar>());
    // The wound alone does not break off a delivery. He rests once his load is down, which the
    // next wait looks for.
    EXPECT_THAT(StateOf(worker), EndsWith("SuppliesDelivering"));
    PlayUntil([&] { return HarvesterOf(worker).LoadedCount() == 0; });
    Play("wait 1");
    EXPECT_THAT(StateOf(worker), EndsWith("RestingNearCentralBuilding"));

    // More than the 30 that the hit took, so he leaves his rest and is gathering again within
    // about a second.
    worker.RestoreHealth(35);
    PlayUntil([&] { return StateOf(worker).ends_with("SuppliesGathering"); }, 1);
}

TEST_F(SurvivorsTest, AgonyAnInterruptionAndFearTakeAWorkerFromWorkInThatOrder) {
    Buy(EstateGroup::WOOD_STORAGE);
    InGameSurvivor& worker = Worker(0);
    PlayUntil([&] { return StateOf(worker).ends_with("SuppliesGathering"); });
    // Agony, the ghoul and the interruption are all set before the next frame, so the state shown
    // then tells which comes first. They are taken away in turn: agony by its flag, the
    // interruption by playing to its end, fear by the ghoul's death.
    worker.IsAgony = true;
    const Ref<Enemy> ghoul = Scare(worker);
    worker.InterruptAnimationSequence = {{}, {.Clip = &Content::Load<Clip>("animations/people/cheer")}};
    Play("wait 0.2");
    EXPECT_THAT(StateOf(worker), EndsWith("Agony"));
    EXPECT_FALSE(HarvesterOf(worker).Order());

    worker.IsAgony = false;
    Play("wait 0.2");
    EXPECT_THAT(StateOf(worker), EndsWith("InterruptAnimation"));
    Play("wait 1");
    EXPECT_THAT(StateOf(worker), EndsWith("Scaring"));
    ghoul->Hit(100, DamageType::Bullet, {});
    PlayUntil([&] { return StateOf(worker).ends_with("SuppliesGathering"); }, 1);
}

TEST_F(SurvivorsTest, ZezezivLeavesTheWorldAtHisTriggerButIsKept) {
    Play("wait 1");
    InGameSurvivor& zezeziv = Spawn(Hero("zezeziv"));
    InGameSurvivor& other = Worker(0);
    ScenarioHacksSettings settings;
    settings.ZezezivTurnOff.Trigger = &Content::Load<GameObserver>("balance/triggers/core/GameStarted");
    auto& triggers = Get<GameObserversUpdater>();
    // The trigger has to have happened already, so that Initialize acts at once and the checks
    // below need no frame between.
    ASSERT_TRUE(triggers.IsHappened(*settings.ZezezivTurnOff.Trigger));
    ScenarioHacks hacks(settings, Survivors(), triggers);
    hacks.Initialize();
    EXPECT_FALSE(zezeziv.Owner().IsActive());
    ASSERT_NE(zezeziv.Owner().Parent(), nullptr);
    // He is put under an inactive parent and not destroyed, so the reference taken at his spawn
    // can still be read.
    EXPECT_FALSE(zezeziv.Owner().Parent()->IsActive());
    EXPECT_TRUE(other.Owner().IsActive());
    Play("wait 0.5");
}

TEST_F(SurvivorsTest, MasksFollowTheGroundAndTheRespiratorsLevel) {
    const Masks& masks = Get<Masks>();
    Play("wait 12");
    InGameSurvivor& worker = Worker(0);
    EXPECT_FALSE(worker.GetAttachments().HasAny("Head"));
    worker.Owner().SetPosition({30, 0, 8});
    Play("wait 0.4");
    EXPECT_TRUE(worker.GetAttachments().HasAny("Head"));

    const Template* best = masks.GetMaskPrefab(Spawn(Hero("zezeziv")));
    std::set<const Template*> worn{masks.GetMaskPrefab(worker)};
    // The comma runs the purchase before the insert, so each level adds the mask that is worn
    // after it. The starting mask and three levels make the four different ones expected below.
    for (int level = 1; level <= 3; ++level) Buy(EstateGroup::RESPIRATOR), worn.insert(masks.GetMaskPrefab(worker));
    EXPECT_EQ(worn.size(), 4u);
    EXPECT_EQ(masks.GetMaskPrefab(worker), best);
    EXPECT_FALSE(masks.GetMaskPrefab(Spawn(Content::Load<SurvivorData>("balance/survivors/robots/robot-wood"))));
}

TEST_F(SurvivorsTest, AFighterHoldsItsWeaponAndAPlainWalkEndsWithoutAnyBooking) {
    MadeUp.Skin = Worker(0).Soul().Data.Skin;
    MadeUp.IsFighter = true;
    MadeUp.DefaultWeapon = Tool::Shotgun;
    InGameSurvivor& fighter = Spawn(MadeUp);
    EXPECT_FALSE(fighter.Owner().Get<WorkerBehaviour>());
    // Its own mind would send it elsewhere.
    fighter.Owner().Require<FighterBehaviour>().SetEnabled(false);

    const Vec3 post{30, 0, 8};
    // The move is ordered directly from the agent, without a place being booked for him first.
    const Move move = fighter.Owner().Require<INavAgent>().MoveTo(post);
    PlayUntil([&] { return move->IsDone(); }, 20);
    EXPECT_LT(Distance(fighter.Position(), post), 0.5);
    EXPECT_TRUE(fighter.SkinLoaded);
    EXPECT_TRUE(fighter.GetAttachments().HasAny("RightHand"));
    // The fighter stands in InGame like the others but does not count as a worker.
    EXPECT_EQ(Survivors().GetWorkersCount(), 2);
}

TEST_F(SurvivorsTest, HeroesRestInTheirOwnWaysUntilTheyAreCalled) {
    Buy(EstateGroup::RADIO_TOWER);
    Buy(EstateGroup::TRANSPORT_PART);
    InGameSurvivor &mender = Spawn(Hero("riruded")), &widow = Spawn(Hero("black-widow"));
    const Clip* repair = &Content::Load<Clip>("animations/people/daily/hammer-low");
    // Current may be null while no clip plays, so it is checked before its clip is compared.
    PlayUntil([&] {
        const ClipState* shown = mender.Owner().Require<ClipPlayer>().Current();
        return shown && shown->GetClip() == repair;
    });

    const auto answersATap = [&] {
        // The pause has to outlast the bubble of an earlier call, or the second call would find
        // the first answer still up and report true.
        Play("wait 3.2");
        Get<TapTap>().Tap.Raise(widow.Owner(), widow.Position());
        return Get<ChatBubblesFactory>().HasActive(widow.Owner());
    };
    EXPECT_TRUE(answersATap());
    // The ghoul is left alive, so she is still afraid when the tap comes after the pause.
    Scare(widow);
    EXPECT_FALSE(answersATap());
}

} // namespace
} // namespace greenhold::settlement
