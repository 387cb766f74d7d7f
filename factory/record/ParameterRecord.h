#pragma once
// The parameter record: the main window's parameters as a line text, written into a project
// file. The project file uses the file names, so that ImportParameterFile reads it back.
//
// Record layout, one entry a line ending in CR LF, "~" between groups: identity and module
// settings; the first serial port; the second; AQ0; AQ1; the clock; the verification readings
// of the calibration dialog (only those that are not empty), in three groups.

#include <optional>
#include <string>
#include <string_view>

#include "app/MainContext.h"

namespace factory {

// The name that stands for a group break.
constexpr std::string_view kGroupBreakName = "换行符";

// Appends one entry to `record`: "name€value|" and CR LF, or "~" and CR LF for
// kGroupBreakName. An empty name is written as "其它信息", an empty value as "0".
void AppendEntry(std::string& record, std::string_view name, std::string_view value);

// The record of the main window's present fields and list selections in code page 936, or,
// when a name or value cannot be written faithfully (it holds "|", "€", a line end, or a
// character code page 936 lacks), the message that names it.
struct ComposedRecord {
    std::optional<std::string> bytes;
    std::string refusal;
};
ComposedRecord ComposeRecord(const app::MainContext& context);

// Composes the record and writes it into the existing file at `path` (UTF-8), from its
// start, without terminator or byte-order mark. False, after showing why, when the record
// cannot be composed or the file cannot be opened or written.
bool BuildRecord(app::MainContext& context, const std::string& path);

}  // namespace factory
