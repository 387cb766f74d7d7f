#pragma once
// The texts raz6100-factorydb prints about units and the line: one unit's whole history (text
// or JSON) and the line's statistics. Numbers are written without the process locale; every
// stored text put into JSON is escaped.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "factory/admin/LineStats.h"
#include "factory/service/FactoryService.h"

namespace factory {

struct UnitHistory {
    std::string deviceNumber;
    std::optional<StoredRecord> record;  // none when the unit was never uploaded
    std::vector<UnitEvent> events;
};

void WriteUnitReport(const UnitHistory& unit, std::ostream& out);
void WriteUnitReportJson(const UnitHistory& unit, std::ostream& out);
void WriteLineStats(const LineStats& stats, std::ostream& out);

// `value` with `decimals` digits after the point, always with a '.'.
std::string Fixed(double value, int decimals);
// `text` as a JSON string, quotes included; control characters escaped.
std::string JsonString(const std::string& text);

}  // namespace factory
