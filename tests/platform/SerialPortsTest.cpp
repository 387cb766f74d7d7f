/*
 * Checks how the list of serial ports is built from a port map text and a predicate that says
 * whether a device is present. Map entries come first, in the order written, then the probed
 * devices whose numbers the map does not use. The predicates are lambdas, one answering from a set
 * of names and one recording what it is asked, so these tests need no hardware. The last test
 * checks which map entries are reported as malformed.
 */
#include "platform/SerialPorts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace platform {
namespace {

struct ListingCase {
    const char* name;
    std::string_view portMap;
    std::set<std::string> presentDevices;
    std::vector<SerialPortEntry> expected;
};

// Each probed family covers 32 devices: ttyS starts at COM1, ttyUSB at COM33 and ttyACM at COM65,
// so ttyUSB31 is 33 + 31 = 64. Map entries are listed although presentDevices does not hold them.
// In the last case COM33 and COM40 are taken by the map, which keeps out ttyUSB0 and ttyUSB7 even
// though both are present.
const ListingCase kListingCases[] = {
    {"nothing configured or present", "", {}, {}},
    {"map entries in the order written",
     "COM9=/dev/pts/4;COM3=/dev/ttyUSB0",
     {},
     {{9, "/dev/pts/4"}, {3, "/dev/ttyUSB0"}}},
    {"malformed entries skipped",
     "COM=/dev/a;COMx=/dev/b;COM5;COM0=/dev/c;COM-1=/dev/d;COM7=;TTY1=/dev/e;COM2x=/dev/f;"
     "COM99999999999=/dev/g;COM8=/dev/h",
     {},
     {{8, "/dev/h"}}},
    {"spaces, empty entries and lower case tolerated",
     " COM2 = /dev/pts/1 ;;com4=/dev/pts/2;",
     {},
     {{2, "/dev/pts/1"}, {4, "/dev/pts/2"}}},
    {"same number twice listed twice",
     "COM3=/dev/pts/1;COM3=/dev/pts/2",
     {},
     {{3, "/dev/pts/1"}, {3, "/dev/pts/2"}}},
    {"probe ranges and their ends in probe order",
     "",
     {"/dev/ttyACM31", "/dev/ttyACM0", "/dev/ttyUSB31", "/dev/ttyUSB0", "/dev/ttyS31", "/dev/ttyS0",
      "/dev/ttyS32", "/dev/ttyUSB32", "/dev/ttyACM32"},
     {{1, "/dev/ttyS0"},
      {32, "/dev/ttyS31"},
      {33, "/dev/ttyUSB0"},
      {64, "/dev/ttyUSB31"},
      {65, "/dev/ttyACM0"},
      {96, "/dev/ttyACM31"}}},
    {"map first, its numbers not probed again",
     "COM40=/dev/pts/1;COM33=/dev/pts/7",
     {"/dev/ttyUSB0", "/dev/ttyS1", "/dev/ttyUSB7"},
     {{40, "/dev/pts/1"}, {33, "/dev/pts/7"}, {2, "/dev/ttyS1"}}},
};

TEST(SerialPortListing, FollowsTheListingRule) {
    for (const ListingCase& testCase : kListingCases) {
        SCOPED_TRACE(testCase.name);
        const auto present = [&](int, const std::string& device) {
            return testCase.presentDevices.count(device) != 0;
        };
        EXPECT_EQ(ListSerialPorts(testCase.portMap, present), testCase.expected);
    }
}

TEST(SerialPortListing, AsksAboutEachProbedDeviceWithItsPortNumber) {
    std::map<int, std::string> asked;
    ListSerialPorts("COM5=/dev/pts/3", [&](int number, const std::string& device) {
        // emplace returns false when the number is already there, which reveals a repeated
        // question.
        EXPECT_TRUE(asked.emplace(number, device).second) << "asked twice about COM" << number;
        return false;
    });
    // Three families of 32 make 96, less COM5, which the map names. The size is checked before the
    // lookups below because operator[] would insert a missing number.
    EXPECT_EQ(asked.size(), 95u);
    EXPECT_EQ(asked.count(5), 0u);
    EXPECT_EQ(asked[1], "/dev/ttyS0");
    EXPECT_EQ(asked[32], "/dev/ttyS31");
    EXPECT_EQ(asked[33], "/dev/ttyUSB0");
    EXPECT_EQ(asked[64], "/dev/ttyUSB31");
    EXPECT_EQ(asked[65], "/dev/ttyACM0");
    EXPECT_EQ(asked[96], "/dev/ttyACM31");
}

TEST(SerialPortListing, NamesTheMalformedEntriesOfTheMap) {
    // Malformed entries come back trimmed and in the order written. Empty entries are not
    // reported, and lower-case com4 is valid.
    EXPECT_EQ(MalformedPortMapEntries(" COM=/dev/a ;COM3=/dev/pts/1;;COM5; COM7= ;com4=/dev/b;"),
              (std::vector<std::string>{"COM=/dev/a", "COM5", "COM7="}));
    EXPECT_TRUE(MalformedPortMapEntries("").empty());
}

}  // namespace
}  // namespace platform
