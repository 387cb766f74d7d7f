#include <gtest/gtest.h>

#include <map>
#include <string>

#include "apps/tool/PortReport.h"

namespace {

platform::PortDetails Usb() {
    platform::PortDetails d;
    d.exists = true;
    d.kind = "USB serial adapter";
    d.vendorId = "0403";
    d.productId = "6001";
    d.manufacturer = "Acme Serial";
    d.product = "USB-RS485 Cable";
    d.serialNumber = "AB12CD34";
    d.byIdName = "/dev/serial/by-id/usb-Acme_Serial_USB-RS485_AB12CD34-if00-port0";
    d.latencyTimerMs = 16;
    d.access = {true, false,
                "the device belongs to group dialout (mode 0660) and the user is not in it",
                "sudo usermod -aG dialout $USER, then log out and in again"};
    return d;
}

platform::PortDetails Pty() {
    platform::PortDetails d;
    d.exists = true;
    d.kind = "pseudo-terminal";
    d.access = {true, true, "", ""};
    return d;
}

TEST(PortReport, ExplainsEachPortAndTheIgnoredMapEntries) {
    const std::map<std::string, platform::PortDetails> machine{
        {"/dev/ttyUSB0", Usb()}, {"/dev/pts/4", Pty()}, {"/dev/ttyUSB9", {}}};
    const std::string report = tool::PortReport(
        {{9, "/dev/pts/4"}, {33, "/dev/ttyUSB0"}, {40, "/dev/ttyUSB9"}},
        [&](const std::string& device) { return machine.at(device); }, {"COM=/dev/x", "COM5"});
    // The advice after a timer above 1 ms is the system's own (the Windows registry test pins
    // its text there).
    const std::string latency =
        "    latency timer: 16 ms (above 1 ms: every answer may come that much later; " +
        platform::LatencyTimerAdvice() + ")\n";
    EXPECT_EQ(report,
              "COM9  /dev/pts/4\n"
              "    pseudo-terminal\n"
              "    may open: yes\n"
              "COM33  /dev/ttyUSB0\n"
              "    USB serial adapter: Acme Serial USB-RS485 Cable [USB 0403:6001], serial number "
              "AB12CD34\n"
              "    stable name: /dev/serial/by-id/usb-Acme_Serial_USB-RS485_AB12CD34-if00-port0\n" +
                  latency +
                  "    may open: no, the device belongs to group dialout (mode 0660) and the user "
                  "is not in it; fix: sudo usermod -aG dialout $USER, then log out and in again\n"
                  "COM40  /dev/ttyUSB9\n"
                  "    no description from the system\n"
                  "    the device does not exist (unplugged, or a wrong map entry)\n"
                  "Ignored entries of RAZ6100_PORTS (the form is COMn=device):\n"
                  "    \"COM=/dev/x\"\n"
                  "    \"COM5\"\n");
}

TEST(PortReport, SaysSoWhenThereIsNoPort) {
    EXPECT_EQ(tool::PortReport({}, platform::DescribePort, {}), "No serial ports found.\n");
}

}  // namespace
