/*
 * Plays short scripts against a game, checking what the lines that hold leave behind and what
 * message a failing one throws. Calls of Play within a test build on one another, so saves, scenes
 * and objects made between two calls count for the later one. ExpectFailure wraps Play for lines
 * that have to throw.
 */
#include "engine/assets/Content.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/storage/SaveStore.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/saves/AppLifetime.h"
#include "platform/DataDirectory.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class PlaytestTest : public GameTest {
protected:
    // A feature that holds its progress in memory until the application is saved.
    void Earn(int caps) {
        Game();
        // The number is captured by value because the callback runs later, after Earn has
        // returned; until then nothing reaches the save file.
        Global<AppLifetime>().AddCallback(&_feature, 0, [caps] { DefaultSaveFile().Save("Caps", caps); });
    }

    void ExpectFailure(std::string_view lines, const std::string& what) {
        EXPECT_THAT([&] { Play(lines); }, ThrowsMessage<Error>(HasSubstr(what))) << lines;
    }

    Scope _feature;
};

TEST_F(PlaytestTest, PausingAndClosingSaveButAKillDoesNot) {
    Earn(1);
    // The value was written on going to the background, so the kill that follows cannot take it
    // away.
    Play("background\n kill\n expect save SaveFile Caps == 1");
    Earn(2);
    Play("restart\n expect save SaveFile Caps == 2");
    Earn(3);
    Global<AppLifetime>().Quit();
    ExpectFailure("wait 1", "the game has quit");
    Play("restart\n expect save SaveFile Caps == 3");

    // Not even a service that flushes as it is torn down gets through.
    struct SavesAtTheEnd : Component {
        // Writes 4 and flushes during teardown; the save still has to hold 3 after the kill.
        void OnDestroy() override {
            DefaultSaveFile().Save("Caps", 4);
            Global<SaveStore>().Flush();
        }
    };
    Object::Create("Saver").Add<SavesAtTheEnd>();
    Play("kill\n expect save SaveFile Caps == 3");
}

TEST_F(PlaytestTest, ALineThatDoesNotHoldFailsAndSaysWhy) {
    Enter("Main");
    DefaultSaveFile().Save("Caps", 9);
    // Numbers are compared as numbers: as text, 9 would come after 10. An object that does not
    // exist counts as hidden.
    Play("expect save SaveFile Caps < 10\n expect hidden Nothing/AtAll");

    ExpectFailure("wait 0\nexpect save SaveFile Caps >= 10", "line:2: expect save SaveFile Caps >= 10: it is 9");
    ExpectFailure("expect save SaveFile Gems != 1", "there is no such key");
    ExpectFailure("until scene Nowhere within 0.1", "the scene is Main");
    ExpectFailure("expect log \"never said\"", "has not been logged");
    ExpectFailure("tap Nothing/AtAll", "not visible");
    ExpectFailure("cheat no-such-cheat", "no-such-cheat");
}

TEST_F(PlaytestTest, ALoggedErrorFailsTheLineUnlessItIsAllowed) {
    Game();
    AddCheat(&_feature, "spill", [] { Log::Error("The well has run over"); });
    ExpectFailure("cheat spill", "The well has run over");
    // Part of the message is enough to allow it, and the error is still logged for expect log to
    // find.
    Play("allow \"run over\"\n cheat spill\n expect log \"The well\"");
}

// Broken content shows what is wrong in the window, and the line fails naming it, rather than waiting at a black
// screen.
TEST_F(PlaytestTest, BrokenContentIsShownAndFailsTheLine) {
    const TemporaryDirectory scratch;
    const std::filesystem::path content = scratch.Path() / "content";
    std::filesystem::copy(Content::DefaultFolder(), content, std::filesystem::copy_options::recursive);
    std::filesystem::resize_file(content / "balance/water.yaml", 0);
    Settings.ContentFolder = content;
    ExpectFailure("until scene Main within 20", "content/balance/water.yaml:1: expected a map");
    Play(
        "allow \"expected a map\"\n until visible Fault within 1\n"
        "expect text Fault \"content/balance/water.yaml:1: expected a map\"");
}

// The character gallery has no button at all, as a screen that a player could not leave would.
TEST_F(PlaytestTest, TheMonkeyFailsOnAScreenWithoutAButtonToLeaveItBy) {
    Enter("Characters");
    ExpectFailure("monkey 70", "for 60 s the screen of Characters has had no button to leave it by");
}

TEST_F(PlaytestTest, AWorldTapFailsWhereATapOfAnotherLayerWouldTakeIt) {
    Enter("Main");
    // Just above the ground in the middle of the screen.
    const Ray ray = Camera::Main()->ViewportPointToRay(Vec2(0.5f));
    // Solves Origin.y + t * Direction.y = 1 for t: from a height of 11 with a Direction.y of -0.5,
    // t is 20. The ray must not be level.
    const Vec3 ahead = ray.At((1 - ray.Origin.y) / ray.Direction.y);
    const auto place = [&](const char* name, const char* layer, float radius) -> Object& {
        const std::string path = fmt::format("templates/test/{}", name);
        Global<Content>().AddText(path, fmt::format("{{layer: {}, SphereCollider: {{radius: {}}}}}", layer, radius));
        Object& object = Instantiate(Content::Load<Template>(path), &Global<World>().ActiveScene().Root());
        object.SetPosition(ahead);
        return object;
    };
    place("TestCrate", "TapTap", 1.5f);
    // Both spheres share a centre, so a ray from outside meets the one of radius 4 before the one
    // of 1.5.
    Object& gem = place("TestPebble", "Collectables", 4);
    Play("wait 0.1");
    ExpectFailure("tap TestCrate", "a touch there hits TestPebble");
    Destroy(gem);
    Play("wait 0.1\n tap TestCrate");
}

TEST_F(PlaytestTest, TheCalendarFollowsTheFramesAndSurvivesARestart) {
    Game();
    const DateTime start = Time::UtcNow();
    Play("wait 2\n clock +8h\n restart");
    // Exact equality holds only if the clock counts simulated frames, not the time that the test
    // takes.
    EXPECT_EQ(Time::UtcNow() - start, std::chrono::hours(8) + std::chrono::seconds(2));
}

} // namespace
} // namespace greenhold
