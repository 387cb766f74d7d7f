// The store's record reader as raz6100-factorydb uses it: rows of uploaded records, as any
// writer of the SQLite file may have left them (any bytes, text or blob), listed with
// `records` and printed with `export`. The listing, read back as CSV, must give every stored
// field once, quoted, with "'" in front of a value a spreadsheet would take for a formula; the
// export must be UTF-8.

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "factory/admin/FactoryDbTool.h"
#include "fuzz/FuzzInput.h"
#include "platform/Utf8.h"

namespace {

using Row = std::vector<std::string>;  // device, upload time, employee, station, record

const std::string& StorePath() {
    static const std::string path = "/dev/shm/fuzz_stored_records_" + std::to_string(getpid());
    return path;
}

std::string Field(fuzz::FuzzInput& in) {
    const auto bytes = in.Bytes(in.Byte() % 48);
    return {bytes.begin(), bytes.end()};
}

// Stores the rows afresh; a row whose device number (of the same type) is there already is
// left out, as the table's unique key does. Returns the rows stored, in order.
std::vector<Row> StoreRows(fuzz::FuzzInput& in) {
    sqlite3* db = nullptr;
    sqlite3_open(StorePath().c_str(), &db);
    sqlite3_exec(db, "DELETE FROM uploaded_records", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT OR IGNORE INTO uploaded_records (device_number, upload_time, "
                       "employee_number, station, record) VALUES (?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    std::vector<Row> rows;
    std::set<std::string> devices;
    for (int count = in.Byte() % 4; count > 0; --count) {
        const std::uint8_t asBlob = in.Byte();
        Row row;
        for (int column = 0; column < 5; ++column) {
            row.push_back(Field(in));
            const std::string& value = row.back();
            const int size = static_cast<int>(value.size());
            if ((asBlob >> column & 1U) != 0) {
                sqlite3_bind_blob(insert, column + 1, value.data(), size, SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_text(insert, column + 1, value.data(), size, SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
        // SQLite never takes a blob for equal to a text: the key holds the type as well.
        if (devices.insert(std::to_string(asBlob & 1U) + row[0]).second) rows.push_back(row);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return rows;
}

std::string Expected(const std::string& value) {
    const bool formula =
        !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string::npos;
    return formula ? "'" + value : value;
}

constexpr std::string_view kHeader = "device_number,upload_time,employee_number,station\n";

// The listing read back as CSV: the header, then every field quoted, quotes doubled, a comma
// between fields and a line end after each line.
std::vector<Row> ReadCsv(const std::string& text) {
    if (!text.starts_with(kHeader)) __builtin_trap();
    std::vector<Row> lines;
    std::size_t at = kHeader.size();
    if (at < text.size()) lines.emplace_back();
    while (at < text.size()) {
        if (text[at++] != '"') __builtin_trap();
        std::string field;
        for (;;) {
            if (at >= text.size()) __builtin_trap();
            if (text[at] == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                field += '"';
                at += 2;
            } else if (text[at] == '"') {
                ++at;
                break;
            } else {
                field += text[at++];
            }
        }
        lines.back().push_back(field);
        if (at >= text.size()) __builtin_trap();
        if (text[at] == '\n' && at + 1 < text.size()) lines.emplace_back();
        if (text[at] != ',' && text[at] != '\n') __builtin_trap();
        ++at;
    }
    return lines;
}

int RunTool(std::vector<std::string_view> words, std::string& out) {
    words.insert(words.begin(), {"--db", StorePath()});
    std::ostringstream output, errors;
    const int exitCode = factory::RunFactoryDbTool(words, "/nonexistent", "0", output, errors);
    out = output.str();
    return exitCode;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string ignored;
    RunTool({"init"}, ignored);
    std::atexit([] { std::remove(StorePath().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const std::vector<Row> rows = StoreRows(in);
    std::string listing;
    if (RunTool({"records"}, listing) != 0) __builtin_trap();
    const std::vector<Row> lines = ReadCsv(listing);
    if (lines.size() != rows.size()) __builtin_trap();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // The listing's columns: device, upload time, employee, station.
        const Row expected{Expected(row[0]), Expected(row[1]), Expected(row[2]), Expected(row[3])};
        if (lines[i] != expected) __builtin_trap();
    }
    for (const Row& row : rows) {
        std::string exported;
        if (RunTool({"export", row[0]}, exported) != 0) __builtin_trap();
        if (!platform::IsUtf8(exported)) __builtin_trap();
    }
    return 0;
}
