/*
 * Builds the text that lists the serial ports. For each port it asks the caller's callback for the
 * device's details once, then turns them into an indented block through small helpers that each
 * return one line without indent or line end. It reads no system state itself apart from the
 * platform's wording, so the caller decides where ports, details and map errors come from.
 */
#include "apps/tool/PortReport.h"

namespace tool {
namespace {

// The fields are tested from the most basic to the most specific. Without a vendor id the kind
// alone is the answer. With kind "usb", ids 1234 and 5678 and all names empty, the result is "usb:
// (no product name) [USB 1234:5678]".
std::string Identity(const platform::PortDetails& details) {
    if (details.kind.empty()) return "no description from the system";
    std::string text = details.kind;
    if (details.vendorId.empty()) return text;
    text += ": ";
    if (!details.manufacturer.empty()) text += details.manufacturer + " ";
    text += details.product.empty() ? "(no product name)" : details.product;
    text += " [USB " + details.vendorId + ":" + details.productId + "]";
    if (!details.serialNumber.empty()) text += ", serial number " + details.serialNumber;
    return text;
}

// An adapter that holds short answers for more than 1 ms slows every request of the link.
std::string LatencyLine(int milliseconds) {
    std::string text = "latency timer: " + std::to_string(milliseconds) + " ms";
    // The limit itself passes: 1 gives a plain "latency timer: 1 ms", while 16 gets the advice
    // added.
    if (milliseconds > 1) {
        text += " (above 1 ms: every answer may come that much later; " +
                platform::LatencyTimerAdvice() + ")";
    }
    return text;
}

// The order of the tests matters: a missing device is reported before its access is looked at, and
// an unknown access before mayOpen, which means something only when known is set.
std::string AccessLine(const platform::PortDetails& details) {
    if (!details.exists) return "the device does not exist (unplugged, or a wrong map entry)";
    const platform::PortAccess& access = details.access;
    if (!access.known) return "may open: not known here";
    if (access.mayOpen) return "may open: yes";
    std::string text = "may open: no, " + access.reason;
    if (!access.fix.empty()) text += "; fix: " + access.fix;
    return text;
}

}  // namespace

std::string PortReport(const std::vector<platform::SerialPortEntry>& ports,
                       const std::function<platform::PortDetails(const std::string&)>& describe,
                       const std::vector<std::string>& malformedMapEntries) {
    std::string report;
    // No early return here: malformed map entries are still reported below, and they may be the
    // reason why a port is missing.
    if (ports.empty()) report += "No serial ports found.\n";
    for (const platform::SerialPortEntry& port : ports) {
        const platform::PortDetails details = describe(port.device);
        report += "COM" + std::to_string(port.number) + "  " + port.device + "\n";
        report += "    " + Identity(details) + "\n";
        if (!details.byIdName.empty()) report += "    stable name: " + details.byIdName + "\n";
        // The timer is optional; a port without a value gets no line rather than a made-up 0 ms.
        if (details.latencyTimerMs) report += "    " + LatencyLine(*details.latencyTimerMs) + "\n";
        report += "    " + AccessLine(details) + "\n";
    }
    if (!malformedMapEntries.empty()) {
        report += std::string("Ignored entries of ") + platform::kPortMapVariable +
                  " (the form is COMn=device):\n";
        for (const std::string& entry : malformedMapEntries) report += "    \"" + entry + "\"\n";
    }
    return report;
}

}  // namespace tool
