// Stop requests by signal: the handler sets a flag and nothing else.

#include "platform/StopSignal.h"

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t stopReceived = 0;

extern "C" void RecordStop(int) {
    stopReceived = 1;
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = RecordStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: interrupted waits return
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignalReceived() {
    return stopReceived != 0;
}

}  // namespace platform
