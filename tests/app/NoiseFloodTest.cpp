// Noise on the line while the module is connected: long blocks carry no CRC, so taking them on
// their second byte turned random bytes into success boxes and parameter values.

#include <random>
#include <string>
#include <vector>

#include "tests/support/MainWindowFixture.h"

namespace {

using apptest::MainWindowFixture;
namespace id = app::id;

// The module's parameters and identity as the window shows them.
constexpr int kParameterFields[] = {id::kSoftAddress,
                                    id::kSerialNumber,
                                    id::kProductionDate,
                                    id::kProductionTime,
                                    id::kDeviceNumber,
                                    id::kHardwareVersion,
                                    1153,
                                    1157,
                                    1151,
                                    1155,
                                    1154,
                                    1161,
                                    1160,
                                    1168,
                                    1156,
                                    1158,
                                    1152,
                                    1057,
                                    1058,
                                    1066,
                                    1067};

TEST_F(MainWindowFixture, AFloodOfRandomBytesShowsNoBoxAndLeavesTheParametersAlone) {
    StartAndFindModule();
    host.Advance(1500);
    std::vector<std::string> before;
    for (int field : kParameterFields) before.push_back(window->Text(field));
    ASSERT_EQ(window->Text(id::kSoftAddress), "1");

    // 512 random bytes every 2 ms for 25 s; the reader hands a stream that never pauses over
    // in blocks of at most 640 bytes.
    std::mt19937 random(6100);
    std::uniform_int_distribution<int> byte(0, 255);
    std::size_t waiting = 0;
    for (int ms = 0; ms < 25000; ms += 2) {
        waiting += 512;
        while (waiting >= devlink::kBlockSize) {
            auto* block = new devlink::PortBlock{};
            for (auto& b : *block) b = static_cast<std::uint8_t>(byte(random));
            window->SendMessage(devlink::WM_PORT_DATA, reinterpret_cast<kit::WParam>(block),
                                static_cast<kit::LParam>(devlink::kBlockSize));
            waiting -= devlink::kBlockSize;
        }
        host.Advance(2);
    }

    EXPECT_TRUE(host.Boxes().empty());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(window->Text(kParameterFields[i]), before[i])
            << "control " << kParameterFields[i];
    }
    EXPECT_NE(window->Text(id::kErrorCount), "0");

    // Once the line is quiet the module is found and read again.
    host.Advance(8000);
    ASSERT_TRUE(window->linkState().currentModule.has_value());
    window->SetText(id::kSoftAddress, "");
    ASSERT_TRUE(window->UserClick(id::kReadParameters));
    host.Advance(1000);
    EXPECT_EQ(window->Text(id::kSoftAddress), "1");
}

}  // namespace
