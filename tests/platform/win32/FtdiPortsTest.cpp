// FTDI adapters as the driver records them in the registry's device enumeration: the ids in a
// device id, and the COM port's ids and latency timer found among several adapters, instances
// and stale keys. The registry cases write the keys themselves, so they run only where
// RAZ_TEST_OWN_REGISTRY says the registry is a throwaway one (scripts/test-windows).

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/PortDetails.h"
#include "platform/win32/FtdiPorts.h"
#include "tests/support/win32/TestRegistry.h"

namespace platform::win32 {
namespace {

TEST(FtdiPorts, DeviceIdsGiveTheUsbIdsAndTheSerialNumberWithoutThePortLetter) {
    struct Case {
        const wchar_t* deviceId;
        const char* vendorId;
        const char* productId;
        const char* serialNumber;
    };
    const Case cases[] = {
        {L"VID_0403+PID_6001+A10KZ3A", "0403", "6001", "A10KZ3"},
        {L"VID_0403+PID_6010+FT4ZQ1B", "0403", "6010", "FT4ZQ1"},
        {L"VID_0403+PID_6015+5&2F3D1A2&0&2", "0403", "6015", ""},  // no serial: a bus place
        {L"VID_0403+PID_6001+A", "0403", "6001", ""},
        {L"VID_0403+PID_6001", "0403", "6001", ""},
        {L"VID_0403+PID_6001X", "", "", ""},
        {L"USB\\VID_0403", "", "", ""},
        {L"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.deviceId)));
        const FtdiPort port = FtdiPortFromDeviceId(c.deviceId);
        EXPECT_EQ(port.vendorId, c.vendorId);
        EXPECT_EQ(port.productId, c.productId);
        EXPECT_EQ(port.serialNumber, c.serialNumber);
        EXPECT_EQ(port.latencyTimerMs, std::nullopt);
    }
}

class FtdiRegistryTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!testsupport::OwnRegistry()) GTEST_SKIP() << testsupport::kOwnRegistryOnly;
        testsupport::ClearFtdiBus();
    }
    void TearDown() override {
        if (testsupport::OwnRegistry()) testsupport::ClearFtdiBus();
    }
};

TEST_F(FtdiRegistryTest, EachComPortFindsItsAdapterAndLatencyTimer) {
    using testsupport::WriteFtdiInstance;
    // A single adapter at the default 16 ms, a two-port adapter (one port set to 1 ms, one
    // with no timer stored), and a stale instance whose name was later given to another port.
    ASSERT_TRUE(WriteFtdiInstance(L"VID_0403+PID_6001+A10KZ3A", L"0000", L"COM3", 16));
    ASSERT_TRUE(WriteFtdiInstance(L"VID_0403+PID_6010+FT4ZQ1A", L"0000", L"COM5", 1));
    ASSERT_TRUE(WriteFtdiInstance(L"VID_0403+PID_6010+FT4ZQ1B", L"0000", L"com6", std::nullopt));
    ASSERT_TRUE(WriteFtdiInstance(L"VID_0403+PID_6015+DQ00X1A", L"0000", L"COM11", 300));

    const std::optional<FtdiPort> com3 = FindFtdiPort(3);
    ASSERT_TRUE(com3);
    EXPECT_EQ(com3->vendorId, "0403");
    EXPECT_EQ(com3->productId, "6001");
    EXPECT_EQ(com3->serialNumber, "A10KZ3");
    EXPECT_EQ(com3->latencyTimerMs, 16);

    struct Case {
        int comNumber;
        bool found;
        std::optional<int> latencyMs;
        const char* serialNumber;
    };
    const Case cases[] = {
        {5, true, 1, "FT4ZQ1"},
        {6, true, std::nullopt, "FT4ZQ1"},   // names compared as Windows does: "com6" is COM6
        {11, true, std::nullopt, "DQ00X1"},  // 300 ms is no timer the driver has
        {1, false, std::nullopt, ""},        // a port of another driver
        {33, false, std::nullopt, ""},       // only "COM33x" is there
    };
    ASSERT_TRUE(WriteFtdiInstance(L"VID_0403+PID_6001+A10KZ3A", L"0001", L"COM33x", 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comNumber);
        const std::optional<FtdiPort> port = FindFtdiPort(c.comNumber);
        ASSERT_EQ(port.has_value(), c.found);
        if (!port) continue;
        EXPECT_EQ(port->latencyTimerMs, c.latencyMs);
        EXPECT_EQ(port->serialNumber, c.serialNumber);
    }
}

TEST_F(FtdiRegistryTest, DescribedPortsCarryTheAdapterOnlyForItsOwnComName) {
    ASSERT_TRUE(testsupport::WriteFtdiInstance(L"VID_0403+PID_6001+A10KZ3A", L"0000", L"COM3", 16));
    const PortDetails adapter = DescribePort("\\\\.\\COM3");
    EXPECT_TRUE(adapter.exists);
    EXPECT_EQ(adapter.kind, "USB serial adapter (FTDI driver)");
    EXPECT_EQ(adapter.vendorId, "0403");
    EXPECT_EQ(adapter.serialNumber, "A10KZ3");
    EXPECT_EQ(adapter.latencyTimerMs, 16);
    for (const char* other : {"\\\\.\\COM4", "\\\\.\\COM3x", "COM3", ""}) {
        SCOPED_TRACE(other);
        const PortDetails details = DescribePort(other);
        EXPECT_EQ(details.kind, "");
        EXPECT_EQ(details.latencyTimerMs, std::nullopt);
    }
}

TEST_F(FtdiRegistryTest, NoDriverKeyMeansNoAdapter) {
    EXPECT_EQ(FindFtdiPort(3), std::nullopt);
}

}  // namespace
}  // namespace platform::win32
