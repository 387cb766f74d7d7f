#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/SerialPorts.h"

namespace platform {
namespace {

// Sets the port-map variable for one test and restores the previous value afterwards.
class PortMapEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* previous = std::getenv(kPortMapVariable)) {
            previous_ = previous;
        }
    }
    void TearDown() override {
        if (previous_) {
            setenv(kPortMapVariable, previous_->c_str(), 1);
        } else {
            unsetenv(kPortMapVariable);
        }
    }
    static void SetPortMap(const char* portMap) { setenv(kPortMapVariable, portMap, 1); }

  private:
    std::optional<std::string> previous_;
};

// Numbers above 96 are outside the probed ranges, so the machine's own ports cannot interfere.
TEST_F(PortMapEnvironment, MachineListingStartsWithTheVariablesMap) {
    SetPortMap("COM150=/dev/pts/99;COM120=/dev/pts/98");
    const std::vector<SerialPortEntry> ports = ListSerialPorts();
    ASSERT_GE(ports.size(), 2u);
    EXPECT_EQ(ports[0], (SerialPortEntry{150, "/dev/pts/99"}));
    EXPECT_EQ(ports[1], (SerialPortEntry{120, "/dev/pts/98"}));
}

TEST_F(PortMapEnvironment, DeviceForPortTakesTheFirstEntryOfThatNumber) {
    SetPortMap("COM150=/dev/pts/99;COM150=/dev/pts/98");
    EXPECT_EQ(DeviceForPort(150), "/dev/pts/99");
    EXPECT_EQ(DeviceForPort(151), std::nullopt);
}

}  // namespace
}  // namespace platform
