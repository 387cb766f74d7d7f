// The port list from the system's serial-port registry key. The test writes the key itself, so
// it runs only where RAZ_TEST_OWN_REGISTRY says the registry is a throwaway one: scripts/
// test-windows sets it for its Wine prefix. The key is volatile, as the system's own is, and
// its parent accepts no other kind.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/SerialPorts.h"

namespace platform {
namespace {

constexpr wchar_t kDeviceMapKey[] = L"Hardware\\DeviceMap";
constexpr wchar_t kSerialCommName[] = L"SerialComm";

struct RegistryValue {
    const wchar_t* name;
    DWORD type;
    std::wstring text;  // REG_SZ data; other types store the number 5
};

// Port names in index order, with values between them that a listing skips.
const RegistryValue kValues[] = {
    {L"\\Device\\Serial0", REG_SZ, L"COM7"}, {L"\\Device\\Other", REG_DWORD, L""},
    {L"\\Device\\Broken", REG_SZ, L"COM"},   {L"\\Device\\Serial1", REG_SZ, L"COM12"},
    {L"\\Device\\Serial2", REG_SZ, L"COM3"},
};

bool SetValue(HKEY key, const RegistryValue& value) {
    const DWORD number = 5;
    const BYTE* data = reinterpret_cast<const BYTE*>(&number);
    DWORD size = sizeof(number);
    if (value.type == REG_SZ) {
        data = reinterpret_cast<const BYTE*>(value.text.c_str());
        size = static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t));
    }
    return RegSetValueExW(key, value.name, 0, value.type, data, size) == ERROR_SUCCESS;
}

// Replaces the serial-port key with kValues; false when the registry refuses.
bool WriteSerialCommKey() {
    HKEY deviceMap = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceMapKey, 0, KEY_ALL_ACCESS, &deviceMap) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegDeleteKeyW(deviceMap, kSerialCommName);
    HKEY key = nullptr;
    bool written = RegCreateKeyExW(deviceMap, kSerialCommName, 0, nullptr, REG_OPTION_VOLATILE,
                                   KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS;
    for (const RegistryValue& value : kValues) {
        written = written && SetValue(key, value);
    }
    if (key != nullptr) RegCloseKey(key);
    RegCloseKey(deviceMap);
    return written;
}

TEST(SerialPortRegistry, ListsThePortsOfTheKeyInItsOrder) {
    if (std::getenv("RAZ_TEST_OWN_REGISTRY") == nullptr) {
        GTEST_SKIP() << "writes the system's serial-port key: only with RAZ_TEST_OWN_REGISTRY "
                        "(scripts/test-windows sets it for its throwaway Wine prefix)";
    }
    ASSERT_TRUE(WriteSerialCommKey());
    const std::vector<SerialPortEntry> expected = {
        {7, "\\\\.\\COM7"}, {12, "\\\\.\\COM12"}, {3, "\\\\.\\COM3"}};
    EXPECT_EQ(ListSerialPorts(), expected);
    EXPECT_EQ(DeviceForPort(12), "\\\\.\\COM12");
    EXPECT_EQ(DeviceForPort(99), std::nullopt);
}

}  // namespace
}  // namespace platform
