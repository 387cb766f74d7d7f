/*
 * Moves the parameter block between the module's answer and the main window. For a write,
 * ParaFromForm lays the form's texts and list selections over the block last read, while
 * NumbersFromForm collects the values kept outside that block. For an answer, ShowParameterAnswer
 * fills the form's text fields and sets lists, indicators and buttons directly. The texts go into
 * context.fields and reach the controls only when the caller shows the fields afterwards. The
 * analogue-output modes in the shared module state link the two steps of showing: they are stored
 * first and then read for each channel.
 */
#include "module/parameters/ParameterForm.h"

#include <string>

#include "app/ModuleState.h"
#include "app/SettingsFile.h"
#include "module/parameters/DeviceIdentity.h"
#include "module/parameters/TextNumbers.h"
#include "widgets/DynamicLed.h"

namespace module {
namespace {

// The control ids of one port's lists, so that the same code serves both ports.
struct PortLists {
    int baud, dataBits, stopBits, role, parity, protocol;
};
constexpr PortLists kPort1Lists{1013, 1077, 1078, 1084, 1087, 1079};
constexpr PortLists kPort2Lists{1080, 1081, 1082, 1085, 1088, 1083};

constexpr int kAqModeLists[] = {1115, 1117};
constexpr int kFirstFlashIndicator = 1340;
constexpr int kFlashIndicators = 15;
constexpr double kCurrentScale = 250.0;  // raw counts per mA

// The controls of one analogue output that its mode shows, hides, enables or disables.
struct AqControls {
    std::string app::MainFields::*zero;
    std::string app::MainFields::*full;
    int buttons[5];  // "零点", "满度" and the three "写入"
    int razIndicator, razButton;
    int mxlwIndicator, mxlwButton;
};
// Indexed by channel: the first row is AQ0, the second AQ1.
const AqControls kAqControls[] = {
    {&app::MainFields::aq0Zero,
     &app::MainFields::aq0Full,
     {1089, 1090, 1063, 1064, 1071},
     1125,
     1123,
     1110,
     1054},
    {&app::MainFields::aq1Zero,
     &app::MainFields::aq1Full,
     {1091, 1092, 1068, 1069, 1072},
     1126,
     1124,
     1111,
     1055},
};

std::uint32_t Number(const std::string& text) {
    // A negative text wraps to a large unsigned value, which lets FirstRefusal catch it in the
    // fields it checks.
    return static_cast<std::uint32_t>(app::LeadingInteger(text));
}

std::uint8_t Byte(std::string_view text) {
    // Keeps the low eight bits, so 300 would become 44. FirstFieldRefusal exists to turn such
    // texts away before a write.
    return static_cast<std::uint8_t>(app::LeadingInteger(text) & 0xFF);
}

// The list's selection, or `kept` while it has none: a list that a text left without a
// selection keeps the module's value instead of sending its first item.
int SelectedOr(const kit::Dialog& window, int list, int kept) {
    const int selection = window.Selection(list);
    return selection >= 0 ? selection : kept;
}

PortBytes PortFromForm(const kit::Dialog& window, const PortLists& lists, PortBytes lastRead) {
    // Starting from the decoded last-read bytes gives each list a value to fall back on. With no
    // parity selected, a port read as mark decodes to 4 and is encoded as mark again.
    PortSettings s = DecodePort(lastRead);
    s.baud = SelectedOr(window, lists.baud, s.baud);
    s.stopBits = SelectedOr(window, lists.stopBits, s.stopBits);
    s.dataBits = SelectedOr(window, lists.dataBits, s.dataBits);
    s.parity = SelectedOr(window, lists.parity, s.parity);
    s.protocol = SelectedOr(window, lists.protocol, s.protocol);
    return EncodePort(s);
}

void SetDateAndTime(CModulePara& p, const app::MainFields& fields) {
    // "2024.5.17" gives year 2024, month 5 and day 17. Zero-padded parts, as SplitDeviceNumber
    // makes them, yield the same numbers.
    const auto date = SplitThree(fields.productionDate, '.');
    p.productionYear = static_cast<std::uint16_t>(app::LeadingInteger(date[0]) & 0xFFFF);
    p.productionMonth = Byte(date[1]);
    p.productionDay = Byte(date[2]);
    const auto time = SplitThree(fields.productionTime, ':');
    p.productionHour = Byte(time[0]);
    p.productionMinute = Byte(time[1]);
    p.productionSecond = Byte(time[2]);
}

std::uint8_t AqFlagsFromForm(const kit::Dialog& window, std::uint8_t lastRead) {
    // Each pass changes the result of the one before, so both channels end up in one byte; a
    // channel whose list has no selection keeps its last-read mode.
    std::uint8_t flags = lastRead;
    for (int channel = 0; channel < 2; ++channel) {
        const int selection = window.Selection(kAqModeLists[channel]);
        // The selection index is cast straight to the mode, so the order of the list's items must
        // match the values of AqMode.
        if (selection >= 0) flags = app::WithAqMode(flags, channel, app::AqMode(selection));
    }
    return flags;
}

void ShowPort(kit::Dialog& window, const PortLists& lists, PortBytes bytes, std::uint8_t role) {
    // Only the format and protocol bytes are packed. The role has a byte of its own in the block
    // and serves directly as the list index.
    const PortSettings s = DecodePort(bytes);
    window.Select(lists.baud, s.baud);
    window.Select(lists.stopBits, s.stopBits);
    window.Select(lists.dataBits, s.dataBits);
    window.Select(lists.parity, s.parity);
    window.Select(lists.protocol, s.protocol);
    window.Select(lists.role, role);
}

void ShowPortNumbers(app::PortFields& port, unsigned interval, unsigned errorCount,
                     unsigned timeInterval, unsigned wait) {
    port.interval = std::to_string(interval);
    port.errorCount = std::to_string(errorCount);
    port.timeInterval = std::to_string(timeInterval);
    port.wait = std::to_string(wait);
}

void ShowFields(app::MainFields& f, const ParameterAnswer& a) {
    const CModulePara& p = a.para;
    f.softAddress = std::to_string(p.softAddress);
    f.serialNumber = std::to_string(p.serialNumber);
    // Written without padding, for example "2024.5.7"; the parts are separated by the same '.' and
    // ':' that SetDateAndTime splits at.
    f.productionDate = std::to_string(p.productionYear) + "." + std::to_string(p.productionMonth) +
                       "." + std::to_string(p.productionDay);
    f.productionTime = std::to_string(p.productionHour) + ":" + std::to_string(p.productionMinute) +
                       ":" + std::to_string(p.productionSecond);
    // For display only: ParaFromForm does not read this field back.
    f.hardAddress = std::to_string(a.hardwareAddress);
    ShowPortNumbers(f.port1, a.port1Interval, a.port1ErrorCount, a.port1TimeInterval,
                    a.port1WaitTime);
    ShowPortNumbers(f.port2, a.port2Interval, a.port2ErrorCount, a.port2TimeInterval,
                    a.port2WaitTime);
    f.recoveryWord = std::to_string(a.recoveryWord);
    f.recoveryScan = std::to_string(a.recoveryScan);
    f.debounce = std::to_string(a.debounce);
    // Any nonzero answer becomes 1, so the field holds just 0 or 1.
    f.forceRun = a.forceRun != 0 ? 1 : 0;
}

void ShowFlashIndicators(kit::Dialog& window, std::uint16_t flags) {
    // Bit n belongs to control 1340 + n, so bits 0 to 14 use 1340 to 1354 and bit 15 is not shown.
    // A set bit is red, a clear one green.
    for (int bit = 0; bit < kFlashIndicators; ++bit) {
        auto* led = window.CustomAs<widgets::CDynamicLED>(kFirstFlashIndicator + bit);
        // The lookup can yield no LED object for an id; that indicator is skipped and the others
        // are still updated.
        if (led == nullptr) continue;
        const bool set = ((static_cast<unsigned>(flags) >> bit) & 1U) != 0;
        led->Attach(set ? widgets::led::kRed : widgets::led::kGreen, widgets::led::kRound,
                    widgets::led::kDefaultPeriodMs, widgets::led::kSteady);
        led->SetState(1);
    }
}

std::string PointText(app::AqMode mode, std::uint16_t value) {
    if (mode == app::AqMode::Switched) return "0";
    // The scale is a double, so the fraction survives: 5000 raw shows as 20 mA and 1001 as 4.004,
    // with three decimals.
    if (mode == app::AqMode::Current) return FixedDecimals(value / kCurrentScale, 3);
    return std::to_string(value);
}

// A switched output shows its output indicator and button and disables its analogue
// buttons; an analogue one hides them and, in the factory edition, enables the buttons.
void ShowAqChannel(app::MainContext& context, int channel, std::uint16_t zero, std::uint16_t full) {
    // The mode comes from the shared module state, not from the answer, so ShowParameterAnswer
    // must store the new flags before calling this.
    const app::AqMode mode = app::AqModeOf(context.link.moduleState.aqFlags, channel);
    const AqControls& c = kAqControls[channel];
    context.fields.*c.zero = PointText(mode, zero);
    context.fields.*c.full = PointText(mode, full);
    kit::Dialog& window = context.window;
    window.Select(kAqModeLists[channel], static_cast<int>(mode));
    const bool switched = mode == app::AqMode::Switched;
    // Module kind 1 has its own indicator and button for each output. Only the pair of the current
    // kind is touched here; the other pair keeps its visibility.
    const bool mxlw = context.link.moduleKind == 1;
    window.Show(mxlw ? c.mxlwIndicator : c.razIndicator, switched);
    window.Show(mxlw ? c.mxlwButton : c.razButton, switched);
    for (int button : c.buttons) {
        // In the user edition an analogue output leaves the buttons as they are, so ones disabled
        // while the output was switched are not enabled again here.
        if (switched) {
            window.Enable(button, false);
        } else if (!context.settings.userEdition) {
            window.Enable(button, true);
        }
    }
}

}  // namespace

CModulePara ParaFromForm(const app::MainContext& context, const CModulePara& lastRead) {
    const app::MainFields& f = context.fields;
    const kit::Dialog& window = context.window;
    // Copying the last-read block first keeps what is not taken from the form, such as the
    // calibration points aq0Zero to aq1Full.
    CModulePara p = lastRead;
    p.softAddress = Byte(f.softAddress);
    // Reads 64 bits wide and keeps the low 32, so both readings of a serial number are accepted:
    // 4294967295 and -1 store the same bits and are shown as -1 after the next read.
    p.serialNumber = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(LeadingInteger64(f.serialNumber))));
    SetDateAndTime(p, f);
    const PortBytes port1 =
        PortFromForm(window, kPort1Lists, {lastRead.port1Format, lastRead.port1Protocol});
    const PortBytes port2 =
        PortFromForm(window, kPort2Lists, {lastRead.port2Format, lastRead.port2Protocol});
    p.port1Format = port1.format;
    p.port1Protocol = port1.protocol;
    p.port2Format = port2.format;
    p.port2Protocol = port2.protocol;
    // p still holds the last-read role here, so a role list without a selection leaves it
    // unchanged.
    p.port1Role = static_cast<std::uint8_t>(SelectedOr(window, kPort1Lists.role, p.port1Role));
    p.port2Role = static_cast<std::uint8_t>(SelectedOr(window, kPort2Lists.role, p.port2Role));
    p.aqFlags = AqFlagsFromForm(window, lastRead.aqFlags);
    return p;
}

ParameterNumbers NumbersFromForm(const app::MainFields& f) {
    // Values are passed on without being cut to their size on the wire, so that FirstRefusal can
    // still see one that is too large. The two port intervals are not in its table;
    // FirstFieldRefusal covers them.
    ParameterNumbers n;
    n.debounce = Number(f.debounce);
    n.port1ErrorCount = Number(f.port1.errorCount);
    n.port1TimeInterval = Number(f.port1.timeInterval);
    n.port1WaitTime = Number(f.port1.wait);
    n.recoveryWord = Number(f.recoveryWord);
    n.recoveryScan = Number(f.recoveryScan);
    n.port1Interval = Number(f.port1.interval);
    n.port2Interval = Number(f.port2.interval);
    n.port2ErrorCount = Number(f.port2.errorCount);
    n.port2TimeInterval = Number(f.port2.timeInterval);
    n.port2WaitTime = Number(f.port2.wait);
    return n;
}

void ShowParameterAnswer(app::MainContext& context, const ParameterAnswer& answer) {
    const CModulePara& p = answer.para;
    // Must come before the ShowAqChannel calls below, which take each output's mode from here;
    // otherwise the calibration points would be formatted for the previous mode.
    context.link.moduleState.aqFlags = p.aqFlags;
    ShowFields(context.fields, answer);
    ShowPort(context.window, kPort1Lists, {p.port1Format, p.port1Protocol}, p.port1Role);
    ShowPort(context.window, kPort2Lists, {p.port2Format, p.port2Protocol}, p.port2Role);
    ShowFlashIndicators(context.window, answer.flashFlags);
    // The answer's block has no device number, so the text is rebuilt from the production date and
    // serial number, with the prefix chosen by the module kind.
    context.fields.deviceNumber = DeviceNumberText(context.link.moduleKind, p);
    ShowAqChannel(context, 0, p.aq0Zero, p.aq0Full);
    ShowAqChannel(context, 1, p.aq1Zero, p.aq1Full);
}

}  // namespace module
