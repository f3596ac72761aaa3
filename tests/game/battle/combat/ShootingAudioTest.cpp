/*
 * Tests which units of a squad are heard shooting and when their sounds play. Refreshing the
 * handler with the squad picks the voices; single shots then go through a queue that is played off
 * over time, while automatic guns loop on their own source. Dummy units stand in for heroes, with
 * flags and a sound that the tests set directly.
 */
#include "engine/assets/Content.h"
#include "engine/base/Time.h"
#include "game/battle/combat/ShootingAudio.h"
#include "support/EngineTest.h"

namespace greenhold::battle {
namespace {

class VoiceDummy : public Component, public IShootingVoice {
public:
    bool IsNamedHero() const override { return Named; }
    bool IsUpgradeComplete() const override { return Upgraded; }
    const ShootingAudioClipInfo& ShotSound() const override { return Sound; }
    // Looked up at each call.
    AudioSource* ShotSource() const override { return Owner().Get<AudioSource>(); }

    bool Named = false;
    bool Upgraded = false;
    ShootingAudioClipInfo Sound;

    DESCRIBE(VoiceDummy, (Component), Named, Upgraded);
};
REGISTER(VoiceDummy);

struct ShootingAudioTest : EngineTest {
    // Named heroes first by their count, then default units.
    std::vector<IShootingVoice*> Squad(int named, int defaults, int upgraded = 0) {
        std::vector<IShootingVoice*> squad;
        for (int i = 0; i < named + defaults; ++i) {
            auto& unit = Spawn("{AudioSource: {}, VoiceDummy: {}}").Require<VoiceDummy>();
            unit.Named = i < named;
            // Upgrades are counted from the front as well, so they go to the named heroes first.
            unit.Upgraded = i < upgraded;
            unit.Sound.Clip = &Content::Load<AudioClip>("sounds/battle/shots/rifle");
            squad.push_back(&unit);
        }
        return squad;
    }

    std::vector<bool> Voices(const std::vector<IShootingVoice*>& squad) const {
        std::vector<bool> voices;
        for (const IShootingVoice* unit : squad) voices.push_back(Handler.IsVoice(*unit));
        return voices;
    }

    ShootingAudioHandler Handler;
};

TEST_F(ShootingAudioTest, AFewVoicesAreHeardAndDefaultUnitsOnlyInTheFirstLevels) {
    using V = std::vector<bool>;
    struct Case {
        int Named, Defaults, Upgraded, Level;
        V Heard;
    };
    // Three voices are the usual limit. Default units fill a free place at level 2 but not at
    // level 5, and four upgraded heroes are all heard, past the limit.
    for (const auto& [named, defaults, upgraded, level, heard] : {
             Case{5, 0, 0, 7, V{true, true, true, false, false}},
             Case{2, 3, 0, 2, V{true, true, true, false, false}},
             Case{2, 3, 0, 5, V{true, true, false, false, false}},
             Case{4, 0, 4, 7, V{true, true, true, true}},
         }) {
        SCOPED_TRACE(testing::Message() << named << " named, level " << level);
        const auto squad = Squad(named, defaults, upgraded);
        // The level is set before the refresh, so that the choice of voices is made for it.
        Handler.SetCurrentLevel(0, level);
        Handler.Refresh(squad);
        EXPECT_EQ(Voices(squad), heard);
    }
}

TEST_F(ShootingAudioTest, QueuedShotsPlayOneAtATimeATenthOfASecondApart) {
    const auto squad = Squad(3, 7);
    Handler.SetCurrentLevel(1, 0);
    Handler.Refresh(squad);
    for (int round = 0; round < 3; ++round)
        for (IShootingVoice* unit : squad) Handler.TryAddToQueue(*unit);
    // Thirty tries leave nine shots: three rounds from the three named heroes.
    EXPECT_EQ(Handler.QueueLength(), 9);

    std::vector<float> played;
    while (Handler.QueueLength() > 0 && played.size() < 20) {
        const int before = Handler.QueueLength();
        Handler.TryPlaySound();
        // A shorter queue is the sign that a shot was played in this frame; most frames should
        // pass without one.
        if (Handler.QueueLength() < before) played.push_back(Time::Now());
        Step();
    }
    ASSERT_EQ(played.size(), 9u);
    // The small allowance covers float rounding in the recorded times.
    for (std::size_t i = 1; i < played.size(); ++i) EXPECT_GE(played[i] - played[i - 1], 0.1f - 1e-4f);
}

TEST_F(ShootingAudioTest, AnAutomaticGunLoopsWhileItHasTargetsAndClosesOnce) {
    auto squad = Squad(1, 0);
    auto& unit = dynamic_cast<VoiceDummy&>(*squad[0]);
    unit.Sound = {.Loop = true,
                  .Clip = &Content::Load<AudioClip>("sounds/battle/shots/machine-gun"),
                  .FinishClip = &Content::Load<AudioClip>("sounds/battle/shots/machine-gun-end")};
    Handler.Refresh(squad);
    AudioSource& source = *unit.ShotSource();

    Handler.TryAddToQueue(unit);
    // A looping sound is kept out of the queue and is started by its own call below.
    EXPECT_EQ(Handler.QueueLength(), 0);
    Handler.TryPlayLoopSound(unit);
    EXPECT_EQ(unit.AudioState, HeroShootingAudioState::Loop);
    EXPECT_TRUE(source.Loop);
    EXPECT_EQ(source.Clip, unit.Sound.Clip);

    Handler.TryDeactivateLoopSounds();
    EXPECT_EQ(unit.AudioState, HeroShootingAudioState::Finishing);
    EXPECT_EQ(source.Clip, unit.Sound.FinishClip);
    EXPECT_FALSE(source.Loop);
    // Clearing the clip makes a second closing visible: if the finish sound were started again,
    // the clip would be set once more.
    source.Clip = nullptr;
    Handler.TryDeactivateLoopSound(unit);
    EXPECT_EQ(source.Clip, nullptr);

    // A gun that is still finishing can go straight back to its loop.
    Handler.TryPlayLoopSound(unit);
    EXPECT_EQ(unit.AudioState, HeroShootingAudioState::Loop);
}

TEST_F(ShootingAudioTest, AUnitThatIsGoneIsSkippedInTheQueue) {
    const auto squad = Squad(2, 0);
    Handler.Refresh(squad);
    Handler.TryAddToQueue(*squad[0]);
    Handler.TryAddToQueue(*squad[1]);
    // The unit goes while its shot is still first in the queue.
    Destroy(dynamic_cast<VoiceDummy&>(*squad[0]).Owner());
    Step();
    Handler.TryPlaySound();
    // One call has emptied the queue of both entries, so the lost unit did not cost the other its
    // turn.
    EXPECT_EQ(Handler.QueueLength(), 0);
}

} // namespace
} // namespace greenhold::battle
