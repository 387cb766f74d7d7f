#pragma once
// Writes the registry keys the port listing reads, for tests that run only where
// RAZ_TEST_OWN_REGISTRY says the registry is a throwaway one (scripts/test-windows sets it for
// its Wine prefix): the serial-port key, volatile as the system's own is (its parent accepts no
// other kind), and the FTDI driver's keys in the device enumeration.

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

inline bool OwnRegistry() {
    return std::getenv("RAZ_TEST_OWN_REGISTRY") != nullptr;
}

inline constexpr const char* kOwnRegistryOnly =
    "writes the system's registry: only with RAZ_TEST_OWN_REGISTRY (scripts/test-windows sets it "
    "for its throwaway Wine prefix)";

struct RegistryValue {
    std::wstring name;
    DWORD type;
    std::wstring text;  // REG_SZ data; other types store `number`
    DWORD number = 0;
};

inline bool SetValue(HKEY key, const RegistryValue& value) {
    const BYTE* data = reinterpret_cast<const BYTE*>(&value.number);
    DWORD size = sizeof(value.number);
    if (value.type == REG_SZ) {
        data = reinterpret_cast<const BYTE*>(value.text.c_str());
        size = static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t));
    }
    return RegSetValueExW(key, value.name.c_str(), 0, value.type, data, size) == ERROR_SUCCESS;
}

// Replaces the key at `path` under the local machine with one holding `values`.
inline bool WriteKey(const std::wstring& path, const std::vector<RegistryValue>& values,
                     DWORD options = REG_OPTION_NON_VOLATILE) {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str());
    HKEY key = nullptr;
    bool written = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, options,
                                   KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS;
    for (const RegistryValue& value : values) written = written && SetValue(key, value);
    if (key != nullptr) RegCloseKey(key);
    return written;
}

// Replaces the serial-port key with `values` (device name, REG_SZ port name).
inline bool WriteSerialCommKey(const std::vector<RegistryValue>& values) {
    return WriteKey(L"Hardware\\DeviceMap\\SerialComm", values, REG_OPTION_VOLATILE);
}

inline constexpr wchar_t kFtdiBusKey[] = L"SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS";

// Removes every FTDI adapter the enumeration knows.
inline void ClearFtdiBus() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kFtdiBusKey);
}

// One instance of an FTDI adapter: its "Device Parameters" with PortName and, when given,
// LatencyTimer.
inline bool WriteFtdiInstance(const std::wstring& deviceId, const std::wstring& instance,
                              const std::wstring& portName, std::optional<DWORD> latencyMs) {
    std::vector<RegistryValue> values = {{L"PortName", REG_SZ, portName}};
    if (latencyMs) values.push_back({L"LatencyTimer", REG_DWORD, L"", *latencyMs});
    return WriteKey(
        std::wstring(kFtdiBusKey) + L"\\" + deviceId + L"\\" + instance + L"\\Device Parameters",
        values);
}

}  // namespace testsupport
