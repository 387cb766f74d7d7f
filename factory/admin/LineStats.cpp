#include "factory/admin/LineStats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "app/UnitEventNames.h"

namespace factory {

namespace events = app::events;
namespace {

int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    std::from_chars(text.data() + std::min(at, text.size()),
                    text.data() + std::min(at + count, text.size()), value);
    return value;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
long long DaysOf(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// "YYYY-MM-DD hh:mm:ss.mmm" as seconds.
double SecondsOf(std::string_view time) {
    const long long days = DaysOf(Digits(time, 0, 4), Digits(time, 5, 2), Digits(time, 8, 2));
    return double(days) * 86400 + Digits(time, 11, 2) * 3600 + Digits(time, 14, 2) * 60 +
           Digits(time, 17, 2) + Digits(time, 20, 3) / 1000.0;
}

std::vector<double> BeforeReadings(const std::string& detail) {
    std::vector<double> readings;
    const std::size_t at = detail.find(events::kBeforeReadings);
    if (at == std::string::npos) return readings;
    const char* next = detail.data() + at + std::string_view(events::kBeforeReadings).size();
    const char* end = detail.data() + detail.size();
    while (next < end) {
        double value = 0;
        const auto [stop, error] = std::from_chars(next, end, value);
        if (error != std::errc() || !std::isfinite(value)) break;
        readings.push_back(value);
        if (stop == end || *stop != ',') break;
        next = stop + 1;
    }
    return readings;
}

// Median and 90th percentile by the nearest rank.
Durations Summarise(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const auto rank = [&](double share) {
        const auto index = static_cast<std::size_t>(std::ceil(share * double(seconds.size())));
        return seconds[std::max<std::size_t>(index, 1) - 1];
    };
    return {seconds.size(), rank(0.5), rank(0.9)};
}

Spread SpreadOf(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    const double mean = sum / double(values.size());
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    return {values.size(), mean, std::sqrt(squares / double(values.size()))};
}

// What one group gathers before its figures are computed.
struct Gathered {
    GroupStats stats;
    std::map<std::string, std::vector<double>> durations;
    std::map<std::string, std::vector<double>> drift;
};

struct Unit {
    std::optional<std::string> station;  // of its first event: where the unit counts
    std::string day;
    bool started = false;
    bool failed = false;
    bool finished = false;
    bool firstPass = false;
    std::map<std::string, double> openSteps;  // step -> its start, in seconds
};

class Collector {
  public:
    explicit Collector(std::string station) : station_(std::move(station)) {}

    void Add(const UnitEvent& event) {
        if (!station_.empty() && event.station != station_) return;
        Unit& unit = units_[event.deviceNumber];
        if (!unit.station) {
            unit.station = event.station;
            unit.day = event.time.substr(0, 10);
        }
        const bool starts = event.outcome == events::kStarted;
        if (event.step == events::kChain && starts && !unit.started) {
            unit.started = true;
            ++result_.startedByHour[event.time.substr(0, 13)];
        }
        if (starts) unit.openSteps[event.step] = SecondsOf(event.time);
        const bool ends = event.outcome == events::kDone || event.outcome == events::kFailed;
        if (const auto open = unit.openSteps.find(event.step);
            ends && open != unit.openSteps.end()) {
            const double seconds = SecondsOf(event.time) - open->second;
            ForEachGroup(event, [&](Gathered& g) { g.durations[event.step].push_back(seconds); });
            unit.openSteps.erase(open);
        }
        if (event.outcome == events::kFailed) {
            unit.failed = true;
            ForEachGroup(event, [&](Gathered& g) { ++g.stats.failuresByStep[event.step]; });
        }
        if (event.step == events::kCalibration && event.outcome == events::kDone) {
            const std::string output = event.detail.substr(0, 3);
            for (double reading : BeforeReadings(event.detail)) {
                result_.driftReadings[output].push_back(reading);
                ForEachGroup(event, [&](Gathered& g) { g.drift[output].push_back(reading); });
            }
        }
        if (event.step == events::kUpload && event.outcome == events::kDone && !unit.finished) {
            unit.finished = true;
            unit.firstPass = !unit.failed;
        }
    }

    LineStats Finish() {
        for (const auto& entry : units_) {
            const auto& unit = entry.second;
            UnitEvent where;
            where.station = unit.station.value_or("");
            where.time = unit.day;
            ForEachGroup(where, [&](Gathered& g) {
                g.stats.started += unit.started ? 1 : 0;
                g.stats.finished += unit.finished ? 1 : 0;
                g.stats.finishedFirstPass += unit.firstPass ? 1 : 0;
            });
        }
        result_.all = Figures(all_);
        for (auto& [station, g] : stations_) result_.byStation[station] = Figures(g);
        for (auto& [day, g] : days_) result_.byDay[day] = Figures(g);
        return std::move(result_);
    }

  private:
    template <class F>
    void ForEachGroup(const UnitEvent& event, F f) {
        f(all_);
        f(stations_[event.station]);
        f(days_[event.time.substr(0, 10)]);
    }

    static GroupStats Figures(Gathered& g) {
        for (auto& [step, seconds] : g.durations) g.stats.durationByStep[step] = Summarise(seconds);
        for (auto& [output, readings] : g.drift) g.stats.driftByOutput[output] = SpreadOf(readings);
        return g.stats;
    }

    std::string station_;
    std::map<std::string, Unit> units_;
    Gathered all_;
    std::map<std::string, Gathered> stations_;
    std::map<std::string, Gathered> days_;
    LineStats result_;
};

}  // namespace

LineStats ComputeLineStats(const std::vector<UnitEvent>& events, const std::string& station) {
    Collector collector(station);
    for (const UnitEvent& event : events) collector.Add(event);
    return collector.Finish();
}

}  // namespace factory
