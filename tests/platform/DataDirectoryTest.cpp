/*
 * Checks who may use a data folder by constructing DataDirectory objects inside temporary folders.
 * Construction is the whole check: it either succeeds or throws std::runtime_error, whose message
 * tells a folder in use from one holding other files.
 */
#include "platform/DataDirectory.h"

#include <gmock/gmock.h>

namespace greenhold {
namespace {

TEST(DataDirectory, ServesOneGameAtATime) {
    const TemporaryDirectory folder;
    // The temporary dies at the end of its statement, so a successful claim is given up at once
    // and blocks nothing after it.
    const auto claim = [&] { DataDirectory(folder.Path() / "new/data"); };
    {
        // Holds the folder until the inner block closes, which is what lets the later claim
        // succeed.
        const DataDirectory first(folder.Path() / "new/data");
        EXPECT_THAT(claim, testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("already running")));
    }
    EXPECT_NO_THROW(claim());
}

// Only a folder that is new, empty or the game's own is written into: not the root, not someone's documents.
TEST(DataDirectory, RefusesAFolderThatHoldsOthersFiles) {
    const TemporaryDirectory folder;
    std::filesystem::create_directories(folder.Path() / "ours/saves");
    std::filesystem::create_directories(folder.Path() / "empty");
    std::filesystem::create_directories(folder.Path() / "theirs/photos");
    EXPECT_NO_THROW(DataDirectory(folder.Path() / "ours"));
    EXPECT_NO_THROW(DataDirectory(folder.Path() / "empty"));
    EXPECT_NO_THROW(DataDirectory(folder.Path() / "new"));
    const auto refused = testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("other files"));
    EXPECT_THAT([&] { DataDirectory(folder.Path() / "theirs"); }, refused);
    EXPECT_THAT([] { DataDirectory("/"); }, refused);
    // A refusal must also leave the folder as it was, with nothing created in it.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "theirs/saves"));
}

} // namespace
} // namespace greenhold
