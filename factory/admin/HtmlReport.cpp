#include "factory/admin/HtmlReport.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "factory/admin/LineReports.h"

namespace factory {
namespace {

using Bars = std::vector<std::pair<std::string, double>>;

constexpr int kChartHeight = 160;
constexpr int kBarWidth = 28;
constexpr int kBarGap = 6;
constexpr int kMargin = 40;
constexpr std::size_t kHistogramBins = 10;

// One bar chart: a bar per label, the value above it, the label below it.
std::string BarChart(const std::string& title, const Bars& bars, int decimals) {
    double top = 0;
    for (const auto& bar : bars) top = std::max(top, bar.second);
    if (top <= 0) top = 1;
    const int width = kMargin * 2 + static_cast<int>(bars.size()) * (kBarWidth + kBarGap);
    const int height = kChartHeight + 2 * kMargin + 60;
    std::string svg = "<h2>" + HtmlEscape(title) + "</h2>\n<svg width=\"" +
                      std::to_string(std::max(width, 200)) + "\" height=\"" +
                      std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"10\">\n";
    const int base = kMargin + kChartHeight;
    svg += "<line x1=\"" + std::to_string(kMargin) + "\" y1=\"" + std::to_string(base) +
           "\" x2=\"" + std::to_string(std::max(width, 200) - kMargin) + "\" y2=\"" +
           std::to_string(base) + "\" stroke=\"#333\"/>\n";
    int x = kMargin + kBarGap;
    for (const auto& [label, value] : bars) {
        const int h = static_cast<int>(value / top * kChartHeight);
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(base - h) +
               "\" width=\"" + std::to_string(kBarWidth) + "\" height=\"" + std::to_string(h) +
               "\" fill=\"#3a7bd5\"/>\n";
        svg += "<text x=\"" + std::to_string(x + kBarWidth / 2) + "\" y=\"" +
               std::to_string(base - h - 3) + "\" text-anchor=\"middle\">" +
               Fixed(value, decimals) + "</text>\n";
        svg += "<text transform=\"translate(" + std::to_string(x + kBarWidth / 2) + "," +
               std::to_string(base + 8) + ") rotate(60)\">" + HtmlEscape(label) + "</text>\n";
        x += kBarWidth + kBarGap;
    }
    return svg + "</svg>\n";
}

Bars Histogram(const std::vector<double>& readings) {
    const auto [low, high] = std::minmax_element(readings.begin(), readings.end());
    const double step = (*high - *low) / double(kHistogramBins);
    std::vector<double> counts(kHistogramBins);
    for (double r : readings) {
        const auto bin = step > 0 ? static_cast<std::size_t>((r - *low) / step) : 0;
        ++counts[std::min(bin, kHistogramBins - 1)];
    }
    Bars bars;
    for (std::size_t i = 0; i < kHistogramBins; ++i) {
        bars.emplace_back(Fixed(*low + step * double(i), 3), counts[i]);
    }
    return bars;
}

std::string Row(std::initializer_list<std::string> cells) {
    std::string row = "<tr>";
    for (const std::string& cell : cells) row += "<td>" + HtmlEscape(cell) + "</td>";
    return row + "</tr>\n";
}

std::string GroupTable(const std::string& heading,
                       const std::map<std::string, GroupStats>& groups) {
    std::string table = "<h2>" + HtmlEscape(heading) +
                        "</h2>\n<table><tr><th></th><th>started</th><th>finished</th>"
                        "<th>first-pass yield</th></tr>\n";
    for (const auto& [name, g] : groups) {
        table += Row({name, std::to_string(g.started), std::to_string(g.finished),
                      Fixed(100 * g.FirstPassYield(), 1) + " %"});
    }
    return table + "</table>\n";
}

std::string StepTable(const GroupStats& all) {
    std::string table =
        "<h2>Steps</h2>\n<table><tr><th>step</th><th>failures</th><th>median s</th>"
        "<th>p90 s</th><th>times</th></tr>\n";
    std::map<std::string, bool> steps;
    for (const auto& entry : all.failuresByStep) steps[entry.first] = true;
    for (const auto& entry : all.durationByStep) steps[entry.first] = true;
    for (const auto& [step, unused] : steps) {
        const auto failures = all.failuresByStep.find(step);
        const auto duration = all.durationByStep.find(step);
        const bool timed = duration != all.durationByStep.end();
        table +=
            Row({step, std::to_string(failures == all.failuresByStep.end() ? 0 : failures->second),
                 timed ? Fixed(duration->second.medianSeconds, 1) : "",
                 timed ? Fixed(duration->second.p90Seconds, 1) : "",
                 timed ? std::to_string(duration->second.count) : "0"});
    }
    return table + "</table>\n";
}

}  // namespace

std::string HtmlEscape(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

void WriteHtmlReport(const LineStats& stats, const std::string& title, std::ostream& out) {
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << HtmlEscape(title)
        << "</title>\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:"
           "collapse}td,th{border:1px solid #999;padding:2px 8px;text-align:right}</style>"
           "</head><body>\n<h1>"
        << HtmlEscape(title) << "</h1>\n";
    out << GroupTable("All stations", {{"all", stats.all}})
        << GroupTable("Per station", stats.byStation) << GroupTable("Per day", stats.byDay)
        << StepTable(stats.all);
    Bars perHour;
    for (const auto& [hour, count] : stats.startedByHour) perHour.emplace_back(hour + ":00", count);
    out << BarChart("Units started per hour", perHour, 0);
    Bars yield;
    for (const auto& [day, g] : stats.byDay) yield.emplace_back(day, 100 * g.FirstPassYield());
    out << BarChart("First-pass yield per day (%)", yield, 1);
    Bars failures;
    for (const auto& [step, count] : stats.all.failuresByStep) failures.emplace_back(step, count);
    out << BarChart("Failures by step", failures, 0);
    for (const auto& [output, readings] : stats.driftReadings) {
        out << BarChart(output + ": readings before calibration", Histogram(readings), 0);
    }
    out << "</body></html>\n";
}

}  // namespace factory
