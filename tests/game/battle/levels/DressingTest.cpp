#include "engine/storage/SaveStore.h"
#include "game/battle/levels/dressing/CameraController.h"
#include "game/battle/levels/dressing/Skybox.h"
#include "support/EngineTest.h"

namespace greenhold::battle {
namespace {

class Dressing : public EngineTest {};

TEST_F(Dressing, TheRigShowsOneCameraForEachRole) {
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
    for (const auto [degrees, expected] : {Case{200, -60}, Case{-170, -60}, Case{540, 45}, Case{30, 30}, Case{100, 45}})
        EXPECT_FLOAT_EQ(BossEye::Constrain(degrees, -60, 45), expected) << degrees;
    EXPECT_FLOAT_EQ(BossEye::Constrain(200, -170, 170), -160);
}

TEST_F(Dressing, EachBattleShowsTheNextSkyAndRemembersIt) {
    Object& world = Spawn("Sun: {}");
    auto& sun = world.Require<Sun>();
    const auto& skies = Content::Load<SkyBoxesCollection>("balance/battle/skies");
    ASSERT_EQ(skies.SkyBoxes.size(), 3u);

    DefaultSaveFile().DeleteKey(SkyboxSwitcher::SkyboxKey);
    std::vector<int> shown;
    for (int battle = 0; battle < 4; ++battle) {
        SkyboxSwitcher switcher(skies, sun);
        switcher.Initialize();
        shown.push_back(switcher.CurrentSkyboxIndex());
        EXPECT_EQ(sun.Zenith, skies.SkyBoxes[shown.back()]->Zenith);
        EXPECT_EQ(DefaultSaveFile().Load(SkyboxSwitcher::SkyboxKey, -1), shown.back());
    }
    // The very first battle shows the second sky.
    EXPECT_EQ(shown, (std::vector{1, 2, 0, 1}));

    // A save from a game with more skies starts over within these.
    DefaultSaveFile().Save(SkyboxSwitcher::SkyboxKey, 7);
    SkyboxSwitcher switcher(skies, sun);
    switcher.Initialize();
    EXPECT_EQ(switcher.CurrentSkyboxIndex(), 2);
}

} // namespace
} // namespace greenhold::battle
