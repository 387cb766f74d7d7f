// Line settings and termios. Mark and space parity use CMSPAR ("stick" parity: PARODD then
// chooses mark), which Linux has and POSIX lacks.

#include "platform/posix/TermiosLine.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

namespace platform::posix {
namespace {

struct BaudRate {
    int baud;
    speed_t speed;
};

constexpr BaudRate kBaudRates[] = {
    {300, B300},       {600, B600},     {1200, B1200},   {2400, B2400},   {4800, B4800},
    {9600, B9600},     {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
#ifdef B230400
    {230400, B230400},
#endif
#ifdef B460800
    {460800, B460800},
#endif
#ifdef B921600
    {921600, B921600},
#endif
};

#ifdef CMSPAR
constexpr tcflag_t kStickParity = CMSPAR;
#else
constexpr tcflag_t kStickParity = 0;
#endif

struct DataBits {
    int bits;
    tcflag_t size;
};

constexpr DataBits kDataBits[] = {{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}};

std::optional<speed_t> SpeedFor(int baud) {
    const auto* rate = std::find_if(std::begin(kBaudRates), std::end(kBaudRates),
                                    [baud](const BaudRate& r) { return r.baud == baud; });
    if (rate == std::end(kBaudRates)) return std::nullopt;
    return rate->speed;
}

std::optional<tcflag_t> SizeFor(int bits) {
    const auto* entry = std::find_if(std::begin(kDataBits), std::end(kDataBits),
                                     [bits](const DataBits& d) { return d.bits == bits; });
    if (entry == std::end(kDataBits)) return std::nullopt;
    return entry->size;
}

// The parity flags of `letter`; nullopt for an unknown letter or stick parity the system lacks.
std::optional<tcflag_t> ParityFlags(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'N':
            return tcflag_t{0};
        case 'E':
            return tcflag_t{PARENB};
        case 'O':
            return tcflag_t{PARENB | PARODD};
        case 'S':
            if (kStickParity == 0) return std::nullopt;
            return tcflag_t{PARENB | kStickParity};
        case 'M':
            if (kStickParity == 0) return std::nullopt;
            return tcflag_t{PARENB | PARODD | kStickParity};
        default:
            return std::nullopt;
    }
}

char ParityLetter(tcflag_t flags) {
    if ((flags & PARENB) == 0) return 'N';
    const bool odd = (flags & PARODD) != 0;
    if (kStickParity != 0 && (flags & kStickParity) != 0) return odd ? 'M' : 'S';
    return odd ? 'O' : 'E';
}

}  // namespace

void MakeRaw(termios& settings) {
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    // The line has no flow control. A port another program left with it keeps it (cfmakeraw
    // clears IXON only): RTS/CTS then holds frames back while CTS is low, and XON/XOFF takes
    // the bytes 0x11 and 0x13 of a binary reply as flow control.
    settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // On a non-blocking descriptor an empty queue then gives EAGAIN. With VMIN 0 a read of an
    // empty queue returns 0 bytes, which cannot be told from the other side hanging up.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
}

bool EncodeLine(termios& settings, const SerialLineSettings& line) {
    const std::optional<speed_t> speed = SpeedFor(line.baud);
    const std::optional<tcflag_t> size = SizeFor(line.dataBits);
    const std::optional<tcflag_t> parity = ParityFlags(line.parity);
    if (!speed || !size || !parity || (line.stopBits != 1 && line.stopBits != 2)) return false;
    cfsetispeed(&settings, *speed);
    cfsetospeed(&settings, *speed);
    settings.c_cflag &= ~(CSIZE | PARENB | PARODD | kStickParity | CSTOPB);
    settings.c_cflag |= *size | *parity | (line.stopBits == 2 ? CSTOPB : 0);
    return true;
}

SerialLineSettings DecodeLine(const termios& settings) {
    SerialLineSettings line;
    const speed_t speed = cfgetospeed(&settings);
    const auto* rate = std::find_if(std::begin(kBaudRates), std::end(kBaudRates),
                                    [speed](const BaudRate& r) { return r.speed == speed; });
    line.baud = rate != std::end(kBaudRates) ? rate->baud : 0;
    line.parity = ParityLetter(settings.c_cflag);
    const tcflag_t size = settings.c_cflag & CSIZE;
    const auto* bits = std::find_if(std::begin(kDataBits), std::end(kDataBits),
                                    [size](const DataBits& d) { return d.size == size; });
    line.dataBits = bits != std::end(kDataBits) ? bits->bits : 8;
    line.stopBits = (settings.c_cflag & CSTOPB) != 0 ? 2 : 1;
    return line;
}

}  // namespace platform::posix
