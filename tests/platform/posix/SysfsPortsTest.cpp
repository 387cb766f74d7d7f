/*
 * Builds a miniature sys and dev tree in a temporary folder and checks what DescribePortUnder
 * reports about the devices in it, so no real adapter is needed. SetUp writes the tree afresh for
 * each test and TearDown removes it. The tests pass the tree as the root, a device path as it
 * would read on a real system, and Stranger as the user. Where the access verdict matters, the
 * node's file mode is set first.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/SysfsPorts.h"
#include "tests/support/TempPath.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A small copy of what Linux shows for one USB serial adapter (ttyUSB0 behind an FTDI-style
// interface), one probed UART (ttyS0), one pseudo-terminal node and one by-id link.
class FakeSysfs : public ::testing::Test {
  protected:
    const fs::path root = testsupport::TempPath("sysfs");

    void SetUp() override {
        // An interrupted run may have left its tree behind, and creating a symlink that already
        // exists throws.
        fs::remove_all(root);
        const fs::path usb = root / "sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
        const fs::path tty = usb / "1-2:1.0/ttyUSB0/tty/ttyUSB0";
        fs::create_directories(tty);
        Write(usb / "idVendor", "0403\n");
        Write(usb / "idProduct", "6001\n");
        Write(usb / "manufacturer", "Acme Serial\n");
        Write(usb / "product", "USB-RS485 Cable\n");
        Write(usb / "serial", "AB12CD34\n");
        Write(usb / "1-2:1.0/ttyUSB0/latency_timer", "16\n");
        fs::create_directories(root / "sys/class/tty/ttyUSB0");
        // The link leads to the folder that holds latency_timer. The ids and names lie two levels
        // above it, in 1-2.
        fs::create_directory_symlink(usb / "1-2:1.0/ttyUSB0",
                                     root / "sys/class/tty/ttyUSB0/device");

        const fs::path uart = root / "sys/devices/platform/serial8250/tty/ttyS0";
        fs::create_directories(uart);
        Write(uart / "type", "4\n");
        // Here the class entry is itself the link, whereas ttyUSB0 has a real folder with a device
        // link inside.
        fs::create_directory_symlink(uart, root / "sys/class/tty/ttyS0");

        fs::create_directories(root / "dev/pts");
        fs::create_directories(root / "dev/serial/by-id");
        // Empty regular files take the place of device nodes, which only a privileged user could
        // create.
        for (const char* node : {"dev/ttyUSB0", "dev/ttyS0", "dev/pts/4"}) Write(root / node, "");
        // The target is relative to the link's own folder: two steps up from dev/serial/by-id is
        // dev, so it stays inside the tree. An absolute /dev/ttyUSB0 would lead to the machine's
        // own device.
        fs::create_symlink("../../ttyUSB0",
                           root / "dev/serial/by-id/usb-Acme_Serial_USB-RS485_AB12CD34-if00-port0");
    }
    void TearDown() override { fs::remove_all(root); }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next step.
    static void Write(const fs::path& file, const char* text) { std::ofstream(file) << text; }

    // A user who is neither the nodes' owner nor in their group.
    static UserIdentity Stranger() {
        // Adding one also keeps this user from being the superuser: when the tests run as root the
        // id is 1, and the mode bits still decide.
        return {static_cast<unsigned>(geteuid()) + 1, {static_cast<unsigned>(getegid()) + 1}};
    }
};

TEST_F(FakeSysfs, UsbAdapterNamesItselfAndItsStableName) {
    // 0660 gives others nothing but lets the group in, so access is refused and joining the group
    // is the fix.
    fs::permissions(root / "dev/ttyUSB0", fs::perms(0660));
    const PortDetails usb = DescribePortUnder(root, "/dev/ttyUSB0", Stranger());
    EXPECT_TRUE(usb.exists);
    EXPECT_EQ(usb.kind, "USB serial adapter");
    EXPECT_EQ(usb.vendorId, "0403");
    EXPECT_EQ(usb.productId, "6001");
    // The files end in a newline, which must not appear in the values.
    EXPECT_EQ(usb.manufacturer, "Acme Serial");
    EXPECT_EQ(usb.product, "USB-RS485 Cable");
    EXPECT_EQ(usb.serialNumber, "AB12CD34");
    // The name is given as on the described system, without the temporary root in front.
    EXPECT_EQ(usb.byIdName, "/dev/serial/by-id/usb-Acme_Serial_USB-RS485_AB12CD34-if00-port0");
    EXPECT_EQ(usb.latencyTimerMs, 16);
    EXPECT_TRUE(usb.access.known);
    EXPECT_FALSE(usb.access.mayOpen);
    EXPECT_NE(usb.access.fix.find("usermod -aG"), std::string::npos) << usb.access.fix;
}

TEST_F(FakeSysfs, ByIdNameInTheMapLeadsToTheAdapter) {
    const std::string byId = "/dev/serial/by-id/usb-Acme_Serial_USB-RS485_AB12CD34-if00-port0";
    const PortDetails usb = DescribePortUnder(root, byId, Stranger());
    EXPECT_TRUE(usb.exists);
    // The number is stored only with ttyUSB0's adapter, so the link must have been followed, while
    // byIdName still gives the link's own path.
    EXPECT_EQ(usb.serialNumber, "AB12CD34");
    EXPECT_EQ(usb.byIdName, byId);
}

TEST_F(FakeSysfs, PseudoTerminalUartAndMissingDevice) {
    // The stranger falls into the others class, whose 6 grants both reading and writing.
    fs::permissions(root / "dev/pts/4", fs::perms(0666));
    const PortDetails pty = DescribePortUnder(root, "/dev/pts/4", Stranger());
    EXPECT_EQ(pty.kind, "pseudo-terminal");
    EXPECT_TRUE(pty.byIdName.empty());
    EXPECT_TRUE(pty.access.mayOpen);

    const PortDetails uart = DescribePortUnder(root, "/dev/ttyS0", Stranger());
    EXPECT_EQ(uart.kind, "serial port (UART)");
    EXPECT_TRUE(uart.vendorId.empty());
    EXPECT_FALSE(uart.latencyTimerMs.has_value());

    const PortDetails missing = DescribePortUnder(root, "/dev/ttyUSB7", Stranger());
    EXPECT_FALSE(missing.exists);
    // Without a node there are no permissions to judge, so the verdict is unknown rather than a
    // refusal.
    EXPECT_FALSE(missing.access.known);
}

}  // namespace
}  // namespace platform
