/*
 * Runs effects in a bare engine without the game's scene and checks how they are pooled, timed and
 * fitted to the camera and to bones. Objects are spawned from short descriptions, and Step or Play
 * moves time on before each check.
 */
#include "engine/render/Renderer.h"
#include "game/presentation/effects/SettlementEffects.h"
#include "game/presentation/effects/VFXFactory.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

struct EffectsTest : EngineTest {
    Ref<ParticleSystem> Create(VFXType type) { return Factory.Create(type, {1, 0, 2}, NoRotation, true); }

    VFXFactory Factory{Content::Load<VFXTable>("balance/presentation/VFXTable")};
};

TEST_F(EffectsTest, EveryEffectPlaysOutAndIsUsedAgain) {
    EXPECT_THROW(Create(VFXType::Undefined), Error);
    // The first value is Undefined, which has no effect to play and throws above, so it is dropped
    // here.
    for (const VFXType type : EnumValues<VFXType> | std::views::drop(1)) {
        SCOPED_TRACE(EnumName(type));
        const Ref<ParticleSystem> effect = Create(type);
        Step(2);
        EXPECT_GT(effect->ParticleCount(), 0u);
        Play(3);
        // After three seconds an effect that does not loop has switched itself off, while a
        // looping one runs until it is released.
        EXPECT_EQ(effect->Owner().IsActive(), effect->Loop);
        Factory.Release(type, effect);
        // The released effect is handed out again. It is then in use, so the next request must get
        // a different one.
        EXPECT_EQ(Create(type), effect);
        EXPECT_NE(Create(type), effect);
    }
}

TEST_F(EffectsTest, TheGreenZoneShowsItsDomeOnlyTheFirstTime) {
    Object& show = Spawn("like: templates/effects/green-zone-expansion");
    const auto framesWithDome = [&] {
        int frames = 0;
        // Step runs after each count, so the dome's state before the first step is counted too.
        for (int frame = 0; frame < 300; ++frame, Step()) frames += show.Find("Dome")->IsActive();
        return frames;
    };
    EXPECT_EQ(framesWithDome(), 70);
    // Explode has turned false after the first run. Setting it to true runs the show again, this
    // time with no dome in any of the 300 frames.
    EXPECT_FALSE(std::exchange(show.Require<GreenZoneExpansion_FX>().Explode, true));
    EXPECT_EQ(framesWithDome(), 0);
}

TEST_F(EffectsTest, DetailFollowsTheCamerasHeight) {
    Object& camera = Spawn("Camera: {isMain: true}");
    Object& model =
        Spawn("{Renderer: {}, LodGroup: {}, CustomLod: {useCustomSettings: true, customLodHeights: [20, 40, 60]}}");
    // The first custom height is 20, and the camera exactly at 20 already gets the coarse model,
    // so the limit belongs to the upper side.
    for (const auto& [height, detail] : {std::pair{70, Detail::Coarse}, {10, Detail::Normal}, {20, Detail::Coarse}}) {
        camera.SetPosition({0, height, 0});
        Step();
        EXPECT_EQ(model.Require<Renderer>().ForcedDetail, detail) << height;
    }
}

TEST_F(EffectsTest, BonesArePairedInSpiteOfAMissingOne) {
    Object& rigs = Spawn(R"(
BoneSynchronizer: {pickRoots: [{source: A, target: B}]}
children:
  A: {children: {Arm: {turn: 30}, Tail: {}}}
  B: {children: {Arm: {}}})");
    Step();
    // Tail has no partner under B. It is only logged, and Arm still takes over its source's turn
    // of 30 degrees.
    EXPECT_NEAR(EulerAngles(rigs.Find("B/Arm")->LocalRotation()).y, 30, 0.01);
    EXPECT_THAT(Logged, testing::Contains("Missing target bone for Tail"));
}

} // namespace
} // namespace greenhold
