#pragma once
// Process-wide settings record, the production order record and the parameter texts' state. The
// application object owns one of each and hands them to the windows that read them.

#include <cstdint>
#include <optional>
#include <string>

#include "app/AqResults.h"
#include "app/BuildInfo.h"

namespace app {

// The guard value agreed with the module's firmware for the long restore request (0x96): its
// bytes 2 and 3, high byte first. The settings file may replace it (key `restoreguard`).
constexpr std::uint16_t kDefaultRestoreGuard = 0xA55A;

struct AppSettings {
    int buildNumber = kBuildNumber;
    bool userEdition = true;
    bool diagnosticMode = false;
    std::string mip;  // measuring instrument for the first measurement kind
    std::string vip;  // instrument for the other two measurement kinds
    // Step of the production workflow that follows an automatic upgrade (0, 2, 3, 4, 5, 255).
    int workflowState = 0;
    // Bytes 2 and 3 of the long restore request, high byte first.
    std::uint16_t restoreGuard = kDefaultRestoreGuard;
    // Where the factory database is: a file path (SQLite); empty for factory.db beside the
    // program.
    std::string factoryDb;
    // The one department allowed to upload parameter records; none when the settings file does
    // not name it.
    std::optional<int> uploadDepartment;
    // The production station's name (settings key `station`), kept with every upload and unit
    // event; the computer's name when the settings file names none.
    std::string station{};
};

struct OrderContext {
    std::string orderText;  // the command-line text after the program name
    std::string imageFileName;
    std::string imageVersion;
    std::string bootVersion;
    AqVerificationResults aqResults;  // kept by the AQ calibration dialog
};

// What the parameter texts keep between their uses: the upload waiting for the end of a
// read-back, and the department named by the order text.
struct ParameterTexts {
    int uploadRequested = 0;   // 1 while an upload to the factory database is pending
    int departmentNumber = 0;  // "部门编号" of the order text; 0 when it names none
};

// The accepted device-version range, read from the settings file.
struct DeviceLimits {
    int deviceup = 0;
    int devicedown = 0;
    int devicesimpleup = 0;
    int devicesimpledown = 0;
    bool limitsLoaded = false;
};

// "1.1.<build>"
std::string VersionText(const AppSettings& settings);

}  // namespace app
