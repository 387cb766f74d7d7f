#include "factory/admin/FactoryDbTool.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "factory/admin/HtmlReport.h"
#include "factory/admin/LineReports.h"
#include "factory/service/OpenFactoryService.h"
#include "platform/CodePage936.h"
#include "platform/File.h"
#include "platform/Utf8.h"

namespace factory {
namespace {

constexpr std::size_t kFileLimit = 64 * 1024 * 1024;
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

constexpr const char* kHelp =
    "raz6100-factorydb [--db PATH|URI] COMMAND ...\n\n"
    "Administration of the factory database of the RAZ6100SET tool: a SQLite file, or a\n"
    "PostgreSQL server shared by a production line.\n\n"
    "Commands:\n"
    "  init                          create the tables that are missing, or upgrade a store\n"
    "                                of an earlier schema version in place\n"
    "  add-image NAME FILE           add the upgrade image NAME from FILE (1 to 800000\n"
    "                                bytes); an earlier image NAME stays in its history\n"
    "  set-final-tuning DEVICE FILE  set the device's final-tuning text from FILE (UTF-8 or\n"
    "                                code page 936)\n"
    "  records                       list the uploaded records as CSV (a value that would be\n"
    "                                a spreadsheet formula starts with ')\n"
    "  export DEVICE                 print the device's uploaded record as UTF-8 text\n"
    "  report DEVICE [--json]        the unit's history: its record's columns and every event\n"
    "  stats [--since YYYY-MM-DD] [--station S]\n"
    "                                units started and finished, first-pass yield, failures\n"
    "                                and durations by step, drift before calibration; for all,\n"
    "                                per station and per day\n"
    "  html OUT.html [--since YYYY-MM-DD]\n"
    "                                the same as one page with charts (inline SVG, no script\n"
    "                                and no network needed to view it); prints its path\n\n"
    "Options:\n"
    "  --db PATH   the database file (default: factory.db beside this program)\n"
    "  --db URI    the PostgreSQL server, postgresql://USER:PASSWORD@HOST:PORT/DATABASE\n"
    "  --help      show this text\n"
    "  --version   show the version\n\n"
    "Exit codes: 0 done, 1 the store failed or nothing was found, 2 a bad command line.\n";

// A CSV field: quoted, with its quotes doubled. A value a spreadsheet would take for a formula
// (starting with "=", "+", "-", "@", a tab or a carriage return) gets a "'" in front, which
// spreadsheets show as text and do not evaluate.
std::string Csv(const std::string& text) {
    std::string field = "\"";
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos) {
        field += '\'';
    }
    for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}

class Commands {
  public:
    Commands(FactoryStore& store, std::ostream& out, std::ostream& err)
        : store_(store), out_(out), err_(err) {}

    int Run(const std::vector<std::string_view>& words) {
        const std::string_view command = words.front();
        const std::size_t operands = words.size() - 1;
        if (command == "init" && operands == 0) return Initialise();
        if (command == "add-image" && operands == 2) return AddImage(words[1], words[2]);
        if (command == "set-final-tuning" && operands == 2)
            return SetFinalTuning(words[1], words[2]);
        if (command == "records" && operands == 0) return ListRecords();
        if (command == "export" && operands == 1) return Export(words[1]);
        if (command == "report" && (operands == 1 || (operands == 2 && words[2] == "--json"))) {
            return Report(words[1], operands == 2);
        }
        if (command == "stats") return Stats(words);
        if (command == "html" && (operands == 1 || (operands == 3 && words[2] == "--since"))) {
            return Html(words[1], operands == 3 ? words[3] : std::string_view());
        }
        err_ << "raz6100-factorydb: unknown command or wrong operands: " << command
             << " (see --help)\n";
        return kAdminUsage;
    }

  private:
    int Refuse(const std::string& reason) {
        err_ << "raz6100-factorydb: " << reason << "\n";
        return kAdminFailed;
    }

    int Done(const StoreResult<bool>& result) {
        if (!result.Failed()) return kAdminOk;
        err_ << "raz6100-factorydb: " << result.error << "\n";
        return kAdminFailed;
    }

    int Initialise() {
        const auto report = store_.Initialise();
        if (report.Failed()) return Done({false, report.error});
        const SchemaReport& done = report.value;
        if (done.previousVersion != 0 && done.previousVersion < kSchemaVersion) {
            out_ << "upgraded the store from schema version " << done.previousVersion << " to "
                 << kSchemaVersion << "; every row kept\n";
        }
        if (done.created.empty()) {
            out_ << "the tables were there already; nothing created\n";
            return kAdminOk;
        }
        out_ << "created the table" << (done.created.size() > 1 ? "s" : "");
        for (std::size_t i = 0; i < done.created.size(); ++i) {
            out_ << (i == 0 ? " " : ", ") << done.created[i];
        }
        out_ << "\n";
        return kAdminOk;
    }

    bool Read(std::string_view path, std::string& bytes) {
        platform::FileContent content = platform::ReadWholeFile(std::string(path), kFileLimit);
        if (!content.ok) {
            err_ << "raz6100-factorydb: " << path << ": "
                 << (content.tooLarge ? "larger than 64 MiB" : content.error) << "\n";
            return false;
        }
        bytes = std::move(content.bytes);
        return true;
    }

    // An image the stations would refuse is refused here, where it can still be mended, rather
    // than at the station as a missing upgrade file.
    int AddImage(std::string_view name, std::string_view path) {
        if (name.empty()) return Refuse("the image name is empty");
        std::string bytes;
        if (!Read(path, bytes)) return kAdminFailed;
        if (bytes.empty()) return Refuse(std::string(path) + ": the image is empty");
        if (bytes.size() > kLargestOrderedImage) {
            return Refuse(std::string(path) + ": " + std::to_string(bytes.size()) +
                          " bytes, more than the " + std::to_string(kLargestOrderedImage) +
                          " bytes the stations accept");
        }
        return Done(store_.PutUpgradeImage(std::string(name), Bytes(bytes.begin(), bytes.end())));
    }

    int SetFinalTuning(std::string_view device, std::string_view path) {
        if (device.empty()) return Refuse("the device number is empty");
        std::string bytes;
        if (!Read(path, bytes)) return kAdminFailed;
        const std::string text = platform::IsUtf8(bytes) ? bytes : platform::GbkToUtf8(bytes);
        if (text.find(kReplacementCharacter) != std::string::npos) {
            err_ << "raz6100-factorydb: " << path << ": neither UTF-8 nor code page 936\n";
            return kAdminFailed;
        }
        return Done(store_.SetFinalTuning(std::string(device), text));
    }

    int ListRecords() {
        const auto records = store_.Records();
        if (records.Failed()) return Done({false, records.error});
        out_ << "device_number,upload_time,employee_number,station\n";
        for (const StoredRecord& r : records.value) {
            out_ << Csv(r.deviceNumber) << ',' << Csv(r.uploadTime) << ',' << Csv(r.employeeNumber)
                 << ',' << Csv(r.station) << '\n';
        }
        return kAdminOk;
    }

    int Export(std::string_view device) {
        const auto records = store_.Records();
        if (records.Failed()) return Done({false, records.error});
        for (const StoredRecord& r : records.value) {
            if (r.deviceNumber != device) continue;
            out_ << platform::GbkToUtf8(r.record);
            return kAdminOk;
        }
        err_ << "raz6100-factorydb: no record uploaded for " << device << "\n";
        return kAdminFailed;
    }

    int Report(std::string_view device, bool json) {
        if (device.empty()) return Refuse("the device number is empty");
        UnitHistory unit{std::string(device), std::nullopt, {}};
        const auto records = store_.Records();
        if (records.Failed()) return Done({false, records.error});
        for (const StoredRecord& r : records.value) {
            if (r.deviceNumber == device) unit.record = r;
        }
        auto events = store_.Events({unit.deviceNumber, ""});
        if (events.Failed()) return Done({false, events.error});
        unit.events = std::move(events.value);
        if (!unit.record && unit.events.empty()) {
            return Refuse("nothing is known of " + unit.deviceNumber);
        }
        json ? WriteUnitReportJson(unit, out_) : WriteUnitReport(unit, out_);
        return kAdminOk;
    }

    // stats [--since YYYY-MM-DD] [--station S]
    int Stats(const std::vector<std::string_view>& words) {
        EventFilter filter;
        std::string station;
        for (std::size_t i = 1; i < words.size(); i += 2) {
            const bool valued = i + 1 < words.size();
            if (words[i] == "--since" && valued && IsDate(words[i + 1])) {
                filter.since = std::string(words[i + 1]);
            } else if (words[i] == "--station" && valued) {
                station = std::string(words[i + 1]);
            } else {
                err_ << "raz6100-factorydb: stats [--since YYYY-MM-DD] [--station S]\n";
                return kAdminUsage;
            }
        }
        const auto events = store_.Events(filter);
        if (events.Failed()) return Done({false, events.error});
        WriteLineStats(ComputeLineStats(events.value, station), out_);
        return kAdminOk;
    }

    int Html(std::string_view path, std::string_view since) {
        if (!since.empty() && !IsDate(since)) {
            err_ << "raz6100-factorydb: html OUT.html [--since YYYY-MM-DD]\n";
            return kAdminUsage;
        }
        const auto events = store_.Events({"", std::string(since)});
        if (events.Failed()) return Done({false, events.error});
        std::ostringstream page;
        const std::string title =
            "RAZ6100 production" + (since.empty() ? "" : " since " + std::string(since));
        WriteHtmlReport(ComputeLineStats(events.value, ""), title, page);
        std::ofstream file{std::string(path), std::ios::binary | std::ios::trunc};
        file << page.str();
        file.close();
        if (!file) return Refuse(std::string(path) + ": cannot be written");
        out_ << path << "\n";
        return kAdminOk;
    }

    static bool IsDate(std::string_view text) {
        if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
        return std::ranges::all_of(text, [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
    }

    FactoryStore& store_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace

int RunFactoryDbTool(const std::vector<std::string_view>& arguments,
                     std::string_view programDirectory, std::string_view version, std::ostream& out,
                     std::ostream& err) {
    std::string database;
    std::size_t i = 0;
    for (; i < arguments.size() && arguments[i].starts_with("--"); ++i) {
        if (arguments[i] == "--help") {
            out << kHelp;
            return kAdminOk;
        }
        if (arguments[i] == "--version") {
            out << "raz6100-factorydb " << version << "\n";
            return kAdminOk;
        }
        if (arguments[i] != "--db" || i + 1 == arguments.size()) {
            err << "raz6100-factorydb: unknown option or missing value: " << arguments[i]
                << " (see --help)\n";
            return kAdminUsage;
        }
        database = std::string(arguments[++i]);
    }
    if (i == arguments.size()) {
        err << "raz6100-factorydb: no command (see --help)\n";
        return kAdminUsage;
    }
    const OpenedStore opened = OpenFactoryStore(database, std::string(programDirectory));
    if (!opened.store) {
        err << "raz6100-factorydb: " << opened.error << "\n";
        return kAdminFailed;
    }
    return Commands(*opened.store, out, err)
        .Run(std::vector<std::string_view>(arguments.begin() + static_cast<long>(i),
                                           arguments.end()));
}

}  // namespace factory
