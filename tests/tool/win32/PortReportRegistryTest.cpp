// --list-ports on Windows, from the registry as the system and the FTDI driver write it: the
// serial-port key's COM list in its order, and each FTDI adapter's ids and latency timer with
// the advice a Windows user can follow. Writes the registry, so only where
// RAZ_TEST_OWN_REGISTRY says it is a throwaway one (scripts/test-windows).

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "apps/tool/PortReport.h"
#include "tests/support/win32/TestRegistry.h"

namespace {

TEST(PortReportRegistry, ListsTheRegistrysPortsWithEachFtdiAdaptersLatencyTimer) {
    if (!testsupport::OwnRegistry()) GTEST_SKIP() << testsupport::kOwnRegistryOnly;
    testsupport::ClearFtdiBus();
    // Values in the order the key lists them (Wine lists them by name); the COM numbers are
    // not in order.
    ASSERT_TRUE(testsupport::WriteSerialCommKey({{L"\\Device\\Serial0", REG_SZ, L"COM1"},
                                                 {L"\\Device\\VCP0", REG_SZ, L"COM5"},
                                                 {L"\\Device\\VCP1", REG_SZ, L"COM3"}}));
    ASSERT_TRUE(testsupport::WriteFtdiInstance(L"VID_0403+PID_6001+A10KZ3A", L"0000", L"COM3", 16));
    ASSERT_TRUE(testsupport::WriteFtdiInstance(L"VID_0403+PID_6015+DQ00X1A", L"0000", L"COM5", 1));

    const std::string report =
        tool::PortReport(platform::ListSerialPorts(), platform::DescribePort, {});
    testsupport::ClearFtdiBus();
    EXPECT_EQ(report,
              "COM1  \\\\.\\COM1\n"
              "    no description from the system\n"
              "    may open: not known here\n"
              "COM5  \\\\.\\COM5\n"
              "    USB serial adapter (FTDI driver): (no product name) [USB 0403:6015], serial "
              "number DQ00X1\n"
              "    latency timer: 1 ms\n"
              "    may open: not known here\n"
              "COM3  \\\\.\\COM3\n"
              "    USB serial adapter (FTDI driver): (no product name) [USB 0403:6001], serial "
              "number A10KZ3\n"
              "    latency timer: 16 ms (above 1 ms: every answer may come that much later; set "
              "it to 1 in the Device Manager: the port's Properties, Port Settings, Advanced, "
              "Latency Timer (msec); see the README)\n"
              "    may open: not known here\n");
}

}  // namespace
