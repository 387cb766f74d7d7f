// The machine's serial ports on Windows, as the system's serial-port registry lists them.

#include "platform/SerialPorts.h"

#include <windows.h>

#include <array>

namespace platform {
namespace {

constexpr wchar_t kSerialCommKey[] = L"Hardware\\DeviceMap\\SerialComm";

// A value's data is a port name such as "COM3": the number is what follows its first three
// characters, read as a decimal number up to the first non-digit; nullopt when there is none.
std::optional<int> PortNumberFromName(std::wstring_view name) {
    if (name.size() <= 3) {
        return std::nullopt;
    }
    int number = 0;
    bool anyDigit = false;
    for (const wchar_t c : name.substr(3)) {
        if (c < L'0' || c > L'9' || number > 99'999) {
            break;
        }
        number = number * 10 + (c - L'0');
        anyDigit = true;
    }
    return anyDigit && number > 0 ? std::optional<int>(number) : std::nullopt;
}

SerialPortEntry EntryForNumber(int number) {
    return {number, "\\\\.\\COM" + std::to_string(number)};
}

// Port numbers of the key's values in index order; values whose data does not fit are skipped.
std::vector<SerialPortEntry> ReadPorts(HKEY key) {
    std::vector<SerialPortEntry> ports;
    for (DWORD index = 0;; ++index) {
        std::array<wchar_t, 256> name{};
        std::array<wchar_t, 128> data{};
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataBytes = static_cast<DWORD>(sizeof(data));
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data.data()), &dataBytes);
        if (result == ERROR_MORE_DATA) {
            continue;
        }
        if (result != ERROR_SUCCESS) {
            break;
        }
        const std::wstring_view text(data.data(), dataBytes / sizeof(wchar_t));
        const std::optional<int> number = type == REG_SZ ? PortNumberFromName(text) : std::nullopt;
        if (number) {
            ports.push_back(EntryForNumber(*number));
        }
    }
    return ports;
}

}  // namespace

std::vector<SerialPortEntry> ListSerialPorts() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSerialCommKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return {};
    }
    std::vector<SerialPortEntry> ports = ReadPorts(key);
    RegCloseKey(key);
    return ports;
}

}  // namespace platform
