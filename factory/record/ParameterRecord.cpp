/*
 * Composes the parameter record from the window's fields, list selections and the module state,
 * then writes it to a file or leaves it to the upload. ComposeRecord runs the Add functions in a
 * fixed order, and each appends its group to one RecordText and closes it with a break. The text
 * stays UTF-8 until Finish converts the whole to code page 936. A value the format cannot hold
 * turns the whole record into a refusal, so no partial record leaves here.
 */
#include "factory/record/ParameterRecord.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "factory/record/RecordUpload.h"
#include "factory/texts/ParameterVocabulary.h"
#include "module/parameters/TextNumbers.h"
#include "platform/CodePage936.h"
#include "platform/File.h"

namespace factory {
namespace {

constexpr std::size_t kErrorTextLimit = 1024;

// A value the line format could not carry back: it would end the entry early, start another
// or change on the way through code page 936.
bool Writable(std::string_view text) {
    if (text.find_first_of("|\r\n") != std::string_view::npos) return false;
    if (text.find("€") != std::string_view::npos) return false;
    // A character the code page lacks does not survive the round trip, so comparing the result
    // finds it without a list of permitted characters.
    return platform::GbkToUtf8(platform::Utf8ToGbk(text)) == text;
}

class RecordText {
  public:
    void Entry(std::string_view name, std::string_view value) {
        // Only the first bad entry is reported. Later ones are still appended, which does no harm
        // because Finish gives no bytes once a refusal is set.
        if (refusal_.empty() && (!Writable(name) || !Writable(value))) {
            refusal_.append("\"").append(name).append("\" 的值 \"").append(value);
            refusal_.append("\" 含有 \"|\"、\"€\"、换行或GBK没有的字符，不能写入参数文件");
        }
        AppendEntry(text_, name, value);
    }
    void GroupBreak() { AppendEntry(text_, kGroupBreakName, {}); }

    ComposedRecord Finish() const {
        if (!refusal_.empty()) return {std::nullopt, refusal_};
        return {platform::Utf8ToGbk(text_), {}};
    }

  private:
    std::string text_;
    std::string refusal_;
};

void AddHeader(RecordText& record, const RecordHeader& header) {
    record.Entry("员工编号", header.employeeNumber);
    record.Entry("设备编号", header.deviceNumber);
    record.Entry("上传时间", header.uploadTime);
    record.GroupBreak();
}

void AddModuleEntries(RecordText& record, const app::MainFields& f, Naming naming) {
    // The naming changes more than labels: a file holds production date and time as two entries,
    // an order joins them into one.
    const bool file = naming == Naming::File;
    record.Entry(file ? "设备序号" : "设备序列号", f.deviceNumber);
    record.Entry("内部版本号", f.internalVersion);
    record.Entry(file ? "模块硬地址" : "硬地址", f.hardAddress);
    record.Entry("软地址", f.softAddress);
    record.Entry("序列号", f.serialNumber);
    if (file) {
        record.Entry("生产日期", f.productionDate);
        record.Entry("生产时间", f.productionTime);
    } else {
        record.Entry("生产时间", f.productionDate + " " + f.productionTime);
    }
    record.Entry("自恢复控制字", f.recoveryWord);
    record.Entry("自恢复扫描时间间隔", f.recoveryScan);
    record.Entry("DI防抖时间", f.debounce);
    record.Entry("电池电压", f.battery);
    record.GroupBreak();
}

// A list without a selection gives an empty text, written as "0".
void AddPort(RecordText& record, const app::MainContext& context, int port, Naming naming) {
    const app::PortFields& fields = port == 0 ? context.fields.port1 : context.fields.port2;
    for (const PortSetting& setting : PortSettings()) {
        // A setting lives either in a text field, reached by member pointer within the port's own
        // set, or in a list control, with one list for each port.
        const std::string value =
            setting.field != nullptr
                ? fields.*setting.field
                : context.window.SelectedText(setting.lists[static_cast<std::size_t>(port)]);
        record.Entry(PortSettingName(setting, port, naming), value);
    }
    record.GroupBreak();
}

// The read-back leaves each mode's points in its own set; the voltage entries take the larger
// of a pair and the current entries the smaller, so points imported the wrong way round are
// written in their places (a voltage point below its current partner, such as a zero point of
// 0 mV next to 4 mA, is taken for a swapped pair). On equal values AQ0's entries take the
// current text, except its current full-scale entry; AQ1's current entries take the voltage
// text.
std::string AqPointValue(const app::ModuleState& state, int channel, AqEntry entry) {
    const bool zero = entry == AqEntry::VoltageZero || entry == AqEntry::CurrentZero;
    const std::string& voltage =
        StoredAqPoint(state, channel, zero ? AqEntry::VoltageZero : AqEntry::VoltageFull);
    const std::string& current =
        StoredAqPoint(state, channel, zero ? AqEntry::CurrentZero : AqEntry::CurrentFull);
    const auto voltageValue = static_cast<float>(module::LeadingDecimal(voltage));
    // Compared as float, so texts that differ only beyond float precision count as equal and take
    // the branch below.
    const auto currentValue = static_cast<float>(module::LeadingDecimal(current));
    const bool voltageEntry = entry == AqEntry::VoltageZero || entry == AqEntry::VoltageFull;
    if (voltageValue == currentValue) {
        if (voltageEntry) return current;
        const bool voltageText = channel == 1 || entry == AqEntry::CurrentFull;
        return voltageText ? voltage : current;
    }
    const bool voltageLarger = voltageValue > currentValue;
    // The larger value belongs to the voltage entry, the smaller to the current entry. With "4"
    // stored as voltage and "10000" as current, voltageLarger is false: the voltage entry gets
    // "10000" and the current entry "4". Stored the right way round, each entry keeps its own
    // text.
    return voltageEntry == voltageLarger ? voltage : current;
}

void AddAnalogueOutput(RecordText& record, const app::MainContext& context, int channel,
                       Naming naming) {
    for (const AqName& name : AqNames()) {
        // The mode comes from the window's list, the points from the module state, so a point
        // typed in the window but not yet in that state does not appear in the record.
        const std::string value = name.entry == AqEntry::Mode
                                      ? context.window.SelectedText(AqModeList(channel))
                                      : AqPointValue(context.link.moduleState, channel, name.entry);
        record.Entry(AqEntryName(name, channel, naming), value);
    }
    record.GroupBreak();
}

void AddClock(RecordText& record, const app::MainFields& f, Naming naming) {
    if (naming == Naming::Order) {
        record.Entry("实时时钟", f.clockYear + "-" + f.clockMonth + "-" + f.clockDay + " " +
                                     f.clockHour + ":" + f.clockMinute + ":" + f.clockSecond);
        record.GroupBreak();
        return;
    }
    record.Entry("实时时钟年", f.clockYear);
    record.Entry("实时时钟月", f.clockMonth);
    record.Entry("实时时钟日", f.clockDay);
    record.Entry("实时时钟时", f.clockHour);
    record.Entry("实时时钟分", f.clockMinute);
    record.Entry("实时时钟秒", f.clockSecond);
    record.GroupBreak();
}

// Only readings that were taken; without a calibration dialog there are none.
void AddVerification(RecordText& record, const app::VerificationValues* readings) {
    for (const VerificationName& name : VerificationNames()) {
        const std::string text = readings != nullptr ? readings->Text(name.reading) : "";
        if (!text.empty()) record.Entry(name.name, text);
        // Breaks are written even when a group has no readings, so the number of groups stays the
        // same with or without a calibration dialog.
        if (name.groupEnd) record.GroupBreak();
    }
}

bool WriteRecordFile(app::MainContext& context, const std::string& path, const std::string& bytes) {
    // This mode opens only a file that already exists; a missing one ends here with the system's
    // error text.
    std::FILE* file = platform::OpenFile(path, "r+b");
    if (file == nullptr) {
        context.window.MessageBox(
            std::generic_category().message(errno).substr(0, kErrorTextLimit));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved before fclose, which may overwrite errno.
    const int writeError = errno;
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here after
    // fwrite reported success; the record counts as written only when both succeed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        context.window.MessageBox(std::generic_category()
                                      .message(written ? errno : writeError)
                                      .substr(0, kErrorTextLimit));
        return false;
    }
    return true;
}

}  // namespace

void AppendEntry(std::string& record, std::string_view name, std::string_view value) {
    if (name.empty()) name = "其它信息";
    // Readers thus never meet an empty value: soft address "2" gives "软地址€2|" and an empty one
    // "软地址€0|", each ended by CR LF.
    if (value.empty()) value = "0";
    // A break is a line with "~" alone; its value is ignored and it has no closing "|".
    if (name == kGroupBreakName) {
        record += "~";
    } else {
        record.append(name).append("€").append(value).append("|");
    }
    record += "\r\n";
}

ComposedRecord ComposeRecord(const app::MainContext& context, const RecordHeader* header) {
    // The header's presence selects the order's names and its joined date entries; without one the
    // file's naming applies.
    const Naming naming = header != nullptr ? Naming::Order : Naming::File;
    RecordText record;
    if (header != nullptr) AddHeader(record, *header);
    AddModuleEntries(record, context.fields, naming);
    for (int port = 0; port < 2; ++port) AddPort(record, context, port, naming);
    for (int channel = 0; channel < 2; ++channel) {
        AddAnalogueOutput(record, context, channel, naming);
    }
    AddClock(record, context.fields, naming);
    AddVerification(record, context.verification);
    return record.Finish();
}

bool BuildRecord(app::MainContext& context, const std::string& path) {
    // An upload request takes precedence, and `path` is then not used.
    if (context.texts.uploadRequested == 1) return UploadRecord(context);
    const ComposedRecord record = ComposeRecord(context);
    // Tested before the file is opened, so a refused record leaves the existing file as it was.
    if (!record.bytes) {
        context.window.MessageBox(record.refusal);
        return false;
    }
    return WriteRecordFile(context, path, *record.bytes);
}

}  // namespace factory
