// Paths that are no regular file are not opened, and the failure says what they are (the
// parameter import and the admin tool show it; it used to be empty).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/File.h"
#include "tests/support/TempPath.h"

namespace {

TEST(ReadWholeFile, APathThatIsNoRegularFileIsNamedForWhatItIs) {
    const auto fifo = testsupport::TempPath("kinds.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto directory = testsupport::TempPath("kinds.directory");
    std::filesystem::create_directory(directory);
    const struct {
        std::string path;
        const char* error;
    } cases[] = {
        {fifo.string(), "Is a FIFO, not a regular file"},
        {directory.string(), "Is a directory"},
        {"/dev/null", "Is a device, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::FileContent content = platform::ReadWholeFile(c.path);
        EXPECT_FALSE(content.ok);
        EXPECT_TRUE(content.notRegular);
        EXPECT_EQ(content.error, c.error);
    }
    std::filesystem::remove(fifo);
    std::filesystem::remove(directory);
}

}  // namespace
