#pragma once
// The line's statistics as one self-contained HTML page: tables and bar charts drawn as inline
// SVG (units started per hour, first-pass yield per day, failures by step, the outputs' readings
// before calibration as histograms). It needs no script, no style sheet and no network to view.

#include <ostream>
#include <string>

#include "factory/admin/LineStats.h"

namespace factory {

// `title` and every stored text are escaped; numbers never follow the process locale.
void WriteHtmlReport(const LineStats& stats, const std::string& title, std::ostream& out);

// `text` with &, <, >, " and ' written as character references.
std::string HtmlEscape(const std::string& text);

}  // namespace factory
