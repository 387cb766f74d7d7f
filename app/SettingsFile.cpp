#include "app/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <utility>

#include "kit/DataExchange.h"
#include "platform/CodePage936.h"
#include "platform/File.h"
#include "platform/HostName.h"

namespace app {
namespace {

// The whole file, or a text saying why it cannot be read. Only a regular file of at most
// kMaxSettingsFileSize bytes is read: a FIFO would block the start-up for good and a link to
// an endless device would exhaust the memory.
bool ReadSettingsBytes(const std::string& path, std::string& content, std::string& error) {
    platform::FileContent file = platform::ReadWholeFile(path, kMaxSettingsFileSize);
    if (file.ok) {
        content = std::move(file.bytes);
        return true;
    }
    error = file.notRegular ? kNotARegularFileText : file.tooLarge ? kTooLargeText : file.error;
    error += "\n";
    error += kSettingsFileLabel;
    error += path;
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Exactly four hexadecimal digits, high byte first; any other text leaves `guard` as it was,
// since a guess would make every restore of selected groups fail.
void ReadRestoreGuard(std::string_view value, std::uint16_t& guard) {
    if (value.size() != 4) return;
    unsigned result = 0;
    for (char c : value) {
        const int digit = HexDigit(c);
        if (digit < 0) return;
        result = result * 16 + static_cast<unsigned>(digit);
    }
    guard = static_cast<std::uint16_t>(result);
}

// A whole decimal number, or no department at all: an empty or mistyped key must not read as
// department 0, which is the department of every order that names none.
void ReadDepartment(std::string_view value, std::optional<int>& department) {
    int number = 0;
    if (kit::ParseInt(std::string(value), number)) {
        department = number;
    } else {
        department.reset();
    }
}

void ApplyLine(std::string_view line, AppSettings& settings, DeviceLimits& limits, int& key) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view name = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (name == "uploaddept") {
        ReadDepartment(value, settings.uploadDepartment);
        return;
    }
    if (name.empty() || value.empty()) return;
    if (name == "key") {
        key = LeadingInteger(value);
    } else if (name == "mip") {
        settings.mip = platform::GbkToUtf8(value);
    } else if (name == "vip") {
        settings.vip = platform::GbkToUtf8(value);
    } else if (name == "deviceup") {
        limits.deviceup = LeadingInteger(value);
    } else if (name == "devicedown") {
        limits.devicedown = LeadingInteger(value);
    } else if (name == "devicesimpleup") {
        limits.devicesimpleup = LeadingInteger(value);
    } else if (name == "devicesimpledown") {
        limits.devicesimpledown = LeadingInteger(value);
    } else if (name == "factorydb") {
        settings.factoryDb = platform::GbkToUtf8(value);
    } else if (name == "station") {
        settings.station = platform::GbkToUtf8(value);
    } else if (name == "restoreguard") {
        ReadRestoreGuard(value, settings.restoreGuard);
    }
}

}  // namespace

std::string SettingsFilePath(const std::string& directory) {
    return directory + "/" + kSettingsFileName;
}

int LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        // Out-of-range numbers saturate instead of overflowing.
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int ApplySettingsText(std::string_view text, AppSettings& settings, DeviceLimits& limits) {
    int key = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) ApplyLine(text.substr(start, stop - start), settings, limits, key);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return key;
}

void LoadSettingsFile(const std::string& path, AppSettings& settings, DeviceLimits& limits,
                      const std::function<void(const std::string&)>& showError) {
    if (settings.userEdition) {
        limits = {32767, 0, 32767, 0, true};
        return;
    }
    settings.station = platform::HostName();
    std::string content;
    std::string error;
    if (!ReadSettingsBytes(path, content, error)) {
        showError(error);
        return;
    }
    const int key = ApplySettingsText(content, settings, limits);
    if (key != settings.buildNumber) {
        limits.limitsLoaded = false;
        showError(kKeyMismatchText);
    } else if (limits.deviceup == 0 || limits.devicesimpleup == 0) {
        limits.limitsLoaded = false;
        showError(kZeroLimitText);
    } else {
        limits.limitsLoaded = true;
    }
}

}  // namespace app
