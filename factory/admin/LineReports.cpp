#include "factory/admin/LineReports.h"

#include <array>
#include <charconv>

namespace factory {
namespace {

void WriteGroup(const std::string& title, const GroupStats& g, std::ostream& out) {
    out << title << ": started " << g.started << ", finished " << g.finished
        << ", first-pass yield " << Fixed(100 * g.FirstPassYield(), 1) << " %\n";
    for (const auto& [step, count] : g.failuresByStep) {
        out << "  failures in " << step << ": " << count << "\n";
    }
    for (const auto& [step, d] : g.durationByStep) {
        out << "  " << step << " takes " << Fixed(d.medianSeconds, 1) << " s (median), "
            << Fixed(d.p90Seconds, 1) << " s (p90), " << d.count << " times\n";
    }
    for (const auto& [output, s] : g.driftByOutput) {
        out << "  " << output << " before calibration: mean " << Fixed(s.mean, 3) << ", spread "
            << Fixed(s.deviation, 3) << ", " << s.count << " readings\n";
    }
}

}  // namespace

std::string Fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return {buffer.data(), result.ptr};
}

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
            static constexpr char kHex[] = "0123456789abcdef";
            json += "\\u00";
            json += kHex[byte >> 4];
            json += kHex[byte & 0xF];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

void WriteUnitReport(const UnitHistory& unit, std::ostream& out) {
    out << "unit " << unit.deviceNumber << "\n";
    if (const auto& r = unit.record) {
        out << "record uploaded " << r->uploadTime << " at station " << r->station
            << " by employee " << r->employeeNumber << "\n  boot loader " << r->bootVersion
            << ", hardware " << r->hardwareVersion << ", program " << r->moduleVersion << ", tool "
            << r->toolBuild << "\n  verification: " << r->verdicts << "\n";
    } else {
        out << "no record uploaded\n";
    }
    out << unit.events.size() << " events\n";
    for (const UnitEvent& e : unit.events) {
        out << e.time << "  " << e.station << "  " << e.employeeNumber << "  " << e.step << "  "
            << e.outcome << (e.detail.empty() ? "" : "  ") << e.detail << "\n";
    }
}

void WriteUnitReportJson(const UnitHistory& unit, std::ostream& out) {
    out << "{\"device_number\":" << JsonString(unit.deviceNumber) << ",\"record\":";
    if (const auto& r = unit.record) {
        out << "{\"upload_time\":" << JsonString(r->uploadTime)
            << ",\"station\":" << JsonString(r->station)
            << ",\"employee_number\":" << JsonString(r->employeeNumber)
            << ",\"boot_version\":" << JsonString(r->bootVersion)
            << ",\"hardware_version\":" << JsonString(r->hardwareVersion)
            << ",\"module_version\":" << JsonString(r->moduleVersion)
            << ",\"tool_build\":" << JsonString(r->toolBuild)
            << ",\"verdicts\":" << JsonString(r->verdicts) << "}";
    } else {
        out << "null";
    }
    out << ",\"events\":[";
    for (std::size_t i = 0; i < unit.events.size(); ++i) {
        const UnitEvent& e = unit.events[i];
        out << (i == 0 ? "" : ",") << "{\"time\":" << JsonString(e.time)
            << ",\"station\":" << JsonString(e.station)
            << ",\"employee_number\":" << JsonString(e.employeeNumber)
            << ",\"step\":" << JsonString(e.step) << ",\"outcome\":" << JsonString(e.outcome)
            << ",\"detail\":" << JsonString(e.detail) << "}";
    }
    out << "]}\n";
}

void WriteLineStats(const LineStats& stats, std::ostream& out) {
    WriteGroup("all stations", stats.all, out);
    for (const auto& [station, g] : stats.byStation) WriteGroup("station " + station, g, out);
    for (const auto& [day, g] : stats.byDay) WriteGroup("day " + day, g, out);
}

}  // namespace factory
