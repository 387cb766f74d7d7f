#pragma once
// The configuration strings of the transports, parsed. Pure functions: no I/O.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Comm {

// "COM1:9600:N:8:1": exactly five fields separated by ':', each matched exactly
// (case-sensitive). Parity also in words: "无校验", "奇校验", "偶校验", "0校验", "1校验".
struct SerialConfig {
    int portIndex = -1;     // COM1 to COM4: 0 to 3
    int baudIndex = 0;      // 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 128000, 256000
    int parityIndex = 0;    // none, odd, even, space, mark
    int dataBitsIndex = 0;  // 8, 7
    int stopBitsIndex = 0;  // 1, 2

    int PortNumber() const { return portIndex + 1; }
    int Baud() const;
    char ParityLetter() const;  // 'N', 'O', 'E', 'S' or 'M'
    int DataBits() const { return dataBitsIndex == 0 ? 8 : 7; }
    int StopBits() const { return stopBitsIndex == 0 ? 1 : 2; }
};
std::optional<SerialConfig> ParseSerialConfig(std::string_view text);

// "a.b.c.d:port": exactly two fields split at ':', the host exactly four fields split at '.'.
// Each field is read as a number the C way (leading digits, 0 without any) and kept as one
// byte; the port as 16 bits.
struct UdpConfig {
    std::string host;       // the host field as written
    std::uint32_t address;  // the four numbers as bytes, host byte order
    std::uint16_t port;
};
std::optional<UdpConfig> ParseUdpConfig(std::string_view text);

// The watch transport's local port: the whole string read as a number the C way.
std::uint16_t ParseWatchPort(std::string_view text);

}  // namespace Comm
