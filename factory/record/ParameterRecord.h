#pragma once
// The parameter record: the main window's parameters as a line text, written into a project
// file or uploaded to the factory database. The project file uses the file names, so that
// ImportParameterFile reads it back; the upload uses the order names and starts with a header
// (employee number, device number, upload time).
//
// Record layout, one entry a line ending in CR LF, "~" between groups: [upload: the header;]
// identity and module settings; the first serial port; the second; AQ0; AQ1; the clock; the
// verification readings of the calibration dialog (only those that are not empty), in three
// groups.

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

// The header of an uploaded record.
struct RecordHeader {
    std::string employeeNumber;  // 13 bytes of the command line from its byte 5 on
    std::string deviceNumber;    // edit 1076
    std::string uploadTime;      // "YYYY/MM/DD hh:mm:ss", local time
};
RecordHeader UploadHeader(const app::MainContext& context);

// The record of the main window's present fields and list selections in code page 936, with
// file names, or with `header` and the upload names when given; or,
// when a name or value cannot be written faithfully (it holds "|", "€", a line end, or a
// character code page 936 lacks), the message that names it.
struct ComposedRecord {
    std::optional<std::string> bytes;
    std::string refusal;
};
ComposedRecord ComposeRecord(const app::MainContext& context, const RecordHeader* header = nullptr);

// With an upload requested (ParameterTexts::uploadRequested 1): composes the upload record and,
// when the order's department is the one allowed to upload, stores it in the factory database,
// showing the outcome; the request then ends; `path` is not used; true. Otherwise composes the
// file record and writes it into the existing file at `path` (UTF-8), from its start, without
// terminator or byte-order mark. False, after showing why, when the record cannot be composed
// or the file cannot be opened or written.
bool BuildRecord(app::MainContext& context, const std::string& path);

}  // namespace factory
