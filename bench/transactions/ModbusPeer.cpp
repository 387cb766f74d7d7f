/*
 * Times Modbus RTU register reads through libmodbus, one after the other on a serial device, and
 * turns their start times into cycle lengths. The library context lives within one call: created,
 * addressed, connected, read from, closed and freed. Without RAZ_HAVE_LIBMODBUS the same functions
 * report that no figures can be had.
 */
#include "bench/transactions/ModbusPeer.h"

#include <array>
#include <cerrno>
#include <cstdint>

#include "bench/support/RealTimeHost.h"

#ifdef RAZ_HAVE_LIBMODBUS
#include <modbus.h>
#endif

namespace bench {

#ifdef RAZ_HAVE_LIBMODBUS

namespace {

constexpr int kAddress = 1;
constexpr int kIoImageRegister = 0x2714;
constexpr int kIoImageCount = 12;

}  // namespace

bool ModbusPeerAvailable() {
    return true;
}

std::optional<std::vector<double>> RunModbusPeer(const std::string& device, int baud,
                                                 std::size_t exchanges, std::string& error) {
    modbus_t* context = modbus_new_rtu(device.c_str(), baud, 'N', 8, 1);
    if (context == nullptr) {
        error = "libmodbus: " + std::string(modbus_strerror(errno));
        return std::nullopt;
    }
    std::vector<Clock::time_point> starts;
    starts.reserve(exchanges + 1);
    // A failed address or connect skips the reads and the close but still reaches modbus_free
    // below.
    if (modbus_set_slave(context, kAddress) != 0 || modbus_connect(context) != 0) {
        error = "libmodbus: " + std::string(modbus_strerror(errno));
    } else {
        std::array<std::uint16_t, kIoImageCount> registers{};
        // One read more than `exchanges`, as a cycle needs two starts: 200 exchanges take 201
        // reads and give 200 cycles. `error` must be empty on entry, or no read is made.
        for (std::size_t i = 0; i <= exchanges && error.empty(); ++i) {
            starts.push_back(Clock::now());
            if (modbus_read_registers(context, kIoImageRegister, kIoImageCount, registers.data()) !=
                kIoImageCount) {
                error = "libmodbus: read " + std::to_string(i) + ": " + modbus_strerror(errno);
            }
        }
        modbus_close(context);
    }
    modbus_free(context);
    if (!error.empty()) return std::nullopt;
    std::vector<double> cycles;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        cycles.push_back(MillisecondsBetween(starts[i - 1], starts[i]));
    }
    return cycles;
}

#else

bool ModbusPeerAvailable() {
    return false;
}

std::optional<std::vector<double>> RunModbusPeer(const std::string&, int, std::size_t,
                                                 std::string& error) {
    error = "built without libmodbus (install libmodbus-dev and configure again)";
    return std::nullopt;
}

#endif

}  // namespace bench
