// Asking for low latency where the driver has no such setting: a pseudo-terminal.

#include "platform/posix/LowLatency.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/Log.h"
#include "platform/PseudoTerminal.h"

namespace platform::posix {
namespace {

int OpenSlave(const PseudoTerminal& terminal) {
    return open(terminal.SlavePath().c_str(), O_RDWR | O_NOCTTY);
}

// The tool reopens its port at every change of speed: the refusal is logged once, at debug
// level, and the line works as before.
TEST(LowLatencyTest, APseudoTerminalRefusesItAndOneDebugLineSaysSo) {
    setenv(kDebugLogVariable, "1", 1);
    PseudoTerminal first;
    PseudoTerminal second;
    const int one = OpenSlave(first);
    const int two = OpenSlave(second);
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);

    testing::internal::CaptureStderr();
    AskForLowLatency(one, first.SlavePath());
    AskForLowLatency(two, second.SlavePath());
    AskForLowLatency(one, first.SlavePath());
    const std::string log = testing::internal::GetCapturedStderr();
    unsetenv(kDebugLogVariable);

    EXPECT_EQ(log, "[serial] " + first.SlavePath() + ": no low latency from the driver (" +
                       std::system_category().message(ENOTTY) + "); carrying on without it\n");
    const char byte = 'x';
    EXPECT_EQ(write(one, &byte, 1), 1);
    char got = 0;
    ASSERT_EQ(first.Wait(1000), PtyWait::Readable);
    EXPECT_EQ(read(first.MasterDescriptor(), &got, 1), 1);
    EXPECT_EQ(got, 'x');
    close(one);
    close(two);
}

}  // namespace
}  // namespace platform::posix
