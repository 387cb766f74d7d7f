#pragma once
// A new pseudo-terminal, held from its master side. Its slave side is an ordinary serial
// device that the tool opens (listed through RAZ6100_PORTS), so the pair is a serial line
// without hardware: tests and the module simulator talk through the master. POSIX only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/SerialDevice.h"

namespace platform {

enum class PtyWait { Readable, HungUp, TimedOut };

class PseudoTerminal {
  public:
    // Opens a master, unlocks its slave and puts the line in raw mode (no echo, no line
    // editing). Throws std::system_error when the system has no pseudo-terminal left.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // "/dev/pts/4": the device the tool opens.
    const std::string& SlavePath() const { return slavePath_; }
    // The master's descriptor, for termios queries of the slave's settings; -1 once closed.
    int MasterDescriptor() const { return master_; }

    // Waits up to `timeoutMs` (negative: no limit) for bytes from the slave side. HungUp: the
    // slave side was opened and all its users have closed it (a slave never opened does not
    // count). A signal ends the wait early with TimedOut.
    PtyWait Wait(int timeoutMs) const;
    // The bytes waiting now, at most `buffer.size()`; 0 when there are none or after a hang-up.
    std::size_t Read(std::span<std::uint8_t> buffer);
    // Writes all of `bytes`, waiting up to `timeoutMs` each time the line is full. False when
    // the bytes could not all be written.
    bool Write(std::span<const std::uint8_t> bytes, int timeoutMs = 1000);
    // The line settings the slave side's user has set.
    SerialLineSettings Line() const;
    // Closes the master: the slave side hangs up, as when a USB adapter is pulled.
    void Close();

  private:
    int master_ = -1;
    std::string slavePath_;
};

}  // namespace platform
