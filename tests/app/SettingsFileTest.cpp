/*
 * Writes small settings texts to temporary files, loads them through app::LoadSettingsFile and
 * checks the settings, limits and error messages that come back. Most tests go through LoadText,
 * which returns these three together as a Loaded; the test with a Chinese folder name calls the
 * loader itself because the path is what it checks. A text needs a key line matching
 * app::kBuildNumber and non-zero limits to load without an error, so the tests build that line
 * from the constant. The last test covers the number parsing alone, without a file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/SettingsFile.h"
#include "platform/CodePage936.h"
#include "platform/HostName.h"
#include "tests/support/TempPath.h"

namespace {

// One load's complete outcome. Errors are kept in the order the loader reported them, so a test
// can check both how many came and which.
struct Loaded {
    app::AppSettings settings;
    app::DeviceLimits limits;
    std::vector<std::string> errors;
};

// The edition has to be set before the load, since the loader decides by it whether to read the
// file at all. The other fields keep their defaults, so a value the text doesn't set shows up as
// whatever the loader or the default left there.
Loaded LoadText(const std::string& text, bool userEdition = false) {
    const auto path = testsupport::TempPath("settings.spi");
    // Binary mode keeps the CR and LF bytes exactly as the test wrote them. The stream is a
    // temporary, destroyed at the end of this statement, so the text is flushed and the file
    // closed before the loader opens it.
    std::ofstream(path, std::ios::binary) << text;
    Loaded out;
    out.settings.userEdition = userEdition;
    app::LoadSettingsFile(path.string(), out.settings, out.limits,
                          [&](const std::string& e) { out.errors.push_back(e); });
    std::filesystem::remove(path);
    return out;
}

TEST(SettingsFile, LinesKeysAndValuesFollowTheFileRules) {
    const std::string key = "key=" + std::to_string(app::kBuildNumber);
    const struct {
        const char* name;
        std::string text;
        int deviceup;
        std::string mip;
        std::uint16_t restoreGuard = app::kDefaultRestoreGuard;
    } cases[] = {
        {"CR LF", key + "\r\ndeviceup=500\r\ndevicesimpleup=9\r\nmip=10.0.0.1\r\n", 500,
         "10.0.0.1"},
        {"LF", key + "\ndeviceup=500\ndevicesimpleup=9\nmip=10.0.0.1\n", 500, "10.0.0.1"},
        {"CR", key + "\rdeviceup=500\rdevicesimpleup=9\rmip=10.0.0.1", 500, "10.0.0.1"},
        {"later = belongs to the value", key + "\ndeviceup=5\ndevicesimpleup=9\nmip=a=b\n", 5,
         "a=b"},
        {"empty key and empty value ignored",
         key + "\n=7\ndeviceup=\ndeviceup=8\ndevicesimpleup=9\n", 8, ""},
        {"no = ignored; repeat overwrites",
         key + "\ndeviceup 3\ndeviceup=1\ndeviceup=2\ndevicesimpleup=9", 2, ""},
        {"case matters; untrimmed",
         key + "\nDeviceup=4\n deviceup=4\ndeviceup= 12x\ndevicesimpleup=9", 12, ""},
        {"not a number gives 0 then zero-limit error", key + "\ndeviceup=abc\ndevicesimpleup=9", 0,
         ""},
        {"restoreguard: four hex digits, high byte first, either case",
         key + "\nrestoreguard=12aB\ndeviceup=5\ndevicesimpleup=9", 5, "", 0x12AB},
        {"restoreguard: anything but four hex digits keeps the value before",
         key + "\nrestoreguard=5AA5\nrestoreguard=5A5\nrestoreguard= 5A5\nrestoreguard=0x5A\n"
               "restoreguard=5AA5A\nrestoreguard=G000\ndeviceup=5\ndevicesimpleup=9",
         5, "", 0x5AA5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = LoadText(c.text);
        EXPECT_EQ(l.limits.deviceup, c.deviceup);
        EXPECT_EQ(l.settings.mip, c.mip);
        EXPECT_EQ(l.settings.restoreGuard, c.restoreGuard);
        // Each row sets devicesimpleup to 9, so deviceup alone decides here: "abc" reads as 0,
        // which leaves the limits unloaded and gives exactly one error.
        EXPECT_EQ(l.limits.limitsLoaded, c.deviceup != 0);
        EXPECT_EQ(l.errors.size(), c.deviceup != 0 ? 0U : 1U);
    }
}

// The factory database's file (code page 936 in the file, UTF-8 inside) and the department
// allowed to upload, which stays unset without its line.
TEST(SettingsFile, FactoryDatabaseAndUploadDepartment) {
    const std::string key = "key=" + std::to_string(app::kBuildNumber) + "\ndeviceup=5\n";
    const Loaded named =
        LoadText(key + "factorydb=" + platform::Utf8ToGbk("/数据/factory.db") + "\nuploaddept=7");
    EXPECT_EQ(named.settings.factoryDb, "/数据/factory.db");
    EXPECT_EQ(named.settings.uploadDepartment, 7);
    const Loaded unnamed = LoadText(key);
    EXPECT_EQ(unnamed.settings.factoryDb, "");
    EXPECT_FALSE(unnamed.settings.uploadDepartment.has_value());
    // A key that holds no department number names none: it must not read as department 0,
    // the department of an order without "部门编号".
    for (const char* line : {"uploaddept=", "uploaddept= ", "uploaddept=abc", "uploaddept=7x",
                             "uploaddept=7\nuploaddept=x"}) {
        SCOPED_TRACE(line);
        // In the last text the bad second line clears the 7 set before it, whereas a malformed
        // restoreguard keeps the earlier value. Parsing is also stricter than for deviceup: "7x"
        // names no department, while "deviceup= 12x" gives 12.
        EXPECT_FALSE(LoadText(key + line).settings.uploadDepartment.has_value());
    }
    // Blanks around the digits are accepted; only other characters spoil the number.
    EXPECT_EQ(LoadText(key + "uploaddept= 12 ").settings.uploadDepartment, 12);
}

// The station's name goes with every upload: the key's value, or the computer's name.
TEST(SettingsFile, StationIsNamedOrTheComputersName) {
    const std::string key = "key=" + std::to_string(app::kBuildNumber) + "\ndeviceup=5\n";
    EXPECT_EQ(LoadText(key + "station=" + platform::Utf8ToGbk("三号线-2")).settings.station,
              "三号线-2");
    const std::string host = platform::HostName();
    // Without this check, the comparisons below could pass with both names empty.
    EXPECT_FALSE(host.empty());
    EXPECT_EQ(LoadText(key).settings.station, host);
    EXPECT_EQ(LoadText("").settings.station, host) << "a file failing its key check";
    EXPECT_EQ(LoadText(key + "station=", true).settings.station, "") << "the user edition";
}

TEST(SettingsFile, KeyMismatchAndZeroLimitsKeepTheValuesReadButFailTheLimits) {
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"missing key", "deviceup=500\ndevicesimpleup=9\nvip=host", app::kKeyMismatchText},
        {"other key", "key=1\ndeviceup=500\ndevicesimpleup=9\nvip=host", app::kKeyMismatchText},
        {"zero simple limit",
         "key=" + std::to_string(app::kBuildNumber) + "\ndeviceup=500\ndevicesimpleup=0\nvip=host",
         app::kZeroLimitText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = LoadText(c.text);
        EXPECT_FALSE(l.limits.limitsLoaded);
        // Stops the test here on a wrong count, because the next line reads errors[0].
        ASSERT_EQ(l.errors.size(), 1U);
        EXPECT_EQ(l.errors[0], c.error);
        EXPECT_EQ(l.limits.deviceup, 500);
        EXPECT_EQ(l.settings.vip, "host");
    }
}

// The text has a wrong key and values unlike the expected ones, so reading any of it would show as
// an error or a changed field. The accepted versions then run from 0 to 32767.
TEST(SettingsFile, UserEditionNeverReadsTheFileAndAcceptsEveryVersion) {
    const Loaded l = LoadText("key=1\ndeviceup=5\nmip=x\nrestoreguard=1234", true);
    EXPECT_TRUE(l.errors.empty());
    EXPECT_TRUE(l.limits.limitsLoaded);
    EXPECT_EQ(l.limits.deviceup, 32767);
    EXPECT_EQ(l.limits.devicesimpleup, 32767);
    EXPECT_EQ(l.limits.devicedown, 0);
    EXPECT_EQ(l.settings.mip, "");
    EXPECT_EQ(l.settings.restoreGuard, 0xA55A);
}

TEST(SettingsFile, AFileOfExactlyOneMegabyteIsRead) {
    std::string text =
        "key=" + std::to_string(app::kBuildNumber) + "\ndeviceup=5\ndevicesimpleup=9\n";
    // The padding follows the last line break and holds no '=', so it forms one long line that is
    // ignored. The size limit is inclusive: a file of exactly kMaxSettingsFileSize bytes still
    // loads.
    text.resize(app::kMaxSettingsFileSize, '#');
    const Loaded l = LoadText(text);
    EXPECT_TRUE(l.errors.empty());
    EXPECT_TRUE(l.limits.limitsLoaded);
    EXPECT_EQ(l.limits.deviceup, 5);
}

// The program's paths are UTF-8; on Windows a narrow file function would read them in the ANSI
// code page and miss a folder whose name is Chinese.
TEST(SettingsFile, IsReadFromAFolderWithAChineseName) {
    const std::filesystem::path folder = testsupport::TempPath("") / u8"生产设置";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "VOD6100.spi";
    std::ofstream(file, std::ios::binary)
        << "key=" << app::kBuildNumber << "\ndeviceup=700\ndevicesimpleup=9\n";
    const std::u8string utf8Path = file.u8string();

    app::AppSettings settings;
    settings.userEdition = false;
    app::DeviceLimits limits;
    std::vector<std::string> errors;
    // The UTF-8 bytes are copied unchanged into a std::string; file.string() could convert them to
    // the ANSI code page on Windows.
    app::LoadSettingsFile(std::string(utf8Path.begin(), utf8Path.end()), settings, limits,
                          [&](const std::string& e) { errors.push_back(e); });
    std::filesystem::remove_all(folder);

    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(limits.limitsLoaded);
    EXPECT_EQ(limits.deviceup, 700);
}

TEST(SettingsFile, LeadingIntegerReadsSignAndDigitsOnly) {
    EXPECT_EQ(app::LeadingInteger("  -12abc"), -12);
    EXPECT_EQ(app::LeadingInteger("+7"), 7);
    EXPECT_EQ(app::LeadingInteger("x7"), 0);
    EXPECT_EQ(app::LeadingInteger(""), 0);
    // A number too large for int stops at the maximum, 2147483647, instead of wrapping round.
    EXPECT_EQ(app::LeadingInteger("99999999999999999999"), 2147483647);
}

}  // namespace
