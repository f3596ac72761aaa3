#include <sys/stat.h>

#include "engine/assets/IdleReport.h"
#include "engine/storage/FileSystem.h"
#include "platform/DataDirectory.h"
#include "platform/SvgRasteriser.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;
using testing::StartsWith;

// A content folder of the test's own making, in place of the game's.
class DamagedContent : public EngineTest {
protected:
    void Write(const std::string& file, std::string_view text) { Global<FileSystem>().Replace(Folder() / file, text); }
    std::filesystem::path Folder() const { return _scratch.Path() / "content"; }
    std::vector<std::string> Check() {
        Global<Content>().Open(Folder());
        std::vector<std::string> faults = Global<Content>().CheckAll();
        for (std::string& fault : Global<Content>().CheckNeeds()) faults.push_back(std::move(fault));
        return faults;
    }

private:
    TemporaryDirectory _scratch;
};

TEST_F(DamagedContent, WhatTheGameLoadsByNameMustBeThere) {
    Write("settings/palette.yaml", "type: Palette\ncolours: {ink: '#101820'}\n");
    std::filesystem::create_directories(Folder() / "scenes");
    EXPECT_THAT(Check(), IsSupersetOf({HasSubstr("content/scenes/: the game needs it"),
                                       HasSubstr("content/scenes/EntryPoint: the game needs it"),
                                       HasSubstr("content/templates/ProjectContext: the game needs it")}));
}

// Neither a pipe that nobody writes to nor an emptied sheet of texts gets past the check.
TEST_F(DamagedContent, APipeOrAnEmptiedSheetIsAFault) {
    std::filesystem::create_directories(Folder() / "templates");
    ASSERT_EQ(mkfifo((Folder() / "templates/pipe.yaml").c_str(), 0600), 0);
    Write("texts/emptied.csv", "");
    EXPECT_THAT(Check(),
                IsSupersetOf({HasSubstr("content/templates/pipe.yaml:1: not a plain file"),
                              HasSubstr("content/texts/emptied.csv:1: there are no texts, not even the header")}));
}

// The picture library keeps what it parsed of a picture without a size; under the sanitizers that must not end the
// check in a leak report instead of its fault.
TEST_F(DamagedContent, APictureWithoutASizeIsAFault) {
    Globals::Make<ISvgRasteriser, SvgRasteriser>();
    Write("icons/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=");
    EXPECT_THAT(Check(), Contains(HasSubstr("icons/broken.svg cannot be drawn")));
}

// What nothing reaches is reported unless it waits for a feature; and the waiting list cannot hold what is reached.
TEST_F(DamagedContent, ContentAndTypesThatNothingReachesAreReported) {
    Write("scenes/EntryPoint.yaml", "children: {Lamp: {like: templates/lamp}}\n");
    Write("templates/lamp.yaml", "Text: {}\n");
    Write("templates/forgotten.yaml", "Image: {}\n");
    Write("templates/raids/raider.yaml", "Text: {}\n");
    Check();
    const std::string page =
        "# Architecture\n\n## Waiting\n\n"
        "- raids: `templates/raids/`, `LocalizedLabel`\n"
        "- towers: `templates/lamp`, `templates/gone`, `NoSuchType`\n\n## Other\n- `Text`\n";
    const std::vector<std::string> report = ReportIdle(Global<Content>(), page, "page.md");
    EXPECT_THAT(report, Contains("content/templates/forgotten: nothing that the game needs leads here"));
    EXPECT_THAT(report, Not(Contains(HasSubstr("templates/lamp:"))));
    EXPECT_THAT(report, Not(Contains(HasSubstr("templates/raids/raider"))));
    EXPECT_THAT(report, Not(Contains(StartsWith("LocalizedLabel:"))));
    EXPECT_THAT(report, Not(Contains(StartsWith("Text:"))));
    EXPECT_THAT(report, Contains("Image: no content that the game needs makes it"));
    EXPECT_THAT(report,
                IsSupersetOf({"page.md:6: 'templates/lamp' is listed as idle, but it is reached or no longer there",
                              "page.md:6: 'templates/gone' is listed as idle, but it is reached or no longer there",
                              "page.md:6: 'NoSuchType' is listed as idle, but it is reached or no longer there"}));
}

} // namespace
} // namespace greenhold
