#pragma once
// The settings file "VOD6100.spi" beside the executable: key=value lines in code page 936.
//
// Keys: `key` (build number, decimal), `mip` and `vip` (instrument hosts), `deviceup`,
// `devicedown`, `devicesimpleup`, `devicesimpledown` (device-version limits, decimal) and
// `restoreguard`: the two guard bytes of the long restore request as four hexadecimal digits,
// high byte first (for example "restoreguard=A55A"); `station`, the production station's name
// kept with uploads and unit events (default: the computer's name); `factorydb`, the factory
// database file (default factory.db beside the program); `uploaddept`, the one department allowed
// to upload parameter records (a whole decimal number; without it, or when it holds anything else,
// nobody may). Without a valid `restoreguard` line the
// agreed value kDefaultRestoreGuard stays. Unknown keys are ignored, so files written for
// older or newer builds still load.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/AppSettings.h"

namespace app {

constexpr const char* kSettingsFileName = "VOD6100.spi";
constexpr const char* kKeyMismatchText = "加载配置文件错误，请重新安装以解决该问题";
constexpr const char* kZeroLimitText = "加载文件错误，请重新安装解决该问题";
constexpr const char* kNotARegularFileText = "配置文件不是普通文件，未读取";
constexpr const char* kTooLargeText = "配置文件太大（超过1MB），未读取";
// Ahead of the path in the boxes about a file that could not be read.
constexpr const char* kSettingsFileLabel = "配置文件：";
// The settings file is a few hundred bytes; anything beyond this is not one.
constexpr std::size_t kMaxSettingsFileSize = 1024 * 1024;
// The caption of every box about the settings file: the system's error caption.
constexpr const char* kSettingsErrorCaption = "错误";

// Path of the settings file in `directory`.
std::string SettingsFilePath(const std::string& directory);

// Applies the lines of `text` (raw file bytes) to `settings` and `limits`, each recognised value
// as it is met, and returns the value of the `key` line (0 when there is none).
int ApplySettingsText(std::string_view text, AppSettings& settings, DeviceLimits& limits);

// Decimal value of the leading characters: white space, optional sign, digits; 0 otherwise.
int LeadingInteger(std::string_view text);

// Reads the settings file into `settings` and `limits` (the user edition never opens it) and
// shows failures through `showError`: the system's text or why the file was not read, each
// followed by a line naming the file; or one of the two texts about the values. The limits are
// valid afterwards only when `limits.limitsLoaded` is true.
void LoadSettingsFile(const std::string& path, AppSettings& settings, DeviceLimits& limits,
                      const std::function<void(const std::string&)>& showError);

}  // namespace app
