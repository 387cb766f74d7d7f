// A project file written by the tool reads back into a fresh window unchanged, for parameter
// blocks drawn at random: the module's block is read, saved through "保存参数", and imported
// through "导入参数" into a new window, which must then show what the first one showed and
// hold the same calibration points of both modes, without meeting a name it does not know.

#include <random>
#include <string>
#include <vector>

#include "ProjectFixture.h"

namespace {

namespace id = app::id;

constexpr int kModeLists[] = {1115, 1117};
constexpr int kPortLists[] = {1013, 1077, 1078, 1087, 1079, 1084,
                              1080, 1081, 1082, 1088, 1083, 1085};

class RoundTripTest : public projecttest::ProjectFixture {
  protected:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    // One port's format and protocol bytes: any baud, data bits, stop bits, parity (Mark is
    // parity 3 with the protocol's high half set) and protocol.
    std::pair<std::uint8_t, std::uint8_t> RandomPort() {
        const int parity = Pick(0, 4);
        const int format =
            Pick(0, 9) | Pick(0, 1) << 4 | Pick(0, 1) << 5 | (parity == 4 ? 3 : parity) << 6;
        const int protocol = Pick(1, 4) | (parity == 4 ? 0x10 : 0);
        return {static_cast<std::uint8_t>(format), static_cast<std::uint8_t>(protocol)};
    }

    // Voltage-mode points are millivolt counts from 263 up and current-mode points show as
    // milliamperes below 263, as on real modules: the record tells them apart by size.
    void RandomBlock() {
        sim::ParameterBlock& b = module.parameters();
        b = sim::ParameterBlock();
        b.SetSoftAddress(static_cast<std::uint8_t>(Pick(0, 255)));
        b.SetSerialNumber(Pick(0, 99999999));
        b.SetProductionYear(static_cast<std::uint16_t>(Pick(2000, 2099)));
        b.SetProductionMonth(static_cast<std::uint8_t>(Pick(1, 12)));
        b.SetProductionDay(static_cast<std::uint8_t>(Pick(1, 31)));
        b.SetProductionHour(static_cast<std::uint8_t>(Pick(0, 23)));
        b.SetProductionMinute(static_cast<std::uint8_t>(Pick(0, 59)));
        b.SetProductionSecond(static_cast<std::uint8_t>(Pick(0, 59)));
        const auto [format1, protocol1] = RandomPort();
        const auto [format2, protocol2] = RandomPort();
        b.SetPort1Format(format1);
        b.SetPort1Protocol(protocol1);
        b.SetPort2Format(format2);
        b.SetPort2Protocol(protocol2);
        b.SetPort1Role(static_cast<std::uint8_t>(Pick(0, 1)));
        b.SetPort2Role(static_cast<std::uint8_t>(Pick(0, 1)));
        b.SetPort1IntervalTime(static_cast<std::uint8_t>(Pick(0, 255)));
        b.SetPort2IntervalTime(static_cast<std::uint8_t>(Pick(0, 255)));
        b.SetPort1ErrorCount(static_cast<std::uint8_t>(Pick(0, 255)));
        b.SetPort2ErrorCount(static_cast<std::uint8_t>(Pick(0, 255)));
        for (auto set :
             {&sim::ParameterBlock::SetPort1TimeInterval, &sim::ParameterBlock::SetPort1WaitTime,
              &sim::ParameterBlock::SetPort2TimeInterval, &sim::ParameterBlock::SetPort2WaitTime,
              &sim::ParameterBlock::SetSelfRecoveryControl,
              &sim::ParameterBlock::SetSelfRecoveryScanInterval,
              &sim::ParameterBlock::SetDiDebounce}) {
            (b.*set)(static_cast<std::uint16_t>(Pick(0, 65535)));
        }
        int flags = 0;
        for (int channel = 0; channel < 2; ++channel) {
            const bool analogue = Pick(0, 2) != 0;
            const bool voltage = Pick(0, 1) != 0;
            flags |= (analogue ? 1 << channel : 0) | (voltage ? 1 << (channel + 4) : 0);
            const sim::AqPoints voltagePoints{static_cast<std::uint16_t>(Pick(263, 65535)),
                                              static_cast<std::uint16_t>(Pick(263, 65535))};
            const sim::AqPoints currentPoints{static_cast<std::uint16_t>(Pick(0, 65535)),
                                              static_cast<std::uint16_t>(Pick(0, 65535))};
            const sim::AqPoints& inBlock = voltage ? voltagePoints : currentPoints;
            if (channel == 0) {
                b.SetAq0Zero(inBlock.zero);
                b.SetAq0Full(inBlock.full);
            } else {
                b.SetAq1Zero(inBlock.zero);
                b.SetAq1Full(inBlock.full);
            }
            module.otherModeAqPoints()[static_cast<std::size_t>(channel)] =
                voltage ? currentPoints : voltagePoints;
        }
        b.SetAqFlags(static_cast<std::uint8_t>(flags));
        module.io().batteryTenths = static_cast<std::uint8_t>(Pick(0, 255));
    }

    // What the window shows of the parameters a project file carries, and the stored points.
    std::vector<std::string> Shown() {
        window->UpdateData(false);
        const app::MainFields& f = window->fields();
        std::vector<std::string> shown = {f.softAddress,    f.serialNumber, f.productionDate,
                                          f.productionTime, f.recoveryWord, f.recoveryScan,
                                          f.debounce,       f.battery};
        for (const app::PortFields* p : {&f.port1, &f.port2}) {
            shown.insert(shown.end(), {p->interval, p->wait, p->errorCount, p->timeInterval});
        }
        for (int list : kPortLists) shown.push_back(window->SelectedText(list));
        for (int list : kModeLists) shown.push_back(window->SelectedText(list));
        const app::ModuleState& s = window->linkState().moduleState;
        for (const app::AqCalibrationSet* set :
             {&s.voltageCalibrationSet, &s.currentCalibrationSet}) {
            shown.insert(shown.end(), {set->aq0Zero, set->aq0Full, set->aq1Zero, set->aq1Full});
        }
        // A switched output shows no points of its own.
        if (window->Selection(1115) != 2) shown.insert(shown.end(), {f.aq0Zero, f.aq0Full});
        if (window->Selection(1117) != 2) shown.insert(shown.end(), {f.aq1Zero, f.aq1Full});
        return shown;
    }

  private:
    std::mt19937 rng_{20261215};
};

TEST_F(RoundTripTest, ASavedProjectFileImportsIntoAFreshWindowUnchanged) {
    settings.userEdition = false;
    for (int block = 0; block < 20; ++block) {
        SCOPED_TRACE("block " + std::to_string(block));
        RandomBlock();
        window.reset();
        StartWithModule();
        host.answers().PushBox(kit::kIdYes);  // a RAZ6100 device number
        Save(file.string());
        const std::vector<std::string> saved = Shown();
        ASSERT_EQ(saved[0], std::to_string(module.parameters().softAddress()));
        ASSERT_EQ(saved[1], std::to_string(module.parameters().serialNumber()));

        window.reset();
        Start();
        host.answers().ClearLog();
        host.answers().PushFile(file.string());
        Click(id::kImportParameters);
        EXPECT_TRUE(host.Boxes().empty()) << host.Boxes().front().text;
        EXPECT_EQ(Shown(), saved);
    }
}

}  // namespace
