#pragma once
// How the line is doing, computed from the units' events: units started and finished,
// first-pass yield, failures by step, how long each step takes and how far the outputs were off
// before calibration; for all, per station and per day.

#include <map>
#include <string>
#include <vector>

#include "factory/service/FactoryService.h"

namespace factory {

struct Spread {
    std::size_t count = 0;
    double mean = 0;
    double deviation = 0;  // standard deviation
};

struct Durations {
    std::size_t count = 0;
    double medianSeconds = 0;
    double p90Seconds = 0;
};

struct GroupStats {
    int started = 0;
    int finished = 0;
    int finishedFirstPass = 0;  // finished without a failed step on the way
    double FirstPassYield() const { return started == 0 ? 0 : double(finishedFirstPass) / started; }
    std::map<std::string, int> failuresByStep;
    std::map<std::string, Durations> durationByStep;
    std::map<std::string, Spread> driftByOutput;  // the readings before calibration
};

struct LineStats {
    GroupStats all;
    std::map<std::string, GroupStats> byStation;
    std::map<std::string, GroupStats> byDay;                   // "YYYY-MM-DD"
    std::map<std::string, int> startedByHour;                  // "YYYY-MM-DD hh"
    std::map<std::string, std::vector<double>> driftReadings;  // per output, for histograms
};

// The statistics of `events` (in write order) of the station `station` (all when empty).
LineStats ComputeLineStats(const std::vector<UnitEvent>& events, const std::string& station);

}  // namespace factory
