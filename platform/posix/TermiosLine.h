#pragma once
// Line settings in and out of a termios record.

#include <termios.h>

#include "platform/SerialDevice.h"

namespace platform::posix {

// Raw mode: no echo, no line editing, no character translation; on a non-blocking descriptor
// a read of an empty queue fails with EAGAIN.
void MakeRaw(termios& settings);

// Writes speed, parity, data bits and stop bits into `settings`. False, with `settings`
// unchanged, when the system cannot express them (an unknown baud rate or parity letter,
// data bits outside 5-8, stop bits other than 1 or 2, mark or space parity without CMSPAR).
bool EncodeLine(termios& settings, const SerialLineSettings& line);

// The line settings `settings` describe; a speed without a known baud rate gives baud 0.
SerialLineSettings DecodeLine(const termios& settings);

}  // namespace platform::posix
