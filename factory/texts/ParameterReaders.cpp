/*
 * Turns three text formats into a series of ApplyParameter calls against the main window. Each
 * parser cuts its text with Split into views that borrow the caller's buffer, then passes on one
 * name and value at a time, so a repeated name is applied again in text order. The line and item
 * parsers finish by exchanging misplaced calibration points in the module state; the description
 * parser takes its names from a fixed table and refreshes the dialog instead.
 */
#include "factory/texts/ParameterReaders.h"

#include <vector>

#include "factory/texts/ParameterApply.h"

namespace factory {
namespace {

// Three bytes in UTF-8, so code that steps past it adds its size, not 1.
constexpr std::string_view kSeparator = "€";
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// The non-empty pieces of `text` between occurrences of any of `delimiters` (each a whole
// UTF-8 character, so a piece never starts or ends inside one).
std::vector<std::string_view> Split(std::string_view text,
                                    std::initializer_list<std::string_view> delimiters) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Also entered with start equal to the text's size, as after a trailing delimiter; the
    // searches then find nothing and the empty tail is dropped.
    while (start <= text.size()) {
        std::size_t end = std::string_view::npos;
        std::size_t length = 0;
        for (std::string_view delimiter : delimiters) {
            const std::size_t at = text.find(delimiter, start);
            // npos is the largest size_t, so a delimiter that is not found cannot win and the
            // nearest one does.
            if (at < end) {
                end = at;
                length = delimiter.size();
            }
        }
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) pieces.push_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + length;
    }
    return pieces;
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

// Where the character before byte `at` starts (0 when there is none).
std::size_t PreviousCharacter(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    // UTF-8 continuation bytes have the form 10xxxxxx; stepping back over them reaches the lead
    // byte, so a multi-byte character is cut off whole.
    std::size_t i = at - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    return i;
}

// A "~" in front opens a group, in a line as in an item ("~" alone carries nothing).
void ApplyLine(app::MainContext& context, std::string_view line) {
    if (line.starts_with('~')) line.remove_prefix(1);
    const std::size_t separator = line.find(kSeparator);
    const std::size_t bar = line.find('|');
    // In "软地址€5|" the separator is at byte 9 and the bar at 13, so the value is the single byte at
    // 12. Text behind the first bar is ignored.
    if (separator == std::string_view::npos || bar == std::string_view::npos || bar < separator) {
        return;
    }
    const std::string_view name = line.substr(0, separator);
    const std::size_t valueStart = separator + kSeparator.size();
    const std::string_view value = line.substr(valueStart, bar - valueStart);
    if (name.empty() || value.empty()) return;
    ApplyParameter(context, name, std::string(value), Naming::File);
}

void ApplyItem(app::MainContext& context, std::string_view item) {
    if (item.starts_with('~')) item.remove_prefix(1);
    const std::size_t separator = item.find(kSeparator);
    if (separator == std::string_view::npos) return;
    const std::string_view name = item.substr(0, separator);
    // Split already took the "|" away, so the value runs to the item's end; a second separator
    // would stay inside it.
    const std::string_view value = item.substr(separator + kSeparator.size());
    if (name.empty() || value.empty()) return;
    ApplyParameter(context, name, NormaliseOrderValue(value), Naming::Order);
}

// The meaning of each token of a description file, by position; tokens 0 to 2 and 37 on
// carry nothing the window shows.
constexpr std::size_t kFirstDescriptionToken = 3;
// 34 names for tokens 3 to 36: adding, dropping or moving one shifts the meaning of those behind
// it. Port digits follow file naming, so 1 is the first port.
constexpr const char* kDescriptionNames[] = {
    "软地址",          "序列号",          "生产日期",           "生产时间",
    "1号串口间隔时间", "1号串口波特率",   "1号串口数据位",      "1号串口停止位",
    "1号串口校验位",   "1号串口通信协议", "1号串口主从模式",    "2号串口间隔时间",
    "2号串口波特率",   "2号串口数据位",   "2号串口停止位",      "2号串口校验位",
    "2号串口通信协议", "2号串口主从模式", "自恢复控制字",       "1号串口时间间隔",
    "1号串口等待时间", "1号串口错误次数", "自恢复扫描时间间隔", "DI防抖时间",
    "0号AQ类型",       "1号AQ类型",       "0号AQ零点电压值",    "0号AQ满度电压值",
    "1号AQ零点电压值", "1号AQ满度电压值", "0号AQ零点电流值",    "0号AQ满度电流值",
    "1号AQ零点电流值", "1号AQ满度电流值",
};

}  // namespace

bool ParseLineList(app::MainContext& context, std::string_view text) {
    for (std::string_view line : Split(text, {"\r", "\n"})) ApplyLine(context, line);
    // Has to wait for the last line: the exchange compares voltage points with current points, and
    // each arrives on a line of its own.
    SwapMisplacedAqPoints(context.link.moduleState);
    return true;
}

bool ParseItemList(app::MainContext& context, std::string_view text) {
    for (std::string_view item : Split(text, {"|"})) ApplyItem(context, item);
    SwapMisplacedAqPoints(context.link.moduleState);
    return true;
}

std::string NormaliseOrderValue(std::string_view value) {
    // For "500K bps" the unit starts at byte 5 and the space before it at 4, which leaves "500K".
    if (const std::size_t bps = value.find("bps"); bps != std::string_view::npos) {
        value = Trim(value.substr(0, PreviousCharacter(value, bps)));
    }
    if (const std::size_t unit = value.find("位"); unit != std::string_view::npos) {
        value = Trim(value.substr(0, unit));
    }
    if (value == "电流输出") return "电流";
    if (value == "电压输出") return "电压";
    if (value == "开关量输出") return "开关";
    return std::string(value);
}

bool ParseDescriptionFile(app::MainContext& context, std::string_view text) {
    const std::vector<std::string_view> tokens = Split(text, {kSeparator});
    // Checked before anything is applied, so a refused text leaves the fields alone. Split drops
    // empty tokens, so they do not count. The minimum of 42 also keeps the highest index used, 36,
    // in range.
    if (tokens.size() != 42 && tokens.size() != 43) return false;
    std::size_t index = kFirstDescriptionToken;
    for (const char* name : kDescriptionNames) {
        ApplyParameter(context, name, std::string(tokens[index++]), Naming::File);
    }
    context.window.UpdateData(false);
    return true;
}

}  // namespace factory
