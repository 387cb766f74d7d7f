// Settings files that are not plain files, on the system's own kinds of special files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/SettingsFile.h"
#include "tests/support/TempPath.h"

namespace {

// A FIFO used to block the start-up for good and a link to /dev/zero ended it with
// std::bad_alloc; a missing file's box did not say which file was looked for.
TEST(SettingsFile, OnlyARegularFileUpToOneMegabyteIsReadAndEveryBoxNamesTheFile) {
    const auto fifo = testsupport::TempPath("fifo.spi");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto zero = testsupport::TempPath("zero.spi");
    std::filesystem::create_symlink("/dev/zero", zero);
    const auto large = testsupport::TempPath("large.spi");
    std::ofstream(large, std::ios::binary)
        << "key=" << app::kBuildNumber << "\ndeviceup=5\ndevicesimpleup=9\n"
        << std::string(app::kMaxSettingsFileSize, '#');
    const auto directory = testsupport::TempPath("directory.spi");
    std::filesystem::create_directory(directory);
    const struct {
        std::string path;
        std::string text;  // what the box says before the line naming the file
    } cases[] = {
        {fifo.string(), app::kNotARegularFileText},
        {zero.string(), app::kNotARegularFileText},
        {directory.string(), app::kNotARegularFileText},
        {large.string(), app::kTooLargeText},
        {"/nonexistent/dir/VOD6100.spi", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        app::AppSettings settings;
        settings.userEdition = false;
        app::DeviceLimits limits;
        std::vector<std::string> errors;
        app::LoadSettingsFile(c.path, settings, limits,
                              [&](const std::string& e) { errors.push_back(e); });
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_EQ(errors[0], c.text + "\n配置文件：" + c.path);
        EXPECT_FALSE(limits.limitsLoaded);
        EXPECT_EQ(limits.deviceup, 0);
    }
    for (const auto& path : {fifo, zero, large, directory}) std::filesystem::remove(path);
}

}  // namespace
