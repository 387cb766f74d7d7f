#pragma once
// The names of the parameter texts and what each one stands for in the main window.
//
// Two namings exist for the serial ports: order names (the order text, the upload) number the
// module's ports 0 and 1, file names (project files, final-tuning texts, description files)
// 1 and 2. The same name can therefore mean different ports: "1号串口波特率" is the second
// port's baud rate in order names and the first port's in file names. Every other name means
// the same in both namings. Names are UTF-8 here; in files and on the line they are code
// page 936.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/AppSettings.h"
#include "app/CalibrationVerification.h"
#include "app/MainFields.h"
#include "app/ModuleState.h"
#include "module/parameters/FieldRanges.h"

namespace factory {

enum class Naming { Order, File };

// The name of the order's first item, whose value is the employee number: two characters of
// code page 936 (4 bytes) and the separator put the number at byte 5 of the order.
constexpr std::string_view kEmployeeItemName = "工号";

// Names read and left alone: identity and clock entries of the record, which the module
// itself reports, and readings no dialog keeps.
bool IsIgnoredName(std::string_view name);

// "Bin文件名称", "Bin版本号", "Boot版本号": a field of the order record.
std::string app::OrderContext::*OrderFieldNamed(std::string_view name);
constexpr std::string_view kDepartmentName = "部门编号";

// A text field of the module group, the same in both namings.
struct ModuleFieldName {
    const char* name;
    std::string app::MainFields::*field;
    module::FieldRange range;  // what the block write can carry
};
std::span<const ModuleFieldName> ModuleFieldNames();

// One setting of a serial port. An edit is a field of the port; a list is a control, one per
// port.
struct PortSetting {
    const char* orderName;  // after the port digit and "号"
    const char* fileName;
    const char* fileAlias;                // a second file name read as the same; or null
    std::string app::PortFields::*field;  // null for a list
    std::array<int, 2> lists;             // first and second port's list, for a list
    module::FieldRange range;             // for an edit: what the block write can carry
};
// In the order of the record.
std::span<const PortSetting> PortSettings();
// "0号串口波特率" for port 0 in order names, "1号串口波特率" in file names.
std::string PortSettingName(const PortSetting& setting, int port, Naming naming);

// One entry of an analogue output: its mode list or one of its stored calibration points.
enum class AqEntry { Mode, VoltageZero, VoltageFull, CurrentZero, CurrentFull };
struct AqName {
    AqEntry entry;
    const char* orderName;  // after the channel digit: "路AQ通道类型"
    const char* fileName;   // "号AQ类型"
};
// In the order of the record; both names are read in both namings.
std::span<const AqName> AqNames();
std::string AqEntryName(const AqName& name, int channel, Naming naming);
// The mode list of `channel` (1115, 1117).
int AqModeList(int channel);
// The stored calibration point of `channel` that `entry` names (not the mode).
std::string& StoredAqPoint(app::ModuleState& state, int channel, AqEntry entry);
const std::string& StoredAqPoint(const app::ModuleState& state, int channel, AqEntry entry);
// Whether a text supplied that stored point for the module on the line.
bool& SuppliedAqPoint(app::ModuleState& state, int channel, AqEntry entry);

// A reading of the calibration dialog and its name, in the order of the record; a group break
// follows the entries of `groupEnd`.
struct VerificationName {
    const char* name;
    app::Verification reading;
    bool groupEnd;
};
std::span<const VerificationName> VerificationNames();
std::optional<app::Verification> VerificationNamed(std::string_view name);

}  // namespace factory
