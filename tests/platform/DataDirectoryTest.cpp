#include "platform/DataDirectory.h"

#include <gmock/gmock.h>

namespace greenhold {
namespace {

TEST(DataDirectory, ServesOneGameAtATime) {
    const TemporaryDirectory folder;
    const auto claim = [&] { DataDirectory(folder.Path() / "new/data"); };
    {
        const DataDirectory first(folder.Path() / "new/data");
        EXPECT_THAT(claim, testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("already running")));
    }
    EXPECT_NO_THROW(claim());
}

} // namespace
} // namespace greenhold
