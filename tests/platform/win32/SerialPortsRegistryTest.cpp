// The port list from the system's serial-port registry key. The test writes the key itself, so
// it runs only where RAZ_TEST_OWN_REGISTRY says the registry is a throwaway one: scripts/
// test-windows sets it for its Wine prefix.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SerialPorts.h"
#include "tests/support/win32/TestRegistry.h"

namespace platform {
namespace {

using testsupport::RegistryValue;

// Port names in index order, with values between them that a listing skips.
const std::vector<RegistryValue> kValues = {
    {L"\\Device\\Serial0", REG_SZ, L"COM7"}, {L"\\Device\\Other", REG_DWORD, L"", 5},
    {L"\\Device\\Broken", REG_SZ, L"COM"},   {L"\\Device\\Serial1", REG_SZ, L"COM12"},
    {L"\\Device\\Serial2", REG_SZ, L"COM3"},
};

TEST(SerialPortRegistry, ListsThePortsOfTheKeyInItsOrder) {
    if (!testsupport::OwnRegistry()) GTEST_SKIP() << testsupport::kOwnRegistryOnly;
    ASSERT_TRUE(testsupport::WriteSerialCommKey(kValues));
    const std::vector<SerialPortEntry> expected = {
        {7, "\\\\.\\COM7"}, {12, "\\\\.\\COM12"}, {3, "\\\\.\\COM3"}};
    EXPECT_EQ(ListSerialPorts(), expected);
    EXPECT_EQ(DeviceForPort(12), "\\\\.\\COM12");
    EXPECT_EQ(DeviceForPort(99), std::nullopt);
}

}  // namespace
}  // namespace platform
