#pragma once
// Ctrl+C and termination requests for command-line programs that run until stopped. POSIX only.

namespace platform {

// Installs handlers for SIGINT and SIGTERM that only record the request. They do not restart
// interrupted calls, so a blocking wait returns early and the program can look at the flag.
void CatchStopSignals();
bool StopSignalReceived();

}  // namespace platform
