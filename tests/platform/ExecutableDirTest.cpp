/*
 * Checks that ExecutableDirectory gives the absolute path of the test program's folder, without a
 * trailing separator and whatever the current directory is.
 */
#include "platform/ExecutableDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace {

TEST(ExecutableDirectory, IsTheTestProgramsFolder) {
    const std::string directory = ExecutableDirectory();
    // Stops the test here, since back() on an empty string is undefined.
    ASSERT_FALSE(directory.empty());
    EXPECT_NE(directory.back(), '/');
    EXPECT_NE(directory.back(), '\\');
    EXPECT_TRUE(std::filesystem::path(directory).is_absolute());
    EXPECT_TRUE(std::filesystem::equivalent(directory, RAZ_TEST_BINARY_DIR));
}

TEST(ExecutableDirectory, DoesNotDependOnTheCurrentDirectory) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    const std::string directory = ExecutableDirectory();
    // Restored before the check, because the current directory belongs to the whole process and
    // later tests would inherit it.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::equivalent(directory, RAZ_TEST_BINARY_DIR));
}

}  // namespace
}  // namespace platform
