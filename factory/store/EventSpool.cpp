#include "factory/store/EventSpool.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "platform/File.h"

namespace factory {
namespace {

constexpr std::string_view kTag = "E1";
constexpr std::size_t kFields = 7;

// The fields in the order of a line; `Event` is UnitEvent, const or not.
template <class Event>
auto Fields(Event& e) {
    return std::array{&e.deviceNumber, &e.time,    &e.station, &e.employeeNumber,
                      &e.step,         &e.outcome, &e.detail};
}

// FNV-1a over the escaped fields: enough to tell a torn or edited line.
std::uint32_t Checksum(std::string_view text) {
    std::uint32_t hash = 2166136261U;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    return hash;
}

std::string Escape(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// False for an escape the writer never makes.
bool Unescape(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        const std::string_view from = "\\tnr", to = "\\\t\n\r";
        const std::size_t which = from.find(text[i]);
        if (which == std::string_view::npos) return false;
        out += to[which];
    }
    return true;
}

std::string Hex(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

bool ReadLine(std::string_view line, UnitEvent& event) {
    // tag, checksum, then the fields
    if (!line.starts_with(kTag) || line.size() < kTag.size() + 10 || line[kTag.size()] != '\t') {
        return false;
    }
    const std::string_view checksum = line.substr(kTag.size() + 1, 8);
    std::string_view rest = line.substr(kTag.size() + 9);
    if (rest.empty() || rest.front() != '\t') return false;
    rest.remove_prefix(1);
    if (Hex(Checksum(rest)) != checksum) return false;
    auto fields = Fields(event);
    for (std::size_t i = 0; i < kFields; ++i) {
        const std::size_t end = rest.find('\t');
        if ((end == std::string_view::npos) != (i + 1 == kFields)) return false;
        if (!Unescape(rest.substr(0, end), *fields[i])) return false;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return true;
}

}  // namespace

std::string SpoolLine(const UnitEvent& event) {
    std::string fields;
    for (const std::string* field : Fields(event)) {
        if (!fields.empty()) fields += '\t';
        fields += Escape(*field);
    }
    return std::string(kTag) + "\t" + Hex(Checksum(fields)) + "\t" + fields + "\n";
}

std::vector<UnitEvent> ReadSpool(std::string_view bytes) {
    std::vector<UnitEvent> events;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // A last line without its end was torn off mid-write.
        if (end == std::string_view::npos) break;
        UnitEvent event;
        if (ReadLine(bytes.substr(0, end), event)) events.push_back(std::move(event));
        bytes.remove_prefix(end + 1);
    }
    return events;
}

bool AddToSpool(const std::string& spoolPath, const std::vector<UnitEvent>& events) {
    std::ofstream file(spoolPath, std::ios::binary | std::ios::app);
    for (const UnitEvent& event : events) file << SpoolLine(event);
    file.flush();
    return static_cast<bool>(file);
}

StoreResult<bool> SendOrSpool(FactoryService& store, const std::string& spoolPath,
                              const std::vector<UnitEvent>& events) {
    const platform::FileContent spool = platform::ReadWholeFile(spoolPath, kEventSpoolLimit);
    std::vector<UnitEvent> all = spool.ok ? ReadSpool(spool.bytes) : std::vector<UnitEvent>();
    all.insert(all.end(), events.begin(), events.end());
    StoreResult<bool> sent = store.AddEvents(all);
    if (!sent.Failed()) {
        // Sent: what waited is in the store now.
        if (spool.ok) std::ofstream(spoolPath, std::ios::binary | std::ios::trunc);
        return sent;
    }
    if (!AddToSpool(spoolPath, events))
        sent.error += "; the event spool " + spoolPath + " cannot be written";
    return sent;
}

}  // namespace factory
