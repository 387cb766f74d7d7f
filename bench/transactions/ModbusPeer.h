#pragma once
// The peer the tool is measured against: a client of the libmodbus library reading the same
// I/O registers (12 from 0x2714) from the same simulated module, one request after the other.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// True when the bench was built with libmodbus.
bool ModbusPeerAvailable();

// `exchanges` reads back to back; the time from the start of one read to the start of the
// next, in milliseconds. Nothing, with `error` saying why, when a read failed.
std::optional<std::vector<double>> RunModbusPeer(const std::string& device, int baud,
                                                 std::size_t exchanges, std::string& error);

}  // namespace bench
