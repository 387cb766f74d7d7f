// The automatic calibration and verification sequences of the AQ calibration dialog, with the
// module or the measuring instrument failing from each of its steps on: silent, corrupt, in
// pieces (the instrument: a late answer), gone. Whatever happens, the sequence must stop with
// "通讯超时了!" as the last word, leave no timer of the dialog running, and once the dialog is
// closed and the module is back a parameter read must succeed. A module failure must never let
// the end text show: it would claim points or outputs the module may not have taken. (A
// verification's end waits for its last reading, so an instrument failing there is told
// instead of the end text.)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "dialogs/calibration/CAutoAdjust.h"
#include "kit/VirtualHost.h"
#include "sim/LinkedPort.h"
#include "sim/Meter.h"
#include "sim/Module.h"
#include "tests/comm/CommFixture.h"
#include "tests/faults/ModuleFault.h"

namespace {

using faulttest::ApplyModuleFault;
using faulttest::Fault;
using faulttest::Name;

namespace id = app::id;

enum class Where { Module, Instrument };

struct Sequence {
    const char* name;
    int typeButton;   // the type chosen before (1381 current, 1191 voltage, 1204 switched)
    int startButton;  // the sequence's own button
    std::int64_t runMs;
    std::vector<std::string> endTexts;  // shown when it ends without a fault
};

const std::vector<Sequence>& Sequences() {
    static const std::vector<Sequence> sequences = {
        {"CalibrateCurrent", 1381, 1362, 17 * 400 + 500, {"自动校准结束"}},
        {"CalibrateVoltage", 1191, 1192, 17 * 400 + 500, {"自动校准结束"}},
        {"VerifyCurrent", 1381, 1380, 25 * 300 + 500, {"自动验证电流结束", "自动验证校准电流结束"}},
        {"VerifyVoltage", 1191, 1196, 25 * 300 + 500, {"自动验证电压结束", "自动验证校准电压结束"}},
        {"VerifyDq", 1204, 1207, 19 * 300 + 500, {"自动验证DQ结束", "自动验证校准DQ结束"}},
    };
    return sequences;
}

constexpr int kInformation = 1383;
// Long enough for the module's reply time-out (2000 ms) after the last step, and a late answer.
constexpr std::int64_t kAfterMs = 4000;

// The factory edition's window, a simulated RAZ6100 at address 1 with both outputs current and
// the instrument on loopback UDP.
struct World {
    kit::VirtualHost host;
    sim::Module module{sim::Model::RAZ6100, 1};
    sim::LinkedPort port{host, module, 9};
    commtest::SocketsStarted sockets;  // before the meter's socket
    std::unique_ptr<sim::Meter> meter = sim::Meter::OnFreeLoopback(module);
    app::AppSettings settings;
    app::OrderContext order;
    std::unique_ptr<app::ZERO6100VOZUza> window;

    World() {
        meter->ServeOn(host);
        settings.userEdition = false;
        module.parameters().SetAqFlags(0x03);
        app::MainWindowServices services;
        services.port = &port;
        services.listPorts = [] { return std::vector<int>{9}; };
        services.settingsPath = "/nonexistent/VOD6100.spi";
        window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
        window->Create();
        host.Advance(800);
        settings.mip = meter->AddressText();
        settings.vip = meter->AddressText();
        host.Advance(1000);
    }
};

struct Outcome {
    int steps = 0;                         // steps of the faulty kind the sequence took
    std::vector<std::string> information;  // every text 1383 showed after the start
    bool running = false;                  // a sequence still running at the end
    bool timerRunning = false;             // one of the dialog's five timers still running
};

void SetFault(World& w, Where where, Fault fault) {
    if (where == Where::Module) {
        ApplyModuleFault(w.module, w.port, fault);
        return;
    }
    switch (fault) {
        case Fault::Silent:
            w.meter->faults().silent = true;
            break;
        case Fault::Corrupt:
            w.meter->faults().wrongFirstByte = true;
            break;
        case Fault::Pieces:
            w.meter->faults().replyDelayMs = 3000;
            break;
        case Fault::Gone:
            w.meter.reset();
            break;
    }
}

// Runs `sequence` in the open dialog with `fault` from its step `step` on (-1: none). A module
// step is a frame the sequence sends; an instrument step is a reading it asks for (the fault
// then holds from the reading after it).
Outcome RunSequence(World& w, const Sequence& sequence, Where where, Fault fault, int step) {
    Outcome outcome;
    w.host.PushModal([&](kit::Dialog& d) {
        auto& dialog = dynamic_cast<calibration::CAutoAdjust&>(d);
        w.host.answers().PushBox(kit::kIdOk);
        ASSERT_TRUE(dialog.UserClick(sequence.typeButton));
        w.host.Advance(1500);
        dialog.SetWatcher([&](const kit::Control& c) {
            if (c.id == kInformation) outcome.information.push_back(c.text);
        });
        if (where == Where::Module) {
            w.port.SetWriteObserver([&](std::span<const std::uint8_t> frame) {
                if (frame.size() < 2 || (frame[1] != 0x02 && frame[1] != 0x10)) return;
                if (outcome.steps++ == step) SetFault(w, where, fault);
            });
        }
        const std::size_t readingsBefore = w.meter->RequestCount();
        if (where == Where::Instrument && step == 0) SetFault(w, where, fault);
        ASSERT_TRUE(dialog.UserClick(sequence.startButton));
        for (std::int64_t t = 0; t < sequence.runMs + kAfterMs; t += 50) {
            w.host.Advance(50);
            if (where != Where::Instrument || !w.meter) continue;
            const auto taken = static_cast<int>(w.meter->RequestCount() - readingsBefore);
            if (taken > outcome.steps) {
                outcome.steps = taken;
                if (taken == step) SetFault(w, where, fault);
            }
        }
        w.port.SetWriteObserver(nullptr);
        outcome.running = dialog.SequenceRunning();
        for (int timer = 1; timer <= 5; ++timer) {
            outcome.timerRunning = outcome.timerRunning || w.host.IsTimerRunning(dialog, timer);
        }
        dialog.SetWatcher(nullptr);
        dialog.UserCancel();
    });
    EXPECT_TRUE(w.window->UserClick(id::kAqCalibration));
    return outcome;
}

// A verification's end text is followed by its verdict.
bool Shown(const Outcome& outcome, const std::vector<std::string>& texts) {
    for (const std::string& shown : outcome.information) {
        for (const std::string& text : texts) {
            if (shown.starts_with(text)) return true;
        }
    }
    return false;
}

// The module and the instrument are back; the window must read the parameters again.
void ExpectPortUsable(World& w) {
    w.module = sim::Module(sim::Model::RAZ6100, 1);
    w.port.Replug();
    w.host.Advance(10000);
    ASSERT_TRUE(w.window->linkState().currentModule.has_value());
    EXPECT_FALSE(w.window->linkState().calibrationMode);
    w.window->SetText(id::kSoftAddress, "");
    ASSERT_TRUE(w.window->UserClick(id::kReadParameters));
    w.host.Advance(1000);
    EXPECT_EQ(w.window->Text(id::kSoftAddress), "1");
}

class CalibrationFaultTest
    : public ::testing::TestWithParam<std::tuple<std::size_t, Where, Fault>> {};

TEST_P(CalibrationFaultTest, EveryStepFailingStopsTheSequenceWithoutItsEndText) {
    const Sequence& sequence = Sequences()[std::get<0>(GetParam())];
    const Where where = std::get<1>(GetParam());
    const Fault fault = std::get<2>(GetParam());
    int steps = 0;
    {
        World clean;
        const Outcome outcome = RunSequence(clean, sequence, where, fault, -1);
        steps = outcome.steps;
        ASSERT_GT(steps, 0) << "the sequence took no step of that kind";
        ASSERT_TRUE(Shown(outcome, sequence.endTexts)) << "without a fault it must end";
    }
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + " of " + std::to_string(steps));
        World w;
        const Outcome outcome = RunSequence(w, sequence, where, fault, step);
        if (where == Where::Module) {
            EXPECT_FALSE(Shown(outcome, sequence.endTexts));
        }
        ASSERT_FALSE(outcome.information.empty());
        EXPECT_EQ(outcome.information.back(), "通讯超时了!");
        EXPECT_FALSE(outcome.running);
        EXPECT_FALSE(outcome.timerRunning);
        ExpectPortUsable(w);
        if (HasFatalFailure()) return;
    }
}

const char* Name(Where where) {
    return where == Where::Module ? "Module" : "Instrument";
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, CalibrationFaultTest,
    ::testing::Combine(::testing::Range<std::size_t>(0, 5),
                       ::testing::Values(Where::Module, Where::Instrument),
                       ::testing::Values(Fault::Silent, Fault::Corrupt, Fault::Pieces,
                                         Fault::Gone)),
    [](const ::testing::TestParamInfo<std::tuple<std::size_t, Where, Fault>>& param) {
        return std::string(Sequences()[std::get<0>(param.param)].name) + "_" +
               Name(std::get<1>(param.param)) + "_" + Name(std::get<2>(param.param));
    });

}  // namespace
