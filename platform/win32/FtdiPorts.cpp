/*
 * Looks up a COM port among the FTDI driver's registry keys. The search walks adapters, then their
 * instances, until a stored port name matches; the ids are then parsed from the adapter's key name
 * and the timer is read from the instance's parameters. Keys or values that cannot be read are
 * passed over, so one bad entry does not end the search.
 */
#include "platform/win32/FtdiPorts.h"

#include <windows.h>

#include <array>
#include <vector>

#include "platform/win32/WideText.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kFtdiBusKey[] = L"SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS";

// The names of the subkeys of `key`, in index order.
std::vector<std::wstring> SubkeyNames(HKEY key) {
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        // Registry key names have at most 255 characters, so the buffer holds one with its
        // terminator.
        std::array<wchar_t, 256> name{};
        // The call overwrites `length` with the name's length, so it is set to the full buffer
        // size again for each key.
        DWORD length = static_cast<DWORD>(name.size());
        const LONG result =
            RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA) continue;
        if (result != ERROR_SUCCESS) break;
        names.emplace_back(name.data(), length);
    }
    return names;
}

// An open registry key, closed when it goes.
class Key {
  public:
    Key(HKEY parent, const std::wstring& path) {
        if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) {
            // A null handle marks a key that could not be opened; users check get() before going
            // on.
            key_ = nullptr;
        }
    }
    ~Key() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    // A copy would close the same handle twice.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    HKEY get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

// Gives nothing for a missing value, another type, or text beyond the 127 characters that fit.
std::optional<std::wstring> TextValue(HKEY key, const wchar_t* name) {
    std::array<wchar_t, 128> data{};
    DWORD bytes = sizeof(data) - sizeof(wchar_t);  // room for the end the data may lack
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    // The stored size usually counts the terminator: "COM3" takes 10 bytes, read as 5 characters
    // and trimmed to 4.
    std::wstring text(data.data(), bytes / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

// A value above 255 is treated like a missing one.
std::optional<int> DwordValue(HKEY key, const wchar_t* name) {
    DWORD value = 0;
    DWORD bytes = sizeof(value);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || value > 255) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::string Narrow(std::wstring_view text) {
    return FromWide(CP_UTF8, 0, text, nullptr);
}

// Port names are compared as Windows compares them: "com3" is COM3.
bool SamePortName(std::wstring_view name, const std::wstring& wanted) {
    return CompareStringOrdinal(name.data(), static_cast<int>(name.size()), wanted.data(),
                                static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

// In "VID_0403+PID_6001+A10KZ3A" the vendor id starts at 4, the product id at 13 and the serial
// number at 18. Of the 25 characters, 25 - 19 = 6 are taken from there, "A10KZ3", which drops the
// port letter. An id of 17 characters ends after the product id and has no serial number.
FtdiPort FtdiPortFromDeviceId(std::wstring_view deviceId) {
    FtdiPort port;
    const bool idForm = deviceId.size() >= 17 && deviceId.substr(0, 4) == L"VID_" &&
                        deviceId.substr(8, 5) == L"+PID_" &&
                        (deviceId.size() == 17 || deviceId[17] == L'+');
    if (!idForm) return port;
    port.vendorId = Narrow(deviceId.substr(4, 4));
    port.productId = Narrow(deviceId.substr(13, 4));
    // Without a serial number the driver makes the id from the adapter's place on the bus
    // ("5&2F3D1A2&0&2"), which names no adapter.
    const std::wstring_view serial =
        deviceId.size() > 19 ? deviceId.substr(18, deviceId.size() - 19) : std::wstring_view();
    // An id made from the bus position leaves the serial number empty, while vendor and product id
    // stay filled.
    if (serial.find(L'&') == std::wstring_view::npos) port.serialNumber = Narrow(serial);
    return port;
}

std::optional<FtdiPort> FindFtdiPort(int comNumber) {
    const Key bus(HKEY_LOCAL_MACHINE, kFtdiBusKey);
    if (bus.get() == nullptr) return std::nullopt;
    const std::wstring wanted = L"COM" + std::to_wstring(comNumber);
    for (const std::wstring& deviceId : SubkeyNames(bus.get())) {
        const Key device(bus.get(), deviceId);
        if (device.get() == nullptr) continue;
        for (const std::wstring& instance : SubkeyNames(device.get())) {
            // The subkey is opened by its path below the adapter's key, without a separate handle
            // for the instance.
            const Key parameters(device.get(), instance + L"\\Device Parameters");
            if (parameters.get() == nullptr) continue;
            const std::optional<std::wstring> name = TextValue(parameters.get(), L"PortName");
            if (!name || !SamePortName(*name, wanted)) continue;
            FtdiPort port = FtdiPortFromDeviceId(deviceId);
            // A missing timer does not reject the match; the port is returned without one.
            port.latencyTimerMs = DwordValue(parameters.get(), L"LatencyTimer");
            return port;
        }
    }
    return std::nullopt;
}

}  // namespace platform::win32
