// raz_transactions_bench: how long one exchange takes when the tool has the next request
// waiting, against the time the line and the module need for it (the floor), for a parameter
// read, an I/O read, a clock read and an output write; or, with --client libmodbus, how long a
// libmodbus client takes for the same I/O read. bench/transactions/run starts the simulator
// and runs both side by side.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/Percentile.h"
#include "bench/transactions/ModbusPeer.h"
#include "bench/transactions/ToolRun.h"

namespace {

constexpr std::string_view kUsage =
    "usage: raz_transactions_bench --device PATH [--baud 9600|115200] [--exchanges N]\n"
    "                              [--client tool|libmodbus]\n"
    "  PATH: the serial device of a module simulator (raz6100-sim --pace --baud B prints it)\n"
    "  N from 10 to 100000 (default 200); client default tool\n";

constexpr double kBitsPerByte = 10.0;
constexpr double kReplyDelayMs = 5.0;  // the simulator's default
constexpr std::size_t kIoRequestBytes = 8;
constexpr std::size_t kIoReplyBytes = 29;

struct Options {
    std::string device;
    int baud = 9600;
    std::size_t exchanges = 200;
    bool libmodbus = false;
};

std::optional<long> Number(std::string_view text, long low, long high) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

bool Take(std::string_view name, std::string_view value, Options& options) {
    if (name == "--device") {
        options.device = std::string(value);
        return !value.empty();
    }
    if (name == "--baud") {
        options.baud = value == "115200" ? 115200 : 9600;
        return value == "9600" || value == "115200";
    }
    if (name == "--exchanges") {
        const auto n = Number(value, 10, 100000);
        if (n) options.exchanges = static_cast<std::size_t>(*n);
        return n.has_value();
    }
    if (name == "--client") {
        options.libmodbus = value == "libmodbus";
        return value == "tool" || value == "libmodbus";
    }
    return false;
}

std::optional<Options> Parse(const std::vector<std::string_view>& arguments) {
    Options options;
    if (arguments.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        if (!Take(arguments[i], arguments[i + 1], options)) return std::nullopt;
    }
    if (options.device.empty()) return std::nullopt;
    return options;
}

// 3.5 character times, at least 1 ms.
double SilenceMs(int baud) {
    const double silence = 3.5 * kBitsPerByte * 1000.0 / baud;
    return silence > 1.0 ? silence : 1.0;
}

// Request and answer on the wire, the module's reply delay and the silence before the next
// request.
double FloorMs(std::size_t requestBytes, std::size_t replyBytes, int baud) {
    const auto bytes = static_cast<double>(requestBytes + replyBytes);
    return bytes * kBitsPerByte * 1000.0 / baud + kReplyDelayMs + SilenceMs(baud);
}

void PrintRow(const std::string& name, std::size_t request, std::size_t reply, int baud,
              const std::vector<double>& cycles) {
    const double floor = FloorMs(request, reply, baud);
    const double median = bench::Median(cycles);
    const double p99 = bench::Percentile(cycles, 0.99);
    std::printf("| %s | %d | %zu | %zu | %zu | %.3f | %.3f | %.3f | %.3f | %.3f |\n", name.c_str(),
                baud, request, reply, cycles.size(), floor, median, p99, median / floor,
                p99 / floor);
}

void PrintHeader() {
    std::printf(
        "| exchange | baud | request B | reply B | n | floor ms | cycle median ms | cycle p99 ms "
        "| median / floor | p99 / floor |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const std::optional<Options> options = Parse(arguments);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    std::string error;
    if (options->libmodbus) {
        const auto cycles =
            bench::RunModbusPeer(options->device, options->baud, options->exchanges, error);
        if (!cycles) {
            std::cerr << "raz_transactions_bench: " << error << "\n";
            return 1;
        }
        PrintHeader();
        PrintRow("I/O read (libmodbus)", kIoRequestBytes, kIoReplyBytes, options->baud, *cycles);
        return 0;
    }
    const auto kinds = bench::RunTool(options->device, options->baud, options->exchanges, error);
    if (!kinds) {
        std::cerr << "raz_transactions_bench: " << error << "\n";
        return 1;
    }
    PrintHeader();
    for (const bench::KindCycles& kind : *kinds) {
        PrintRow(kind.name, kind.requestBytes, kind.replyBytes, options->baud, kind.cyclesMs);
    }
    return 0;
}
