/*
 * Ties the names found in parameter texts to fields, list controls, stored calibration points and
 * verification readings through constant tables. Lookups compare whole names and answer false, a
 * null pointer or an empty optional when nothing matches; the name builders go the other way and
 * join a port or channel digit to a table's suffix. Tables are handed out as spans over static
 * data, so they stay valid for the whole run and keep the order written here. Calibration points
 * and their supplied flags are reached by reference into the caller's module state.
 */
#include "factory/texts/ParameterVocabulary.h"

#include <algorithm>

namespace factory {
namespace {

// Matched whole, channel digit included. The 0V and 20V readings listed here have no entry in
// kVerificationNames.
constexpr std::string_view kIgnoredNames[] = {
    "设备序号",
    "员工编号",
    "内部版本号",
    "模块硬地址",
    "实时时钟年",
    "实时时钟月",
    "实时时钟日",
    "实时时钟时",
    "实时时钟分",
    "实时时钟秒",
    "0路AQ通道0V验证值",
    "1路AQ通道0V验证值",
    "0路AQ通道20V验证值",
    "1路AQ通道20V验证值",
    // The order's first item carries the employee number for the upload's header, which
    // takes it from the order's bytes 5 to 17: right behind "工号" and the separator.
    kEmployeeItemName,
};

using module::FieldRange;

// Member pointers name a field without holding a window; a caller binds them to its own MainFields
// object.
constexpr ModuleFieldName kModuleFields[] = {
    {"软地址", &app::MainFields::softAddress, FieldRange::Byte},
    {"序列号", &app::MainFields::serialNumber, FieldRange::SerialNumber},
    {"生产日期", &app::MainFields::productionDate, FieldRange::Date},
    {"生产时间", &app::MainFields::productionTime, FieldRange::Time},
    {"自恢复控制字", &app::MainFields::recoveryWord, FieldRange::Word},
    {"自恢复扫描时间间隔", &app::MainFields::recoveryScan, FieldRange::Word},
    {"DI防抖时间", &app::MainFields::debounce, FieldRange::Word},
    {"电池电压", &app::MainFields::battery, FieldRange::Any},
};

// An entry has either a field or a pair of lists: a null field marks a list, and an edit's empty
// braces make both list ids 0. Spellings differ between the namings (检验位 and 校验位, 通讯 and 通信), so
// neither column can be derived from the other.
constexpr PortSetting kPortSettings[] = {
    {"串口间隔时间", "串口间隔时间", nullptr, &app::PortFields::interval, {}, FieldRange::Byte},
    {"串口波特率", "串口波特率", nullptr, nullptr, {1013, 1080}, FieldRange::Any},
    {"串口数据位", "串口数据位", nullptr, nullptr, {1077, 1081}, FieldRange::Any},
    {"串口停止位", "串口停止位", nullptr, nullptr, {1078, 1082}, FieldRange::Any},
    {"串口检验位", "串口校验位", nullptr, nullptr, {1087, 1088}, FieldRange::Any},
    {"串口通讯协议", "串口通信协议", nullptr, nullptr, {1079, 1083}, FieldRange::Any},
    {"串口主从模式", "串口主从模式", nullptr, nullptr, {1084, 1085}, FieldRange::Any},
    {"串口数据包通讯时间间隔",
     "串口时间间隔",
     "串口数据包通讯时间间隔",
     &app::PortFields::timeInterval,
     {},
     FieldRange::Word},
    {"串口等待时间", "串口等待时间", nullptr, &app::PortFields::wait, {}, FieldRange::Word},
    {"串口错误次数", "串口错误次数", nullptr, &app::PortFields::errorCount, {}, FieldRange::Byte},
};

// Suffixes only; AqEntryName puts the channel digit in front.
constexpr AqName kAqNames[] = {
    {AqEntry::Mode, "路AQ通道类型", "号AQ类型"},
    {AqEntry::VoltageZero, "路AQ零点电压值", "号AQ零点电压值"},
    {AqEntry::VoltageFull, "路AQ满度电压值", "号AQ满度电压值"},
    {AqEntry::CurrentZero, "路AQ零点电流值", "号AQ零点电流值"},
    {AqEntry::CurrentFull, "路AQ满度电流值", "号AQ满度电流值"},
};

using app::Verification;
// Whole names with their digit, unlike the suffix tables. Milliamp, volt and DQ readings form
// three runs, and groupEnd closes the first two.
constexpr VerificationName kVerificationNames[] = {
    {"0路AQ通道0mA验证值", Verification::Aq0At0mA, false},
    {"1路AQ通道0mA验证值", Verification::Aq1At0mA, false},
    {"0路AQ通道10mA验证值", Verification::Aq0At10mA, false},
    {"1路AQ通道10mA验证值", Verification::Aq1At10mA, false},
    {"0路AQ通道20mA验证值", Verification::Aq0At20mA, false},
    {"1路AQ通道20mA验证值", Verification::Aq1At20mA, true},
    {"0路AQ通道5V验证值", Verification::Aq0At5V, false},
    {"1路AQ通道5V验证值", Verification::Aq1At5V, false},
    {"0路AQ通道10V验证值", Verification::Aq0At10V, false},
    {"1路AQ通道10V验证值", Verification::Aq1At10V, true},
    {"0路DQ通道高电平验证值", Verification::Dq0High, false},
    {"1路DQ通道高电平验证值", Verification::Dq1High, false},
    {"0路DQ通道低电平验证值", Verification::Dq0Low, false},
    {"1路DQ通道低电平验证值", Verification::Dq1Low, false},
};

}  // namespace

bool IsIgnoredName(std::string_view name) {
    return std::ranges::find(kIgnoredNames, name) != std::end(kIgnoredNames);
}

// The result is a pointer to a member and needs an OrderContext object to be read through; test it
// for null first.
std::string app::OrderContext::*OrderFieldNamed(std::string_view name) {
    if (name == "Bin文件名称") return &app::OrderContext::imageFileName;
    if (name == "Bin版本号") return &app::OrderContext::imageVersion;
    if (name == "Boot版本号") return &app::OrderContext::bootVersion;
    return nullptr;
}

std::span<const ModuleFieldName> ModuleFieldNames() {
    return kModuleFields;
}

std::span<const PortSetting> PortSettings() {
    return kPortSettings;
}

std::string PortSettingName(const PortSetting& setting, int port, Naming naming) {
    // File names count ports from 1: port 1 gives "2号" there but "1号" in order names.
    const int digit = naming == Naming::Order ? port : port + 1;
    return std::to_string(digit) + "号" +
           (naming == Naming::Order ? setting.orderName : setting.fileName);
}

std::span<const AqName> AqNames() {
    return kAqNames;
}

std::string AqEntryName(const AqName& name, int channel, Naming naming) {
    // Channels keep their digit in both namings: the mode of channel 1 is "1路AQ通道类型" or "1号AQ类型".
    return std::to_string(channel) + (naming == Naming::Order ? name.orderName : name.fileName);
}

int AqModeList(int channel) {
    return channel == 0 ? 1115 : 1117;
}

std::string& StoredAqPoint(app::ModuleState& state, int channel, AqEntry entry) {
    // The cast to const selects the other overload; without it this function would call itself
    // endlessly. Taking const off again is allowed because the caller's state was not const.
    return const_cast<std::string&>(
        StoredAqPoint(static_cast<const app::ModuleState&>(state), channel, entry));
}

const std::string& StoredAqPoint(const app::ModuleState& state, int channel, AqEntry entry) {
    // Precondition: entry is not Mode, which passes neither test and would select the current
    // full-scale point.
    const bool voltage = entry == AqEntry::VoltageZero || entry == AqEntry::VoltageFull;
    const bool zero = entry == AqEntry::VoltageZero || entry == AqEntry::CurrentZero;
    const app::AqCalibrationSet& set =
        voltage ? state.voltageCalibrationSet : state.currentCalibrationSet;
    // A channel other than 0 counts as the second one.
    if (channel == 0) return zero ? set.aq0Zero : set.aq0Full;
    return zero ? set.aq1Zero : set.aq1Full;
}

bool& SuppliedAqPoint(app::ModuleState& state, int channel, AqEntry entry) {
    const bool voltage = entry == AqEntry::VoltageZero || entry == AqEntry::VoltageFull;
    const bool zero = entry == AqEntry::VoltageZero || entry == AqEntry::CurrentZero;
    // Eight flags: voltage in 0 to 3, current in 4 to 7, each half ordered AQ0 zero, AQ0 full, AQ1
    // zero, AQ1 full. Channel 1's current full scale is 4 + 2 + 1 = 7.
    const std::size_t index = (voltage ? 0U : 4U) + (channel == 0 ? 0U : 2U) + (zero ? 0U : 1U);
    return state.suppliedAqPoints[index];
}

std::span<const VerificationName> VerificationNames() {
    return kVerificationNames;
}

std::optional<app::Verification> VerificationNamed(std::string_view name) {
    // Names are unique in the table, so the first match is the only one.
    for (const VerificationName& v : kVerificationNames) {
        if (name == v.name) return v.reading;
    }
    return std::nullopt;
}

}  // namespace factory
