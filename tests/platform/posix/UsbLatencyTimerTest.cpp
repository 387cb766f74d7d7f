// The adapter's latency timer read from a sysfs tree laid out as Linux lays it out.

#include "platform/posix/UsbLatencyTimer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/TempPath.h"

namespace platform::posix {
namespace {

namespace fs = std::filesystem;

// A fake /sys and /dev: ttyUSB0 an FTDI adapter whose port node holds the timer, reached
// through class/tty/ttyUSB0/device as in sysfs; ttyUSB1 one with an unreadable value; ttyS0 a
// UART without a timer; a by-id link in /dev for the adapter.
class UsbLatencyTimerTest : public testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(root_);
        AddPort("ttyUSB0", "usb1/1-1/1-1:1.0/ttyUSB0", "16\n");
        AddPort("ttyUSB1", "usb1/1-2/1-2:1.0/ttyUSB1", "fast\n");
        AddPort("ttyS0", "platform/serial8250/tty/ttyS0", std::nullopt);
        fs::create_directories(root_ / "dev" / "serial" / "by-id");
        std::ofstream(root_ / "dev" / "ttyUSB0");
        fs::create_symlink("../../ttyUSB0", root_ / "dev" / "serial" / "by-id" / "usb-FTDI-if00");
    }
    void TearDown() override { fs::remove_all(root_); }

    void AddPort(const std::string& name, const std::string& node,
                 const std::optional<std::string>& timer) {
        const fs::path nodeDir = root_ / "sys" / "devices" / node;
        fs::create_directories(nodeDir);
        if (timer) std::ofstream(nodeDir / "latency_timer") << *timer;
        const fs::path classDir = root_ / "sys" / "class" / "tty" / name;
        fs::create_directories(classDir);
        fs::create_directory_symlink(nodeDir, classDir / "device");
    }

    std::optional<int> TimerOf(const std::string& device) {
        return UsbLatencyTimerMs(device, root_ / "sys");
    }
    void SetTimer(const std::string& value) {
        std::ofstream(root_ / "sys" / "devices" / "usb1/1-1/1-1:1.0/ttyUSB0" / "latency_timer")
            << value;
    }

    fs::path root_ = testsupport::TempPath("fake_sysfs");
};

TEST_F(UsbLatencyTimerTest, ReadsTheTimerWhereTheAdapterHasOne) {
    const struct {
        std::string device;
        std::optional<int> timer;
    } cases[] = {
        {"/dev/ttyUSB0", 16},
        {(root_ / "dev" / "serial" / "by-id" / "usb-FTDI-if00").string(), 16},
        {"/dev/ttyUSB1", std::nullopt},  // not a number
        {"/dev/ttyS0", std::nullopt},    // a UART has no timer
        {"/dev/ttyUSB7", std::nullopt},  // no such port
        {"/dev/pts/3", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(TimerOf(c.device), c.timer);
    }
}

TEST_F(UsbLatencyTimerTest, ShowsTheTimerAsItIsNow) {
    SetTimer("1\n");
    EXPECT_EQ(TimerOf("/dev/ttyUSB0"), 1);
    SetTimer("255");
    EXPECT_EQ(TimerOf("/dev/ttyUSB0"), 255);
}

}  // namespace
}  // namespace platform::posix
