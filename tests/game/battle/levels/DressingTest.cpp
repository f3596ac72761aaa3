/*
 * Checks what surrounds a battle: which camera is on, how far an eye may turn, which sky follows
 * the last, and what stands behind and below the road. Object trees are spawned from inline text,
 * while skies, backgrounds and bridge tiles come from the game's own content, so editing that data
 * can fail these tests. The sky test also writes to the default save file.
 */
#include "engine/storage/SaveStore.h"
#include "game/battle/levels/BattleBackgroundsSwitcher.h"
#include "game/battle/levels/CameraController.h"
#include "game/battle/levels/SkyboxSwitcher.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/core/saves/FileSaveLoad.h"
#include "support/EngineTest.h"

namespace greenhold::battle {
namespace {

class Dressing : public EngineTest {};

TEST_F(Dressing, TheRigShowsOneCameraForEachRole) {
    // The component finds its cameras by child name, so the names under children must match those
    // in mainCamera and allCameras.
    Object& rig = Spawn(R"(
        battle::CameraController:
          mainCamera: Main
          allCameras: {BuildSquad: Build, Gameplay: Play}
        children:
          Main: {}
          Build: {VirtualCamera: {}}
          Play: {VirtualCamera: {}}
          Squad: {})");
    auto& cameras = rig.Require<CameraController>();
    Object& build = *rig.Find("Build");
    Object& play = *rig.Find("Play");
    Object& squad = *rig.Find("Squad");

    cameras.SwitchTo(BattleCameraType::Gameplay);
    EXPECT_FALSE(build.IsActive());
    EXPECT_TRUE(play.IsActive());
    // SetCurrentFollowTarget acts on the camera in use, here Play, while SetFollowTarget names a
    // role and so reaches Build although it is inactive.
    cameras.SetCurrentFollowTarget(&squad);
    cameras.SetFollowTarget(BattleCameraType::BuildSquad, &squad);
    EXPECT_EQ(play.Require<VirtualCamera>().Follow.Get(), &squad);
    cameras.ClearFollowTarget(BattleCameraType::Gameplay);
    EXPECT_FALSE(play.Require<VirtualCamera>().Follow);
    EXPECT_EQ(build.Require<VirtualCamera>().Follow.Get(), &squad);

    // A role the rig has no camera for is a fault of the scene, and changes nothing.
    EXPECT_THROW(cameras.SwitchTo(BattleCameraType::BossWin), Error);
    EXPECT_TRUE(play.IsActive());
    EXPECT_EQ(cameras.Current(), BattleCameraType::Gameplay);

    cameras.HideAll();
    cameras.HideMain();
    EXPECT_FALSE(play.IsActive() || build.IsActive() || rig.Find("Main")->IsActive());
}

TEST_F(Dressing, AnEyeTurnsOnlyAsFarAsItsSocketAllows) {
    struct Case {
        float degrees, expected;
    };
    // Angles are wrapped to within half a turn of zero and then clamped: 200 becomes -160 and
    // stops at -60, while 540 becomes 180 and stops at 45.
    for (const auto [degrees, expected] : {Case{200, -60}, Case{-170, -60}, Case{540, 45}, Case{30, 30}, Case{100, 45}})
        EXPECT_FLOAT_EQ(BossEye::Constrain(degrees, -60, 45), expected) << degrees;
    EXPECT_FLOAT_EQ(BossEye::Constrain(200, -170, 170), -160);
}

TEST_F(Dressing, EachBattleShowsTheNextSkyAndRemembersIt) {
    Object& world = Spawn("Sun: {}");
    auto& sun = world.Require<Sun>();
    const auto& skies = Content::Load<SkyBoxesCollection>("balance/battle/skies");
    ASSERT_EQ(skies.SkyBoxes.size(), 3u);

    // An index left over from an earlier run would shift the whole sequence.
    DefaultSaveFile().DeleteKey(SkyboxSwitcher::SkyboxKey);
    FileSaveLoad saves(nullptr);
    std::vector<int> shown;
    for (int battle = 0; battle < 4; ++battle) {
        // Each battle gets a new switcher, so the sequence can go on only through what was saved.
        SkyboxSwitcher switcher(skies, sun, saves);
        switcher.Initialize();
        shown.push_back(switcher.CurrentSkyboxIndex());
        EXPECT_EQ(sun.Zenith, skies.SkyBoxes[shown.back()]->Zenith);
        EXPECT_EQ(DefaultSaveFile().Load(SkyboxSwitcher::SkyboxKey, -1), shown.back());
    }
    // The very first battle shows the second sky.
    EXPECT_EQ(shown, (std::vector{1, 2, 0, 1}));

    // A save from a game with more skies starts over within these.
    DefaultSaveFile().Save(SkyboxSwitcher::SkyboxKey, 7);
    SkyboxSwitcher switcher(skies, sun, saves);
    switcher.Initialize();
    // 7 moves on to 8, and 8 modulo three skies is 2.
    EXPECT_EQ(switcher.CurrentSkyboxIndex(), 2);
}

TEST_F(Dressing, TheGroundUnderABridgeReachesPastItsEndEitherWay) {
    const auto& data = Content::Load<BattleBackgroundsData>("balance/battle/backgrounds");
    const float length = data.BridgeBackgroundTiles.front().Prototype().Size();
    ASSERT_FLOAT_EQ(length, 24);
    struct Case {
        float first, last, direction;
    };
    // Both roads are 100 long: 100 * 1.1 / 24 = 4.58, rounded up to five tiles. The second runs
    // towards smaller z, so its tiles stand at 10, -14, -38, -62 and -86.
    for (const auto [first, last, direction] : {Case{0, 100, 1}, Case{10, -90, -1}}) {
        Object* background = BuildBridgeBackground(data, first, last);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->Name(), "BridgeBackground");
        // A tenth more than the road's 100, in tiles of 24.
        const auto& tiles = background->Children();
        ASSERT_EQ(tiles.size(), 5u);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_FLOAT_EQ(tiles[i]->Position().z, first + direction * length * static_cast<float>(i));
            EXPECT_NEAR(EulerAngles(tiles[i]->Rotation()).y, i % 2 ? 180 : 0, 0.01f);
        }
    }
    EXPECT_EQ(BuildBridgeBackground(BattleBackgroundsData{}, 0, 100), nullptr);
}

TEST_F(Dressing, TheRoadsKindSaysWhatLiesBehindAndBelowIt) {
    Object& backdrop = Spawn("BattleCameraBackground: {}");
    auto& road = Spawn("BridgeRoadGenerator: {container: Tiles}\nchildren: {Tiles: {}}").Require<BridgeRoadGenerator>();
    const auto& data = Content::Load<BattleBackgroundsData>("balance/battle/backgrounds");
    BattleBackgroundsSwitcher switcher(data, backdrop.Require<BattleCameraBackground>(), road);
    // Looked up anew on each call, because the ground appears only once the bridge is set up.
    const auto ground = [] { return Global<World>().ActiveScene().Root().Find("BridgeBackground"); };

    switcher.Setup(RoadType::Shelter);
    EXPECT_TRUE(backdrop.IsActive());
    switcher.Setup(RoadType::Desert);
    EXPECT_FALSE(backdrop.IsActive());
    EXPECT_EQ(ground(), nullptr);

    // A bridge must be laid before the ground under it.
    EXPECT_THROW(switcher.Setup(RoadType::Bridge), Error);
    // Tiles 20 long overlap by 0.02, so centres are 19.98 apart and the fifth lies at -10 + 4 *
    // 19.98 = 69.92.
    RoadData bridge{.Type = RoadType::Bridge, .Start = -20, .Direction = 1, .Count = 5};
    bridge.TileItems.assign(5, TemplateOf<RoadTile>(Content::Load<Template>("templates/battle/levels/road/bridge-1")));
    road.Create(bridge);
    switcher.Setup(RoadType::Bridge);
    EXPECT_FALSE(backdrop.IsActive());
    // From the first tile's centre at -10 to the last's at 69.92, a tenth more, in tiles of 24.
    ASSERT_NE(ground(), nullptr);
    // 79.92 * 1.1 / 24 = 3.66, rounded up to four tiles.
    EXPECT_EQ(ground()->Children().size(), 4u);
    EXPECT_FLOAT_EQ(ground()->Children().front()->Position().z, -10);
}

} // namespace
} // namespace greenhold::battle
