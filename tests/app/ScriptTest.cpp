/*
 * Checks ParseScript on text alone, without a game: good lines become steps that hold their place
 * and a variant in Does, and a bad line throws a ScriptError naming that place.
 */
#include "app/playtest/Script.h"

#include <gmock/gmock.h>

namespace greenhold::script {
namespace {

TEST(Script, ReadsQuotesCommentsAndDefaults) {
    const Script script = ParseScript(
        "# a journey\n\n"
        "until text Top/Wood \"#1 of 20\" within 2.5 # why\r\n"
        "until save Storages Wood >= 20\n"
        "tap \"5\"\n"
        "tap 0.5 0.8\n"
        "clock -1.5h",
        "a.play");

    // The comment and the blank line make no step but still count as lines, so the first step is
    // at 3.
    ASSERT_EQ(script.size(), 5u);
    EXPECT_EQ(script[0].Place, "a.play:3");
    // A # inside quotes is text; the one after 2.5 opens a comment.
    EXPECT_EQ(std::get<HasText>(std::get<Until>(script[0].Does).Holds).Text, "#1 of 20");
    EXPECT_EQ(std::get<Until>(script[0].Does).Seconds, 2.5f);
    // Without within, the limit defaults to 30 seconds.
    EXPECT_EQ(std::get<Until>(script[1].Does).Seconds, 30.f);
    // Quotes make 5 a text to look for; two bare numbers make a point.
    EXPECT_TRUE(std::get<TapTarget>(script[2].Does).On.IsText);
    EXPECT_EQ(std::get<TapPoint>(script[3].Does).At, Vec2(0.5f, 0.8f));
    // -1.5 h is -1.5 * 3600 = -5400 seconds.
    EXPECT_EQ(std::get<MoveClock>(script[4].Does).By.count(), -5400);
}

TEST(Script, NamesTheLineThatItCannotRead) {
    // Numbers must be finite, in range and followed by nothing more, clock needs a unit, and from
    // and damage take a bare name without separators or extension.
    for (const std::string line : {"jump",
                                   "wait",
                                   "wait soon",
                                   "wait -1",
                                   "wait nan",
                                   "wait 1e30",
                                   "wait 1 2",
                                   "tap 0.5",
                                   "tap 0.5 2",
                                   "tap \"Play",
                                   "pinch 0",
                                   "clock 8",
                                   "clock h",
                                   "clock \"\"",
                                   "allow bare",
                                   "expect",
                                   "expect sunny",
                                   "expect save Storages Wood = 1",
                                   "until scene Main within",
                                   "from",
                                   "from ../saves",
                                   "from a/b",
                                   "damage",
                                   "damage ../preferences",
                                   "damage Storages.es3"}) {
        EXPECT_THAT([&] { ParseScript("wait 1\n" + line, "a.play"); },
                    testing::ThrowsMessage<ScriptError>(testing::StartsWith("a.play:2: ")))
            << line;
    }
}

} // namespace
} // namespace greenhold::script
