#include "factory/admin/FactoryDbTool.h"

#include <string>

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
    "  init                          create the tables that are missing\n"
    "  add-image NAME FILE           add the upgrade image NAME from FILE, or replace it\n"
    "  set-final-tuning DEVICE FILE  set the device's final-tuning text from FILE (UTF-8 or\n"
    "                                code page 936)\n"
    "  records                       list the uploaded records as CSV (a value that would be\n"
    "                                a spreadsheet formula starts with ')\n"
    "  export DEVICE                 print the device's uploaded record as UTF-8 text\n\n"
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
        err_ << "raz6100-factorydb: unknown command or wrong operands: " << command
             << " (see --help)\n";
        return kAdminUsage;
    }

  private:
    int Done(const StoreResult<bool>& result) {
        if (!result.Failed()) return kAdminOk;
        err_ << "raz6100-factorydb: " << result.error << "\n";
        return kAdminFailed;
    }

    int Initialise() {
        const auto created = store_.Initialise();
        if (created.Failed()) return Done({false, created.error});
        if (created.value.empty()) {
            out_ << "the tables were there already; nothing created\n";
            return kAdminOk;
        }
        out_ << "created the table" << (created.value.size() > 1 ? "s" : "");
        for (std::size_t i = 0; i < created.value.size(); ++i) {
            out_ << (i == 0 ? " " : ", ") << created.value[i];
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

    int AddImage(std::string_view name, std::string_view path) {
        std::string bytes;
        if (!Read(path, bytes)) return kAdminFailed;
        return Done(store_.PutUpgradeImage(std::string(name), Bytes(bytes.begin(), bytes.end())));
    }

    int SetFinalTuning(std::string_view device, std::string_view path) {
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
