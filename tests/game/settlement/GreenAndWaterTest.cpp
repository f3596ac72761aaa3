/*
 * Checks how greenery spreads over trees, grass and walkers, and how pumped water looks, is
 * purified and is collected. Tests on a whole town buy a building or seed and then let scripted
 * time pass, so their waits add up from the purchase; tests on a bare engine spawn only the
 * objects they need and advance in steps. The conversion test moves the game clock itself, which
 * lets it check exact amounts after chosen numbers of seconds.
 */
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Stage.h"
#include "game/core/time/GameTimeService.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/CameraUtils.h"
#include "game/presentation/widgets/InWorldIndicator.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/green/Biomes.h"
#include "game/settlement/production/WaterConverter.h"
#include "game/settlement/production/WaterConverterView.h"
#include "support/EngineTest.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using enum EstateGroup;
using enum SupplyType;

class Green : public TownTest {
protected:
    bool IsGreen(std::string_view tree) { return Named<TreesBiomeReactor>(tree).IsGreen(); }
};

TEST_F(Green, SpreadsThreeSecondsAfterEachLevelAndIsThereAtOnceAfterARestart) {
    // The walker stands on the spot of Tree11, so the two must turn green together. Its reactor is
    // registered by hand, as a bare object has nothing else to do so.
    Object& walker = Object::Create("Walker");
    walker.SetPosition(Named<TreesBiomeReactor>("Tree11").Position());
    SurvivorBiomeReactor feet(walker);
    Get<BiomesReactorUpdater>().AddReactor(feet);

    Buy(GEC);
    // The seed's show sweeps its dome out before the green follows.
    Play("wait 1.9");
    const Object* dome = Global<World>().ActiveScene().Root().Find("Show/Dome");
    ASSERT_NE(dome, nullptr);
    EXPECT_TRUE(dome->IsActive());
    Play("wait 1");
    // This is 2.9 seconds after the purchase, and the next check is at 5.9, so the change has to
    // fall between them.
    EXPECT_FALSE(IsGreen("Tree11") || feet.IsGreen());
    Play("wait 3");
    EXPECT_TRUE(IsGreen("Tree11") && feet.IsGreen());
    EXPECT_FALSE(IsGreen("Tree6"));
    const Object& shoot = Named<GrassBiomes>("Shoot5").Owner();
    // The grown shoot is 1.1 high, so a height below 1 proves that it is still growing, while the
    // tree on the same land is already green.
    EXPECT_LT(shoot.LocalScale().y, 1);
    Play("wait 3");
    EXPECT_FLOAT_EQ(shoot.LocalScale().y, 1.1f);

    Buy(GEC);
    Play("wait 2.9");
    // The next level first takes the green away from the land of the level before, and its own
    // spread has not begun at 2.9 seconds.
    EXPECT_FALSE(IsGreen("Tree11") || feet.IsGreen());
    EXPECT_TRUE(IsGreen("Tree1")) << "it also stands in the oasis";
    // Only 0.1 seconds pass after the restart, far less than the delay of a spread, so the green
    // must come from the restored level and not from a new show.
    Play("restart\n until scene Main\n wait 0.1");
    EXPECT_TRUE(IsGreen("Tree11") && IsGreen("Tree6"));
}

TEST_F(Green, APieceOfLandGreensWithItsTriggerForGood) {
    EXPECT_FALSE(IsGreen("Tree7"));
    Buy(BRIGE);
    Play("wait 4");
    EXPECT_TRUE(IsGreen("Tree7"));
    EXPECT_EQ(Named<Renderer>("GreenLands/Bush1").GetMorphWeight(0), -1);
    Play("restart\n until scene Main\n wait 0.1");
    EXPECT_TRUE(IsGreen("Tree7"));
}

TEST_F(Green, TheGroundsMapFollowsTheCameraInThreeSteps) {
    // The size goes up to the next of 64, 128 and 256. The pairs sit on both sides of each step:
    // 64 stays, while 64.5 already needs 128.
    for (const auto& [worldSize, size] : {std::pair(64.f, 64.f), {64.5f, 128.f}, {128.f, 128.f}, {128.5f, 256.f}})
        EXPECT_EQ(BiomeTextureRenderer::ClampOrtographicSize(worldSize), size) << worldSize;

    Play("wait 0.1");
    const ShaderParameters& globals = Global<Stage>().Parameters;
    // The shader gets the inverse of the map's full side, so this turns it back: 1/128 in the
    // parameter gives a size of 64.
    const float size = 1 / (2 * globals.GetVector("_CamSize").x);
    EXPECT_TRUE(size == 64 || size == 128 || size == 256) << size;
    ASSERT_TRUE(globals.FindTexture("_GreenMap"));
    // The square lies ahead of the camera, and the ground under the middle of the view is on it.
    const Camera& camera = *Camera::Main();
    const Vec3 looked = CameraUtils::FrustumCenter(camera);
    // The pivot is the map's lowest corner and the side is twice the size, so a point on the map
    // falls between 0 and 1. With size 64, a point 32 past the pivot gives 32 / 128 = 0.25.
    const Vec2 onMap = (Vec2(looked.x, looked.z) - Vec2(globals.GetVector("_PivotPos"))) / (2 * size);
    EXPECT_TRUE(onMap.x > 0 && onMap.x < 1 && onMap.y > 0 && onMap.y < 1) << onMap.x << " " << onMap.y;
}

class GreenVolume : public EngineTest {
protected:
    // Only x and z are used; the tree stands at height 0 whatever y is given.
    TreesBiomeReactor& SpawnTree(Vec3 at) {
        return Spawn(fmt::format("{{at: [{}, 0, {}], TreesBiomeReactor: {{}}, SphereCollider: {{isTrigger: true}}}}",
                                 at.x, at.z))
            .Require<TreesBiomeReactor>();
    }
};

TEST_F(GreenVolume, WhatAVolumeJumpsOverGreensAtOnceAndWhatItGrowsOverWithAShow) {
    TreesBiomeReactor& near = SpawnTree({4, 0, 0});
    TreesBiomeReactor& far = SpawnTree({0, 0, 9});
    // At scale 5 the volume covers the tree 4 units away but not the one 9 units away.
    Object& green = Spawn("{like: templates/world/green-ground, scale: 5}");
    Step(2);
    EXPECT_TRUE(near.IsGreen());
    EXPECT_TRUE(near.IsImmediately());
    EXPECT_FALSE(far.IsGreen());

    // Growing by 0.2 a step moves the edge over the far tree gradually. One jump to the final
    // scale would be the immediate case again.
    for (float scale = 5; scale < 9; scale += 0.2f) {
        green.SetLocalScale(scale);
        Step();
    }
    EXPECT_TRUE(far.IsGreen());
    EXPECT_FALSE(far.IsImmediately());

    // A second volume over the same tree keeps it green when the first goes.
    Object& oasis = Spawn("{at: [4, 0, 0], like: templates/world/green-ground, scale: 2}");
    Step(2);
    green.SetActive(false);
    Step(2);
    EXPECT_TRUE(near.IsGreen());
    EXPECT_FALSE(far.IsGreen());
    oasis.SetActive(false);
    Step(2);
    EXPECT_FALSE(near.IsGreen());
}

using WaterTest = EngineTest;

TEST_F(WaterTest, StretchedWaterGlintsAsItDidAtItsOwnSizeAndFlatWaterKeepsItsLastGlint) {
    Object& pool = Spawn(
        "{Renderer: {model: models/spots/pump-water, material: materials/pool}, "
        "WaterExpansionAdjuster: {smoothness: 0.8}}");
    const auto glint = [&] { return pool.Require<Renderer>().OwnMaterial().Parameters.GetFloat("_Smoothness"); };
    Step();
    EXPECT_FLOAT_EQ(glint(), 0.8f);
    // The shared material keeps its own value, so the adjuster must write to the renderer's copy;
    // otherwise every pool with this material would change.
    EXPECT_FLOAT_EQ(Content::Load<Material>("materials/pool").Parameters.GetFloat("_Smoothness"), 1);
    pool.SetLocalScale({1, 2, 1});
    Step();
    // The smoothness is divided by the vertical scale: 0.8 / 2 = 0.4.
    EXPECT_FLOAT_EQ(glint(), 0.4f);
    pool.SetLocalScale({1, 0, 1});
    Step();
    // A height of 0 cannot divide anything, so the value of the last step stays.
    EXPECT_FLOAT_EQ(glint(), 0.4f);
}

using Purifier = TownTest;

TEST_F(Purifier, ConvertsTheFirstUnitAtOnceAndRoundsItsYieldToEven) {
    Buy(WATER_PURIFICATION);
    auto& clock = Get<GameTimeService>();
    const auto pass = [&](int seconds) { clock.MoveGameTime(clock.GameTimeElapsedSeconds + seconds); };
    Stored(DirtyWater).PutImmediately(DirtyWater, 10);
    pass(1);
    EXPECT_EQ(Stored(PurificatedWater).Count(), 1);
    pass(10);
    EXPECT_EQ(Stored(PurificatedWater).Count(), 2);

    Get<WaterConverter>().WaterPurificationMultiplier.SetBaseValue(2.5f);
    pass(6);
    // A yield of 2.5 rounds to the even 2, so 2 + 2 = 4; rounding halves up would give 5.
    EXPECT_EQ(Stored(PurificatedWater).Count(), 4);
    // Three conversions have run and 10 - 3 = 7, so each takes one dirty unit, whatever the
    // multiplier yields.
    EXPECT_EQ(Stored(DirtyWater).Count(), 7);

    Stored(PurificatedWater).PutImmediately(PurificatedWater, 15);
    pass(30);
    // The tank held 4 + 15 = 19, so one more conversion fills it to 20 and the rest of its yield
    // is dropped. After that no dirty water is spent, though the 30 seconds leave time for more.
    EXPECT_EQ(Stored(PurificatedWater).Count(), 20);
    EXPECT_EQ(Stored(DirtyWater).Count(), 6);
}

TEST_F(Purifier, ItsMarkerComesAtEightAndATapCollectsTheWater) {
    Buy(WATER_PURIFICATION);
    DismissNewFeatures();
    const auto& view = *FindComponent<WaterConverterView>();
    // The name lets the scripts tap this marker, and the camera must face the purifier for the tap
    // to reach it.
    view.Indicator()->Owner().SetName("Marker");
    Get<CameraController>().LookAt(view.Owner().Position(), 0.1f);
    // The new purifier's lesson fills its tank to eight, and the hand shows where to tap.
    Play("wait 1\n expect visible TutorialHand\n tap Marker\n until text Water/Counter \"8\" within 4");
    // Seven is one short of the threshold, so the marker stays shrunk to nothing; the single unit
    // below brings it out, and the tap raises the counter from 8 to 16.
    Stored(PurificatedWater).PutImmediately(PurificatedWater, 7);
    Play("wait 1");
    EXPECT_EQ(view.Indicator()->Owner().LocalScale().x, 0);
    Stored(PurificatedWater).PutImmediately(PurificatedWater, 1);
    Play("wait 0.5\n tap Marker\n until text Water/Counter \"16\" within 4");

    // A tank without room shows as empty.
    Stored(PurificatedWater).SetCapacity(0);
    Play("wait 1");
    // The tap has just emptied the tank, so the fill here is 0 out of 0 and must still give a
    // plain 0.
    EXPECT_EQ(Named<Renderer>("CleanTank").GetMorphWeight(0), 0);
}

TEST_F(Purifier, ItsTankIsCollectedWhenItsNextLevelIsBegun) {
    Buy(WATER_PURIFICATION);
    Stored(PurificatedWater).PutImmediately(PurificatedWater, 9);
    Play("wait 0.1");
    auto& next = Get<LevelEstates>().GetLeadRecord(WATER_PURIFICATION);
    // The cast to a reference throws if the next level's record is not one that can be
    // constructed, so the test fails here and not later on a wrong object.
    Get<ConstructionSite>().StartConstruction(dynamic_cast<ConstructableEstateRecord&>(next));
    EXPECT_EQ(Stored(Water).Count(), 9);
    EXPECT_EQ(Stored(PurificatedWater).Count(), 0);
}

} // namespace
} // namespace greenhold::settlement
